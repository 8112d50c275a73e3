// Decorating a random map: impassable border mountains, rocks, and the
// sprites of forests, swamps, waste, farms, site markers and grass, which
// are collected in the stuff list and drawn last, farthest up first.
#include "world/randmap/decor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/base/rng.h"
#include "core/rules/landquery.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "gfx/image/image.h"
#include "gfx/sprites/trs.h"
#include "core/base/progressbox.h"
#include "world/randmap/discs.h"
#include "world/randmap/picture.h"
#include "world/randmap/provinces.h"
#include "world/randmap/rmapstate.h"

constexpr int MAPSTUFF = 1;  // the archive of the decoration sprites
// Must equal the constant of the same name in capitals.cpp: PlaceCapitals sets these bits and
// PlantTrees reads them.
constexpr uint32_t SITEREQUEST = 0x2000;

static inline size_t at(int x, int y) { return size_t(y) * size_t(rmap.w) + size_t(x); }
static inline bool inside(int x, int y) { return x >= 0 && y >= 0 && x < rmap.w && y < rmap.h; }
static inline bool sea(int l) { return (geo[l].spec & GEO_SEA) != 0; }
static inline bool mountain(int l) { return (geo[l].spec & GEO_MOUNTAIN) != 0; }
// The floor of 4 keeps the steps derived from it, such as a quarter of it in rocks(), at 1 pixel
// or more, and keeps the divisions by it bounded.
static float unit() { return std::max(rmap.mindist, 4.0f); }

// The last of the integers from first up that are at most v, kept within
// the picture's last column or row.
static int lastupto(float v, int last)
{
    if (v != v) return INT_MIN;  // no integer is at most a NaN
    // The comparison comes before the cast, so a huge v is never converted to int. floor matters
    // below zero: -0.5 becomes -1, which leaves an empty range, where a plain cast would give
    // column 0.
    return v >= float(last) ? last : int(std::floor(v));
}

void Shadow(float cx, float cy, float radius, int r, int g, int b, int a)
{
    // One static buffer serves all calls and carries the pixels through the three steps below, so
    // two calls must not overlap and the steps must keep their order.
    static discpixels px;
    const int x0 = std::max(int(cx - radius), 0), x1 = lastupto(cx + radius, rmap.w - 1);
    const int y0 = std::max(int(cy - radius), 0), y1 = lastupto(cy + radius, rmap.h - 1);
    // A disc wholly outside the picture ends up with an empty range and draws nothing.
    if (x0 > x1 || y0 > y1) return;
    prefetchdisc(x0, x1, y0, y1);
    shadowpixels(px, cx, cy, radius * radius, x0, x1, y0, y1);
    shadowalphas(px, radius, a);
    blendpixels(px, r, g, b);
}

// Looks only at the four points straight left, right, up and down, first at distance r and then at
// half of it: r = 6 tests 6 and 3. With r = 1 the second round lands on the pixel itself, which
// never counts because q equals p.
int NearMountainBorder(int x, int y, int r)
{
    if (!inside(x, y)) return 0;
    int p = rmap.raster[at(x, y)];
    if (p <= 0 || !mountain(p)) return 0;
    if (r < 1) r = 1;
    for (int d : {r, r / 2}) {
        const int pts[4][2] = {{x + d, y}, {x - d, y}, {x, y + d}, {x, y - d}};
        for (auto &pt : pts) {
            if (!inside(pt[0], pt[1])) continue;
            int q = rmap.raster[at(pt[0], pt[1])];
            if (q > 0 && q != p && mountain(q) && NoConnection(p, q)) return 1;
        }
    }
    return 0;
}

// Decides by chance whether a spot outside province lnr is refused. A spot on the province, or a
// tolerance above 9999, passes without a draw. A tolerance of 0 refuses every outside spot, since
// the scan then sees only that one pixel.
int TooClose(int x, int y, int lnr, int tol)
{
    // A spot off the picture is judged by the nearest edge pixel.
    x = std::clamp(x, 0, rmap.w - 1);
    y = std::clamp(y, 0, rmap.h - 1);
    if (rmap.raster[at(x, y)] == lnr || tol > 9999) return 0;
    // Refuses half of the outside spots before the costly scan of the square around them.
    if (rnd(100) < 50) return 1;
    int best = -1;
    for (int yy = std::max(0, y - tol); yy <= std::min(rmap.h - 1, y + tol); yy++)
        for (int xx = std::max(0, x - tol); xx <= std::min(rmap.w - 1, x + tol); xx++)
            if (rmap.raster[at(xx, yy)] == lnr) {
                int d = abs(xx - x) + abs(yy - y);
                if (best < 0 || d < best) best = d;
            }
    // No pixel of the province within the tolerance: too far.
    if (best < 0 || best > tol) return 1;
    // The chance grows with the distance: 10 pixels at a tolerance of 20 is refused 25 times in
    // 100. Together with the coin toss above, about 37 in 100 such spots are kept.
    return rnd(100) < 50 * best / tol ? 1 : 0;
}

