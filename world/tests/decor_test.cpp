// Decorating random maps: border mountains, the sprites of the stuff list,
// and rivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "core/base/rng.h"
#include "core/rules/landquery.h"
#include "core/state/terrain.h"
#include "world/maps/nbors.h"
#include "world/randmap/decor.h"
#include "world/randmap/discs.h"
#include "world/randmap/picture.h"
#include "world/tests/randworld.h"

namespace {
size_t at(int x, int y) { return size_t(y) * size_t(rmap.w) + size_t(x); }

bool inpicture(int x, int y) { return x >= 0 && y >= 0 && x < rmap.w && y < rmap.h; }

// A shadow and a ground spot as their loops were first written, pixel by
// pixel over the square around the disc.
void plainshadow(float cx, float cy, float radius, int r, int g, int b, int a)
{
    for (int y = int(cy - radius); float(y) <= cy + radius; y++)
        for (int x = int(cx - radius); float(x) <= cx + radius; x++) {
            float dx = float(x) - cx, dy = float(y) - cy, d2 = dx * dx + dy * dy;
            if (!inpicture(x, y) || d2 >= radius * radius || rmap.heights[at(x, y)] < rmap.sealevel) continue;
            float q = vfrnd();
            float f = (radius - sqrtf(d2)) / radius + (q - 0.5f) * 0.1f;
            BlendPixel(x, y, r, g, b, int(float(a) * f));
        }
}

void plainspot(int x, int y, int r)
{
    for (int yy = y - r; yy <= y + r; yy++)
        for (int xx = x - r; xx <= x + r; xx++) {
            int d2 = (xx - x) * (xx - x) + (yy - y) * (yy - y);
            if (d2 >= r * r || !inpicture(xx, yy) || rmap.heights[at(xx, yy)] < rmap.sealevel) continue;
            float f = (float(r) - sqrtf(float(d2))) / float(r);
            float q = vfrnd();
            BlendPixel(xx, yy, 156, 135, 106, rmap.snow ? int(q * f * 0.5f * 200) : int(q * f * 200));
        }
}
}  // namespace

class Decor : public RandWorld {
public:
    // A flat land map of w x h halved between two provinces, left and right.
    void twohalves(int w = 200, int h = 100)
    {
        rmap.w = w;
        rmap.h = h;
        rmap.heights = static_cast<float *>(rmalloc(int64_t(w) * h * 4, "test"));
        std::fill(rmap.heights, rmap.heights + size_t(w) * h, 200.0f);
        rmap.sealevel = 100;
        rmap.mountlevel = 300;
        rmap.raster = static_cast<int16_t *>(rmalloc(int64_t(w) * h * 2, "test"));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) rmap.raster[at(x, y)] = int16_t(x < w / 2 ? 1 : 2);
        rmap.pic = static_cast<uint8_t *>(rmalloc(int64_t(w) * h * 4, "test"));
        memset(rmap.pic, 100, size_t(w) * h * 4);
        nbrlands = 2;
        geo[1] = {int16_t(w / 4), int16_t(h / 2), {2}, 0};
        geo[2] = {int16_t(3 * w / 4), int16_t(h / 2), {1}, 0};
        rmap.mindist = 20;
        rmap.impassable = 0;
    }
    static std::multiset<int> sprites()
    {
        std::multiset<int> s;
        for (int i = 0; i < rmap.nstuff; i++) s.insert(rmap.stuff[i].spr);
        return s;
    }
};

TEST_F(Decor, SiteMarkersShowOnePath)
{
    twohalves();
    geo[1].spec = GEO_MANYSITES;
    geo[2].spec = (0x2000u << 0) | (0x2000u << 2);  // fire and water wanted
    PlantTrees(0);
    std::vector<int> markers;
    for (int i = 0; i < rmap.nstuff; i++)
        if (rmap.stuff[i].spr >= 41) markers.push_back(rmap.stuff[i].spr);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_GE(markers[0], 41);
    EXPECT_LE(markers[0], 49);
    EXPECT_EQ(markers[1], 41);
    for (int i = 0; i < rmap.nstuff; i++) {
        int spr = rmap.stuff[i].spr;
        EXPECT_TRUE(spr == 38 || spr == 39 || spr >= 41) << spr;
    }
    EXPECT_EQ(rmap.nnocon, 0);
}

