// The ground beyond its shape: shadows, vertex colours and tints, the
// simplification of flat blocks, which patches are drawn at which detail,
// how a patch is cut into quads, and the search for the ground under a ray.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "core/base/rng.h"
#include "core/tests/scratchdir.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/views.h"
#include "gfx/particles/particles.h"
#include "gfx/terrain/detail.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/terrain/hfdraw.h"
#include "gfx/terrain/hfoptimize.h"
#include "gfx/terrain/hfpick.h"

namespace {

class Terrain : public testing::Test {
public:
    ScratchDir dir;
    void SetUp() override { sunside = 1; }
    void TearDown() override
    {
        FHfM();
        InitHf();
        terraindist = {600, {300, 200, 125}};
    }
    // A field of w x d vertices at height h, every colour c.
    static void field(int w, int d, float h = 0, uint8_t c = 100)
    {
        hfield.width = w;
        hfield.depth = d;
        AllocHfM();
        for (int x = 0; x < w; x++)
            for (int z = 0; z < d; z++) {
                hfield.height[x][z] = h;
                uint8_t *p = hfield.col + 4 * (x + z * w);
                p[0] = p[1] = p[2] = c;
                p[3] = 255;
            }
        UpdateArrays();
        hfield.shadowvalid = 0;
    }
    static const uint8_t *colour(int x, int z) { return hfield.col + 4 * (x + z * hfield.width); }
};

using Shades = std::map<std::pair<int, int>, int>;
using Heights = std::map<std::pair<int, int>, float>;

TEST_F(Terrain, ShadowsFallAlongZFromWhatStandsHigh)
{
    // A spike of 10 on flat ground at 0 shades the 20 vertices beside it on
    // the side away from the sun, while the ray 10 - 0.5 n stays at or above
    // the ground; lower ground just beyond takes the lighter shades.
    struct Case {
        const char *what;
        float sun;
        Heights raised;  // heights other than 0
        Shades want;    // shadow bytes other than 0
    };
    Heights spike = {{{5, 30}, 10}};
    Shades down, up, steps;
    for (int z = 10; z < 30; z++) down[{5, z}] = 100;
    for (int z = 31; z <= 50; z++) up[{5, z}] = 100;
    steps = down;
    steps[{5, 9}] = 75;
    steps[{5, 8}] = 50;
    const Case cases[] = {
        {"flat ground casts nothing", 1, {}, {}},
        {"sun side +1", 1, spike, down},
        {"sun side -1", -1, spike, up},
        // Ray at -0.5 over -0.4 (within 0.2), at -1 over -0.7 (within 0.4).
        {"lighter shades", 1, {{{5, 30}, 10}, {{5, 9}, -0.4f}, {{5, 8}, -0.7f}}, steps},
    };
    for (const Case &c : cases) {
        field(12, 64);
        for (auto [at, h] : c.raised) hfield.height[at.first][at.second] = h;
        sunside = c.sun;
        CalcWorldShadows();
        Shades got;
        for (int x = 0; x < 12; x++)
            for (int z = 0; z < 64; z++)
                if (hfshadow[x][z]) got[{x, z}] = hfshadow[x][z];
        EXPECT_EQ(got, c.want) << c.what;
    }

    // The first reader computes the map; readers clamp to the field.
    field(12, 64);
    hfield.height[5][30] = 10;
    sunside = 1;
    EXPECT_EQ(GetShadow(5, 20), 100);
    EXPECT_EQ(hfield.shadowvalid, 1);
    EXPECT_EQ(GetShadow(-3, 20), 0);
    hfield.height[0][63] = 10;
    CalcWorldShadows();
    EXPECT_EQ(GetShadow(-1, 999), 0) << "the corner vertex itself is lit";
    EXPECT_EQ(GetShadow(-1, 50), 100);
}

TEST_F(Terrain, VertexColoursByKind)
{
    // Flat ground at height h; snow lies from 53 up. The two draws of S and
    // L are taken for every kind; kind 2 draws once more where it is neither
    // snow nor sand.
    struct Case {
        int kind;
        float h;
        int r, g, b;
        int draws;
    } cases[] = {
        {1, 0, 45, 80, 15, 2},      {1, 60, 222, 222, 222, 2},   {9, 0, 45, 80, 15, 2},
        {2, 60, 222, 222, 222, 2},  {5, 0, 72, 67, 102, 2},      {6, 60, 131, 125, 110, 2},
    };
    for (const Case &c : cases) {
        field(8, 8, c.h);
        dvsrand(5);
        vrngrec before = vdrng;
        int r, g, b;
        float shade;
        CalcVertexColor(c.kind, 53, 3, 3, &r, &g, &b, &shade);
        EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{c.r, c.g, c.b})) << c.kind << " at " << c.h;
        for (int i = 0; i < c.draws; i++) vnext(&before);
        EXPECT_EQ(vnext(&before), dvrand()) << c.kind << ": drew other than " << c.draws;
        EXPECT_EQ(shade, 0.0f);
    }

    // Kind 2 on low flat ground: sand by a third draw.
    field(8, 8, 0);
    int r, g, b;
    float shade;
    for (int seed = 1; seed < 60; seed++) {
        dvsrand(seed);
        vrngrec v = vdrng;
        vnext(&v);
        vnext(&v);
        bool light = float(vnext(&v) & 0xFFF) / 4096.0f >= 0.8f;
        CalcVertexColor(2, 53, 3, 3, &r, &g, &b, &shade);
        EXPECT_EQ(r, light ? 190 : 178) << seed;
        EXPECT_EQ(vnext(&v), dvrand()) << seed;
    }

    // Rough ground is sand below the snow line.
    field(8, 8, 0);
    hfield.height[4][3] = 2;
    CalcVertexColor(1, 53, 3, 3, &r, &g, &b, &shade);
    EXPECT_EQ(r, 190);

    // The shade follows the shadow byte; the colour calls leave the game's
    // generator and the first visual state alone.
    field(8, 40, 0);
    hfield.height[3][30] = 10;
    rngstaterec game = rngstate;
    vrngrec first = vrng;
    EXPECT_EQ(CalcVertexColor(1, 53, 3, 20, &r, &g, &b, &shade), 100);
    EXPECT_FLOAT_EQ(shade, 0.5f);
    EXPECT_EQ(rngstate.index, game.index);
    EXPECT_EQ(vrng.f, first.f);
    EXPECT_EQ(vrng.r[vrng.f], first.r[first.f]);
}

