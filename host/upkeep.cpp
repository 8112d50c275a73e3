#include "host/upkeep.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/monster.h"
#include "core/state/units.h"

constexpr uint32_t BEN_PROPHET = 1u << 25;
constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr int MERCHOME = -2;  // the home of a mercenary band's units

// Prophets, gods and mercenaries cost nothing here (the bands are paid by
// their contracts); sacred troops cost half.
int upk(int nation)
{
    int sum = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation) continue;
        fatalif(r.type < 0 || r.type >= MAXMONSTER, "upk: bad m");
        if ((r.ben & BEN_PROPHET) || (r.ben2 & BEN2_GOD) || r.home == MERCHOME) continue;
        int cost = monster[r.type].gcost;
        sum += (monster[r.type].mflags & MF_HOLY) ? cost / 2 : cost;
    }
    return sum / 15;
}

// Not written yet: each phase only marks its place in the turn.
void host_upkeep() { dbgprint("host: upkeep\n"); }
void revertlands() {}
void host_aftermath() { dbgprint("host: aftermath\n"); }