TEST_F(Decor, TerrainBringsItsSprites)
{
    twohalves(400, 200);
    rmap.mindist = 40;
    geo[1].spec = GEO_FOREST | GEO_FARM;
    geo[2].spec = GEO_SWAMP | GEO_WASTE;
    PlantTrees(0);
    auto s = sprites();
    int trees = 0, farms = int(s.count(37)), swamps = int(s.count(40));
    for (int k = 24; k <= 34; k++) trees += int(s.count(k));
    EXPECT_GT(trees, 50);
    EXPECT_GE(farms, 1);
    EXPECT_GT(swamps, 10);
    EXPECT_EQ(s.count(35) + s.count(36), 1u);
    // One tree style per map.
    bool pointed = false, round = false;
    for (int k : s) {
        pointed |= k >= 24 && k <= 29;
        round |= k >= 30 && k <= 34;
    }
    EXPECT_NE(pointed, round);
    // Never off the map's land.
    for (int i = 0; i < rmap.nstuff; i++) EXPECT_GE(MapHeight(rmap.stuff[i].x, rmap.stuff[i].y), rmap.sealevel);
}

TEST_F(Decor, NoItemOnWaterOrBesideIt)
{
    prepare(240, 180, 20, 0.4f);
    divide();
    rmap.pic = static_cast<uint8_t *>(rmalloc(240 * 180 * 4, "test"));
    ColorMap();
    rmap.impassable = 0;
    for (int l = 1; l <= nbrlands; l++)
        if (!(geo[l].spec & GEO_SEA)) geo[l].spec |= GEO_FOREST;
    FindAllNbors(0);
    PlantTrees(0);
    ASSERT_GT(rmap.nstuff, 100);
    for (int i = 0; i < rmap.nstuff; i++) {
        const stuffrec &s = rmap.stuff[i];
        int y = std::min(s.y, rmap.h - 1);
        for (int dx : {-2, 0, 2}) EXPECT_GE(MapHeight(s.x + dx, y), rmap.sealevel) << s.x << " " << s.y;
    }
}

TEST_F(Decor, TheStuffListEndsAt50000)
{
    twohalves();
    rmap.nstuff = MAXSTUFF - 10;
    rmap.stufffull = 0;
    dbgreset();
    Scatter(1, 50, 50, 20, 30, 38, 10, 20000);
    EXPECT_EQ(rmap.nstuff, MAXSTUFF);
    Scatter(1, 50, 50, 20, 30, 38, 10, 20000);
    EXPECT_EQ(rmap.nstuff, MAXSTUFF);
    std::string log = logtext();
    size_t first = log.find("***** Warning: the random map's 50000 decoration items are all used");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("***** Warning", first + 1), std::string::npos);
}

// An item outside its province is taken only near it; a tolerance of 0
// admits nothing outside.
TEST_F(Decor, ItemsStayNearTheirProvince)
{
    twohalves();
    EXPECT_EQ(TooClose(10, 10, 1, 0), 0);
    EXPECT_EQ(TooClose(150, 10, 1, 99999), 0);
    EXPECT_EQ(TooClose(-5, 10, 1, 0), 0);  // clamped into the picture, inside
    for (int k = 0; k < 50; k++) EXPECT_EQ(TooClose(100 + k % 5, 10, 1, 0), 1);
    int taken = 0;
    for (int k = 0; k < 400; k++) taken += TooClose(101, 10, 1, 10) == 0;
    // Half go at once, then 50 x 2 / 10 per cent of the rest: 45 % stay.
    EXPECT_GT(taken, 150);
    EXPECT_LT(taken, 210);
    for (int k = 0; k < 50; k++) EXPECT_EQ(TooClose(130, 10, 1, 10), 1);  // 30 away: too far
}

