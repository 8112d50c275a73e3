/*
 * Counts the units of type 326 that stand near a commander's body in the current battle, or kills
 * up to a given number of them. Both walks go through battleunits() and share one nearness test,
 * so they pick from the same units.
 */
#include "battle/damage/slaves.h"

#include <cstdlib>

#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/damage/damage.h"
#include "core/base/fatal.h"
#include "core/state/units.h"

constexpr int BLOODSLAVE = 326;

static bool near(int u, int b)
{
    const unitrec &s = unit[u], &m = unit[b];
    return s.hp > 0 && s.type == BLOODSLAVE && s.owner == m.owner && s.lnr == batland && std::abs(s.x - m.x) <= 8 &&
           std::abs(s.y - m.y) <= 8;
}

int nofslaves(int cnr)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "nofslaves: bad u");
    if (batland < 0) return 0;
    int b = com[cnr].unr, n = 0;
    for (int u : battleunits())
        if (near(u, b)) n++;
    return n;
}

int killslaves(int cnr, int n)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "killslaves: bad cnr");
    fatalif(com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "killslaves: bad u");
    if (batland < 0) return 0;
    int b = com[cnr].unr, k = 0;
    for (int u : battleunits()) {
        if (k >= n) break;
        if (!near(u, b)) continue;
        // k grows by what damage returns, not by one per slave tried.
        k += damage(u, DMG_KILL, 0, 0);
    }
    return k;
}
