// A battle map as it is drawn: coloured for the battle land, the sky and
// fog over it, and the steps of loading that run only when the map will be
// seen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/setup/mapcolour.h"
#include "battle/tests/battleworld.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/views.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/tests/support/screentest.h"
#include "battle/setup/battlemap.h"
#include "core/base/rng.h"
#include "core/state/mapobjects.h"
#include "gfx/particles/particles.h"
#include "gfx/scenery/scenery.h"
#include "gfx/veg/veg.h"
#include "tools/gendata/modelcat.h"

namespace {

// Checks what a battle map looks like once loaded: CB colours the ground for batland, udb picks
// sky and fog for a land, and the two loaders join these steps with planting, shadows and fires.
// Small flat fields made by hand serve the colour and shadow tests, and map files the loading
// tests. Nearly all of the state is global, so SetUp and TearDown set it back around a test, and
// tests that loop over cases also reset it between rows. The loading tests seed the game's
// generator first, to show that drawing the map does not change the game's later draws.
class MapColour : public BattleWorld {
public:
    // Saved when the fixture is built, before a test can put its own shade function or null in its
    // place; TearDown puts it back.
    float (*keepshade)(float, float) = objshade;
    void SetUp() override
    {
        BattleWorld::SetUp();
        noench();
        geo[FIELD].spec = 0;
        land[FIELD].scale[2] = land[FIELD].scale[3] = 0;
        btlstate.cave = 0;
        // With the sun on this side shadows fall toward smaller z, which the sun-shade case counts
        // on: its spike at z 10 darkens the vertex at z 4.
        sunside = 1;
    }
    void TearDown() override
    {
        noench();
        objshade = keepshade;
        btlstate.cave = 0;
        btlstate.watching = 0;
        FHfM();
        InitHf();
        BattleWorld::TearDown();
    }
    // An id of 0 marks an empty slot, and a highest index of -1 marks an empty list. Both are set,
    // so neither a search by slot nor one up to the highest finds an old enchantment.
    static void noench()
    {
        for (enchrec &e : ench) e.id = 0;
        highestench = -1;
    }
    // Builds a flat field with no flags. The size goes in before the allocation, which takes no
    // arguments and has to read it from there.
    static void field(int w, int d, float h)
    {
        hfield.width = w;
        hfield.depth = d;
        AllocHfM();
        for (int x = 0; x < w; x++)
            for (int z = 0; z < d; z++) {
                hfield.height[x][z] = h;
                hfield.flags[x][z] = 0;
            }
        UpdateArrays();
        // Shadows worked out for the previous field would not fit the new heights, so they are
        // marked as stale.
        hfield.shadowvalid = 0;
    }
    static std::vector<int> colour(int x, int z)
    {
        // Four bytes to a vertex, with x running fastest: in a field 16 wide, vertex (4, 4) starts
        // at byte 4 * (4 + 4 * 16) = 272. The fourth byte is left out of the result.
        const uint8_t *c = hfield.col + 4 * (x + z * hfield.width);
        return {c[0], c[1], c[2]};
    }
};

TEST_F(MapColour, TheGroundTakesTheLandsColours)
{
    // Stored at half value: (45, 80, 15) grass is (22, 40, 7).
    struct Case {
        // Shading comes before the halving and the cut to whole numbers. Grass of (45, 80, 15)
        // under a shade of 0.3 gives (31.5, 56, 10.5), stored as (15, 28, 5); half shade gives
        // (11, 20, 3).
        const char *what;
        std::function<void()> make;
        std::vector<int> want;  // at vertex (4, 4); empty: see below
    } cases[] = {
        {"grass", [] {}, {22, 40, 7}},
        {"a cave", [] { btlstate.cave = 1; }, {65, 62, 55}},
        {"swamp water where the flag says", [] { NoteFlags(5, 5), hfield.flags[4][4] = HF_COLOUR5; }, {36, 33, 51}},
        {"shaded by the map", [] { NoteFlags(5, 5), hfield.flags[4][4] = HF_SHADED; }, {11, 20, 3}},
        {"shaded by the sun", [] { hfield.height[4][10] = 10; }, {11, 20, 3}},
        {"shaded by the trees", [] { objshade = [](float x, float z) { return x == 4 && z == 4 ? 0.3f : 0; }; },
         {15, 28, 5}},
        {"snow in a cold land",
         [] {
             land[FIELD].scale[2] = 3;  // snow from 11 up
             // The whole field rises together, so the vertex is above the snow line but no
             // neighbour stands higher to shade it.
             for (int x = 0; x < 16; x++)
                 for (int z = 0; z < 16; z++) hfield.height[x][z] = 12;
         },
         {111, 111, 111}},
    };
    batland = FIELD;
    for (const Case &c : cases) {
        // The field comes first, because a case writes its heights and flags into it and a new
        // field would wipe them out.
        field(16, 16, 0);
        c.make();
        CB();
        EXPECT_EQ(colour(4, 4), c.want) << c.what;
        // SetUp runs once for the whole test, not for each row, so what a row changed outside the
        // field is put back here.
        btlstate.cave = 0;
        objshade = nullptr;
        land[FIELD].scale[2] = 0;
    }

    // Waste by the terrain or by the growth scale: light or dark sand, by a
    // draw; the seabed: sand, sometimes speckled.
    for (int k = 0; k < 3; k++) {
        // Round 0 makes waste by terrain, round 1 by a growth scale of 2 on plain terrain, and
        // round 2 is the seabed.
        field(16, 16, 0);
        geo[FIELD].spec = k == 0 ? GEO_WASTE : k == 1 ? 0 : GEO_SEA;
        land[FIELD].scale[3] = k == 1 ? 2 : 0;
        CB();
        for (int x = 0; x < 16; x++)
            for (int z = 0; z < 16; z++) {
                std::vector<int> c = colour(x, z);
                // Waste vertices must be exactly one of the two sands. The seabed's speckles vary,
                // so there the three channels together may stray from the base colour by at most
                // 31.
                if (k < 2) EXPECT_TRUE(c == (std::vector<int>{95, 75, 55}) || c == (std::vector<int>{89, 67, 48})) << k;
                else EXPECT_LE(std::abs(c[0] - 102) + std::abs(c[1] - 95) + std::abs(c[2] - 83), 31) << x << "," << z;
            }
    }

    batland = -1;
    EXPECT_EXIT(CB(), testing::ExitedWithCode(1), "CB: bad batland");
}

TEST_F(MapColour, SkyAndFogByTheFirstRowThatMatches)
{
    // The default fog starts at 0.15 and ends at 0.6 of the view distance, which gives the 67.5
    // and 270 of the plain row.
    viewdistance = 450;  // default fog from 67.5 to 270
    struct Want {
        const char *sky;
        float r, g, b, start, end, density;
        int period;
        float amp;
    };
    const Want plain = {"skybox1.tga", 0.55f, 0.64f, 0.69f, 67.5f, 270, 0, 1024, 0};
    // The row is passed by value, so the change touches a copy and plain stays as it is. A case
    // built this way names only what differs from plain weather.
    auto with = [](Want w, std::function<void(Want &)> f) {
        f(w);
        return w;
    };
    // Several rows set two causes at once to pin down which one wins: pink fog beats the storm,
    // and the Inferno ignores it. Cocytos shows that sky and fog are chosen apart, since it has an
    // empty sky with the fog of sunlight.
    struct Case {
        const char *what;
        int lnr;
        std::function<void()> make;
        Want want;
    } cases[] = {
        {"plain", FIELD, [] {}, plain},
        {"waste", FIELD, [] { geo[FIELD].spec = GEO_WASTE; },
         {"dustsky1.tga", 0.74f, 0.53f, 0.37f, 67.5f, 270, 0, 1024, 0}},
        {"sea", FIELD, [] { geo[FIELD].spec = GEO_SEA; }, {"skybox1.tga", 0.37f, 0.66f, 0.67f, 2, 130, 8, 4096, 0}},
        {"deep sea", FIELD, [] { geo[FIELD].spec = GEO_SEA | GEO_DEEPSEA; },
         {"skybox1.tga", 0.05f, 0.05f, 0.3f, 2, 65, 2, 4096, 0}},
        {"dark sea", FIELD, [] { geo[FIELD].spec = GEO_SEA, addench(77, FIELD, -1, 1); },
         {"skybox1.tga", 0, 0, 0.25f, 2, 50, 3, 4096, 0}},
        {"dark land", FIELD, [] { addench(77, FIELD, -1, 1); }, with(plain, [](Want &w) { w.sky = "", w.amp = 2; })},
        {"a cave", FIELD, [] { btlstate.cave = 1; }, with(plain, [](Want &w) { w.sky = "", w.amp = 5; })},
        {"mist", FIELD, [] { addench(70, FIELD, -1, 1); }, {"", 0.7f, 0.7f, 0.7f, 2, 50, 0, 1024, 0}},
        {"storm", FIELD, [] { btlstate.storm = 1; }, {"", 0.8f, 0.8f, 0.8f, 0, 80, 0, 1024, 0}},
        {"rain", FIELD, [] { btlstate.rain = 1; }, with(plain, [](Want &w) { w.start = 0, w.end = 100; })},
        {"pink fog before the storm", FIELD, [] { addench(58, FIELD, -1, 1), btlstate.storm = 1; },
         {"skybox1.tga", 1, 0.75f, 0.75f, 10, 50, 2, 1024, 0}},
        {"sunlight", FIELD, [] { addench(21, FIELD, -1, 1); }, {"skybox1.tga", 1, 1, 0.9f, 10, 50, 3, 1024, 0}},
        {"the poisoned world", FIELD, [] { addench(10, -1, -1, 1000); },
         {"poisonsky1.tga", 0.35f, 0.49f, 0.22f, 2, 50, 0, 1024, 0}},
        {"blood rain", FIELD, [] { addench(68, FIELD, -1, 1); }, with(plain, [](Want &w) {
             w.r = 0.6f, w.g = 0.2f, w.b = 0.2f, w.start = 25, w.end = 75;
         })},
        {"dark skies over their Sovrant", FIELD,
         [] {
             // addench returns the slot it filled, which is used to give the enchantment an owner.
             // The skies go dark only where that nation is also the land's own, so the same
             // enchantment over nation 5 leaves the plain row.
             ench[addench(32, -1, -1, 1000)].nation = 4;
             land[FIELD].sovnation = 4;
             land[FIELD].sovstr = 2;
         },
         {"", 0, 0, 0, 64, 75, 0, 1024, 0}},
        {"dark skies over another's Sovrant", FIELD,
         [] {
             ench[addench(32, -1, -1, 1000)].nation = 4;
             land[FIELD].sovnation = 5;
             land[FIELD].sovstr = 2;
         },
         plain},
        {"The Void", 0, [] { strcpyn(land[0].name, "The Void", sizeof land[0].name), btlstate.storm = 1; },
         with(plain, [](Want &w) { w.sky = "", w.r = w.g = w.b = 0; })},
        {"Inferno ignores the storm", 0,
         [] { strcpyn(land[0].name, "Inferno", sizeof land[0].name), btlstate.storm = 1; },
         {"", 0.25f, 0, 0, 2, 25, 0, 1024, 0}},
        {"Cocytos under sunlight", 0,
         [] { strcpyn(land[0].name, "Cocytos", sizeof land[0].name), addench(21, 0, -1, 1); },
         {"", 1, 1, 0.9f, 10, 50, 3, 1024, 0}},
    };
    // A clean slate before each row, or an enchantment or weather from an earlier one could match
    // first. The name of land 0 is not reset here: the rows that use that land each write their
    // own.
    for (const Case &c : cases) {
        noench();
        geo[c.lnr].spec = 0;
        land[c.lnr].sovnation = -1;
        btlstate.storm = btlstate.rain = 0;
        btlstate.cave = 0;
        c.make();
        udb(c.lnr);
        const Want &w = c.want;
        EXPECT_STREQ(skyfog.sky, w.sky) << c.what;
        EXPECT_EQ(skyfog.fog, 1) << c.what;
        EXPECT_FLOAT_EQ(skyfog.fogcol[0], w.r) << c.what;
        EXPECT_FLOAT_EQ(skyfog.fogcol[1], w.g) << c.what;
        EXPECT_FLOAT_EQ(skyfog.fogcol[2], w.b) << c.what;
        EXPECT_FLOAT_EQ(skyfog.fogcol[3], 1) << c.what;
        EXPECT_FLOAT_EQ(skyfog.fogstart, w.start) << c.what;
        EXPECT_FLOAT_EQ(skyfog.fogend, w.end) << c.what;
        EXPECT_FLOAT_EQ(skyfog.fogdensity, w.density) << c.what;
        EXPECT_EQ(skyfog.fogperiod, w.period) << c.what;
        EXPECT_FLOAT_EQ(skyfog.fogamp, w.amp) << c.what;
    }
    btlstate.storm = 0;
    // Puts the name back, since the last rows left land 0 called Cocytos and sky and fog go by the
    // name.
    strcpyn(land[0].name, "Land0", sizeof land[0].name);

    // Text is black over the daylight sky, white elsewhere.
    udb(FIELD);
    EXPECT_EQ(btltextcol[0], 0.0f);
    geo[FIELD].spec = GEO_WASTE;
    udb(FIELD);
    EXPECT_EQ(btltextcol[0], 1.0f);
    EXPECT_EXIT(udb(-1), testing::ExitedWithCode(1), "udb: bad lnr");
}

// The steps that change only the picture run when the map will be seen:
// with a window, for a watched battle or a backdrop. Either way the game's
// draws after the load are the same, and the first visual state is
// untouched.
TEST_F(MapColour, LoadingDrawsTheMapOnlyForAWindow)
{
    batland = FIELD;
    bgsize.w = 60;
    bgsize.h = 30;
    // The file is read once without the loader's further steps. Its colours and heights are the
    // yardstick for telling whether a later load changed the picture.
    std::string path = builddata() + "/battlemaps/plain0.d3m";
    FILE *f = fopen(path.c_str(), "rb");
    GHF(f);
    fclose(f);
    std::vector<uint8_t> filecol(hfield.col, hfield.col + hfield.width * hfield.depth * 4);
    std::vector<float> fileh;
    // The heights are copied out column by column into one flat list, so a whole map can be
    // compared at once.
    for (int x = 0; x < hfield.width; x++) fileh.insert(fileh.end(), hfield.height[x], hfield.height[x] + hfield.depth);
    auto heights = [] {
        std::vector<float> h;
        for (int x = 0; x < hfield.width; x++) h.insert(h.end(), hfield.height[x], hfield.height[x] + hfield.depth);
        return h;
    };
    // Loads from a fixed seed and reports a draw peeked at afterwards. Equal values from two loads
    // show that the steps run for the picture alone did not move the game's generator. The visual
    // generator is compared byte by byte as well.
    auto load = [&](bool backdrop, int *after) {
        seedrnd(777);
        vrngrec first = vrng;
        if (backdrop) LoadBackdropMap(path.c_str(), 0, 1);
        else LoadBattleMap(path.c_str(), 1, 0, 1);
        *after = peekrnd(100000);
        EXPECT_EQ(memcmp(&first, &vrng, sizeof first), 0) << "the first visual state moved";
    };

    // This load must come before the window is opened further down, as it stands for a game run
    // without one.
    int textonly, drawn, backdrop;
    btlstate.watching = 1;
    load(false, &textonly);
    EXPECT_EQ(std::vector<uint8_t>(hfield.col, hfield.col + filecol.size()), filecol) << "no window: no colouring";
    EXPECT_EQ(heights(), fileh) << "no window: no levelling, no merging";

    // What stands above is checked even on a machine without a display; only the rest is skipped.
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScriptedWindow w("");
    ASSERT_TRUE(w.open);
    // The window is open but nobody watches, so the map must stay as it was read. The window alone
    // is not enough to have it drawn.
    btlstate.watching = 0;
    int notwatched;
    load(false, &notwatched);
    EXPECT_EQ(heights(), fileh) << "a battle nobody watches is not drawn";
    btlstate.watching = 1;
    load(false, &drawn);
    EXPECT_NE(std::vector<uint8_t>(hfield.col, hfield.col + filecol.size()), filecol) << "coloured for the land";
    EXPECT_NE(heights(), fileh) << "levelled and merged";
    // Watching is turned off again, so it is the backdrop loader that has the map drawn and not a
    // flag left over from the battle.
    btlstate.watching = 0;
    load(true, &backdrop);
    EXPECT_NE(std::vector<uint8_t>(hfield.col, hfield.col + filecol.size()), filecol) << "a backdrop is drawn";
    EXPECT_EQ(drawn, textonly);
    EXPECT_EQ(notwatched, textonly);
    // The comma expression seeds anew and peeks with no load in between. A backdrop must match
    // that value itself, while the battle loads above need only agree with one another.
    EXPECT_EQ(backdrop, (seedrnd(777), peekrnd(100000))) << "a backdrop leaves the game's generator as it was";
    float low, high;
    HfMinMax(&low, &high);
    EXPECT_FLOAT_EQ(frame.groundlow, low);
    EXPECT_FLOAT_EQ(frame.groundhigh, high + 10) << "the highest ground raised by 10 for the visible tiles";
}

// A map loaded to be seen is planted for its province before it is
// coloured, what stands in and around its battle area stands from the first
// frame, and its braziers, torches and chimneys burn and smoke; a battle
// nobody sees gets none of it, and the game's draws after the load are the
// same either way.
TEST_F(MapColour, ADrawnMapIsPlantedMarkedAndLit)
{
    batland = FIELD;
    bgsize.w = 60;
    bgsize.h = 30;
    // A forest is asked for, so the drawn load has much to plant and draws for it; the load
    // without a window must still end at the same draw.
    geo[FIELD].spec = GEO_FOREST;
    auto path = [](const char *n) { return builddata() + "/battlemaps/" + n; };
    auto load = [&](const char *map, int *after) {
        seedrnd(777);
        vrngrec first = vrng;
        LoadBattleMap(path(map).c_str(), 1, 1, 1);
        *after = peekrnd(100000);
        EXPECT_EQ(memcmp(&first, &vrng, sizeof first), 0) << "the first visual state moved";
    };
    int textonly, drawn;
    btlstate.watching = 1;
    load("plain0.d3m", &textonly);
    // These hold the highest index in use, so -1 means that there are none and a count is the
    // value plus 1.
    EXPECT_EQ(hghmassobj, -1) << "no window: nothing planted";
    EXPECT_EQ(hghstatobj, -1);
    EXPECT_EQ(hghfount, -1);

    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScriptedWindow w("");
    ASSERT_TRUE(w.open);
    load("plain0.d3m", &drawn);
    EXPECT_EQ(drawn, textonly) << "the reseed takes back what planting drew";
    ASSERT_EQ(hghmassbox, 14);
    EXPECT_EQ(massbox[7].count, 144) << "a forest's densest box";
    // Two squares make one unit of ground, so 60 by 30 squares cover 30 by 15. Cells are 16 wide;
    // adding 15 before the division rounds the far edge up. With an origin of 40, a is 2 and b is
    // 85 / 16 = 5, so cells 2 to 4 cover the stretch from 40 to 70.
    int a = int(bgoriginx / 16), b = int((bgoriginx + 30 + 15) / 16), c = int(bgoriginz / 16), d = int((bgoriginz + 15 + 15) / 16);
    for (int cx = a; cx < b; cx++)
        for (int cz = c; cz < d; cz++) EXPECT_EQ(masscells[cx][cz], 0) << "the battle area is bare";
    ASSERT_GE(hghstatobj, 0) << "the ring around it";
    for (int i = 0; i <= hghstatobj; i++) EXPECT_EQ(statobj[i].phase, 1) << "near the battle: shown at once";
    // The ground under the trees is darker than the ground in the open.
    double under = 0, open = 0;
    int nunder = 0, nopen = 0;
    for (int x = 1; x < hfield.width - 1; x++)
        for (int z = 1; z < hfield.depth - 1; z++) {
            // Ground darkened by the map's own flag is left out, because it would be dark without
            // a tree near it.
            if (hfield.flags[x][z] & HF_SHADED) continue;
            const uint8_t *p = hfield.col + 4 * (x + z * hfield.width);
            float s = ObjShade(float(x), float(z));
            // A shade of at least 0.25 counts as under trees and none at all as open; the faint
            // edges between belong to neither, which keeps the two averages apart.
            if (s >= 0.25f) under += p[0] + p[1] + p[2], nunder++;
            else if (s == 0) open += p[0] + p[1] + p[2], nopen++;
        }
    // Enough vertices under trees for the average to mean something. A shade of 0.25 or more
    // leaves at most 0.75 of the light, so the bound of 0.85 has room for differences in the
    // ground's own colour.
    ASSERT_GT(nunder, 50);
    EXPECT_LT(under / nunder, 0.85 * open / nopen);

    // The arena's torches burn, their flames gone into the fire; the land
    // fort's braziers burn; a map loaded again keeps as many emitters.
    struct Case {
        const char *map;
        int founts;
    } cases[] = {{"arena.d3m", 16}, {"hillfort.d3m", 4}, {"hillfort.d3m", 4}, {"kelpcit.d3m", 0}};
    // The hill fort comes twice in a row: the second load must replace the first one's emitters,
    // giving 4 again and not 8.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.map);
        geo[FIELD].spec = 0;
        LoadBattleMap(path(k.map).c_str(), 0, 0, 0);
        int n = 0;
        // Only emitters under the map's own key are counted, so others cannot disturb the number.
        for (int i = 0; i <= hghfount; i++) n += founts[i].key == MAPFOUNT;
        EXPECT_EQ(n, k.founts);
        for (int i = 0; i <= hghstatobj; i++) EXPECT_NE(statobj[i].kind, OBJ_TORCH);
    }
    // The town's chimneys smoke; its houses far from the grid fade in.
    bgsize.w = 118;
    bgsize.h = 218;
    LoadBackdropMap(path("city.d3m").c_str(), 0, 0);
    int chimneys = 0, shown = 0, far = 0;
    for (int i = 0; i <= hghstatobj; i++) {
        const statobjrec &o = statobj[i];
        chimneys += o.kind == OBJ_CHIMNEY;
        // Near means within 25 units of the battle area on all sides, the near edge included and
        // the far one not. Such objects start at phase 1, fully there; the rest start at 0.
        bool near = o.x >= bgoriginx - 25 && o.x < bgoriginx + 59 + 25 && o.z >= bgoriginz - 25 && o.z < bgoriginz + 109 + 25;
        EXPECT_EQ(o.phase, near ? 1 : 0);
        (near ? shown : far)++;
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(far, 0);
    // One emitter to a chimney and no others, so this also shows that the emitters of the forts
    // loaded before are gone.
    EXPECT_EQ(hghfount + 1, chimneys);
    btlstate.watching = 0;
    // Emitters are not part of the fixture's clean-up, so the map's are removed here.
    delfount(MAPFOUNT);
}

// A map's sign is the side its sun shines from: shadows fall toward larger
// z on a map written facing the other way.
TEST_F(MapColour, TheMapsSignIsTheSunsSide)
{
    bgsize.w = 60;
    bgsize.h = 30;
    for (int sign : {-1, 1}) {
        field(40, 40, 0);
        hfield.height[10][20] = 10;
        // The battle area covers 30 by 15 units from here, so it ends at 32 and 17, inside the
        // field of 40 by 40.
        bgoriginx = bgoriginz = 2;
        bgorient = sign;
        std::string path = dir.path("sun.d3m");
        SaveMap(path.c_str());
        AEMD(path.c_str(), 0);
        // Set to a value that neither sign gives, so the side found afterwards must have come from
        // the file.
        sunside = 0;
        LoadBattleMap(path.c_str(), 0, 0, 0);
        EXPECT_EQ(sunside, float(sign));
        // The spike stands at z 20. With sign 1 the vertex at z 15 lies in its shadow and z 25 is
        // lit; with sign -1 the two change places.
        EXPECT_EQ(GetShadow(10, 20 - 5 * sign), 100) << "in the spike's shadow";
        EXPECT_EQ(GetShadow(10, 20 + 5 * sign), 0) << "on its sunny side";
    }
}

}  // namespace