TEST_F(Decor, ItemsAreDrawnFarthestUpFirst)
{
    rmap.nstuff = 0;
    const int ys[] = {5, 9, 9, 1, 30, 5, 9};
    for (int i = 0; i < 7; i++) rmap.stuff[rmap.nstuff++] = {i, ys[i], int16_t(i), 1};
    SortStuff();
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < 7; i++) got.push_back({rmap.stuff[i].y, rmap.stuff[i].spr});
    // Equal rows keep their order, as the swapping passes keep it.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{30, 4}, {9, 1}, {9, 2}, {9, 6}, {5, 0}, {5, 5}, {1, 3}}));
}

TEST_F(Decor, ShadowsDarkenLandOnly)
{
    twohalves(40, 20);
    for (int x = 0; x < 40; x++) rmap.heights[at(x, 10)] = 50;  // a row of water
    std::vector<uint8_t> before(rmap.pic, rmap.pic + 40 * 20 * 4);
    Shadow(20, 10, 6, 0, 0, 0, 200);
    EXPECT_EQ(memcmp(rmap.pic + at(20, 10) * 4, before.data() + at(20, 10) * 4, 4), 0);
    EXPECT_LT(rmap.pic[at(20, 12) * 4], 100);
    EXPECT_LT(rmap.pic[at(20, 12) * 4], rmap.pic[at(24, 12) * 4]);
    EXPECT_EQ(memcmp(rmap.pic + at(27, 10) * 4, before.data() + at(27, 10) * 4, 4), 0);
    // At its rim the jitter can take the alpha below 0: nothing there wraps.
    for (size_t i = 0; i < 40 * 20; i++) EXPECT_LE(rmap.pic[i * 4], 100) << i;
}

// On a picture of every colour, pure white among them, with water here
// and there: discs inside, across every edge and corner, larger than the
// picture, of no size and of less than a pixel, and a rim whose jitter
// takes alphas below 0.
TEST_F(Decor, DiscsPaintAsThePlainLoopsDo)
{
    twohalves(61, 40);
    for (size_t i = 0; i < 61 * 40; i++) {
        rmap.heights[i] = i % 7 == 3 || (i / 61) % 9 == 4 ? 50.0f : 200.0f;
        for (int c = 0; c < 4; c++) rmap.pic[i * 4 + size_t(c)] = uint8_t(i % 5 == 0 ? 255 : (i * 37 + size_t(c) * 91) % 256);
    }
    const std::vector<uint8_t> start(rmap.pic, rmap.pic + 61 * 40 * 4);
    const struct {
        bool spot;
        float x, y, radius;
        int a;
    } discs[] = {
        {false, 20.5f, 10.25f, 6.3f, 200}, {false, -3.5f, 2, 9, 125}, {false, 60.7f, 39.2f, 5, 55},
        {false, 30, 20, 0.4f, 50},        {false, 30, 20, 0, 50},   {false, 30.3f, 20.8f, 45, 75},
        {false, 12, 33, 2.5f, 255},       {true, 10, 10, 5, 0},     {true, 0, 39, 7, 1},
        {true, 60, 0, 30, 0},             {true, 30, 20, 0, 0},     {true, 30, 20, 1, 1},
        {true, 45, 25, 12, 1},          {false, 30.5f, 19.5f, 15, 255},
    };
    for (auto &d : discs) {
        vrngrec v0 = vrng;
        std::vector<uint8_t> got[2];
        vrngrec v1[2];
        for (int plain : {0, 1}) {
            memcpy(rmap.pic, start.data(), start.size());
            vrng = v0;
            rmap.snow = d.a;
            if (d.spot) (plain ? plainspot : GroundSpot)(int(d.x), int(d.y), int(d.radius));
            else (plain ? plainshadow : Shadow)(d.x, d.y, d.radius, 103, 81, 74, d.a);
            got[plain].assign(rmap.pic, rmap.pic + start.size());
            v1[plain] = vrng;
        }
        EXPECT_TRUE(got[0] == got[1]) << d.x << " " << d.y << " " << d.radius;
        EXPECT_EQ(memcmp(&v1[0], &v1[1], sizeof v1[0]), 0) << d.x << " " << d.y << " " << d.radius;
        EXPECT_TRUE(d.radius < 2 || got[0] != start) << d.x << " " << d.y << " " << d.radius;
    }
    rmap.snow = 0;
}