// The item while the list has room; the first that does not fit is logged.
static stuffrec *additem(int x, int y, int size)
{
    if (rmap.nstuff >= MAXSTUFF) {
        if (!rmap.stufffull)
            dbgprint("***** Warning: the random map's %d decoration items are all used; the rest are left out\n",
                     MAXSTUFF);
        rmap.stufffull = 1;
        return nullptr;
    }
    stuffrec &s = rmap.stuff[rmap.nstuff++];
    s = {x, y, 0, int16_t(size)};
    return &s;
}

// Makes count attempts, not count items: a spot in water or refused by TooClose is not drawn
// again. Shadows are painted at once while the sprites wait in the list for DrawStuff, so no
// shadow falls over a listed sprite.
void Scatter(int lnr, int cx, int cy, int spread, int count, int kind, int size, int tol)
{
    for (int i = 0; i < count; i++) {
        int x = cx - spread / 2 + rnd(spread);
        int y = cy - spread / 2 + rnd(spread);
        // Tested before anything else because additem returns null on a full list and the code
        // below writes through its result.
        if (rmap.nstuff >= MAXSTUFF) {
            additem(x, y, size);  // only the warning
            continue;
        }
        int yy = std::min(y, rmap.h - 1);
        // The ground is probed 2 pixels to either side as well, so that an item does not straddle
        // the shore.
        if (MapHeight(x - 2, yy) < rmap.sealevel || MapHeight(x, yy) < rmap.sealevel ||
            MapHeight(x + 2, yy) < rmap.sealevel)
            continue;
        if (TooClose(x, y, lnr, tol)) continue;
        stuffrec *s = additem(x, y, size);
        if (kind == -1 || kind == -2 || kind == -3) {
            if (kind == -1) {
                s->spr = int16_t(24 + rnd(6));
                // Only the sprite shrinks to three quarters, 20 to 15 for instance; the shadow
                // below still works from the full size.
                s->size = int16_t(0.75f * float(size));
            } else if (kind == -2) {
                s->spr = int16_t(35 + rnd(2));
            } else {
                s->spr = int16_t(30 + rnd(5));
            }
            float q = vfrnd();
            Shadow(float(x), float(y), ((q - 0.5f) * 1.2f + 1) * 1.5f * float(size), 70, 89, 34, 50);
        } else if (kind == -5) {
            // Takes back the item just added. This kind leaves neither sprite nor shadow but still
            // uses up its random draws.
            rmap.nstuff--;
        } else if (kind >= 0) {
            s->spr = int16_t(kind);
            if (kind == 37 || kind == 40) {
                float q = vfrnd();
                float radius = ((q - 0.5f) * 0.5f + 1) * 2 * float(size);
                if (kind == 37) Shadow(float(x), float(y), radius, 103, 125, 51, 75);
                else Shadow(float(x), float(y), radius, 121, 120, 94, 50);
            } else if (kind <= 21 || kind == 41) {
                // Kinds 0 to 21 get a brown shadow and 41 a white one. The other kinds from 0 up,
                // apart from 37 and 40 above, get none.
                float q = vfrnd();
                float radius = ((q - 0.5f) * 0.5f + 1) * float(size);
                if (kind <= 21) Shadow(float(x), float(y), radius, 103, 81, 74, 125);
                else Shadow(float(x), float(y), radius, 255, 255, 255, 125);
            }
        }
    }
}

