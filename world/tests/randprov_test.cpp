// The province stages of the random map generator, each against the plain
// form of its rule where the generator takes a faster way to the same
// result and the same draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/base/rng.h"
#include "core/rules/landquery.h"
#include "core/state/terrain.h"
#include "world/maps/nbors.h"
#include "world/tests/randworld.h"

namespace {

size_t at(int x, int y) { return size_t(y) * size_t(rmap.w) + size_t(x); }
bool sea(int p) { return (geo[p].spec & GEO_SEA) != 0; }

int plaingrow(int s)
{
    int taken = 0;
    for (int i = 1; i <= nbrlands; i++) {
        int x = geo[i].x, y = geo[i].y;
        if (s == 2) {
            x &= ~1;
            y &= ~1;
        }
        for (;;) {
            int dx = s * (rnd(3) - 1);
            int dy = s * (rnd(3) - 1);
            x += dx;
            y += dy;
            if (x < 0 || y < 0 || x >= rmap.w || y >= rmap.h) break;
            int v = rmap.raster[at(x, y)];
            if (v == i) continue;
            if (v == 0) {
                bool below = rmap.heights[at(x, y)] < rmap.sealevel;
                bool take = sea(i) ? below : (!below || rnd(100) < 30);
                if (take) {
                    rmap.raster[at(x, y)] = int16_t(i);
                    taken++;
                }
            }
            break;
        }
    }
    return taken;
}

int plainfill(int a, int b)
{
    std::vector<int16_t> copy = RandWorld::raster();
    int blanks = 0;
    for (int y = 1; y < rmap.h - 1; y++)
        for (int x = 1; x < rmap.w - 1; x++) {
            int p = copy[at(x, y)];
            if (p == 0) {
                blanks++;
                continue;
            }
            int ny = y - 1 + rnd(3);
            int nx = x - 1 + rnd(3);
            if (rmap.raster[at(nx, ny)] != 0) continue;
            bool below = rmap.heights[at(nx, ny)] < rmap.sealevel;
            bool take = !sea(p) ? (!below || rnd(100) < a) : (below || rnd(100) < b);
            if (take) rmap.raster[at(nx, ny)] = int16_t(p);
        }
    return blanks;
}

int plainfill2(int a, int b)
{
    std::vector<int16_t> copy = RandWorld::raster();
    int blanks = 0;
    for (int y = 0; y < rmap.h; y++)
        for (int x = 0; x < rmap.w; x++) {
            if (rmap.raster[at(x, y)] != 0) continue;
            blanks++;
            bool below = rmap.heights[at(x, y)] < rmap.sealevel, done = false;
            for (int yy = y - 1; yy <= y + 1 && !done; yy++)
                for (int xx = x - 1; xx <= x + 1 && !done; xx++) {
                    if (xx < 0 || yy < 0 || xx >= rmap.w || yy >= rmap.h) continue;
                    int p = copy[at(xx, yy)];
                    if (p <= 0 || rnd(100) >= a) continue;
                    bool take = !sea(p) ? (!below || rnd(100) < 40) : (below || rnd(100) < b);
                    if (take) {
                        rmap.raster[at(x, y)] = int16_t(p);
                        done = true;
                    }
                }
        }
    return blanks;
}

void plaindivide(int first)
{
    std::fill(rmap.raster, rmap.raster + size_t(rmap.w) * rmap.h, 0);
    for (int l = 1; l <= nbrlands; l++) rmap.raster[at(geo[l].x, geo[l].y)] = int16_t(l);
    for (int i = 0; float(i) < 50 * rmap.mindist; i++) plaingrow(1);
    int c = plainfill(30, 1);
    int64_t wh = int64_t(rmap.w) * rmap.h;
    while (c > 0) {
        if (c < 3 * (rmap.w + rmap.h)) c = plainfill2(100, 50);
        else if (c < wh / (first ? 20 : 50)) c = plainfill2(60, 15);
        else if (c < wh / 10) c = plainfill(75, 5);
        else c = plainfill(30, 1);
    }
}

void bubblesort()
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 1; i < nbrlands; i++) {
            georec &a = geo[i], &b = geo[i + 1];
            if (b.y < a.y || (b.y == a.y && b.x < a.x)) {
                std::swap(a, b);
                swapped = true;
            }
        }
    }
}