// Drawn together, the visual draws are those of vfrnd one by one, and the
// generator goes on where those calls leave it: fewer draws than its 31
// words, exactly as many, many more.
TEST_F(Decor, VisualDrawsInOneGoAsOneByOne)
{
    for (int n : {0, 1, 3, 30, 31, 32, 1000}) {
        vsrand(n + 7);
        for (int k = 0; k < n % 13; k++) vrand();  // the taps anywhere in the ring
        vrngrec start = vrng;
        std::vector<float> want(size_t(n) + 1), got(size_t(n) + 1);
        for (int i = 0; i < n; i++) want[size_t(i)] = vfrnd();
        int next = vrand();
        vrng = start;
        visualdraws(got.data(), n);
        EXPECT_EQ(memcmp(got.data(), want.data(), size_t(n) * 4), 0) << n;
        EXPECT_EQ(vrand(), next) << n;
    }
}

TEST_F(Decor, BorderMountainsNeedImpassableMountains)
{
    twohalves();
    rmap.impassable = 1;
    rmap.nbmount = 1;
    // Two land provinces, neither coastal: the first try takes them.
    PlantTrees(0);
    ASSERT_EQ(rmap.nnocon, 1);
    EXPECT_TRUE(geo[1].spec & GEO_MOUNTAIN);
    EXPECT_TRUE(geo[2].spec & GEO_MOUNTAIN);
    EXPECT_EQ(NoConnection(1, 2), 1);
    // Rocks go only beside the impassable border.
    int rocks = 0;
    for (int i = 0; i < rmap.nstuff; i++)
        if (rmap.stuff[i].spr < 6) {
            rocks++;
            EXPECT_NEAR(rmap.stuff[i].x, 100, 10) << rmap.stuff[i].x;
        }
    EXPECT_GT(rocks, 0);
    EXPECT_EQ(NearMountainBorder(99, 50, 2), 1);
    EXPECT_EQ(NearMountainBorder(90, 50, 2), 0);
}

// Whole maps: the pairs parted by mountains are left out of the neighbour
// lines and their provinces carry border mountains, never more pairs than
// the mountain part asks; without impassable mountains there are none.
TEST_F(Decor, ImpassableMountainsInTheMapFile)
{
    for (int impassable : {1, 0}) {
        rmap.impassable = impassable;
        dbgreset();
        std::string d = dir.path("m" + std::to_string(impassable));
        CreateRandomMap("m", d.c_str(), 320, 240, 40, 0.3f, 0.2f, 0.3f, 0, 0, 0);
        std::vector<std::pair<int, int>> parted;
        for (int i = 0; i < rmap.nnocon; i++) parted.push_back({rmap.nocon[i][0], rmap.nocon[i][1]});
        std::vector<uint32_t> before;
        for (int l = 1; l <= nbrlands; l++) before.push_back(geo[l].spec);
        CreateMapFile((d + "/m.map").c_str(), "m", 0);
        std::string text = slurp(d + "/m.map");
        std::string log = logtext();
        int made = 0;
        for (size_t p = 0; (p = log.find("border mountain ", p)) != std::string::npos; p++) made++;
        if (!impassable) {
            EXPECT_TRUE(parted.empty());
            EXPECT_EQ(made, 0);
            continue;
        }
        ASSERT_FALSE(parted.empty());
        EXPECT_LE(made, int(40 * 0.3f * 0.5f));
        for (auto [a, b] : parted) {
            EXPECT_TRUE(isnbor(a, b));
            std::string line = "#neighbour " + std::to_string(std::min(a, b)) + " " + std::to_string(std::max(a, b)) + "\n";
            EXPECT_EQ(text.find(line), std::string::npos) << line;
            EXPECT_TRUE(geo[a].spec & GEO_BORDERMOUNT) << a;
            EXPECT_FALSE(geo[a].spec & GEO_MOUNTAIN) << a;
            EXPECT_TRUE(geo[b].spec & GEO_BORDERMOUNT) << b;
        }
    }
}

