/*
 * Answers whether two provinces are linked by a shared neighbouring sea province, by walking the
 * neighbour lists two steps out from the start.
 */
#include "core/rules/crossings.h"

#include "core/base/fatal.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"

constexpr int MAXNBOR = 20;

static bool mapland(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }

int boatmove(int, int from, int to)
{
    fatalif(from < 0 || from >= MAXLANDS, "boatmove: bad from");
    if (from == to || !mapland(to) || (geo[to].spec & GEO_SEA)) return 0;
    for (int i = 0; i < MAXNBOR; i++) {
        int s = geo[from].nbor[i];
        // The first entry that is no map province ends the neighbour list.
        if (!mapland(s)) break;
        if (!(geo[s].spec & GEO_SEA)) continue;
        for (int j = 0; j < MAXNBOR; j++) {
            int n = geo[s].nbor[j];
            if (!mapland(n)) break;
            if (n == to) return 1;
        }
    }
    return 0;
}