std::vector<std::pair<int, int>> centres()
{
    std::vector<std::pair<int, int>> v;
    for (int l = 1; l <= nbrlands; l++) v.push_back({geo[l].x, geo[l].y});
    return v;
}

std::set<std::pair<int, int>> links()
{
    std::set<std::pair<int, int>> s;
    for (int a = 1; a <= nbrlands; a++)
        for (int i = 0; i < 20 && geo[a].nbor[i] > 0; i++) s.insert({a, geo[a].nbor[i]});
    return s;
}

}  // namespace

using RandProvinces = RandWorld;

TEST_F(RandProvinces, TheSampleBelowALevelCountsAsThePlainPass)
{
    // A made map's heights, and heights on both sides of 0 with both zeros
    // and many equal values among them.
    for (int field : {0, 1}) {
        prepare(97, 61, 10);
        if (field == 1)
            for (int i = 0; i < 97 * 61; i++)
                rmap.heights[i] = i % 11 == 0 ? -0.0f : i % 13 == 0 ? 0.0f : float((i * 7919) % 401 - 200) * 0.75f;
        SamplePartBelow();
        for (float level : {-300.0f, -150.25f, -0.75f, -0.0f, 0.0f, 0.75f, 120.0f, 140.5f, 150.0f, rmap.sealevel,
                            rmap.mountlevel, 170.0f, 1000.0f}) {
            int below = 0, n = 0;
            for (int y = 0; y < rmap.h; y += 2)
                for (int x = 0; x < rmap.w; x += 2) {
                    n++;
                    below += rmap.heights[at(x, y)] < level;
                }
            EXPECT_FLOAT_EQ(PartBelow(level), float(below) / float(n)) << field << " " << level;
        }
        freermap();
    }
}

// A tenth of the samples at 120, a fifth at 145, the rest at 200 and 460:
// the sea share 0.3 is first reached at 147.5, so the sea level is 150; the
// deep level is the last level with less than 0.4 x 0.3 below it, 145.
TEST_F(RandProvinces, SeaAndMountainLevels)
{
    rmap.w = 40;
    rmap.h = 40;
    rmap.heights = static_cast<float *>(rmalloc(40 * 40 * 4, "test"));
    for (int i = 0; i < 1600; i++) {
        int s = (i / 40 / 2) * 20 + (i % 40) / 2;  // index of the sample the pixel rounds to
        rmap.heights[i] = s < 40 ? 120 : s < 120 ? 145 : s < 300 ? 200 : 460;
    }
    SamplePartBelow();
    FindSeaLevel(0.3f, 0);
    EXPECT_FLOAT_EQ(rmap.sealevel, 150);
    EXPECT_FLOAT_EQ(rmap.deeplevel, 145);
    EXPECT_FLOAT_EQ(rmap.realsea, 0.3f);
    // (1 - 0.3) x 0.25 of the map wanted as mountain: the 460s are a quarter.
    FindMountainLevel(0.3f, 0.25f, 0);
    EXPECT_FLOAT_EQ(rmap.mountlevel, 450);
    FindMountainLevel(0.3f, 0.5f, 0);
    EXPECT_FLOAT_EQ(rmap.mountlevel, 200);
    FindSeaLevel(0, 0);
    EXPECT_FLOAT_EQ(rmap.sealevel, 0);
    EXPECT_FLOAT_EQ(rmap.deeplevel, 0);
}

