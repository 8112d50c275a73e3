#include "core/files/forces.h"

#include "core/base/binio.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/files/records.h"
#include "core/files/sections.h"
#include "core/state/units.h"

constexpr int FORCESMAGIC = 5533;
constexpr uint32_t BEN2_GOD = 1u << 10;

// The unit type's own attribute list, which ends at the first id 0.
static bool uniquetype(int type)
{
    if (type < 0 || type >= MAXMONSTER) return false;
    const monsterrow &m = monster[type];
    for (int i = 0; i < MONFX && m.fxid[i] != 0; i++)
        if (m.fxid[i] == UFX_UNIQUE && m.fxval[i] > 0) return true;
    return false;
}

bool keepsunit(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return false;
    const unitrec &u = unit[unr];
    return u.hp > 0 || (u.ben2 & BEN2_GOD) || inhalloffame(u.cnr) || uniquetype(u.type);
}

void sf(int lnr, FILE *f)
{
    if (writeint(FORCESMAGIC, f) != 4) fatal("sf: Write error! Disc full?");
    putsection(f, 0, highestunit, [lnr](int u) { return unit[u].lnr != lnr && keepsunit(u); },
               [f](int i) { put_unit(i, f); });
    putsection(f, 0, highestcom,
               [lnr](int c) {
                   int own = com[c].unr;
                   return own >= 0 && own < MAXUNITS && unit[own].lnr != lnr;
               },
               [f](int i) { put_com(i, f); });
    // Buffered writes fail when they reach the disc: a parked force lost
    // here would be gone from the game.
    if (writeint(BODYCHECK, f) != 4 || fflush(f) != 0 || ferror(f)) fatal("sf: Write error! Disc full?");
}

void loadfor(FILE *f)
{
    const char *who = "loadfor";
    if (readint(f) != FORCESMAGIC) fatal("loadfor: bad header");
    getsection(f, who, MAXUNITS - 1, "loadfor: bad unr", [f](int i) {
        get_unit(i, f, 0);
        raisehighest(highestunit, i);
    });
    getsection(f, who, MAXCOMS - 1, "loadfor: bad cnr", [f](int i) {
        get_com(i, f, 0);
        raisehighest(highestcom, i);
    });
    if (readint(f) != BODYCHECK) fatal("readfor: bad CHECK");
}