// Border mountains: pairs of land provinces whose common border no army
// crosses, both (and sometimes a third beside them) made mountains.
static void bordermountains()
{
    int n = nbrlands, made = 0;
    for (int tries = 0; tries < 1000 && made < rmap.nbmount && n > 0; tries++) {
        int a = 1 + rnd(n);
        int b = randnbr(a);
        // The draws are made only for a province where lic() holds, which passes about one time in
        // four. Two such provinces are never paired, whatever the draws say.
        bool refused = b < 1 || sea(a) || sea(b) || (lic(a) && rnd(100) < 75) || (lic(b) && rnd(100) < 75) ||
                       (lic(a) && lic(b));
        dbgprint("mount %d l=%d n=%d ok=%d\n", tries, a, b, refused ? 0 : 1);
        if (refused) continue;
        auto parted = [](int p, int q) {
            if (rmap.nnocon >= MAXNOCONNECT) return;
            rmap.nocon[rmap.nnocon][0] = int16_t(p);
            rmap.nocon[rmap.nnocon][1] = int16_t(q);
            rmap.nnocon++;
        };
        geo[a].spec |= GEO_MOUNTAIN;
        geo[b].spec |= GEO_MOUNTAIN;
        parted(a, b);
        // Four times in five, up to ten random neighbours of a are tried for a land province that
        // also borders b. It is parted from a only; this step leaves its link with b alone.
        if (rnd(100) < 80)
            for (int k = 0; k < 10; k++) {
                int c = randnbr(a);
                if (c >= 1 && !sea(c) && isnbor(a, c) && isnbor(b, c) && !(lic(a) && lic(c))) {
                    geo[c].spec |= GEO_MOUNTAIN;
                    parted(a, c);
                    break;
                }
            }
        dbgprint("border mountain %d %d\n", a, b);
        made++;
    }
}

static void rocks(int progress)
{
    float s = unit();
    int half = int(s / 2), quarter = int(s / 4), whole = int(s);
    for (int y = 0; y < rmap.h; y++) {
        if (progress) progressbox("Random Map Generation", 100 * y / rmap.h, "Planting rocks");
        for (int x = 0; x < rmap.w; x++) {
            int p = rmap.raster[at(x, y)];
            if (p <= 0 || !mountain(p)) continue;
            bool rock;
            if (!rmap.impassable) {
                float dx = float(x - geo[p].x), dy = float(y - geo[p].y);
                // Keeps rocks off the province's centre: with s = 50 the clear disc has a radius
                // of about 45 pixels.
                if (dx * dx + dy * dy <= 0.8f * s * s) continue;
                // The cheap draw comes before the height lookups. At s = 50 about 7 pixels in
                // 1,000 go on; from s = 350 up it is 1 in 1,000.
                if (!(float(rnd(1000)) < std::max(350 / s, 1.0f))) continue;
                float m = rmap.mountlevel;
                // The pixel and seven points around it, up to a whole s to the sides, must all
                // reach mountain height, which keeps rocks well inside high ground.
                rock = MapHeight(x, y) >= m && MapHeight(x + half, y) >= m && MapHeight(x - half, y) >= m &&
                       MapHeight(x, y + half) >= m && MapHeight(x, y - half) >= m && MapHeight(x, y - quarter) >= m &&
                       MapHeight(x + whole, y) >= m && MapHeight(x - whole, y) >= m;
            } else {
                // Falls with the square of s, so larger provinces do not gather more rocks: 88
                // pixels in 10,000 at s = 50. The border must then lie within a few pixels, 8 when
                // q is 0.5.
                if (!(float(rnd(10000)) < std::max(220000 / (s * s), 1.0f))) continue;
                float q = vfrnd();
                rock = NearMountainBorder(x, y, int((q + 1) * 0.5f * s * 0.22f));
            }
            if (!rock) continue;
            if (rmap.nstuff >= MAXSTUFF) {
                additem(x, y, 0);  // only the warning
                continue;
            }
            int spr = rnd(6);
            stuffrec *it = additem(x, y, int(1.75f * s));
            it->spr = int16_t(spr);
            float q = vfrnd();
            Shadow(float(x) + s / 2, float(y), ((q - 0.5f) * 0.5f + 1) * 1.2f * s, 103, 81, 74, 55);
        }
    }
}