TEST_F(RandProvinces, CapitalDistancesFollowTheMapAndItsSea)
{
    const struct {
        int w, h, n;
        float realsea;
        const char *log;
        float mindist;
    } cases[] = {
        {1600, 1200, 150, 0.3f, "mindist 49  minseadist 147\n", 49},
        {1600, 1200, 150, 0.7f, "mindist 39  minseadist 117\n", 39},
        // Truncated to 0 by the sea part: never below 1.
        {100, 100, 1495, 1.0f, "mindist 1  minseadist 3\n", 1},
    };
    for (auto &c : cases) {
        freermap();
        dbgreset();
        rmap.w = c.w;
        rmap.h = c.h;
        rmap.heights = static_cast<float *>(rmalloc(int64_t(c.w) * c.h * 4, "test"));
        std::fill(rmap.heights, rmap.heights + size_t(c.w) * c.h, c.realsea > 0.9f ? 50.0f : 200.0f);
        rmap.sealevel = 100;
        rmap.realsea = c.realsea;
        PlaceCapitals(0, c.n, 0);
        EXPECT_NE(logtext().find(c.log), std::string::npos) << logtext();
        EXPECT_FLOAT_EQ(rmap.mindist, c.mindist);
        ASSERT_EQ(nbrlands, c.n);
        int m = std::min({c.w / 40, c.h / 40, 25});
        std::set<std::pair<int, int>> seen;
        for (int a = 1; a <= nbrlands; a++) {
            EXPECT_GE(geo[a].x, m);
            EXPECT_LT(geo[a].x, c.w - m);
            EXPECT_TRUE(seen.insert({geo[a].x, geo[a].y}).second) << a;
            for (int b = a + 1; b <= nbrlands && c.n < 1000; b++) {
                float dx = float(geo[a].x - geo[b].x), dy = float(geo[a].y - geo[b].y);
                ASSERT_GE(dx * dx + dy * dy, c.mindist * c.mindist) << a << " " << b;
            }
        }
    }
    // More provinces than pixels: relaxing ends at 1, and then the map is
    // too small.
    freermap();
    rmap.w = rmap.h = 30;
    rmap.heights = static_cast<float *>(rmalloc(30 * 30 * 4, "test"));
    std::fill(rmap.heights, rmap.heights + 900, 200.0f);
    rmap.realsea = 0;
    EXPECT_EXIT(PlaceCapitals(0, 1495, 0), testing::ExitedWithCode(1), "maparea too small");
}

TEST_F(RandProvinces, LandTerrainIsDrawnInItsOrder)
{
    // A flat land map with impassable mountains off and everything at the
    // mountain level: every land province is mountain, never farm.
    rmap.w = 400;
    rmap.h = 300;
    rmap.heights = static_cast<float *>(rmalloc(400 * 300 * 4, "test"));
    std::fill(rmap.heights, rmap.heights + 400 * 300, 300.0f);
    rmap.sealevel = 100;
    rmap.mountlevel = 250;
    rmap.realsea = 0;
    rmap.impassable = 0;
    settings.farmpart = 100;
    settings.forestpart = 0;
    PlaceCapitals(0, 30, 0);
    int waste = 0;
    for (int l = 1; l <= nbrlands; l++) {
        EXPECT_TRUE(geo[l].spec & GEO_MOUNTAIN) << l;
        EXPECT_FALSE(geo[l].spec & (GEO_FARM | GEO_SEA)) << l;
        waste += (geo[l].spec & GEO_WASTE) != 0;
    }
    EXPECT_GT(waste, 0);
    rmap.impassable = 1;
    PlaceCapitals(0, 30, 0);
    for (int l = 1; l <= nbrlands; l++) EXPECT_FALSE(geo[l].spec & GEO_MOUNTAIN) << l;
}

TEST_F(RandProvinces, SortingKeepsTheBubbleOrder)
{
    prepare(160, 120, 14);
    for (int l = 1; l <= nbrlands; l++) geo[l].spec = uint32_t(l);  // to see who went where
    std::reverse(geo + 1, geo + nbrlands + 1);
    geo[3].y = geo[4].y;  // ties keep their order
    georec kept[20];
    memcpy(kept, geo, sizeof kept);
    bubblesort();
    georec want[20];
    memcpy(want, geo, sizeof want);
    memcpy(geo, kept, sizeof kept);
    SortProvinces();
    EXPECT_EQ(memcmp(geo, want, sizeof want), 0);
}

