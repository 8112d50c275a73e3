// Placing the centres of a random map's provinces and their first terrain.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/base/progressbox.h"
#include "world/randmap/provinces.h"
#include "world/randmap/rmapstate.h"

constexpr uint32_t SITEREQUEST = 0x2000;  // << path: a magic site of that path is wanted

// Compares squared distances and takes one root at the end. With no province placed yet it returns
// about 10,000, which lets the first centre pass the distance test.
float NearestCap(int x, int y)
{
    float best = 99999999.0f;
    for (int l = 1; l <= nbrlands; l++) {
        float dx = float(geo[l].x - x), dy = float(geo[l].y - y);
        float d = dx * dx + dy * dy;
        if (d < best) best = d;
    }
    return sqrtf(best);
}

float NearestSeaCap(int x, int y)
{
    float best = 99999999.0f;
    for (int l = 1; l <= nbrlands; l++) {
        if (!(geo[l].spec & GEO_SEA)) continue;
        float dx = float(geo[l].x - x), dy = float(geo[l].y - y);
        float d = dx * dx + dy * dy;
        if (d < best) best = d;
    }
    return sqrtf(best);
}

// Samples a square that leaves out its far edges: s = 10 gives 10 x 10 = 100 samples, and more
// than 75 must lie below sea level. A size under 2 samples nothing and counts as land, which is
// why total is tested before the share.
int SeaArea(int x, int y, int s)
{
    int half = s / 2;
    int64_t total = 0, below = 0;
    for (int yy = y - half; yy < y + half; yy++)
        for (int xx = x - half; xx < x + half; xx++) {
            total++;
            if (MapHeight(xx, yy) < rmap.sealevel) below++;
        }
    return total > 0 && float(below) > 0.75f * float(total);
}

// Takes in both edges, unlike SeaArea, so even size 0 samples one pixel and the division has a
// nonzero total. With s = 10 there are 121 samples, and 2 to 119 of them below sea level make the
// area mixed.
int MixedArea(int x, int y, int s)
{
    int half = s / 2;
    int64_t total = 0, below = 0;
    for (int yy = y - half; yy <= y + half; yy++)
        for (int xx = x - half; xx <= x + half; xx++) {
            total++;
            if (MapHeight(xx, yy) < rmap.sealevel) below++;
        }
    float part = float(below) / float(total);
    return part > 0.01f && part < 0.99f;
}

// A land province's terrain: each test a fresh draw, made only when reached.
static uint32_t landterrain(uint32_t spec)
{
    if (rnd(100) < settings.forestpart + 5) return spec | GEO_FOREST;
    // The draw stands before the mountain test, so a mountain uses up a number here too. Swapping
    // the two would shift all later draws of the same random sequence.
    if (rnd(100) < settings.farmpart - 5 && !(spec & GEO_MOUNTAIN)) return spec | GEO_FARM;
    if (rnd(100) < settings.wastepart + 5) return spec | GEO_WASTE;
    if (rnd(100) < settings.swamppart - 5) return spec | GEO_SWAMP;
    return spec;
}

