#include "core/files/forces.h"

#include <cstring>
#include <vector>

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

namespace {

struct parkedunit {
    int32_t unr;
    unitrec rec;
};
struct parkedcom {
    int32_t cnr;
    comrec rec;
};
// Kept between battles, so that a turn's battles reuse the room; each
// unit is written once, in place.
std::vector<parkedunit> parkedunits;
std::vector<parkedcom> parkedcoms;

// What sf writes of a commander: its own unit lives outside the province.
bool parkscom(int c, int lnr)
{
    int own = com[c].unr;
    return own >= 0 && own < MAXUNITS && unit[own].lnr != lnr;
}

// A unit as get_unit reads it back from put_unit's form.
void putbackunit(int unr, const unitrec &saved)
{
    unitrec &u = unit[unr];
    int16_t mc = u.mc;  // not in the file: the slot keeps its own
    u = saved;
    u.mc = mc;
    clearbattlefields(u);
    u.cnr = -1;
}

// A commander as get_com reads it back from put_com's form.
void putbackcom(int cnr, const comrec &saved)
{
    comrec &c = com[cnr];
    // The name goes to the file up to its end, at most one character short
    // of its field, and is read back over the slot's name that far.
    char name[sizeof c.name];
    memcpy(name, c.name, sizeof name);
    size_t len = strnlen(saved.name, sizeof name - 1);
    memcpy(name, saved.name, len);
    name[len] = 0;
    int32_t provmark = c.provmark;  // not in the file
    c = saved;
    memcpy(c.name, name, sizeof name);
    c.provmark = provmark;
    c.spellpos = 0;
    c.arrowtime = 0;
    if (c.unr >= 0) unit[c.unr].cnr = cnr;
}

}  // namespace

void parkforces(int lnr)
{
    parkedunits.clear();
    parkedcoms.clear();
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (parkscom(c, lnr)) parkedcoms.push_back({c, com[c]});
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].lnr != lnr && keepsunit(u)) parkedunits.emplace_back(u, unit[u]);
}

void parkforcesclearing(int lnr)
{
    parkedunits.clear();
    parkedcoms.clear();
    // The commanders first: whether one is parked reads its unit's place,
    // which the emptying below takes.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (parkscom(c, lnr)) parkedcoms.push_back({c, com[c]});
    int last = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int u = 0; u <= last; u++) {
        const unitrec &r = unit[u];
        if (r.lnr == lnr && r.hp > 0) continue;
        if (r.lnr != lnr && (r.hp > 0 || keepsunit(u))) parkedunits.emplace_back(u, r);
        unit[u] = emptyunitrec;
    }
}

void unparkforces()
{
    // The units were parked in rising slot order.
    for (const parkedunit &p : parkedunits) putbackunit(p.unr, p.rec);
    if (!parkedunits.empty()) raisehighest(highestunit, parkedunits.back().unr);
    for (const parkedcom &p : parkedcoms) {
        putbackcom(p.cnr, p.rec);
        raisehighest(highestcom, p.cnr);
    }
    parkedunits.clear();
    parkedcoms.clear();
}
