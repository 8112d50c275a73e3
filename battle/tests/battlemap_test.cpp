// Battle maps: the file and its extra block, where the grid lies, which
// squares are blocked, the fort batteries, the choice of map for a battle
// and the maps the build generates.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/state/mapobjects.h"
#include "battle/tests/battleworld.h"
#include "core/base/binio.h"
#include "core/base/rng.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/nation.h"
#include "core/state/terrain.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/scenery/scenery.h"

namespace {

class BattleMaps : public BattleWorld {
public:
    std::string mappath(const std::string &name) { return builddata() + "/battlemaps/" + name; }
    // A field of w x d points with heights and colours from their place.
    static void makefield(int w, int d)
    {
        hfield.width = w;
        hfield.depth = d;
        AllocHfM();
        for (int x = 0; x < w; x++)
            for (int z = 0; z < d; z++) {
                hfield.height[x][z] = 0.25f * x - 0.125f * z;
                uint8_t *c = hfield.col + 4 * (x + z * w);
                c[0] = uint8_t(x);
                c[1] = uint8_t(z);
                c[2] = uint8_t(x + z);
                c[3] = 255;
                hfield.flags[x][z] = 0;
            }
        UpdateArrays();
    }
    static void grid(int w, int h)
    {
        bgsize.w = (int16_t)w;
        bgsize.h = (int16_t)h;
    }
    static void writefile(const std::string &path, const std::vector<int32_t> &ints)
    {
        FILE *f = fopen(path.c_str(), "ab");
        for (int32_t v : ints) writeint(v, f);
        fclose(f);
    }
};

TEST_F(BattleMaps, TheMapOfABattle)
{
    struct Case {
        uint32_t spec;
        int fort;
        const char *name;
        int showland;
        const char *map;
        int isvoid, cave;
    } cases[] = {
        {GEO_SEA, 0, "Land3", 0, "sea.d3m", 0, 0},
        {GEO_SEA, 3, "Land3", 0, "hillfort.d3m", 0, 0},  // the fort row's own map
        {GEO_SEA, 11, "Land3", 0, "kelpcit.d3m", 0, 0},
        {GEO_SEA | GEO_MOUNTAIN, 0, "The Arena", 0, "sea.d3m", 0, 0},
        {GEO_MOUNTAIN, 3, "The Arena", 0, "hillfort.d3m", 0, 0},
        {GEO_MOUNTAIN, 11, "Land3", 0, "kelpcit.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "The Arena of Death", 3, "arena.d3m", 0, 0},
        {0, 0, "The Void", 3, "plain1.d3m", 1, 0},
        {GEO_CAVE, 0, "Inferno", 0, "plain1.d3m", 0, 0},
        {0, 0, "Cocytos", 0, "plain1.d3m", 0, 0},
        {GEO_CAVE | GEO_MOUNTAIN, 0, "Land3", 0, "cave3.d3m", 0, 1},
        {GEO_MOUNTAIN, 0, "Land3", -7, "mountain0.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", -1, "mountain5.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", 0, "mountain6.d3m", 0, 0},
        {GEO_MOUNTAIN | GEO_SWAMP, 0, "Land3", 5, "mountain11.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", 6, "mountain1.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", 16, "mountain11.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", 17, "mountain1.d3m", 0, 0},
        {GEO_SWAMP | GEO_FOREST, 0, "Land3", 0, "swamp.d3m", 0, 0},
        {GEO_FOREST, 0, "Land3", -1, "plain0.d3m", 0, 0},
        {0, 0, "Land3", 4, "plain0.d3m", 0, 0},
        {0, 0, "Land3", 7, "plain1.d3m", 0, 0},
        {0, 0, "Voids", 0, "plain0.d3m", 0, 0},
    };
    for (const Case &c : cases) {
        batland = FIELD;
        geo[FIELD].spec = c.spec;
        strcpyn(land[FIELD].name, c.name, sizeof land[FIELD].name);
        btlstate.fortkind = c.fort;
        btlstate.voidbattle = btlstate.cave = 7;
        char name[100];
        choosebattlemap(c.showland, name, sizeof name);
        EXPECT_STREQ(name, c.map) << c.spec << " " << c.fort << " " << c.name << " " << c.showland;
        EXPECT_EQ(btlstate.voidbattle, c.isvoid);
        EXPECT_EQ(btlstate.cave, c.cave);
    }
    // A fort row without a map of its own.
    const char *keep = fort[3].mapfile;
    fort[3].mapfile = "";
    btlstate.fortkind = 3;
    char name[100];
    for (uint32_t spec : {0u, unsigned(GEO_SEA)}) {
        geo[FIELD].spec = spec;
        choosebattlemap(0, name, sizeof name);
        EXPECT_STREQ(name, spec ? "kelpcit.d3m" : "hillfort.d3m");
    }
    fort[3].mapfile = keep;
}

// Every map a battle can ask for is built, loads, and has the whole grid
// of any size on its field with the deployment lines open.
TEST_F(BattleMaps, EveryMapABattleNamesLoads)
{
    std::set<std::string> names = {"plain0.d3m", "plain1.d3m", "swamp.d3m", "cave1.d3m", "cave3.d3m",
                                   "sea.d3m",    "kelpcit.d3m", "hillfort.d3m", "arena.d3m", "city.d3m",
                                   "snowcity.d3m"};
    for (int d = 0; d < 12; d++) names.insert("mountain" + std::to_string(d) + ".d3m");
    for (int f = 0; f < FORTS; f++)
        if (fort[f].mapfile && fort[f].mapfile[0]) names.insert(fort[f].mapfile);
    batland = FIELD;
    struct Size {
        int w, h;
    } sizes[] = {{25, 20}, {60, 30}, {61, 31}, {118, 148}, {118, 218}};
    for (const std::string &n : names) {
        for (const Size &s : sizes) {
            grid(s.w, s.h);
            bgclearall();
            LoadBattleMap(mappath(n).c_str(), 0, 0, 0);
            EXPECT_STREQ(battlemapname, n.c_str());
            // 192 x 192; the menus' city backdrops are 512 x 512.
            ASSERT_EQ(hfield.width, n.find("city.") != std::string::npos ? 512 : 192) << n;
            for (int x : {0, s.w - 1})
                for (int y : {0, s.h - 1}) {
                    float px = bgoriginx + 0.5f * x, pz = bgoriginz + 0.5f * y;
                    EXPECT_GE(px, 1) << n << " " << s.w << "x" << s.h;
                    EXPECT_GE(pz, 1) << n;
                    EXPECT_LE(px + 3, hfield.width - 1) << n;
                    EXPECT_LE(pz + 3, hfield.depth - 1) << n;
                }
            int left = s.w / 5 + 2, right = s.w - left;
            for (int y = 1; y < s.h - 1; y++) {
                EXPECT_EQ(bgmask[left * BGH + y], 0) << n << " " << left << "," << y;
                EXPECT_EQ(bgmask[right * BGH + y], 0) << n << " " << right << "," << y;
            }
        }
    }
}

// The fort maps carry walls on the defender's side of a 60 x 30 grid, with
// a way through them.
TEST_F(BattleMaps, FortMapsHaveWallsWithAGate)
{
    batland = FIELD;
    for (const char *n : {"hillfort.d3m", "kelpcit.d3m"}) {
        grid(60, 30);
        bgclearall();
        LoadBattleMap(mappath(n).c_str(), 0, 0, 0);
        int walls = 0;
        std::set<int> cols;
        for (int y = 0; y < 30; y += 2)
            for (int x = 0; x < 60; x += 2)
                if (squareflags(x, y) & HF_WALL) {
                    walls++;
                    cols.insert(x);
                    EXPECT_GE(x, 30) << n;
                    EXPECT_TRUE(bgmask[x * BGH + y]) << n;
                }
        EXPECT_GE(walls, 12) << n;
        // Some row crosses every wall column without meeting a wall.
        bool gate = false;
        for (int y = 1; y < 29 && !gate; y++) {
            bool open = true;
            for (int x : cols) open = open && !bgmask[x * BGH + y];
            gate = open && !bgmask[(*cols.begin() + 1) * BGH + y];
        }
        EXPECT_TRUE(gate) << n;
    }
}

TEST_F(BattleMaps, TheBuildWritesTheSameMaps)
{
    std::string a = slurp(mappath("mountain7.d3m"));
    ASSERT_FALSE(a.empty());
    std::string cmd = std::string(SOV3_BINARY).substr(0, std::string(SOV3_BINARY).rfind('/')) + "/genbattlemaps .";
    ASSERT_EQ(system(cmd.c_str()), 0);
    EXPECT_EQ(slurp("mountain7.d3m"), a);
    EXPECT_NE(slurp("mountain8.d3m"), a);
}

// A map written with its objects, flags and vegetation reads back the same,
// and the grid lies where the writer's grid lay.
TEST_F(BattleMaps, TheExtraBlockRoundTrips)
{
    batland = FIELD;
    makefield(64, 80);
    grid(60, 30);
    bgoriginx = 3;
    bgoriginz = 21;
    bgorient = -1;
    clearstatobjs();
    hghstatobj = 1;
    statobj[0] = {1.5f, 2.25f, 3.0f, 90.5f, 1.0f, 0.75f, -1, 13, 0, 0};
    statobj[1] = {4.125f, 0.0f, 60.0625f, 0.0f, 0.5f, 2.0f, -1, 26, 0, 0};
    hfield.flags[3 + 5][22 + 1] = HF_BLOCKED;   // squares 10, 11 of rows 2, 3 once read
    hfield.flags[10][10] = HF_WALL | HF_SHADED;
    ResetMassBoxes();
    hghmassobj = 0;
    massobj[0] = {1, 0, 2, 45, 1, 1.5f, {0.1f, 0.2f, 0.3f, 0.4f}, 7};
    hghmassbox = 1;
    massbox[1] = {0, 1};
    masscells[3][4] = 1;
    statcells[1][2] = 1;
    grassmap[63][79] = 1;
    std::string path = dir.path("test.d3m");
    SaveMap(path.c_str());
    AEMD(path.c_str(), 1);
    std::vector<float> heights(hfield.height[7], hfield.height[7] + 80);
    std::vector<uint8_t> cols(hfield.col, hfield.col + 64 * 80 * 4);

    makefield(2, 2);
    clearstatobjs();
    ResetMassBoxes();
    hghmassobj = -1;
    bgclearall();
    LoadBattleMap(path.c_str(), 0, 0, 0);
    EXPECT_EQ(hfield.width, 64);
    EXPECT_EQ(hfield.depth, 80);
    EXPECT_EQ(std::vector<float>(hfield.height[7], hfield.height[7] + 80), heights);
    EXPECT_EQ(std::vector<uint8_t>(hfield.col, hfield.col + 64 * 80 * 4), cols);
    // The block keeps the grid's centre: 60 columns come back where they
    // were, 30 rows one point further (15 - 7 - 30 / 4).
    EXPECT_EQ(bgoriginx, 3);
    EXPECT_EQ(bgoriginz, 22);
    EXPECT_EQ(bgorient, -1);
    ASSERT_EQ(hghstatobj, 1);
    EXPECT_FLOAT_EQ(statobj[0].x, 1.5f);
    EXPECT_FLOAT_EQ(statobj[0].rot, 90.5f);
    EXPECT_FLOAT_EQ(statobj[1].x, 4.125f);
    EXPECT_FLOAT_EQ(statobj[1].z, 60.0625f);
    EXPECT_EQ(statobj[1].kind, 26);
    EXPECT_EQ(statbucket[0][3][0], 1) << "bucketed by its cell";
    EXPECT_EQ(hfield.flags[10][10], HF_WALL | HF_SHADED);
    ASSERT_EQ(hghmassobj, 0);
    EXPECT_FLOAT_EQ(massobj[0].ext[3], 0.4f);
    EXPECT_EQ(massobj[0].kind, 7);
    EXPECT_EQ(hghmassbox, 1);
    EXPECT_EQ(massbox[1].count, 1);
    EXPECT_EQ(masscells[3][4], 1);
    EXPECT_EQ(statcells[1][2], 1);
    EXPECT_EQ(grassmap[63][79], 1);
    for (int x = 9; x <= 11; x++)
        for (int y = 1; y <= 4; y++)
            EXPECT_EQ(bgmask[x * BGH + y] != 0, (x == 10 || x == 11) && (y == 2 || y == 3)) << x << "," << y;

    // A grid of another size is centred on the same point.
    grid(100, 50);
    LoadBattleMap(path.c_str(), 0, 0, 0);
    EXPECT_EQ(bgoriginx, 3 + 15 - 25);
    EXPECT_EQ(bgoriginz, 22 + 7 - 12);
}

TEST_F(BattleMaps, MapsWithoutOrWithAnOldBlock)
{
    batland = FIELD;
    grid(60, 30);
    makefield(40, 40);
    hfield.flags[5][5] = HF_BLOCKED;
    std::string bare = dir.path("bare.d3m");
    SaveMap(bare.c_str());
    bgclearall();
    LoadBattleMap(bare.c_str(), 0, 0, 0);
    EXPECT_EQ(bgoriginx, 40 / 2 - 30 - 4);
    EXPECT_EQ(bgoriginz, 40 - 10);
    EXPECT_EQ(bgorient, 1);
    EXPECT_EQ(hfield.flags[5][5], 0) << "no block: no flags";
    for (int i = 0; i < BGW * BGH; i++) ASSERT_EQ(bgmask[i], 0);
    // The grid reaches beyond this small field: its points off the field
    // block nothing.
    EXPECT_EQ(squareflags(0, 0), 0);
    EXPECT_EQ(squareflags(59, 29), 0);

    // Version 101 ends after the flags.
    std::string old = dir.path("old.d3m");
    makefield(40, 40);
    SaveMap(old.c_str());
    std::vector<int32_t> block = {4488, 101, 30, 25, 1, -1, 1234};
    writefile(old, block);
    FILE *f = fopen(old.c_str(), "ab");
    for (int i = 0; i < 40 * 40; i++) writeshort(i == 41 ? HF_BLOCKED : 0, f);
    writeint(1234, f);
    writeint(77, f);  // not part of the map
    fclose(f);
    bgclearall();
    LoadBattleMap(old.c_str(), 0, 0, 0);
    EXPECT_EQ(bgoriginx, 30 - 15 - 15);
    EXPECT_EQ(hfield.flags[1][1], HF_BLOCKED);
}

TEST_F(BattleMaps, DamagedMapsEndWithAMessage)
{
    batland = FIELD;
    grid(60, 30);
    struct Case {
        const char *what;
        std::vector<int32_t> block;
        bool flags;
        const char *message;
    } cases[] = {
        {"check 1", {4488, 102, 30, 25, 1, -1, 999}, false, "GEMD: bad check 1"},
        {"check 2", {4488, 102, 30, 25, 1, -1, 1234}, true, "GEMD: bad check 2"},
        {"objects", {4488, 102, 30, 25, 1, 10000}, false, "GEMD: bad object count 10000"},
        {"negative objects", {4488, 102, 30, 25, 1, -5}, false, "GEMD: bad object count -5"},
    };
    for (const Case &c : cases) {
        std::string p = dir.path(std::string(c.what) + ".d3m");
        makefield(16, 16);
        SaveMap(p.c_str());
        writefile(p, c.block);
        if (c.flags) {
            FILE *f = fopen(p.c_str(), "ab");
            for (int i = 0; i < 16 * 16; i++) writeshort(0, f);
            writeint(4321, f);
            fclose(f);
        }
        EXPECT_EXIT(LoadBattleMap(p.c_str(), 0, 0, 0), testing::ExitedWithCode(1), c.message) << c.what;
    }
    // Past the flags: the vegetation counts and the last check.
    struct Tail {
        std::vector<int32_t> ints;
        const char *message;
    } tails[] = {
        {{0, 999}, "GEMD: bad check 3"},
        {{1, 15000}, "GEMD: bad massobj count 15000"},
        {{1, -1, 100}, "GEMD: bad massbox count 100"},
    };
    for (const Tail &t : tails) {
        std::string p = dir.path("tail.d3m");
        remove(p.c_str());
        makefield(16, 16);
        SaveMap(p.c_str());
        writefile(p, {4488, 102, 30, 25, 1, -1, 1234});
        FILE *f = fopen(p.c_str(), "ab");
        for (int i = 0; i < 16 * 16; i++) writeshort(0, f);
        writeint(1234, f);
        fclose(f);
        writefile(p, t.ints);
        EXPECT_EXIT(LoadBattleMap(p.c_str(), 0, 0, 0), testing::ExitedWithCode(1), t.message);
    }
    EXPECT_EXIT(LoadBattleMap(dir.path("none.d3m").c_str(), 0, 0, 0), testing::ExitedWithCode(1),
                "LoadBattleMap: can't open file");
    std::string p = mappath("plain0.d3m");
    batland = -1;
    EXPECT_EXIT(LoadBattleMap(p.c_str(), 0, 1, 0), testing::ExitedWithCode(1), "LBM: plant, bad batland");
    EXPECT_EXIT(LoadBattleMap(p.c_str(), 0, 0, 1), testing::ExitedWithCode(1), "LBM: colorize, bad batland");
}

// Loading draws two numbers first and reseeds from them last, whatever it
// does in between.
TEST_F(BattleMaps, LoadingKeepsTheRandomSequence)
{
    batland = FIELD;
    grid(60, 30);
    for (int seed : {5, 1000, 0x3dff}) {
        for (const char *n : {"plain0.d3m", "hillfort.d3m"}) {
            seedrnd(seed);
            rngstaterec start = rngstate;
            int r1 = rnd(4096), r2 = rnd(4096);
            seedrnd(r1 + 4096 * r2);
            int want = peekrnd(100000);
            rngstate = start;
            LoadBattleMap(mappath(n).c_str(), 1, 1, 1);
            EXPECT_EQ(peekrnd(100000), want) << n << " " << seed;
        }
    }
}

TEST_F(BattleMaps, TheFieldFile)
{
    // Read and written again, the same bytes.
    std::string p = mappath("swamp.d3m");
    FILE *f = fopen(p.c_str(), "rb");
    GHF(f);
    fclose(f);
    std::string q = dir.path("again.d3m");
    SaveMap(q.c_str());
    std::string a = slurp(p), b = slurp(q);
    EXPECT_EQ(a.substr(0, b.size()), b);

    struct Case {
        int w, d;
        bool ok;
    } cases[] = {{1024, 3, true}, {3, 1024, true}, {1025, 3, false}, {3, 1025, false}, {-1, 3, false}, {0, 0, true}};
    for (const Case &c : cases) {
        std::string s = dir.path("size.d3m");
        FILE *o = fopen(s.c_str(), "wb");
        writeint(c.w, o);
        writeint(c.d, o);
        fclose(o);
        f = fopen(s.c_str(), "rb");
        if (c.ok) {
            GHF(f);
            EXPECT_EQ(hfield.width, c.w);
        } else {
            EXPECT_EXIT(GHF(f), testing::ExitedWithCode(1), "GetHfield, bad size") << c.w << "x" << c.d;
        }
        fclose(f);
    }
    hfield.col = nullptr;
    FHfM();
    InitHf();
    FILE *sink = fopen("/dev/null", "wb");
    EXPECT_EXIT(PHF(sink), testing::ExitedWithCode(1), "PHf: urk");
    fclose(sink);
    EXPECT_EXIT(SaveMap("/nonexistent/dir/x.d3m"), testing::ExitedWithCode(1), "SaveMap: can't open file");
}

// The vertex arrays of a field read again are those its heights make, when
// the same field comes back and when one height of it is changed.
TEST_F(BattleMaps, AFieldReadAgainHasTheArraysOfItsHeights)
{
    std::string changed = dir.path("changed.d3m");
    std::string bytes = slurp(mappath("swamp.d3m"));
    bytes[8 + 4 * 500 + 1] ^= 0x10;  // one height of the first columns
    spit(changed, bytes);
    for (const std::string &p : {mappath("swamp.d3m"), mappath("plain0.d3m"), mappath("swamp.d3m"), changed,
                                 mappath("swamp.d3m"), changed}) {
        FILE *f = fopen(p.c_str(), "rb");
        ASSERT_NE(f, nullptr) << p;
        GHF(f);
        fclose(f);
        size_t n = size_t(hfield.width) * size_t(hfield.depth) * 32;
        ASSERT_GT(n, 0u);
        std::string got(static_cast<char *>(hfield.arrays), n);
        UpdateArrays();
        EXPECT_EQ(got, std::string(static_cast<char *>(hfield.arrays), n)) << p;
    }
}

TEST_F(BattleMaps, GroundHeights)
{
    makefield(10, 12);
    struct Case {
        float x, z, h;
    } cases[] = {
        {3, 4, 0.25f * 3 - 0.125f * 4},
        {3.5f, 4, 0.25f * 3.5f - 0.5f},
        {-5, -5, 0},
        {50, 2, 0.25f * 8 - 0.25f},     // the far strip takes column w - 2
        {8.5f, 11.5f, 2.0f - 1.25f},
    };
    for (const Case &c : cases) EXPECT_FLOAT_EQ(HfHeight(c.x, c.z), c.h) << c.x << "," << c.z;
    float mn, mx;
    HfMinMax(&mn, &mx);
    EXPECT_FLOAT_EQ(mn, -0.125f * 11);
    EXPECT_FLOAT_EQ(mx, 0.25f * 9);
    makefield(1, 5);
    EXPECT_EQ(HfHeight(0, 0), 0.0f) << "too small a field to interpolate";
}

class FortWalls : public BattleMaps {
public:
    // A 60 x 30 grid on a field whose wall squares are those listed.
    void walls(std::initializer_list<std::pair<int, int>> squares)
    {
        makefield(64, 64);
        grid(60, 30);
        bgoriginx = 0;
        bgoriginz = 0;
        for (auto [x, y] : squares) hfield.flags[x / 2][y / 2] |= HF_WALL | HF_BLOCKED;
        hghwalldef = -1;
    }
};

TEST_F(FortWalls, BatteriesOnEverySecondWallSquare)
{
    // Twelve wall squares on even rows and columns, and odd ones beside them
    // that share their points.
    walls({{40, 2}, {40, 4}, {40, 6}, {40, 8}, {40, 10}, {42, 2}, {44, 2}, {40, 16}, {40, 18},
           {40, 20}, {40, 22}, {40, 24}});
    btlstate.fortkind = 3;
    fortwalls(5);
    ASSERT_EQ(hghwalldef, MAXWALLDEF - 1);
    int want[][2] = {{40, 2}, {42, 2}, {44, 2}, {40, 4}, {40, 6}, {40, 8}, {40, 10}, {40, 16}, {40, 18}, {40, 20}};
    for (int i = 0; i < MAXWALLDEF; i++) {
        EXPECT_EQ(walldef[i].x, want[i][0]) << i;
        EXPECT_EQ(walldef[i].y, want[i][1]) << i;
        EXPECT_EQ(walldef[i].weapon, 23);
        EXPECT_EQ(walldef[i].shots, 8);
    }
    EXPECT_EQ(addwalldef(1, 1, 23, 1), -1);

    walls({{40, 2}});
    btlstate.fortkind = 333;
    fortwalls(5);
    EXPECT_EQ(walldef[0].shots, 12);
    EXPECT_EQ(hghwalldef, 0);
    EXPECT_EQ(addwalldef(-3, -7, 4, 2), 1);
    EXPECT_EQ(walldef[1].x, 0);
    EXPECT_EQ(walldef[1].y, 0);
}

TEST_F(FortWalls, ANationsOwnBatteries)
{
    nationrow keep = nation[5];
    auto give = [](int id, int v) {
        int i = 0;
        while (nation[5].fxid[i] != 0) i++;
        nation[5].fxid[i] = (int16_t)id;
        nation[5].fxval[i] = v;
    };
    give(LFX_BATTERY1, 100);
    give(LFX_BATTERYSHOTS1, 3);
    give(LFX_BATTERY2, 101);
    give(LFX_BATTERYSHOTS2, 5);
    walls({{40, 2}, {40, 4}, {40, 6}, {40, 8}, {40, 10}, {40, 12}, {40, 14}});
    btlstate.fortkind = 3;
    fortwalls(5);
    ASSERT_EQ(hghwalldef, MAXWALLDEF - 1);
    for (int i = 0; i < MAXWALLDEF; i++) {
        EXPECT_EQ(walldef[i].y, 2 + 2 * (i / 2)) << "five squares, two each";
        EXPECT_EQ(walldef[i].weapon, i % 2 ? 101 : 100);
        EXPECT_EQ(walldef[i].shots, i % 2 ? 5 : 3);
    }
    // Without the second pair only the first battery stands.
    nation[5] = keep;
    give(LFX_BATTERY1, 100);
    give(LFX_BATTERYSHOTS1, 3);
    walls({{40, 2}});
    fortwalls(5);
    EXPECT_EQ(hghwalldef, 0);
    nation[5] = keep;
}

}  // namespace
