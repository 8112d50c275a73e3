/*
 * Answers questions about the forces in a land: how widely a property is spread among them,
 * whether the other side has missiles or mages, and who stands near a unit. The scans go through
 * landunits and enemycommanders, and three of the answers are kept in one shared cache. The cache
 * doesn't record the nation or land it was filled for, so resetaicache has to be called before
 * asking about another one, or after the forces have changed.
 */
#include "battle/spells/coverage.h"

#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/setup/grid.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"

namespace {

struct aicache {
    // -1 means not asked yet; 0 and 1 are both kept answers.
    int missiles = -1, mages = -1;
    bool own = false;
    uint32_t flagmask = 0, benmask = 0;
    int ownvalue = 0;
};
aicache cache;

// The living units of the land: the battle's list during a battle, the
// whole table outside one.
template <class F> void landunits(int lnr, F f)
{
    if (batland >= 0 && lnr == batland) {
        for (int u : battleunits())
            if (unit[u].hp > 0 && unit[u].lnr == lnr) f(u);
        return;
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr) f(u);
}

bool covered(int u, uint32_t flagmask, uint32_t benmask)
{
    int t = unit[u].type;
    // A type outside the table has no monster flags, but the unit's ben bits still count.
    uint32_t f = t >= 0 && t < MAXMONSTER ? monster[t].mflags : 0;
    return (f & flagmask) || (unit[u].ben & benmask);
}

int coverage(int nation, int lnr, uint32_t flagmask, uint32_t benmask, bool own)
{
    int with = 0, without = 0;
    landunits(lnr, [&](int u) {
        // With own set only the nation's units pass; without it, those of every other owner.
        if ((unit[u].owner == nation) != own) return;
        if (covered(u, flagmask, benmask)) with++;
        else without++;
    });
    // Nobody lacking the property gives 2, which includes the case of no units at all.
    if (without == 0) return 2;
    // More than three quarters must have it: 10 with and 3 without give 1, but 9 with and 3
    // without give 0.
    return 3 * without < with ? 1 : 0;
}

// The commanders of other owners with living bodies in the land.
template <class F> void enemycommanders(int nation, int lnr, F f)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        if (b < 0 || b >= MAXUNITS || unit[b].hp <= 0 || unit[b].lnr != lnr || unit[b].owner == nation) continue;
        // f returns true to end the search early.
        if (f(c)) return;
    }
}

int near(int unr, int r, bool friends)
{
    const unitrec &me = unit[unr];
    // A unit off the field has no neighbours.
    if (me.x < 0 || me.y < 0) return 0;
    int n = 0;
    // Covers a square of 2r + 1 columns and rows, diagonals included. The unit's own square is
    // part of it, so a living unit standing in the grid counts itself among its friends.
    for (int x = me.x - r; x <= me.x + r; x++)
        for (int y = me.y - r; y <= me.y + r; y++) {
            // Must precede the reading of bg, as the square may reach past the field's edges.
            if (x < 0 || y < 0 || x >= bgsize.w || y >= bgsize.h) continue;
            // A full square has no -1 to end its list, hence the test on the slot number first.
            for (int k = 0; k < BGSLOTS && bg[x][y][k] >= 0; k++) {
                int v = bg[x][y][k];
                if (unit[v].hp > 0 && (unit[v].owner == me.owner) == friends) n++;
            }
        }
    return n;
}

}  // namespace

void resetaicache() { cache = aicache{}; }

int owncoverage(int nation, int lnr, uint32_t flagmask, uint32_t benmask)
{
    // Holds one pair of masks at a time; asking with another pair counts again and replaces it.
    if (cache.own && cache.flagmask == flagmask && cache.benmask == benmask) return cache.ownvalue;
    cache.own = true;
    cache.flagmask = flagmask;
    cache.benmask = benmask;
    cache.ownvalue = coverage(nation, lnr, flagmask, benmask, true);
    return cache.ownvalue;
}

int enemycoverage(int nation, int lnr, uint32_t flagmask, uint32_t benmask)
{
    // Counted afresh at every call, without the cache.
    return coverage(nation, lnr, flagmask, benmask, false);
}

int enemymissiles(int nation, int lnr)
{
    if (cache.missiles >= 0) return cache.missiles;
    int found = 0;
    landunits(lnr, [&](int u) {
        if (!found && unit[u].owner != nation && grw(u, 0) > 0) found = 1;
    });
    return cache.missiles = found;
}

int enemymages(int nation, int lnr)
{
    if (cache.mages >= 0) return cache.mages;
    int found = 0;
    // Keeps the result in found and stops at the first commander with magic.
    enemycommanders(nation, lnr, [&](int c) { return (found = ismagic(c) ? 1 : 0) != 0; });
    return cache.mages = found;
}

int enemyhas(int nation, int lnr, uint32_t flagmask, uint32_t benmask, uint32_t ben2mask, int fx, int path)
{
    // The kept answer of enemymages spares the search by path when there is no mage to find. A
    // negative path skips this part.
    if (path >= 0 && enemymages(nation, lnr) == 1) {
        int found = 0;
        enemycommanders(nation, lnr, [&](int c) { return (found = getpathlvl(c, path) > 0 ? 1 : 0) != 0; });
        if (found) return 1;
    }
    if (!benmask && !ben2mask && !fx) return 0;
    int found = 0;
    landunits(lnr, [&](int u) {
        if (found) return;
        if (covered(u, flagmask, benmask) || (unit[u].ben2 & ben2mask) || (fx && getunitfx(u, fx, 0) > 0)) found = 1;
    });
    return found;
}

int friendsnear(int unr, int r) { return near(unr, r, true); }
int foesnear(int unr, int r) { return near(unr, r, false); }