// The seabed's speckle, drawn by hand from a copy of the drawing state:
// the test draw, then red, green and blue in turn.
TEST_F(Terrain, SeabedColoursDrawAsWritten)
{
    int speckled = 0;
    for (float rough : {0.0f, 1.0f}) {
        field(8, 8, 0);
        if (rough > 0) hfield.height[3][3] = 1;
        for (int seed = 1; seed <= 200; seed++) {
            dvsrand(seed);
            vrngrec v = vdrng;
            auto draw = [&] { return float(vnext(&v) & 0xFFF) / 4096.0f; };
            draw();
            draw();
            int want[3] = {204, 191, 167};
            if (rough > 0) want[0] = 68, want[1] = 62, want[2] = 53;
            if (draw() < 0.15f) {
                speckled++;
                for (int &c : want) c = int(float(c) + (draw() - 0.5f) * 40);
            }
            int r, g, b;
            float shade;
            CalcVertexColor(3, 53, 3, 3, &r, &g, &b, &shade);
            EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>(want, want + 3))) << seed << " " << rough;
            EXPECT_EQ(vnext(&v), dvrand()) << seed;
        }
    }
    EXPECT_GT(speckled, 20);
}

TEST_F(Terrain, StoredColoursAndTints)
{
    field(8, 8);
    struct Case {
        bool tint;
        float r, g, b;
        uint8_t want[3];
    } cases[] = {
        {false, 200, 101, 50, {100, 50, 25}},
        {false, 600, 0, 511, {255, 0, 255}},
        {true, 1.5f, 0.5f, -1, {255, 127, 0}},
    };
    for (const Case &c : cases) {
        if (c.tint) TintVertex(2, 3, c.r, c.g, c.b);
        else SetVertexColor(2, 3, int(c.r), int(c.g), int(c.b));
        EXPECT_EQ((std::vector<int>{colour(2, 3)[0], colour(2, 3)[1], colour(2, 3)[2], colour(2, 3)[3]}),
                  (std::vector<int>{c.want[0], c.want[1], c.want[2], 255}));
    }
    // Off the field nothing is written (the block holds only the field).
    SetVertexColor(8, 0, 1, 1, 1);
    SetVertexColor(-1, 0, 1, 1, 1);
    TintVertex(0, 8, 1, 1, 1);
    EXPECT_EQ(colour(7, 7)[0], 100);
}