void PlantTrees(int progress)
{
    // Starts the item list and the parted pairs afresh. bordermountains() must then run before
    // rocks(), which needs both the mountains and the pairs it records.
    rmap.nstuff = 0;
    rmap.nnocon = 0;
    rmap.stufffull = 0;
    rmap.treestyle = rnd(2);
    if (rmap.impassable) bordermountains();
    rocks(progress);

    float s = unit(), md = rmap.mindist;
    int n = nbrlands;
    for (int l = 1; l <= n; l++)
        if (geo[l].spec & GEO_FARM) {
            int count = 5 + rnd(5);
            Scatter(l, geo[l].x, geo[l].y, int(1.25f * md), count, 37, int(s / 2), int(0.25f * md));
        }
    for (int l = 1; l <= n; l++) {
        if (progress) progressbox("Random Map Generation", 100 * l / n, "Planting trees and grass");
        int cx = geo[l].x, cy = geo[l].y;
        uint32_t spec = geo[l].spec;
        if (spec & GEO_FOREST) {
            int count = 160 + rnd(160);
            // Covers a square three spacings wide and lets some trees stray over the border: at a
            // mindist of 50, 150 pixels wide and up to 15 pixels outside.
            Scatter(l, cx, cy, int(3 * md), count, rmap.treestyle == 1 ? -3 : -1, int(s / 2), int(0.3f * md));
        }
        if (spec & GEO_SWAMP) {
            int count = 40 + rnd(80);
            Scatter(l, cx, cy, int(2 * md), count, 40, int(0.4f * s), int(0.75f * md));
        }
        if (spec & GEO_WASTE) {
            if ((mountain(l) && !rmap.impassable) || rnd(100) < 90) {
                Scatter(l, cx, cy, int(1.25f * md), 1, -2, int(0.85f * s), 0);
            } else {
                Scatter(l, cx, cy, int(0.85f * md), 1, -5, int(1.5f * s), 0);
                Scatter(l, cx, cy, int(1.25f * md), 1, -2, int(0.85f * s), 0);
            }
        }
        if (spec & GEO_MANYSITES) {
            int kind = 41 + rnd(9);
            Scatter(l, cx, cy, int(1.25f * md), 1, kind, int(0.85f * s), 0);
        } else {
            // The lowest requested path picks the marker, so path 3 gives sprite 44. It gets a
            // single attempt with no tolerance, so a spot in water or outside the province leaves
            // the site unmarked.
            for (int k = 0; k < 9; k++)
                if (spec & (SITEREQUEST << k)) {
                    Scatter(l, cx, cy, int(1.25f * md), 1, 41 + k, int(0.85f * s), 0);
                    break;
                }
        }
        int kind = 38 + rnd(2);
        int count = rnd(4);
        // The square is four spacings wide, but tolerance 0 keeps the grass inside its own
        // province, so many attempts may come to nothing.
        Scatter(l, cx, cy, int(4 * md), count, kind, int(s / 2), 0);
    }
}

// Must run after PlantTrees and before DrawStuff, which paints in list order: items lower on the
// map then cover those behind them.
void SortStuff()
{
    // Stable, on the key of the bubble passes: higher on the map first.
    std::stable_sort(rmap.stuff, rmap.stuff + rmap.nstuff, [](const stuffrec &a, const stuffrec &b) { return a.y > b.y; });
}

void DrawStuff(int progress)
{
    loadtrs(MAPSTUFF);
    int len = 0;
    const uint8_t *data = trsdata(MAPSTUFF, &len);
    if (!data) fatal("spr_mapstuff was not in memory");
    trsfile t = {data, len};
    // Each sprite is decoded once however many items show it, and brought
    // to each of its sizes once: only the blending is done per item.
    struct decoded {
        uint8_t *px = nullptr;
        int w = 0, h = 0;
        std::map<int, std::tuple<uint8_t *, int, int>> sized;
    };
    std::vector<decoded> spr(size_t(sfs(t)));
    for (int i = 0; i < rmap.nstuff; i++) {
        if (progress && i % 256 == 0) progressbox("Random Map Generation", 100 * i / rmap.nstuff, "Drawing Stuff");
        const stuffrec &s = rmap.stuff[i];
        // Map rows count from the bottom and picture rows from the top. An item is centred on x
        // and stands on y: with a height of 1000, y = 200 and size 40 it fills rows 760 to 799.
        int x = s.x - s.size / 2, y = rmap.h - s.y - s.size;
        // Such an item cannot index the cache or be scaled for it, so it goes to dssblit directly.
        if (s.spr < 0 || size_t(s.spr) >= spr.size() || s.size <= 0) {
            dssblit(t, s.spr, rmap.pic, rmap.w, rmap.h, x, y, s.size, s.size, 1, 4);
            continue;
        }
        decoded &d = spr[size_t(s.spr)];
        if (!d.px) d.px = dssdecode(t, s.spr, &d.w, &d.h);
        auto it = d.sized.find(s.size);
        // Sizes derive from the one map-wide unit, so few of them occur and most items find their
        // scaled copy here.
        if (it == d.sized.end()) {
            int tw, th;
            uint8_t *px = dssscale(d.px, d.w, d.h, s.size, s.size, 4, &tw, &th);
            it = d.sized.emplace(int(s.size), std::make_tuple(px, tw, th)).first;
        }
        auto [px, tw, th] = it->second;
        copyrect32(px, tw, th, 0, 0, tw, th, rmap.pic, rmap.w, rmap.h, x, y, s.size, s.size, 1);
    }
    // The cache owns the decoded pixels and every scaled copy, so both are freed here, after the
    // last item is drawn.
    for (decoded &d : spr) {
        if (d.px) myfree(d.px);
        for (auto &[size, sized] : d.sized) myfree(std::get<0>(sized));
    }
}