TEST_F(RandProvinces, GrowingJumpsNoDrawAndNoStep)
{
    // From partly grown rasters, every way the walks can go: small
    // provinces, a few large ones whose walks run for thousands of steps
    // through many blocks of draws and windows wider than a word, and
    // centres that stand on a blank or on another province, or belong to a
    // province with no pixel at all.
    const struct {
        int w, h, n, grown;
        bool odd;
    } cases[] = {{160, 120, 12, 60, false}, {400, 300, 4, 400, false}, {160, 120, 12, 60, true}};
    for (auto &c : cases) {
        prepare(c.w, c.h, c.n);
        rmap.raster = static_cast<int16_t *>(rmalloc(int64_t(c.w) * c.h * 2, "test"));
        std::fill(rmap.raster, rmap.raster + size_t(c.w) * c.h, 0);
        for (int l = 1; l <= nbrlands; l++) rmap.raster[at(geo[l].x, geo[l].y)] = int16_t(l);
        for (int k = 0; k < c.grown; k++) plaingrow(1);
        if (c.odd) {
            rmap.raster[at(geo[1].x, geo[1].y)] = 0;
            rmap.raster[at(geo[2].x, geo[2].y)] = 3;
            std::replace(rmap.raster, rmap.raster + size_t(c.w) * c.h, int16_t(4), int16_t(0));
        }
        std::vector<int16_t> start = raster();
        for (int s : {1, 2}) {
            setraster(start);
            rngstaterec r0 = rngstate;
            int fast = 0;
            for (int k = 0; k < 40; k++) fast += GrowStep(s);
            std::vector<int16_t> got = raster();
            rngstaterec r1 = rngstate;
            setraster(start);
            rngstate = r0;
            int plain = 0;
            for (int k = 0; k < 40; k++) plain += plaingrow(s);
            EXPECT_EQ(fast, plain) << c.w << " " << c.odd << " " << s;
            EXPECT_TRUE(got == raster()) << c.w << " " << c.odd << " " << s;
            EXPECT_TRUE(samerng(r1, rngstate)) << c.w << " " << c.odd << " " << s;
        }
        freermap();
    }
}

TEST_F(RandProvinces, FillingBlanksSpendsEveryDraw)
{
    // Rows of a few words; a row that ends on a word's last bit, one whose
    // last word holds one column; a strip wider than 64 words.
    const struct {
        int w, h, n;
    } maps[] = {{150, 100, 9}, {128, 60, 6}, {129, 60, 6}, {4300, 16, 40}};
    const struct {
        bool second;
        int a, b;
    } cases[] = {{false, 30, 1}, {false, 75, 5}, {true, 60, 15}, {true, 100, 50}};
    for (auto &mp : maps) {
        prepare(mp.w, mp.h, mp.n);
        rmap.raster = static_cast<int16_t *>(rmalloc(int64_t(mp.w) * mp.h * 2, "test"));
        std::fill(rmap.raster, rmap.raster + size_t(mp.w) * mp.h, 0);
        for (int l = 1; l <= nbrlands; l++) rmap.raster[at(geo[l].x, geo[l].y)] = int16_t(l);
        for (int k = 0; k < 200; k++) plaingrow(1);
        std::vector<int16_t> start = raster();
        for (auto &c : cases) {
            setraster(start);
            rngstaterec r0 = rngstate;
            std::vector<int> fast;
            for (int k = 0; k < 6; k++) fast.push_back(c.second ? FillBlanks2(c.a, c.b) : FillBlanks(c.a, c.b));
            std::vector<int16_t> got = raster();
            rngstaterec r1 = rngstate;
            setraster(start);
            rngstate = r0;
            std::vector<int> plain;
            for (int k = 0; k < 6; k++) plain.push_back(c.second ? plainfill2(c.a, c.b) : plainfill(c.a, c.b));
            EXPECT_EQ(fast, plain) << mp.w << " " << c.a;
            EXPECT_TRUE(got == raster()) << mp.w << " " << c.a;
            EXPECT_TRUE(samerng(r1, rngstate)) << mp.w << " " << c.a;
        }
        freermap();
    }
}