TEST_F(Terrain, LitVerticesComeBackExactly)
{
    field(40, 40);
    for (int x = 0; x < 40; x++)
        for (int z = 0; z < 40; z++) SetVertexColor(x, z, x * 5, z * 6, (x + z) * 3);
    std::vector<uint8_t> before(hfield.col, hfield.col + 40 * 40 * 4);
    ForgetLitVerts();
    // 1,001 tints, some on the same vertex twice and one off the field: the
    // list keeps 1,000 and restoring gives back what was there.
    LightVertex(-1, 5, 1, 1, 1);
    for (int i = 0; i < 1001; i++) LightVertex(i % 40, (i / 40) % 40, 1, 0.5f, 0);
    EXPECT_EQ(hghlitvert, MAXLITVERTS - 1);
    EXPECT_EQ(colour(0, 0)[0], 255);
    EXPECT_EQ(colour(0, 25)[0], before[4 * (0 + 25 * 40)]) << "the 1,001st tint is ignored";
    LightVertex(3, 3, 1, 1, 1);
    RestoreLitVerts();
    EXPECT_EQ(hghlitvert, -1);
    EXPECT_EQ(std::vector<uint8_t>(hfield.col, hfield.col + 40 * 40 * 4), before);

    LightVertex(1, 1, 0, 0, 0);
    ForgetLitVerts();
    RestoreLitVerts();
    EXPECT_EQ(colour(1, 1)[0], 0) << "forgotten tints stay";
}

TEST_F(Terrain, ShapeQueries)
{
    field(100, 10, 5);
    hfield.height[48][4] = -3.7f;
    hfield.height[20][4] = -9;  // not sampled: x starts at 32
    EXPECT_EQ(RowMinHeight(4), -3.0f);
    EXPECT_EQ(RowMinHeight(5), 5.0f);
    field(64, 10, 5);
    EXPECT_EQ(RowMinHeight(4), 99999.0f) << "no sample below x = width - 32";

    field(5, 5, 0);
    hfield.height[0][0] = 4;
    hfield.height[2][2] = 1;
    EXPECT_FLOAT_EQ(Roughness(0, 0), 4.0f) << "two neighbours at the corner";
    EXPECT_FLOAT_EQ(Roughness(2, 2), 1.0f);
    EXPECT_FLOAT_EQ(Roughness(2, 1), 0.25f);
    SetHeight(5, 0, 9);
    SetHeight(-1, 0, 9);
    SetHeight(4, 4, 2);
    EXPECT_EQ(hfield.height[4][4], 2.0f);
}

TEST_F(Terrain, FlatBlocksAreMerged)
{
    // On 34 x 34 vertices (the last samples on column 32, which HfHeight
    // reads as it is): 4 x 4 blocks of 8, 8 x 8 of 4 and 16 x 16 of 2.
    const int all = 16 + 64 + 256;
    struct Case {
        const char *what;
        void (*make)();
        int flattened, rejected;
    } cases[] = {
        {"flat, one colour", [] { field(34, 34); }, all, 0},
        {"flat, checkered colours",
         [] {
             field(34, 34);
             for (int x = 0; x < 34; x++)
                 for (int z = 0; z < 34; z++) hfield.col[4 * (x + z * 34)] = (x + z) % 2 ? 140 : 100;
         },
         0, all},
        {"every other vertex a step of 1",
         [] {
             field(34, 34);
             for (int x = 0; x < 34; x++)
                 for (int z = 0; z < 34; z++) hfield.height[x][z] = float((x + z) % 2);
         },
         // Only the blocks of 8 and 4 sample even vertices alone.
         16 + 64, 0},
    };
    for (const Case &c : cases) {
        c.make();
        optimizecount n = OptimizeWorld();
        EXPECT_EQ(n.flattened, c.flattened) << c.what;
        EXPECT_EQ(n.rejected, c.rejected) << c.what;
    }

    // A small bump in the middle of a block of 8 goes; a bump too high stays.
    field(33, 33);
    hfield.height[4][4] = 0.1f;
    hfield.height[20][20] = 3;
    OptimizeWorld();
    EXPECT_EQ(hfield.height[4][4], 0.0f);
    EXPECT_EQ(hfield.height[20][20], 3.0f);
    // Merging puts edge midpoints and the centre on the plane of the corners.
    field(17, 17);
    for (int x = 0; x < 17; x++)
        for (int z = 0; z < 17; z++) hfield.height[x][z] = 0.01f * float(x) + 0.02f * float(z);
    hfield.height[4][0] += 0.1f;
    hfield.height[8][4] -= 0.05f;
    MergeBlock(0, 0, 8, 8, 4);
    EXPECT_FLOAT_EQ(hfield.height[4][0], 0.04f);
    EXPECT_FLOAT_EQ(hfield.height[8][4], 0.08f + 0.08f);
    EXPECT_FLOAT_EQ(hfield.height[1][1], 0.03f) << "only points of the step move";

    hfield.col = nullptr;
    EXPECT_EXIT(MaxColDev(0, 0, 8, 8), testing::ExitedWithCode(1), "MaxColDev: color array not inititated");
}