void PlaceCapitals(int progress, int n, int minmargin)
{
    nbrlands = 0;
    int w = rmap.w, h = rmap.h;
    int m = std::min({w / 40, h / 40, 25});
    if (m < minmargin) m = minmargin;
    // The spacing is the root of a fifth of each province's share of the map. For 1600 x 1000,
    // margin 25 and 100 provinces: 975 * 1575 / 500 = 3071, so D is 55. A realsea of 0.75 scales
    // that to 41, and S becomes 123.
    int64_t area = int64_t(h - m) * int64_t(w - m) / (5 * int64_t(n));
    int D = int(sqrt(double(area)));
    if (rmap.realsea > 0.5f) D = int((1 - (rmap.realsea - 0.5f)) * float(D));
    // Two centres must never share a pixel, and the ground noise divides
    // by mindist squared.
    if (D < 1) D = 1;
    int S = int(3.0f * float(D));
    // Keeps the spacing first aimed at. The loosening below lowers only D and S, so centres may
    // end up closer together than mindist says.
    rmap.mindist = float(D);
    dbgprint("mindist %d  minseadist %d\n", D, S);

    int draws = 0, failed = 0;
    for (int i = 0; i < n; i++) {
        int x, y;
        for (;;) {
            if (progress && ++draws % 64 == 0) progressbox("Random Map Generation", 100 * i / n, "Placing capitals");
            x = m + rnd(w - 2 * m);
            y = m + rnd(h - 2 * m);
            int half = int(float(D) * 0.5f);
            bool ok = !MixedArea(x, y, half) && NearestCap(x, y) >= float(D);
            if (ok && SeaArea(x, y, half) && NearestSeaCap(x, y) < float(S)) {
                dbgprint2("  close sea cap\n");
                ok = false;
            }
            if (ok) break;
            // After 10,000 refusals for one centre both distances shrink by a tenth, 55 to 49 for
            // instance, and stay shrunk for the centres that follow. A D already down to 1 cannot
            // shrink, so the program gives up.
            if (++failed >= 10000) {
                if (D <= 1) fatal("maparea too small");
                S = int(0.9f * float(S));
                D = int(0.9f * float(D));
                if (D < 1) D = 1;
                dbgprint("trouble placing capitals %f %f\n", double(D), double(S));
                failed = 0;
            }
        }
        failed = 0;
        int l = ++nbrlands;
        geo[l] = georec{};
        geo[l].x = int16_t(x);
        geo[l].y = int16_t(y);
        uint32_t spec = 0;
        // D has not changed since the draw was accepted, so this gives the same answer as the sea
        // test in the loop.
        if (SeaArea(x, y, int(0.5f * float(D)))) {
            spec = GEO_SEA;
            if (MapHeight(x, y) < rmap.deeplevel) spec |= GEO_DEEPSEA;
        } else {
            // With impassable on, no mountains come from height; bordermountains() picks them
            // later.
            if (!rmap.impassable && MapHeight(x, y) >= rmap.mountlevel) spec |= GEO_MOUNTAIN;
            spec = landterrain(spec);
        }
        geo[l].spec = spec;
    }
    for (int l = 1; l <= nbrlands; l++)
        if (rnd(100) < 5) {
            int path = rnd(9);
            geo[l].spec |= SITEREQUEST << path;
        }
}

// Moves only the geo records. Neighbour lists and the raster keep the old numbers, so once those
// are in use RenumberProvinces is the one to call.
void SortProvinces()
{
    // A stable sort on the key of the bubble passes gives their order.
    std::stable_sort(geo + 1, geo + nbrlands + 1, [](const georec &a, const georec &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
}

void RenumberProvinces()
{
    int n = nbrlands;
    std::vector<int> order(size_t(n) + 1);
    for (int l = 0; l <= n; l++) order[l] = l;
    std::stable_sort(order.begin() + 1, order.end(), [](int a, int b) {
        return geo[a].y != geo[b].y ? geo[a].y < geo[b].y : geo[a].x < geo[b].x;
    });
    std::vector<int16_t> newnr(size_t(n) + 1, 0);
    bool same = true;
    for (int k = 1; k <= n; k++) {
        // order maps new to old and newnr old to new. If order is 3, 1, 2, then old province 3
        // becomes 1, 1 becomes 2 and 2 becomes 3.
        newnr[order[k]] = int16_t(k);
        same &= order[k] == k;
    }
    if (same) return;
    // The records are overwritten in place, so they must be read from a copy.
    std::vector<georec> old(geo + 1, geo + n + 1);
    for (int k = 1; k <= n; k++) {
        geo[k] = old[order[k] - 1];
        for (int16_t &b : geo[k].nbor)
            if (b > 0 && b <= n) b = newnr[b];
    }
    int64_t px = int64_t(rmap.w) * rmap.h;
    for (int64_t i = 0; i < px; i++)
        if (rmap.raster[i] > 0 && rmap.raster[i] <= n) rmap.raster[i] = newnr[rmap.raster[i]];
    for (int i = 0; i < rmap.nnocon; i++)
        for (int16_t &b : rmap.nocon[i]) b = newnr[b];
}
