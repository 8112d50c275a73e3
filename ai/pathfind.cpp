#include "ai/pathfind.h"

#include <cstring>

#include "ai/aiphase.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/state/enchlist.h"
#include "core/state/terrain.h"

constexpr int EN_STORM = 16;  // a world-wide storm grounds fliers
constexpr int MAXNBOR = 20;

int16_t aidist[MAXLANDS];

namespace {

bool mapland(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }

// The neighbours of a province in list order: the list ends at the first
// value of 0 or less; a number beyond the map is passed over.
template <class F> void neighbours(int l, F f)
{
    for (int i = 0; i < MAXNBOR; i++) {
        int n = geo[l].nbor[i];
        if (n <= 0) break;
        if (mapland(n)) f(n);
    }
}

bool enterable(int l, int f) { return (geo[l].spec & GEO_SEA) ? (f & MOVE_SEA) != 0 : (f & MOVE_LAND) != 0; }

bool stormy() { return findench(EN_STORM, -1, -1) >= 0; }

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

// The fill takes provinces in order of distance from buckets: every
// entering cost lies between 1 and 999, so a ring of 1024 buckets never
// holds two distances in one bucket. A province is expanded once, at its
// final distance, which gives the table of the recursive definition
// without its depth. Each expansion files at most MAXNBOR entries.
constexpr int RING = 1024;
constexpr int POOL = MAXNBOR * MAXLANDS + 1;
int32_t ringhead[RING];
int32_t poolnext[POOL];
int16_t poolland[POOL];

void fill(int nation, int start, int f, int d, int limit)
{
    aidist[start] = int16_t(d);
    if (d >= limit) return;
    bool storm = stormy();
    for (int32_t &h : ringhead) h = -1;
    int used = 0, pending = 0;
    auto file = [&](int l, int dist) {
        int b = dist & (RING - 1);
        poolland[used] = int16_t(l);
        poolnext[used] = ringhead[b];
        ringhead[b] = used++;
        pending++;
    };
    file(start, d);
    for (int cur = d; pending > 0; cur++) {
        int b = cur & (RING - 1);
        while (ringhead[b] >= 0) {
            int k = ringhead[b];
            ringhead[b] = poolnext[k];
            pending--;
            int l = poolland[k];
            if (aidist[l] != cur) continue;  // lowered since it was filed
            neighbours(l, [&](int n) {
                int nd = cur + movecost(nation, n, f, storm);
                if (!enterable(n, f) || nd >= aidist[n]) return;
                aidist[n] = int16_t(nd);
                if (nd < limit) file(n, nd);
            });
        }
    }
}

// Within the computer players' phase the table for one nation, target and
// movement word stays right (owners and storms do not change), so it is
// kept and handed out again. Slots are found by a short probe from the
// key's hash; results never depend on which tables are kept.
constexpr int CACHESLOTS = 128;
constexpr int PROBE = 4;
struct pathtable {
    uint32_t stamp;
    int nation, to, flags;
    int16_t dist[MAXLANDS];
};
pathtable cache[CACHESLOTS];
int victim;

pathtable *cached(int nation, int to, int f, bool *hit)
{
    uint32_t now = aiphasestamp();
    uint32_t h = (uint32_t(nation) * 2654435761u) ^ (uint32_t(to) * 40503u) ^ (uint32_t(f) * 97u);
    pathtable *free = nullptr;
    for (int i = 0; i < PROBE; i++) {
        pathtable &t = cache[(h + uint32_t(i)) % CACHESLOTS];
        if (t.stamp == now && t.nation == nation && t.to == to && t.flags == f) {
            *hit = true;
            return &t;
        }
        if (t.stamp != now && !free) free = &t;
    }
    *hit = false;
    if (!free) {
        free = &cache[(h + uint32_t(victim)) % CACHESLOTS];
        victim = (victim + 1) % PROBE;
    }
    return free;
}

void distances(int nation, int to, int f)
{
    size_t bytes = sizeof(int16_t) * size_t(nbrlands + 1);
    pathtable *t = nullptr;
    if (aiphaseopen()) {
        bool hit = false;
        t = cached(nation, to, f, &hit);
        if (hit) {
            memcpy(aidist, t->dist, bytes);
            return;
        }
    }
    for (int l = 1; l <= nbrlands; l++) aidist[l] = NODIST;
    fill(nation, to, f, 7, 200);
    if (t) {
        t->stamp = aiphasestamp();
        t->nation = nation;
        t->to = to;
        t->flags = f;
        memcpy(t->dist, aidist, bytes);
    }
}

}  // namespace

int ai_movecost(int nation, int lnr, int moveflags)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "ai_movecost: bad lnr");
    return movecost(nation, lnr, moveflags, stormy());
}

void ai_setdist(int nation, int lnr, int moveflags, int d, int limit)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "ai_setdist: bad lnr");
    fill(nation, lnr, moveflags, d, limit);
}

int findpath(int nation, int from, int to, int moveflags, int *ok)
{
    int reach = 0;
    if (ok) *ok = 0;
    if (to == from || !mapland(to) || !mapland(from) || !enterable(to, moveflags) || (moveflags & MOVE_POINTS) == 0)
        return 0;
    if (land[to].owner != nation && !(moveflags & (MOVE_FLY | MOVE_FREEPASSAGE))) {
        bool next = false;
        neighbours(from, [&](int n) { next |= n == to; });
        if (!next) return 0;
    }
    distances(nation, to, moveflags);
    int best = 0, bestdist = NODIST;
    neighbours(from, [&](int n) {
        if (aidist[n] < bestdist) {
            bestdist = aidist[n];
            best = n;
        }
    });
    reach = bestdist <= 100;
    if (ok) *ok = reach;
    dbgprint2("  findpath from %d to %d... distance %d ms %d bestland %d ok %d\n", from, to, bestdist,
              moveflags & MOVE_POINTS, best, reach);
    return best;
}
