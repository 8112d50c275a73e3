// Battlefield vegetation: the boxes a province gets, the cells and grass
// map, the battle area kept clear and the ring of scenery around it, the
// shade of trees, and what the drawing sends to GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/state/mapobjects.h"
#include "core/state/terrain.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/scenery/scenery.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/tests/modelgl.h"
#include "gfx/terrain/detail.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/veg/veg.h"
#include "tools/gendata/modelcat.h"

namespace {

// Gives each test a flat 192 x 192 field with no boxes or standing objects, and fixed seeds for
// the random streams, so that results repeat. The settings are copied when the fixture is built,
// before SetUp changes them, and put back in TearDown.
struct VegField : ModelGL {
    settingsrec keepsettings = settings;
    void SetUp() override
    {
        ModelGL::SetUp();
        // A skip in the base's SetUp only returns from that function, so without this check the
        // set-up here would carry on regardless.
        if (IsSkipped()) return;
        loadmodels();
        // The tests write vegetation kinds as offsets from vegbase, which has to come right after
        // the object types.
        ASSERT_EQ(vegbase, NOBJTYPES);
        flat(192, 192);
        ResetMassBoxes();
        InitMassBoxes();
        clearstatobjs();
        seedrnd(1);
        vseed(&vdrng, 7);
        settings.treequal = 3;
    }
    void TearDown() override
    {
        settings = keepsettings;
        ModelGL::TearDown();
    }
    // The size is set before AllocHfM and the heights before UpdateArrays. A test that changes a
    // height later calls UpdateArrays again, as CellsAndGrass does.
    static void flat(int w, int d)
    {
        hfield.width = w;
        hfield.depth = d;
        AllocHfM();
        for (int x = 0; x < w; x++)
            for (int z = 0; z < d; z++) hfield.height[x][z] = 0, hfield.flags[x][z] = 0;
        UpdateArrays();
    }
    // The kinds of a box's objects, as offsets from the vegetation's first model.
    static std::set<int> kinds(int box)
    {
        // Repeats collapse in the set, and a box without objects gives an empty one.
        std::set<int> k;
        for (int i = 0; i < massbox[box].count; i++) k.insert(massobj[massbox[box].first + i].kind - vegbase);
        return k;
    }
    // std::includes needs both ranges sorted, which sets are. An empty set passes against
    // anything, so an empty box meets any list.
    static bool within(const std::set<int> &got, const std::set<int> &allowed)
    {
        return std::includes(allowed.begin(), allowed.end(), got.begin(), got.end());
    }
};

TEST_F(VegField, TheBoxesOfAProvince)
{
    struct Case {
        const char *what;
        int heat;
        unsigned spec;
        // Box 0 is the empty one, 1 to 7 hold trees, 8 to 11 undergrowth and 12 to 14 grass. The
        // other provinces scale the plain one: forest has 12 times the trees and half the
        // undergrowth. The deep sea's 333, 500 and 666 are 20 times 16.67, 25 and 33.33, cut to
        // whole numbers, where 20 times the plain 16 would give only 320.
        int counts[15];
        // Kinds that may turn up, not kinds that must: a small box can miss some of them by
        // chance.
        std::set<int> trees, under;
        int grass;
    } cases[] = {
        {"plain", 0, 0, {0, 1, 2, 3, 4, 7, 10, 12, 16, 25, 33, 5, 140, 120, 90}, {0, 1, 10, 11}, {4, 18, 20, 21}, 34},
        {"deep sea", 0, GEO_SEA | GEO_DEEPSEA, {0, 0, 0, 0, 0, 0, 0, 0, 333, 500, 666, 100, 140, 120, 90}, {}, {31, 32, 33},
         34},
        {"forest", 0, GEO_FOREST, {0, 12, 24, 36, 48, 84, 120, 144, 8, 12, 16, 2, 140, 120, 90}, {0, 1, 10, 11},
         {4, 18, 20, 21}, 34},
        {"warm swamp", 0, GEO_SWAMP, {0, 2, 4, 6, 8, 14, 20, 24, 666, 1000, 1333, 200, 140, 120, 90}, {8, 9},
         {4, 5, 16, 18, 19, 22}, 34},
        // A heat of -1 kills 5 in 100: their dead forms too.
        {"hot waste", -1, GEO_WASTE, {}, {8, 9, 12, 13, 15, 16, 23, 24}, {4, 5, 17}, 35},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // At other heats random deaths change how many objects a box ends up with, so the counts
        // are compared only at heat 0.
        bool exact = c.heat == 0;
        RandomMassTerrain(c.heat, 0, c.spec);
        // The hgh values are highest indices in use, not counts, so 14 means 15 boxes with box 0.
        ASSERT_EQ(hghmassbox, 14);
        EXPECT_EQ(grassbox[0], 12);
        EXPECT_EQ(grassbox[1], 13);
        EXPECT_EQ(grassbox[2], 14);
        int next = 0;
        for (int b = 0; b < 15; b++) {
            SCOPED_TRACE(b);
            if (exact) EXPECT_EQ(massbox[b].count, c.counts[b]);
            if (b > 0) EXPECT_EQ(massbox[b].first, next);  // consecutive
            next = massbox[b].first + massbox[b].count;
            // Within a box the objects are sorted by kind, and by z among those of one kind.
            const massobjrec *o = massobj + massbox[b].first;
            for (int i = 0; i + 1 < massbox[b].count; i++) {
                ASSERT_LE(o[i].kind, o[i + 1].kind);
                if (o[i].kind == o[i + 1].kind) ASSERT_LE(o[i].z, o[i + 1].z);
            }
        }
        // The last box must end exactly at the highest object in use, with none left over behind
        // it.
        EXPECT_EQ(hghmassobj + 1, next);
        for (int b = 1; b <= 7; b++) EXPECT_TRUE(within(kinds(b), c.trees)) << b;
        for (int b = 8; b <= 10; b++) EXPECT_TRUE(within(kinds(b), c.under)) << b;
        EXPECT_EQ(kinds(11), std::set<int>{22});
        for (int b = 12; b <= 14; b++) EXPECT_EQ(kinds(b), std::set<int>{c.grass});
    }
}

// Growth 3 kills 95 in 100: trees of kinds 10 and 11 mostly become 12 and
// 13, those of 0 and 1 mostly vanish, undergrowth mostly withers into 17.
TEST_F(VegField, DeathWithersTheProvince)
{
    RandomMassTerrain(0, 3, 0);
    // These are the plain province's tree counts from the test above, 39 in all. A tree that
    // vanishes is not stored, so the boxes hold fewer than were tried.
    int dead = 0, living = 0, tries = 1 + 2 + 3 + 4 + 7 + 10 + 12;
    for (int b = 1; b <= 7; b++)
        for (int k : kinds(b)) EXPECT_TRUE(k == 0 || k == 1 || (k >= 10 && k <= 13)) << k;
    for (int b = 1; b <= 7; b++)
        for (int i = 0; i < massbox[b].count; i++) {
            int k = massobj[massbox[b].first + i].kind - vegbase;
            (k == 12 || k == 13 ? dead : living)++;
        }
    EXPECT_GT(dead, 3 * living);
    // 39 * 3 / 4 is 29 in whole numbers, so at least 11 of the 39 must have vanished.
    EXPECT_LT(dead + living, tries * 3 / 4);
    int withered = 0, under = 0;
    // The inner loop's step counts every plant left, while its body counts only the withered ones.
    for (int b = 8; b <= 10; b++)
        for (int i = 0; i < massbox[b].count; i++, under++)
            if (massobj[massbox[b].first + i].kind - vegbase == 17) withered++;
    EXPECT_GT(withered, under * 8 / 10);
    // Some undergrowth vanishes too: of the 74 tried, at most 65 may be left.
    EXPECT_LT(under, (16 + 25 + 33) * 9 / 10);
    EXPECT_EQ(kinds(12), std::set<int>{35});
}

// The drawing stream is drawn in the written order: a tree of no kind still
// takes its death draw, a tuft its place, scale, then turn, a tree its
// place, turn, then scale.
TEST_F(VegField, TheDrawsInTheirOrder)
{
    // Turns the low 12 bits of a draw into a number from 0 up to, but not including, 1. It works
    // on a copy of the stream, so the test can foretell the values the code will draw.
    auto next = [](vrngrec &v) { return float(vnext(&v) & 0xFFF) / 4096.0f; };
    vrngrec copy = vdrng;
    rngstaterec game = rngstate;
    EXPECT_EQ(PickVegKind(0, 0, GEO_SEA | GEO_DEEPSEA), -1);
    next(copy);
    // Comparing the whole state after one draw on the copy shows that exactly one was taken. The
    // game's own stream must not have moved, as there was no kind to choose.
    EXPECT_EQ(memcmp(&copy, &vdrng, sizeof copy), 0);
    EXPECT_EQ(memcmp(&game, &rngstate, sizeof game), 0);

    InitMassBoxes();
    int box = NewMassBox();
    copy = vdrng;
    FillBushBox(box, 1, 0, 0, 0);
    // The initialisers run from left to right, so this line spells out the draw order. The scale
    // lies between 0.75 and 1.25 and the turn between -60 and 60 degrees.
    float x = next(copy), z = next(copy), scale = (next(copy) - 0.5f) * 0.5f + 1, rot = next(copy) * 120 - 60;
    EXPECT_EQ(memcmp(&copy, &vdrng, sizeof copy), 0);
    const massobjrec &t = massobj[0];
    EXPECT_FLOAT_EQ(t.x, x);
    EXPECT_FLOAT_EQ(t.z, z);
    EXPECT_FLOAT_EQ(t.scale, scale);
    EXPECT_FLOAT_EQ(t.rot, rot);
    EXPECT_EQ(t.kind, vegbase + VK_GRASS);
    // Its extents: the tuft's billboard edges turned and scaled.
    float a = rot * 0.017444444f;
    EXPECT_NEAR(t.ext[0], -GRASSHALF * std::cos(a) * scale, 1e-5);
    EXPECT_NEAR(t.ext[3], GRASSHALF * std::sin(a) * scale, 1e-5);

    // The kind is chosen from the game's stream, so it is picked once to learn it and the stream
    // is then wound back, which makes FillMassBox choose the same. That trial also uses up a draw
    // of vdrng, so the copy must be taken after it.
    rngstaterec keep = rngstate;
    int kind = PickVegKind(0, 0, 0);
    rngstate = keep;
    copy = vdrng;
    FillMassBox(NewMassBox(), 1, 0, 0, 0);
    next(copy);  // the death draw of the kind
    // A tree is placed within a cell of 16 x 16, a tuft within one of 1 x 1. A tree may also face
    // any way, from 0 up to 360 degrees.
    float mx = next(copy) * 16, mz = next(copy) * 16, mrot = next(copy) * 360, mscale = (next(copy) - 0.5f) * 0.5f + 1;
    // The tuft above took object 0, so the tree is object 1.
    const massobjrec &m = massobj[1];
    EXPECT_EQ(m.kind, kind);
    EXPECT_FLOAT_EQ(m.x, mx);
    EXPECT_FLOAT_EQ(m.z, mz);
    EXPECT_FLOAT_EQ(m.rot, mrot);
    EXPECT_FLOAT_EQ(m.scale, mscale);
}

TEST_F(VegField, CellsAndGrass)
{
    hfield.height[50][60] = 5;  // a spike: rough at it and around it
    UpdateArrays();
    // The boxes have to exist before AssignMassCells, which hands their numbers to the cells.
    RandomMassTerrain(0, 0, 0);
    AssignMassCells(0, 0, 0);
    // 192 / 16 gives 12 cells a side. The first row and column stay empty, and 0 stands for no
    // box.
    for (int c = 0; c < 12; c++) {
        EXPECT_EQ(masscells[0][c], 0);
        EXPECT_EQ(masscells[c][0], 0);
        EXPECT_EQ(statcells[c][0], 0);
    }
    for (int cx = 1; cx < 12; cx++)
        for (int cz = 1; cz < 12; cz++) {
            EXPECT_GE(masscells[cx][cz], 1);
            EXPECT_LE(masscells[cx][cz], 7);
            EXPECT_GE(statcells[cx][cz], 8);
            EXPECT_LE(statcells[cx][cz], 10);
        }
    std::set<int> boxes;
    for (int x = 1; x < 191; x++)
        for (int z = 1; z < 191; z++) boxes.insert(grassmap[x][z]);
    // On this map the grass comes from boxes 12 and 13 only; the 0 comes at least from the rough
    // ground about the spike.
    EXPECT_EQ(boxes, (std::set<int>{0, 12, 13}));
    for (int v = 0; v < 192; v++) {
        EXPECT_EQ(grassmap[0][v], 0);
        EXPECT_EQ(grassmap[191][v], 0);
        EXPECT_EQ(grassmap[v][0], 0);
        EXPECT_EQ(grassmap[v][191], 0);
    }
    for (auto [x, z] : {std::pair{50, 60}, {49, 60}, {50, 61}}) EXPECT_EQ(grassmap[x][z], 0) << x << "," << z;
    // Two steps from the spike along both axes the ground is level enough again for grass.
    EXPECT_NE(grassmap[52][62], 0);

    // The pairs bracket the limits: grass still grows at growth 2 but not at 3, and a heat of 1
    // ends it where -3 does not.
    struct Case {
        int heat, growth;
        unsigned spec;
        bool grass;
    } cases[] = {
        {1, 0, 0, false}, {-3, 0, 0, true}, {0, 3, 0, false}, {0, 2, 0, true},
        {0, 0, GEO_SEA, false}, {0, 0, GEO_SWAMP, false}, {0, 0, GEO_FOREST, true},
    };
    for (const Case &c : cases) {
        RandomMassTerrain(c.heat, c.growth, c.spec);
        AssignMassCells(c.heat, c.growth, c.spec);
        EXPECT_EQ(grassmap[100][100] != 0, c.grass) << c.heat << " " << c.growth << " " << c.spec;
    }
}

TEST_F(VegField, TheBattleAreaStaysClearAndARingStandsAroundIt)
{
    NoteFlags(HFMAX, HFMAX);
    // The marks fall into cells by sixteens: (100, 100) lies in cell (6, 6) and (120, 40) in cell
    // (7, 2), which are checked below for trees and for undergrowth.
    hfield.flags[100][100] = HF_NOTREES;
    hfield.flags[120][40] = HF_NOBUSHES;
    for (unsigned spec : {0u, unsigned(GEO_SWAMP)}) {
        SCOPED_TRACE(spec);
        // Empties the list first, so that the ring checked below belongs to this province alone.
        clearstatobjs();
        // The area from (40, 60), 30 x 15: cells 2..4 along x, 3..4 along z.
        RandomTerrain(40, 60, 30, 15, 0, 0, spec);
        for (int cx = 2; cx <= 4; cx++) {
            for (int cz = 3; cz <= 4; cz++) {
                EXPECT_EQ(masscells[cx][cz], 0);
                // A swamp keeps box 11 in the cells of the battle area; other ground leaves them
                // bare.
                EXPECT_EQ(statcells[cx][cz], spec ? 11 : 0);
            }
            // Trees also keep out of the next row of cells along z, from 80 to 96, while
            // undergrowth may stand there.
            EXPECT_EQ(masscells[cx][5], 0);
            EXPECT_NE(statcells[cx][5], 0);
        }
        EXPECT_NE(masscells[1][3], 0);
        EXPECT_EQ(masscells[6][6], 0);
        EXPECT_EQ(statcells[7][2], 0);
        EXPECT_EQ(grassmap[120][40], 0);
        ASSERT_GE(hghstatobj, 0);
        for (int n = 0; n <= hghstatobj; n++) {
            const statobjrec &o = statobj[n];
            // The area spans x 40 to 70 and z 60 to 75, but its cells cover 32 to 80 and 48 to 80.
            // The ring fills what those cells have left over, so that clearing whole cells leaves
            // no bare strip round the area.
            bool inside = o.x >= 40 && o.x <= 70 && o.z >= 60 && o.z <= 75;
            EXPECT_FALSE(inside) << o.x << "," << o.z;
            EXPECT_GE(o.x, 32);
            EXPECT_LT(o.x, 80);
            EXPECT_GE(o.z, 48);
            EXPECT_LT(o.z, 80);
            // Every ring object has -1 as its file and one of the vegetation models as its kind,
            // and stands on the ground at its own x and z.
            EXPECT_EQ(o.file, -1);
            EXPECT_GE(o.kind, vegbase);
            EXPECT_FLOAT_EQ(o.y, HfHeight(o.x, o.z));
        }
    }
    // Without a battle area no ring.
    clearstatobjs();
    RandomTerrain(-1, 60, 30, 15, 0, 0, 0);
    // -1 as the highest index means that there are no objects.
    EXPECT_EQ(hghstatobj, -1);
}

TEST_F(VegField, TreesShadeTheGroundTowardTheSun)
{
    InitMassBoxes();
    // Uses up box 0, since a cell holding 0 has no trees.
    NewMassBox();
    int box = NewMassBox();
    massbox[box] = {0, 1};
    hghmassobj = 0;
    massobj[0] = {};
    massobj[0].x = 8, massobj[0].z = 8, massobj[0].kind = int16_t(vegbase), massobj[0].scale = 1;
    // Cell (2, 2) starts at (32, 32), so the tree, 8 in from each edge, stands at (40, 40).
    masscells[2][2] = int16_t(box);
    // A hit gives the object's index, here 0, and a miss -1. The points bracket the tree's reach:
    // 0.55 off along x still hits and 0.7 misses, and a height of 1.9 hits where 2.1 does not. A
    // point far off the map must miss as well.
    EXPECT_EQ(ObjAtPoint(40, 0.5f, 40), 0);
    EXPECT_EQ(ObjAtPoint(40.55f, 1.9f, 39.5f), 0);
    EXPECT_EQ(ObjAtPoint(40.7f, 0.5f, 40), -1);
    EXPECT_EQ(ObjAtPoint(40, 2.1f, 40), -1);
    EXPECT_EQ(ObjAtPoint(40, -0.7f, 40), -1);
    EXPECT_EQ(ObjAtPoint(-5000, 0, 40), -1);
    // Each probe that hits adds 0.25. From z 38.8 with the sun at 1, the second round looks at
    // 38.8 + 1.2 = 40, right at the tree; with the sun at -1 it looks at 37.6 and finds nothing.
    struct Case {
        float x, z, sun, shade;
    } cases[] = {
        {40, 40, 1, 0.5f},      // both probes hit
        {40.85f, 40, 1, 0.25f}, // one of them
        {40, 38.8f, 1, 0.5f},   // the second round, 1.2 toward the sun
        {40, 38.8f, -1, 0},     // the sun the other way
        {40, 41.2f, -1, 0.5f},
        {60, 60, 1, 0},
    };
    float keep = sunside;
    for (const Case &c : cases) {
        sunside = c.sun;
        EXPECT_FLOAT_EQ(ObjShade(c.x, c.z), c.shade) << c.x << "," << c.z << " sun " << c.sun;
    }
    sunside = keep;
}

TEST_F(VegField, BillboardBoxesAndTheirFaults)
{
    InitMassBoxes();
    NewMassBox();
    int box = NewMassBox();
    massbox[box] = {0, 6};
    hghmassobj = 5;
    // Six bushes in a row along x, alike but for their place, so the order of the alphas shows
    // which bush was drawn how.
    for (int i = 0; i < 6; i++) {
        massobj[i] = {};
        massobj[i].x = float(i), massobj[i].z = 2, massobj[i].scale = 1, massobj[i].bright = 1;
        massobj[i].kind = int16_t(vegbase + VEG_BUSH);
    }
    // A billboard comes back as two triangles, so every second one is read. Rounding to hundredths
    // lets the values compare equal to the ones written below.
    auto alphas = [](const std::vector<Prim> &p) {
        std::vector<float> a;
        for (size_t i = 0; i < p.size(); i += 2) a.push_back(std::round(p[i].c[0].rgba[3] * 100) / 100);
        return a;
    };
    // The mode is the length of a repeating run: its first bush is drawn at a1 and the rest at a2.
    // An a2 of 0 leaves the rest out altogether, so mode 2 then gives three alphas for six bushes.
    struct Case {
        int mode;
        float a1, a2;
        std::vector<float> want;
    } cases[] = {
        {2, 1.0f, 0.4f, {1, 0.4f, 1, 0.4f, 1, 0.4f}},  // every one, a run of two at a1 then a2
        {2, 1.0f, 0, {1, 1, 1}},                       // every second one
        {3, 0.5f, 1.0f, {0.5f, 1, 1, 0.5f, 1, 1}},
        {1, 0.8f, 0, {0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f}},
    };
    for (const Case &c : cases) {
        std::vector<Prim> p = drawn([&] {
            ModelGLState();
            DSMB(box, 16, 32, c.mode, c.a1, c.a2);
        });
        EXPECT_EQ(alphas(p), c.want) << c.mode << " " << c.a1 << " " << c.a2;
    }
    // Box 0 draws nothing; one above the highest says so and draws nothing.
    dbglevel = 1;
    EXPECT_TRUE(drawn([&] { DSMB(0, 16, 32, 1, 1, 0); }).empty());
    EXPECT_TRUE(drawn([&] { DSMB(20, 16, 32, 1, 1, 0); }).empty());
    // The log has to be written out before the file is read back.
    dbgflush();
    EXPECT_NE(slurp("log.txt").find("***** Warning: Trying to draw mb 20 at 16,32\n"), std::string::npos);
    dbglevel = 0;
    EXPECT_EXIT(DSMB(-1, 0, 0, 1, 1, 0), testing::ExitedWithCode(1), "DSMB: bad mb");
    EXPECT_EXIT(DMB(-1, 0, 0, 1), testing::ExitedWithCode(1), "DMB: bad mb");
    // Spoils object 0 last, after the drawing checks that still need it.
    massobj[0].kind = -1;
    EXPECT_EXIT(PMP(0), testing::ExitedWithCode(1), "PMP: bad obj");
}

// Grass thins by powers of two with distance, each vertex drawn from its
// own box whichever way the camera looks.
TEST_F(VegField, GrassThinsWithDistanceFromItsOwnBox)
{
    RandomMassTerrain(0, 0, 0);
    memset(grassmap, 0, sizeof grassmap);
    notegrass();
    grassmap[100][100] = int16_t(grassbox[0]);  // 140 tufts
    grassmap[103][100] = int16_t(grassbox[1]);  // 120
    // The farthest band below lies at 45, so the vegetation distance has to reach beyond it.
    detaildist.vegetation = 50;
    skyfog.fog = 0;
    // Tufts drawn about the 1 x 1 cell at (x, 100).
    auto tufts = [](const std::vector<Prim> &p, float x) {
        int n = 0;
        for (const Prim &q : p) {
            float mx = 0, mz = 0;
            for (const Corner &c : q.c) mx += c.x / float(q.c.size()), mz += c.z / float(q.c.size());
            if (mx > x - 0.5f && mx < x + 1.5f && mz > 99.5f && mz < 101.5f) n++;
        }
        return n / 2;  // a quad comes back as two triangles
    };
    struct Band {
        float d;
        int step;
    } bands[] = {{3, 1}, {7, 2}, {12, 4}, {20, 8}, {30, 16}, {45, 32}};
    // At each distance only every step-th tuft is drawn, starting with the first. The 140 tufts
    // thus become 70 at step 2, 35 at 4, 18 at 8, 9 at 16 and 5 at 32.
    for (float yaw : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, -90.0f, -160.0f}) {
        for (const Band &b : bands) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << " distance " << b.d);
            camera.heading = yaw;
            float a = yaw * 0.0174533f;
            // The camera stands d away from the cell and on the side that the yaw calls for, so
            // the cell is in view for every yaw.
            float cx = 100.5f + std::sin(a) * b.d, cz = 100 + std::cos(a) * b.d;
            std::vector<Prim> p = drawn([&] { DrawGrassField(cx, 3, cz, 0, 0, 191, 191); });
            EXPECT_EQ(tufts(p, 100), (140 + b.step - 1) / b.step);
            // The far band: the neighbour at 3 lies in it too, and shows its own box.
            if (b.step == 32) EXPECT_EQ(tufts(p, 103), (120 + 31) / 32);
        }
    }
    camera.heading = 0;
}

TEST_F(VegField, PausedWindStandsStill)
{
    // Both the wind and the drawing stream are compared, since a paused update that still drew
    // numbers would shift everything drawn after it.
    windrec before = wind;
    vrngrec stream = vdrng;
    auto keep = scenehooks.paused;
    scenehooks.paused = [] { return 1; };
    UpdateWind(0.5f);
    EXPECT_EQ(memcmp(&before, &wind, sizeof wind), 0);
    EXPECT_EQ(memcmp(&stream, &vdrng, sizeof stream), 0);
    // Without a hook the wind counts as running, and 200 steps of 0.5 move its time on by 100.
    scenehooks.paused = nullptr;
    for (int i = 0; i < 200; i++) UpdateWind(0.5f);
    EXPECT_FLOAT_EQ(wind.time, before.time + 100);
    for (float g : wind.gust) {
        EXPECT_GE(g, 0);
        EXPECT_LE(g, 1);
    }
    EXPECT_GE(wind.phase, 0);
    // The phase has to stay within one full turn, so it cannot grow without end as time goes on.
    EXPECT_LE(wind.phase, 6.283f);
    EXPECT_NE(memcmp(&before, &wind, sizeof wind), 0);
    scenehooks.paused = keep;
}

}  // namespace