TEST_F(Terrain, PatchesByDistance)
{
    // Camera over (100, 100), no height; thresholds 30, 20, 10.
    field(200, 200);
    terraindist = {60, {30, 20, 10}};
    std::map<std::pair<int, int>, int> got;
    auto collect = [](int x, int z, int level, void *arg) {
        (*static_cast<std::map<std::pair<int, int>, int> *>(arg))[{x, z}] = level;
    };
    ChoosePatches(100, 0, 100, 0, 0, 199, 199, collect, &got);
    struct Case {
        int x, z, level;  // -1: not drawn
    } cases[] = {
        {96, 96, 3},  {104, 96, 3}, {112, 96, 2}, {120, 96, 1}, {128, 96, 0},
        {152, 96, 0},  // centre 56 away, within the view
    };
    for (const Case &c : cases) {
        auto it = got.find({c.x, c.z});
        EXPECT_EQ(it == got.end() ? -1 : it->second, c.level) << c.x << "," << c.z;
    }
    EXPECT_EQ(got.count({160, 96}), 0u) << "centre 64 away";
    EXPECT_EQ(got.count({136, 128}), 0u) << "Manhattan distance 72";
    // A higher camera sees coarser patches near, finer far.
    got.clear();
    ChoosePatches(100, 5, 100, 0, 0, 199, 199, collect, &got);
    EXPECT_EQ((got[{104, 96}]), 2) << "8 > 10 - 5";
    EXPECT_EQ((got[{120, 96}]), 2) << "24 <= 20 + 5";

    // Patches touching the last 8 columns or rows are never drawn, nor those
    // outside the drawing rectangle.
    terraindist = {600, {300, 200, 125}};
    got.clear();
    ChoosePatches(100, 0, 100, 0, 0, 199, 199, collect, &got);
    int maxx = 0, maxz = 0;
    for (auto [at, level] : got) {
        maxx = std::max(maxx, at.first);
        maxz = std::max(maxz, at.second);
    }
    EXPECT_EQ(maxx, 184);
    EXPECT_EQ(maxz, 184);
    EXPECT_EQ(got.size(), 24u * 24u);
    got.clear();
    ChoosePatches(100, 0, 100, 40, 50, 79, 199, collect, &got);
    for (auto [at, level] : got) {
        EXPECT_GE(at.first, 40);
        EXPECT_LT(at.first, 79);
        EXPECT_GE(at.second, 48);
    }
    EXPECT_EQ(got.size(), 5u * 18u);
}