TEST_F(RandProvinces, DividingTheWorldAsThePlainRulesDo)
{
    // Both passes' rules; and three large provinces, whose walks are long
    // and whose gaps take the fills many passes.
    const struct {
        int w, h, n, first;
    } cases[] = {{170, 110, 15, 1}, {170, 110, 15, 0}, {230, 160, 3, 1}};
    for (auto &c : cases) {
        prepare(c.w, c.h, c.n, 0.4f);
        rngstaterec r0 = rngstate;
        DivideWorld(0, c.first);
        std::vector<int16_t> got = raster();
        rngstaterec r1 = rngstate;
        rngstate = r0;
        plaindivide(c.first);
        EXPECT_TRUE(got == raster()) << c.n << " " << c.first;
        EXPECT_TRUE(samerng(r1, rngstate)) << c.n << " " << c.first;
        EXPECT_EQ(std::count(got.begin(), got.end(), 0), 0);
        freermap();
    }
}

TEST_F(RandProvinces, CentresMoveToTheirProvincesMiddle)
{
    prepare(160, 120, 12);
    DivideWorld(0, 1);
    // The plain form: FC province by province, then the bubble passes.
    georec kept[16];
    memcpy(kept, geo, sizeof kept);
    for (int l = 1; l <= nbrlands; l++) {
        int x, y;
        FC(l, &x, &y);
        bool below = rmap.heights[at(x, y)] < rmap.sealevel;
        if (rmap.raster[at(x, y)] == l && sea(l) == below) {
            geo[l].x = int16_t(x);
            geo[l].y = int16_t(y);
        }
    }
    bubblesort();
    auto want = centres();
    memcpy(geo, kept, sizeof kept);
    CenterCapitals(0);
    EXPECT_EQ(centres(), want);
    EXPECT_EXIT(FC(0, nullptr, nullptr), testing::ExitedWithCode(1), "FC: bad lnr");
}

// A province in two parts with another between them: the mean of its
// pixels lies in the other one, so its centre stays where it was.
TEST_F(RandProvinces, ACentreNeverMovesOutOfItsProvince)
{
    rmap.w = 30;
    rmap.h = 10;
    rmap.heights = static_cast<float *>(rmalloc(300 * 4, "test"));
    std::fill(rmap.heights, rmap.heights + 300, 200.0f);
    rmap.sealevel = 100;
    rmap.raster = static_cast<int16_t *>(rmalloc(300 * 2, "test"));
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 30; x++) rmap.raster[at(x, y)] = (x >= 10 && x < 20) ? 2 : 1;
    nbrlands = 2;
    geo[1].x = 15;
    geo[1].y = 5;
    geo[2].x = 12;
    geo[2].y = 3;
    CenterCapitals(0);
    // Province 2 moved to the middle of its window, below the other
    // centre, and so comes first now.
    EXPECT_EQ(centres(), (std::vector<std::pair<int, int>>{{14, 3}, {15, 5}}));
}

// The smoothing as written: every inner pixel of a copy, its 3 x 3 block
// counted.
void plainprettify(int passes)
{
    for (int pass = 0; pass < passes; pass++) {
        std::vector<int16_t> copy = RandWorld::raster();
        for (int y = 1; y < rmap.h - 1; y++)
            for (int x = 1; x < rmap.w - 1; x++) {
                int p = copy[at(x, y)], same = 0, other = p;
                for (int yy = y - 1; yy <= y + 1; yy++)
                    for (int xx = x - 1; xx <= x + 1; xx++) {
                        int q = copy[at(xx, yy)];
                        if (q == p) same++;
                        else other = q;
                    }
                if (same <= 4) rmap.raster[at(x, y)] = int16_t(other);
            }
    }
}

TEST_F(RandProvinces, SmoothingAsThePlainPassesDo)
{
    // Divided worlds whose rows are not whole eights of pixels, and rows
    // narrower than eight inner pixels.
    const struct {
        int w, h, n;
    } maps[] = {{170, 110, 15}, {203, 57, 9}, {9, 40, 2}, {12, 12, 2}};
    for (auto &m : maps) {
        prepare(m.w, m.h, m.n);
        DivideWorld(0, 1);
        // A few lone pixels and a blank, the kinds of block the passes change.
        rmap.raster[at(m.w / 2, m.h / 2)] = int16_t(nbrlands);
        rmap.raster[at(m.w / 3, m.h / 3)] = 0;
        std::vector<int16_t> start = raster();
        PrettifyBorders(3, 0);
        std::vector<int16_t> got = raster();
        setraster(start);
        plainprettify(3);
        EXPECT_TRUE(got == raster()) << m.w;
        EXPECT_FALSE(got == start) << m.w;
        freermap();
    }
}

