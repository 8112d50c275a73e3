#include "ai/pathfind.h"

#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/state/enchlist.h"
#include "core/state/terrain.h"

constexpr int EN_STORM = 16;  // a world-wide storm grounds fliers
constexpr int MAXNBOR = 20;

int16_t aidist[MAXLANDS];

namespace {

bool mapland(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }

// The neighbours of a province: the list ends at the first value that is
// no province of the map.
template <class F> void neighbours(int l, F f)
{
    for (int i = 0; i < MAXNBOR; i++) {
        int n = geo[l].nbor[i];
        if (!mapland(n)) break;
        f(n);
    }
}

bool enterable(int l, int f)
{
    return (geo[l].spec & GEO_SEA) ? (f & MOVE_SEA) != 0 : (f & MOVE_LAND) != 0;
}

int movecost(int nation, int l, int f, bool storm)
{
    int mp = f & MOVE_POINTS;
    if (mp == 0) return 999;
    if (mp > 100) mp = 100;
    uint32_t t = geo[l].spec;
    bool flies = (f & MOVE_FLY) && !storm;
    if (t & GEO_SEA) {
        if (!(f & MOVE_SEA)) return 999;
        return (f & MOVE_FREEPASSAGE) ? 100 / mp : 100;
    }
    if (land[l].owner == nation) {
        if (flies) return 100 / mp;
        bool survives = ((t & GEO_FOREST) && (f & MOVE_FOREST)) || ((t & GEO_MOUNTAIN) && (f & MOVE_MOUNTAIN)) ||
                        ((t & GEO_SWAMP) && (f & MOVE_SWAMP));
        if (survives) return 100 / mp;
        return (t & (GEO_SWAMP | GEO_FOREST | GEO_MOUNTAIN)) ? 100 : 100 / mp;
    }
    return flies ? 100 / mp : 100;
}

// Lowers distances outwards from l as the recursive fill would: a province
// is entered from a neighbour below the limit when that makes it nearer.
// Every cost is positive, so taking the nearest open province first gives
// the same table as any order of lowering.
void fill(int nation, int l, int f, int d, int limit, bool storm)
{
    using item = std::pair<int, int>;
    std::priority_queue<item, std::vector<item>, std::greater<item>> open;
    aidist[l] = int16_t(d);
    open.push({d, l});
    while (!open.empty()) {
        auto [dist, at] = open.top();
        open.pop();
        if (dist != aidist[at] || dist >= limit) continue;
        neighbours(at, [&](int n) {
            int c = movecost(nation, n, f, storm);
            if (enterable(n, f) && dist + c < aidist[n]) {
                aidist[n] = int16_t(dist + c);
                open.push({dist + c, n});
            }
        });
    }
}

}  // namespace

int ai_movecost(int nation, int lnr, int moveflags)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "ai_movecost: bad lnr");
    return movecost(nation, lnr, moveflags, findench(EN_STORM, -1, -1) >= 0);
}

void ai_setdist(int nation, int lnr, int moveflags, int d, int limit)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "ai_setdist: bad lnr");
    fill(nation, lnr, moveflags, d, limit, findench(EN_STORM, -1, -1) >= 0);
}

int findpath(int nation, int from, int to, int moveflags, int *ok)
{
    *ok = 0;
    if (to == from || !mapland(to) || !mapland(from) || !enterable(to, moveflags) || (moveflags & MOVE_POINTS) == 0)
        return 0;
    if (land[to].owner != nation && !(moveflags & (MOVE_FLY | MOVE_FREEPASSAGE))) {
        bool next = false;
        neighbours(from, [&](int n) { next |= n == to; });
        if (!next) return 0;
    }
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) aidist[l] = NODIST;
    ai_setdist(nation, to, moveflags, 7, 200);
    int best = 0, bestdist = NODIST;
    neighbours(from, [&](int n) {
        if (aidist[n] < bestdist) {
            bestdist = aidist[n];
            best = n;
        }
    });
    *ok = bestdist <= 100;
    dbgprint2("  findpath from %d to %d... distance %d ms %d bestland %d ok %d", from, to, bestdist,
              moveflags & MOVE_POINTS, best, *ok);
    return best;
}
