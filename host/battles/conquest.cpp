/*
 * Hands a province or its fortress to a nation, counts who still defends a province, and settles
 * units after a battle. Castle and land are held separately, so a fortress can stay with one
 * nation while the land around it goes to another. Places below zero mark units that are in no
 * province until reposimmortals deals with them.
 */
#include "host/battles/conquest.h"

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/rules/unitkind.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/stealth.h"

constexpr int PLACE_IMMORTAL = -6;
constexpr int PLACE_HELDOUT = -8;  // held out of a battle
constexpr int TAXFOLLOWSUNREST = 0x10;

void setowner(int lnr, int nation)
{
    landrec &l = land[lnr];
    l.castle = int8_t(nation);
    l.temple = 0;
    l.ncque = 0;
    l.nuque = 0;
}

void conquer(int lnr, int nation)
{
    landrec &l = land[lnr];
    l.kept0 = 0;
    l.owner = int8_t(nation);
    l.defence = 0;
    l.flags |= TAXFOLLOWSUNREST;
    // A standing fortress keeps its holder, temple and queues; if that holder is another nation,
    // the province is now under siege.
    if (l.fort <= 0) {
        l.castle = int8_t(nation);
        l.temple = 0;
        l.fort = 0;
        l.fortbuild = 0;
        l.ncque = 0;
        l.nuque = 0;
    }
    // Unrest is only raised: when the dice total 7 the floor is 12, so 4 becomes 12 and 30 stays
    // 30.
    int u = 5 + openrolls(6, 2);
    if (l.unrest < u) l.unrest = int16_t(u);
    l.tax = 100;
}

int nofdefenders(int lnr)
{
    int n = 0;
    int owner = land[lnr].owner;
    forunitsin(lnr, [&](int u) {
        if (unit[u].owner == owner && !isstealthy(u)) n++;
    });
    return n;
}

void reposimmortals(int heldoutof)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0) continue;
        // Each unit's return reads its own record alone.
        if (heldoutof >= 0 && r.lnr == PLACE_HELDOUT) r.lnr = int16_t(heldoutof);
        // A unit just moved back from -8 has a real province by now and is left alone here.
        if (r.lnr != PLACE_IMMORTAL) continue;
        if (r.cnr >= 0 && r.cnr < MAXCOMS && com[r.cnr].unr == u) com[r.cnr].hostord = 0;
        int n = r.owner;
        int cap = n >= 0 && n < 80 ? kingdom[n].capital : -1;
        // The capital must still be the nation's in both castle and sovereignty, and a capital at
        // sea takes only a unit that can swim.
        bool home = cap > 0 && cap < MAXLANDS && land[cap].castle == n && land[cap].sovnation == n &&
                    land[cap].sovstr > 0 && (!(geo[cap].spec & GEO_SEA) || canswim(u));
        if (home) {
            dbgprint("Killed Immortal has been repositioned in %d\n", cap);
            r.lnr = int16_t(cap);
            stalelandlists();
        } else {
            dbgprint("Killed Immortal stayed dead\n");
            r.hp = 0;
            r.lnr = -1;
        }
    }
}