TEST_F(RandProvinces, SmoothingGivesLonePixelsToTheirNeighbours)
{
    rmap.w = rmap.h = 7;
    rmap.raster = static_cast<int16_t *>(rmalloc(49 * 2, "test"));
    std::fill(rmap.raster, rmap.raster + 49, 1);
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 1}, {5, 4}, {5, 5}, {4, 5}}) rmap.raster[at(x, y)] = 2;
    rmap.raster[at(3, 4)] = 3;
    PrettifyBorders(1, 0);
    // Five of its own in its block: kept.
    EXPECT_EQ(rmap.raster[at(2, 2)], 2);
    // Four or fewer: the last other pixel of the block in reading order.
    EXPECT_EQ(rmap.raster[at(1, 1)], 1);
    EXPECT_EQ(rmap.raster[at(5, 5)], 1);
    EXPECT_EQ(rmap.raster[at(3, 4)], 2);
    // Its neighbour of three goes too, read from the raster as it was.
    EXPECT_EQ(rmap.raster[at(4, 5)], 1);
}

TEST_F(RandProvinces, NeighboursAsThePlainPairTestFindsThem)
{
    prepare(200, 150, 18, 0.3f);
    divide();
    std::set<std::pair<int, int>> want;
    for (int a = 1; a <= nbrlands; a++)
        for (int b = a + 1; b <= nbrlands; b++)
            if (AreNbors(a, b)) {
                want.insert({a, b});
                want.insert({b, a});
            }
    FindAllNbors(0);
    EXPECT_EQ(links(), want);
    EXPECT_FALSE(want.empty());
}

// The scan of a's window starts half the reach below its centre; rows
// without a below its pixels must not end the scan before it has seen one.
TEST_F(RandProvinces, AScanDoesNotStopBeforeItsProvince)
{
    rmap.w = rmap.h = 120;
    rmap.mindist = 4;  // reach 60, the scan starts 30 rows below the centre
    rmap.raster = static_cast<int16_t *>(rmalloc(120 * 120 * 2, "test"));
    std::fill(rmap.raster, rmap.raster + 120 * 120, 3);
    for (int y = 50; y < 70; y++)
        for (int x = 40; x < 80; x++) rmap.raster[at(x, y)] = int16_t(y < 60 ? 1 : 2);
    nbrlands = 3;
    geo[1] = {60, 50, {}, 0};
    geo[2] = {60, 65, {}, 0};
    geo[3] = {5, 5, {}, 0};
    EXPECT_EQ(AreNbors(1, 2), 1);
    EXPECT_EQ(AreNbors(2, 1), 1);
    // Few contacts: a border sampled at every second pixel, counted against
    // 0.05 x mindist (and 10).
    const struct {
        int width;
        float mindist;
        int nbors;
    } borders[] = {{2, 40, 0}, {6, 40, 1}, {2, 10, 1}};
    for (auto &b : borders) {
        std::fill(rmap.raster, rmap.raster + 120 * 120, 3);
        for (int y = 50; y < 70; y++)
            for (int x = 58; x < 58 + b.width; x++) rmap.raster[at(x, y)] = int16_t(y < 60 ? 1 : 2);
        geo[1] = {58, 50, {}, 0};
        geo[2] = {58, 65, {}, 0};
        rmap.mindist = b.mindist;
        EXPECT_EQ(AreNbors(1, 2), b.nbors) << b.width << " " << b.mindist;
    }
    // The whole search as the pair test: a few contacts, in the first and
    // last rows and columns of a province (its centre far from them).
    const struct {
        int x0, y0, w, h;  // province 2 under province 1's lowest rows
    } strips[] = {{56, 48, 8, 2}, {60, 48, 3, 2}, {35, 55, 5, 8}, {80, 60, 4, 6}, {79, 60, 12, 1}};
    for (auto &st : strips) {
        std::fill(rmap.raster, rmap.raster + 120 * 120, 3);
        for (int y = 50; y < 70; y++)
            for (int x = 40; x < 80; x++) rmap.raster[at(x, y)] = 1;
        for (int y = st.y0; y < st.y0 + st.h; y++)
            for (int x = st.x0; x < st.x0 + st.w; x++) rmap.raster[at(x, y)] = 2;
        geo[1] = {60, 58, {}, 0};
        geo[2] = {60, 66, {}, 0};
        rmap.mindist = 12;
        FindAllNbors(0);
        EXPECT_EQ(isnbor(1, 2) ? 1 : 0, AreNbors(1, 2)) << st.x0 << " " << st.y0;
    }
}