TEST_F(Terrain, PatchesCutIntoQuads)
{
    using Quads = std::vector<std::tuple<int, int, int>>;
    auto quads = [](int step) {
        Quads q;
        PatchQuads(
            8, 16, 16, 24, step,
            [](int x, int z, int c, void *arg) { static_cast<Quads *>(arg)->push_back({x, z, c}); }, &q);
        return q;
    };
    // Every vertex cell of the patch is covered exactly once.
    auto covers = [](const Quads &q) {
        int n[8][8] = {};
        for (auto [x, z, c] : q)
            for (int i = x; i < x + c; i++)
                for (int j = z; j < z + c; j++) n[i - 8][j - 16]++;
        for (auto &row : n)
            for (int v : row)
                if (v != 1) return false;
        return true;
    };
    field(40, 40);
    EXPECT_EQ(quads(1), (Quads{{8, 16, 8}})) << "flat and even: one quad";
    hfield.height[11][19] = 1;
    Quads bumped = quads(1);
    EXPECT_TRUE(covers(bumped));
    EXPECT_GT(bumped.size(), 4u);
    EXPECT_EQ(quads(8), (Quads{{8, 16, 8}})) << "the coarsest step is one quad whatever the ground";
    field(40, 40);
    hfield.col[4 * (13 + 21 * 40)] = 120;
    Quads coloured = quads(2);
    EXPECT_TRUE(covers(coloured));
    EXPECT_EQ(coloured.size(), 3u + 4u) << "the quarter holding the colour is cut to the step";
    EXPECT_EXIT(PatchQuads(0, 0, 17, 17, 1, [](int, int, int, void *) {}, nullptr), testing::ExitedWithCode(1),
                "DHFP too large");
}

TEST_F(Terrain, GroundUnderARay)
{
    field(64, 64, 0);
    hfield.height[40][20] = 2;
    struct Case {
        const char *what;
        double n[3], f[3];
        int hit;
        float x, z;
    } cases[] = {
        {"down onto flat ground", {32, 10, 40}, {32, -10, 20}, 1, 32, 30},
        {"onto a raised vertex", {40, 12, 21}, {40, -8, 19}, 1, 40, 20},
        {"up into the sky", {32, 10, 40}, {32, 30, 20}, 0, -1, -1},
        {"parallel to the ground", {32, 0, 40}, {32, 0, 0}, 0, -1, -1},
        {"ending above the ground", {32, 10, 40}, {32, 5, 35}, 0, -1, -1},
        {"off the field", {-200, 10, 40}, {-220, -10, 40}, 0, -1, -1},
    };
    for (const Case &c : cases) {
        float x = 5, z = 5;
        EXPECT_EQ(PickGroundRay(c.n, c.f, 32, 40, 0.5f, &x, &z), c.hit) << c.what;
        EXPECT_NEAR(x, c.x, 0.5f) << c.what;
        EXPECT_NEAR(z, c.z, 0.5f) << c.what;
    }
}

TEST(DetailLevels, DistancesBreatheWithThePercentage)
{
    struct Case {
        int level, pct;
        float view, terrain[3], scenery[4], vegetation;
    } cases[] = {
        {16, 80, 600, {9999, 9999, 9999}, {600, 600, 600, 600}, 300},
        {14, 120, 550, {9999, 9999, 150}, {150, 210, 420, 550}, 75},
        {12, 80, 400, {280, 200, 120}, {60, 100, 240, 320}, 30},
        {10, 100, 450, {180, 140, 100}, {50, 90, 250, 350}, 25},
        {-1, 100, 450, {180, 140, 100}, {50, 90, 250, 350}, 25},
        {8, 110, 350, {154, 110, 66}, {44, 99, 154, 154}, 22},
        {6, 100, 250, {100, 70, 40}, {-9999, 50, 100, 100}, -9999},
    };
    for (const Case &c : cases) {
        SetViewDistances(c.level, c.pct);
        EXPECT_FLOAT_EQ(viewdistance, c.view) << c.level;
        EXPECT_FLOAT_EQ(terraindist.view, c.view) << c.level;
        for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(terraindist.detail[k], c.terrain[k]) << c.level << " terrain " << k;
        for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ(detaildist.scenery[k], c.scenery[k]) << c.level << " scenery " << k;
        EXPECT_FLOAT_EQ(detaildist.vegetation, c.vegetation) << c.level;
    }

    // The particle limit follows the level, capped at the pool; the
    // distances take the frame's percentage.
    struct Limit {
        int level, parts;
    } limits[] = {{6, 10000}, {9, 10000}, {10, 20000}, {-1, 20000}, {12, 24000}, {14, 28000}, {16, MAXPARTS}};
    int keep = frame.detailpct;
    frame.detailpct = 90;
    for (const Limit &l : limits) {
        SetBattleDetail(l.level);
        EXPECT_EQ(maxparts, l.parts) << l.level;
    }
    SetBattleDetail(12);
    EXPECT_FLOAT_EQ(viewdistance, 450);
    frame.detailpct = keep;
    SetBattleDetail(10);
    terraindist = {600, {300, 200, 125}};
}

}  // namespace