class Rivers : public Decor {
public:
    // Provinces 1..n in a row, each neighbour of the next, their centres
    // rising from the sea at province 1.
    void chain(int n, float top)
    {
        rmap.w = 20 * n;
        rmap.h = 20;
        rmap.heights = static_cast<float *>(rmalloc(int64_t(rmap.w) * 20 * 4, "test"));
        rmap.raster = static_cast<int16_t *>(rmalloc(int64_t(rmap.w) * 20 * 2, "test"));
        rmap.pic = static_cast<uint8_t *>(rmalloc(int64_t(rmap.w) * 20 * 4, "test"));
        memset(rmap.pic, 100, size_t(rmap.w) * 20 * 4);
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < rmap.w; x++) {
                rmap.heights[at(x, y)] = 90 + top * float(x) / float(rmap.w);
                rmap.raster[at(x, y)] = int16_t(1 + x / 20);
            }
        rmap.sealevel = 100;
        rmap.mountlevel = 150;
        rmap.mindist = 20;
        nbrlands = n;
        memset(geo, 0, sizeof geo);
        for (int l = 1; l <= n; l++) {
            geo[l].x = int16_t(20 * (l - 1) + 10);
            geo[l].y = 10;
            if (l > 1) addnbor(l, l - 1);
            if (l < n) addnbor(l, l + 1);
        }
        geo[1].spec = GEO_SEA;
    }
};

TEST_F(Rivers, PathsRunUphillForAtMost15Provinces)
{
    chain(20, 100);
    rmap.riverlast = -1;
    EXPECT_EQ(RiverPath(1), 14);
    for (int k = 0; k <= 14; k++) EXPECT_EQ(rmap.river[k], k + 1);
    // Fresh water ends a path before it.
    geo[6].spec |= GEO_FRESHWATER;
    rmap.riverlast = -1;
    EXPECT_EQ(RiverPath(1), 4);
    // Nowhere higher to go.
    rmap.riverlast = -1;
    EXPECT_EQ(RiverPath(20), 0);
    rmap.riverlast = -1;
    EXPECT_EQ(RiverPath(0), -1);
}

TEST_F(Rivers, OnlyRiversFromHighGroundAreDrawn)
{
    const struct {
        float top;  // the height the chain rises by
        bool drawn;
    } cases[] = {{30, false}, {100, true}};
    for (auto &c : cases) {
        chain(8, c.top);
        std::vector<uint8_t> before(rmap.pic, rmap.pic + size_t(rmap.w) * 20 * 4);
        MakeRivers(1000, 0);
        bool fresh = false;
        for (int l = 1; l <= nbrlands; l++) fresh |= (geo[l].spec & GEO_FRESHWATER) != 0;
        EXPECT_EQ(fresh, c.drawn) << c.top;
        EXPECT_EQ(memcmp(before.data(), rmap.pic, before.size()) != 0, c.drawn) << c.top;
        freermap();
    }
    // No amount, no river.
    chain(8, 100);
    MakeRivers(0, 0);
    for (int l = 1; l <= nbrlands; l++) EXPECT_FALSE(geo[l].spec & GEO_FRESHWATER);
}

TEST_F(Rivers, WholeMapsGetFreshWaterOnlyFromRivers)
{
    for (int rivers : {0, 1000}) {
        std::string d = dir.path("r" + std::to_string(rivers));
        CreateRandomMap("r", d.c_str(), 300, 220, 30, 0.3f, 0.3f, 0.3f, 0, 0, rivers);
        int fresh = 0;
        for (int l = 1; l <= nbrlands; l++) fresh += (geo[l].spec & GEO_FRESHWATER) != 0;
        if (rivers == 0) EXPECT_EQ(fresh, 0);
        else EXPECT_GT(fresh, 0);
    }
}