TEST_F(RandProvinces, QueriesForTheMapFile)
{
    nbrlands = 5;
    geo[1].spec = 0;
    geo[2].spec = 0;
    geo[3].spec = GEO_SEA;
    geo[4].spec = 0;
    geo[5].spec = 0;
    for (auto [a, b] : {std::pair{1, 2}, {1, 3}, {2, 3}, {2, 4}, {4, 5}}) {
        addnbor(a, b);
        addnbor(b, a);
    }
    rmap.nnocon = 1;
    rmap.nocon[0][0] = 4;
    rmap.nocon[0][1] = 2;
    EXPECT_EQ(LandNbors(2), 1);
    EXPECT_EQ(SeaNbors(2), 1);
    EXPECT_EQ(NoConnection(2, 4), 1);
    EXPECT_EQ(NoConnection(4, 2), 1);
    EXPECT_EQ(NoConnection(1, 2), 0);
    // The continent walk does not look at the no-connection list.
    EXPECT_EQ(ContSize(1), 4);
    EXPECT_EQ(ContSize(3), 0);
    EXPECT_EXIT(LandNbors(1505), testing::ExitedWithCode(1), "LandNbors: bad lnr");
    EXPECT_EXIT(ContSize(0), testing::ExitedWithCode(1), "ContSize2, bad lnr");
}

// After the last halving of an antialiased map two centres on one row may
// stand in the other order: the provinces are numbered again, lists,
// raster and no-connection pairs with them, so that the picture read back
// numbers them as the map file does.
TEST_F(RandProvinces, RenumberingFollowsTheCentres)
{
    rmap.w = 10;
    rmap.h = 4;
    rmap.raster = static_cast<int16_t *>(rmalloc(40 * 2, "test"));
    for (int i = 0; i < 40; i++) rmap.raster[i] = int16_t(1 + (i % 10) / 4);  // 1 1 1 1 2 2 2 2 3 3
    nbrlands = 3;
    geo[1] = {1, 1, {2, 0}, 11};
    geo[2] = {5, 0, {1, 3, 0}, 22};
    geo[3] = {8, 2, {2, 0}, 33};
    rmap.nnocon = 1;
    rmap.nocon[0][0] = 1;
    rmap.nocon[0][1] = 2;
    RenumberProvinces();
    EXPECT_EQ(centres(), (std::vector<std::pair<int, int>>{{5, 0}, {1, 1}, {8, 2}}));
    EXPECT_EQ(geo[1].spec, 22u);
    EXPECT_EQ(geo[1].nbor[0], 2);
    EXPECT_EQ(geo[1].nbor[1], 3);
    EXPECT_EQ(geo[2].nbor[0], 1);
    EXPECT_EQ(geo[3].nbor[0], 1);
    EXPECT_EQ(rmap.raster[0], 2);
    EXPECT_EQ(rmap.raster[5], 1);
    EXPECT_EQ(rmap.raster[9], 3);
    EXPECT_EQ(rmap.nocon[0][0], 2);
    EXPECT_EQ(rmap.nocon[0][1], 1);
    // In order already: nothing changes.
    RenumberProvinces();
    EXPECT_EQ(geo[1].spec, 22u);
}

TEST_F(RandProvinces, AMissingBlockIsNamedWithItsSize)
{
    EXPECT_EXIT(rmalloc(0x80000000LL, "the picture"), testing::ExitedWithCode(1),
                "Random map: cannot allocate 2147483648 bytes for the picture");
}
