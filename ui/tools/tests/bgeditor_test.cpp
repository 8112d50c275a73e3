// The battleground editor in the window, driven by scripts: the same seed
// making the same field, what a save writes and a load reads back, what
// each mode's clicks paint or place, the swamp's water, and the messages
// for files it cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "core/base/binio.h"
#include "core/base/mem.h"
#include "core/base/rng.h"
#include "core/state/btlstate.h"
#include "core/state/lands.h"
#include "core/state/mapobjects.h"
#include "core/state/terrain.h"
#include "gfx/frame/frame.h"
#include "gfx/scenery/scenery.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/window/seam.h"
#include "ui/tests/toolkitfixture.h"
#include "ui/tools/bgeditor.h"
#include "ui/tools/tools.h"

namespace {

// The field as PHF writes it.
std::string fieldbytes()
{
    // The stream writes to memory that it allocates itself. buf and len are only settled once the
    // stream is closed, so fclose comes before the copy, and the buffer is then freed here.
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    PHF(f);
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

// Counts over the whole field, so a test that expects an exact number also shows that no other
// point carries the bit.
int flagged(uint16_t bit)
{
    int n = 0;
    for (int x = 0; x < hfield.width; x++)
        for (int z = 0; z < hfield.depth; z++) n += (hfield.flags[x][z] & bit) != 0;
    return n;
}

// The slots in use, in rising order. hghstatobj is the highest index and not a count, so the loop
// includes it and finds nothing when it is -1; a negative kind marks a free slot.
std::vector<int> liveobjects()
{
    std::vector<int> v;
    for (int n = 0; n <= hghstatobj; n++)
        if (statobj[n].kind >= 0) v.push_back(n);
    return v;
}

// The vertex under the mouse as the editor takes it.
bool pickedvertex(int *x, int *z)
{
    // A negative pick means no ground under the mouse. x and z are then left alone, so a caller
    // that starts them at -1 can tell. Otherwise the pick is rounded to the nearest point: 12.4
    // gives 12, and 12.5 gives 13.
    if (groundpick[0] < 0 || groundpick[1] < 0) return false;
    *x = int(std::floor(groundpick[0] + 0.5f));
    *z = int(std::floor(groundpick[1] + 0.5f));
    return true;
}

// A piece of script that opens the seed question, answers it and waits for the editor's box to be
// back, so that the next piece can follow directly.
std::string seed(int s)
{
    return "clickid 1\nwaitbox \"Enter new random seed (0-99999)\"\ntype \"" + std::to_string(s) +
           "\"\nkey Return\nwaitbox \"Battleground Editor\"\n";
}

// Answers a one-line question. It does not wait for what comes after, as that may be the editor's
// box or a message.
std::string entry(const char *title, const std::string &text)
{
    return std::string("waitbox \"") + title + "\"\ntype \"" + text + "\"\nkey Return\n";
}

// Runs the editor under a script and lets a test look at the game's state part way through. A
// script's "mark name" calls the function stored in marks under that name while the editor is
// still running; a test fills marks before run() and checks what was stored after it.
class Editor : public ToolkitTest {
public:
    std::map<std::string, std::function<void()>> marks;
    static inline Editor *self = nullptr;
    int keptland = batland;
    void SetUp() override
    {
        ToolkitTest::SetUp();
        if (IsSkipped()) return;
        dbglevel = 1;
        self = this;
        // The hook captures nothing and reaches the running test through self. A mark without a
        // function is passed over.
        seammark = [](const char *name) {
            auto m = self->marks.find(name);
            if (m != self->marks.end()) m->second();
        };
        // Both generators start from fixed seeds, so every test begins with the same random
        // numbers.
        seedrnd(1);
        vsrand(1);
    }
    void TearDown() override
    {
        // The hook goes before self is cleared, as it would otherwise follow a null pointer.
        seammark = nullptr;
        self = nullptr;
        // The objects, terrain, scale and battle land are globals that the editor changes, so they
        // are put back for the next test.
        for (int n = 0; n <= hghstatobj; n++) statobj[n].kind = -1;
        hghstatobj = -1;
        geo[0].spec = 0;
        land[0].scale[2] = 0;
        batland = keptland;
        ToolkitTest::TearDown();
    }
    // The editor run under the script, which should end it.
    void run(const std::string &script)
    {
        // The editor only returns when the script makes it, usually with Escape. The check after
        // it catches an editor that left with steps of the script still to come.
        open("waitbox \"Battleground Editor\"\n" + script);
        BattlegroundEditor();
        EXPECT_TRUE(SeamDone()) << "the editor ended before its script";
    }
};

// Three fields are made in one visit, and each is copied at its mark before the next replaces it.
// The waits differ on purpose, so the number of frames drawn before the second creation must not
// matter.
TEST_F(Editor, TheSameNextSeedMakesTheSameFieldAndAnotherSeedAnother)
{
    std::string first, second, third;
    marks["first"] = [&] { first = fieldbytes(); };
    marks["second"] = [&] { second = fieldbytes(); };
    marks["third"] = [&] { third = fieldbytes(); };
    // Frames between the two creations draw from the visual generator.
    run(seed(4242) + "clickid 2\nwait 3\nmark first\nwait 5\n" + seed(4242) + "clickid 2\nwait 1\nmark second\n" +
        seed(4243) + "clickid 2\nwait 1\nmark third\nkey Escape\n");
    ASSERT_FALSE(first.empty());
    // Two sides of 4 bytes each, then a height and a colour of 4 bytes each for 512 x 512 points:
    // 2,097,160 bytes.
    EXPECT_EQ(first.size(), size_t(8 + 512 * 512 * 8));
    // Compared inside EXPECT_TRUE, so that a failure prints the message and not two fields of 2
    // MB.
    EXPECT_TRUE(first == second) << "the same seed, another field";
    EXPECT_FALSE(first == third) << "another seed, the same field";
}

// The saved heights are compared with two fields: one made here from the same seed, whose heights
// were copied before levelling, and the levelled one that was in the editor at the mark. They must
// equal the first and differ somewhere from the second.
TEST_F(Editor, ASaveWithoutEditWritesTheHeightsAsGeneratedBeforeLevelling)
{
    std::string levelled;
    marks["made"] = [&] { levelled = fieldbytes(); };
    run(seed(777) + "clickid 2\nwait 1\nmark made\nclickid 3\n" + entry("Save map as (e.g. mymap.d3m)", "made.d3m") +
        "waitbox \"Battleground Editor\"\nkey Escape\n");
    // The same map made again, with its copy of the heights before the
    // battle area was levelled.
    bgsize.w = 60, bgsize.h = 30;
    // All three generators take the seed typed into the editor; if one were left out, this field
    // could differ from the editor's.
    seedrnd(777), vsrand(777), dvsrand(777);
    float *copy = nullptr;
    // The call hands back an allocated copy of the heights in copy, which is freed with myfree
    // below.
    RandomBattleMap(0, 0, 0.08f, &copy);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(levelled.size(), size_t(8 + 512 * 512 * 8));
    FILE *f = fopen("made.d3m", "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(readint(f), 512);
    ASSERT_EQ(readint(f), 512);
    int differs = 0, levelledoff = 0;
    // The file holds the heights column by column, with z running fastest, while copy has x
    // running fastest; hence the two different index sums below.
    std::vector<float> column(512);
    for (int x = 0; x < 512; x++) {
        ASSERT_EQ(fread(column.data(), 4, 512, f), 512u);
        for (int z = 0; z < 512; z++) {
            differs += column[size_t(z)] != copy[x + z * 512];
            float was;
            // The offset skips the 8 bytes of the two sides: for x 1 and z 2 it is 8 + 514 * 4 =
            // 2064. memcpy reads the float without needing it to be aligned.
            memcpy(&was, &levelled[8 + (size_t(x) * 512 + size_t(z)) * 4], 4);
            levelledoff += column[size_t(z)] != was;
        }
    }
    fclose(f);
    myfree(copy);
    EXPECT_EQ(differs, 0) << "points saved off the generated heights";
    EXPECT_GT(levelledoff, 0) << "the battle area was levelled, and the save undid it";
}

// The script raises one point with "+" and saves. The point is noted before the key and its height
// read after it, then the same point is read back from the file.
TEST_F(Editor, AnEditedFieldIsSavedAsEditedWithItsWarning)
{
    int px = -1, pz = -1;
    float picked = 0;
    marks["at"] = [&] { pickedvertex(&px, &pz); };
    marks["picked"] = [&] {
        // Uses the point noted at the first mark and does not pick again, since raised ground can
        // put another point under the mouse.
        if (px >= 0) picked = hfield.height[px][pz];
    };
    run("key space\nkey g\nmove 160 150\nwait 2\nmark at\nkey +\nwait 1\nmark picked\nkey space\nwait 2\nclickid 3\n" +
        entry("Save map as (e.g. mymap.d3m)", "edited.d3m") +
        "waittext \"Battlefield will be saved as edited. It has to be used as a castle.\"\nkey Return\n"
        "waitbox \"Battleground Editor\"\nkey Escape\n");
    ASSERT_GE(px, 0) << "no ground under the mouse";
    FILE *f = fopen("edited.d3m", "rb");
    ASSERT_NE(f, nullptr);
    // Goes straight to the one height: 8 bytes of sides, then 4 bytes for each point before it,
    // counted column by column.
    fseek(f, long(8 + (size_t(px) * 512 + size_t(pz)) * 4), SEEK_SET);
    float h = 0;
    ASSERT_EQ(fread(&h, 4, 1, f), 1u);
    fclose(f);
    EXPECT_FLOAT_EQ(h, picked) << "the raised point as it was raised";
}

// The right click takes the height at one place and the left click writes it at another, so the
// test needs both points and the height picked.
TEST_F(Editor, GroundModeFlattensThePenAreaToTheHeightPickedWithTheRightButton)
{
    int ax = -1, az = -1, bx = -1, bz = -1;
    float level = 0;
    marks["got"] = [&] {
        if (pickedvertex(&ax, &az)) level = hfield.height[ax][az];
    };
    marks["put"] = [&] { pickedvertex(&bx, &bz); };
    // Pen size 2: the 3 x 3 points around the mouse's. The point is taken
    // before the click: the ground it changes is picked anew.
    run("key space\nkey g\nkey s\nclick 160 170 right\nwait 1\nmark got\nmove 160 110\nwait 1\nmark put\n"
        "click 160 110\nwait 1\nkey Escape\n");
    ASSERT_GE(ax, 0);
    ASSERT_GE(bx, 0);
    // On a single point the flattening would change nothing there, and the test would prove
    // little.
    ASSERT_FALSE(ax == bx && az == bz) << "both clicks on one point";
    for (int dx = -1; dx <= 1; dx++)
        for (int dz = -1; dz <= 1; dz++) EXPECT_FLOAT_EQ(hfield.height[bx + dx][bz + dz], level) << dx << "," << dz;
    // The pen reaches one point each way, so the point three away must have kept another height.
    EXPECT_NE(hfield.height[bx + 3][bz], level) << "beyond the pen";
}

// Each painting mode: its key, the bit its clicks set and clear, and how
// many points one click paints (one, or the vegetation tile of 16 x 16).
struct paintcase {
    const char *key;
    uint16_t bit;
    int points;
};

// Each row runs the editor anew, clicks left and then right on one spot, and counts the flagged
// points of the whole field after each. A count of exactly the points one click paints also shows
// that the new field had none of them before.
TEST_F(Editor, EachPaintingModeSetsItsFlagWithTheLeftButtonAndClearsItWithTheRight)
{
    const paintcase cases[] = {{"T", HF_WALL, 1},      {"w", HF_COLOUR5, 1},  {"S", HF_SHADED, 1},
                               {"m", HF_BLOCKED, 1},   {"t", HF_NOTREES, 256}, {"B", HF_NOBUSHES, 256}};
    for (const paintcase &c : cases) {
        SCOPED_TRACE(c.key);
        // The counts start at -1, which no expected value equals, so a mark that was never reached
        // fails the row.
        int left = -1, right = -1, x = -1, z = -1;
        bool onpoint = false;
        marks["left"] = [&] {
            left = flagged(c.bit);
            onpoint = pickedvertex(&x, &z) && (hfield.flags[x][z] & c.bit);
        };
        marks["right"] = [&] { right = flagged(c.bit); };
        run(std::string("key space\nkey ") + c.key + "\nclick 160 130\nwait 1\nmark left\nclick 160 130 right\n"
            "wait 1\nmark right\nkey Escape\n");
        EXPECT_EQ(left, c.points);
        EXPECT_TRUE(onpoint) << "the point under the mouse";
        EXPECT_EQ(right, 0);
    }
}

// Four clicks, with the live slots listed after each. The first object and the first house are
// copied at their marks, because the checks only run once the editor has ended and the house is
// gone by then.
TEST_F(Editor, ObjectAndHouseModesPlaceSelectAndRemoveObjects)
{
    std::vector<int> afterput, afterhouse, aftersecond, afterremove;
    statobjrec o{}, h{};
    marks["put"] = [&] {
        afterput = liveobjects();
        if (!afterput.empty()) o = statobj[afterput[0]];
    };
    marks["house"] = [&] {
        afterhouse = liveobjects();
        // The list is in slot order, so the second entry is the house as long as it took a higher
        // slot than the object.
        if (afterhouse.size() > 1) h = statobj[afterhouse[1]];
    };
    marks["second"] = [&] { aftersecond = liveobjects(); };
    marks["remove"] = [&] { afterremove = liveobjects(); };
    // An object, then a house beside it, a second house on the first one's
    // place, and the first house removed.
    run("key space\nkey o\nclick 100 130\nwait 1\nmark put\nkey o\nkey H\nclick 220 130\nwait 1\nmark house\n"
        "click 220 130\nwait 1\nmark second\nclick 220 130 right\nwait 1\nmark remove\nkey Escape\n");
    // Fatal on a wrong count, since afterput[0] is used further down.
    ASSERT_EQ(afterput.size(), 1u);
    EXPECT_EQ(o.kind, 1) << "the current type";
    EXPECT_EQ(o.file, -1) << "a model";
    EXPECT_FLOAT_EQ(o.y, HfHeight(o.x, o.z)) << "on the ground";
    ASSERT_EQ(afterhouse.size(), 2u);
    // The house gets one of the kinds 7 to 10 and a scale within a tenth of 1, so only the ranges
    // can be checked.
    EXPECT_GE(h.kind, 7);
    EXPECT_LE(h.kind, 10);
    EXPECT_GE(h.scale, 0.9f);
    EXPECT_LE(h.scale, 1.1f);
    // The second click on the house's place must add nothing, so there are still two objects.
    EXPECT_EQ(aftersecond.size(), 2u) << "a house within 0.9 of another";
    EXPECT_EQ(afterremove.size(), 1u);
    EXPECT_EQ(afterremove[0], afterput[0]) << "the house went, the object stayed";
}

// Every point of the field is held against IsLocalMin: a wet point must be a minimum, and a
// minimum outside the grid area must be wet. The totals afterwards make sure that there was water
// at all and none inside the area.
TEST_F(Editor, ASwampGetsWaterOnEveryLocalMinimumOutsideTheGridAreaAndNowhereElse)
{
    run(seed(31) + "clickon \"Swamp\"\nclickid 2\nwait 1\nkey Escape\n");
    EXPECT_NE(log().find("WaterSplotches"), std::string::npos);
    // The area is half the battle size, with 4 points more on each side: 60 x 30 gives 38 x 23
    // points. The test below leaves out x0 + w and z0 + d themselves.
    int x0 = int(bgoriginx) - 4, z0 = int(bgoriginz) - 4, w = 60 / 2 + 8, d = 30 / 2 + 8;
    int water = 0, minima = 0, inside = 0;
    for (int x = 0; x < hfield.width; x++)
        for (int z = 0; z < hfield.depth; z++) {
            bool in = x >= x0 && x < x0 + w && z >= z0 && z < z0 + d;
            bool wet = hfield.flags[x][z] & HF_COLOUR5;
            bool min = IsLocalMin(x, z);
            water += wet;
            minima += min && !in;
            inside += wet && in;
            if (wet) EXPECT_TRUE(min) << x << "," << z;
            if (min && !in) EXPECT_TRUE(wet) << x << "," << z;
        }
    // Without this a field with neither water nor minima would pass.
    EXPECT_GT(water, 0);
    EXPECT_EQ(water, minima);
    EXPECT_EQ(inside, 0);
}

// Needs no window, so it is a plain test on a field of 5 x 5 points, all 10 high but for a middle
// of 5.
TEST(LocalMinimum, ComparesTheSixNeighboursItNamesAndNeverTheBorder)
{
    InitHf();
    hfield.width = hfield.depth = 5;
    for (int x = 0; x < 5; x++)
        for (int z = 0; z < 5; z++) hfield.height[x][z] = 10;
    hfield.height[2][2] = 5;
    EXPECT_TRUE(IsLocalMin(2, 2));
    // The two diagonals it leaves out may be lower.
    hfield.height[1][3] = 1;
    hfield.height[3][1] = 1;
    EXPECT_TRUE(IsLocalMin(2, 2));
    // Each of the six is lowered to 4 in turn, just under the middle's 5, and put back, so a
    // failure names the one neighbour that was not compared. (1,3) and (3,1) stay at 1 throughout.
    const int named[6][2] = {{1, 2}, {1, 1}, {3, 2}, {2, 1}, {2, 3}, {3, 3}};
    for (const auto &n : named) {
        float keep = hfield.height[n[0]][n[1]];
        hfield.height[n[0]][n[1]] = 4;
        EXPECT_FALSE(IsLocalMin(2, 2)) << n[0] << "," << n[1];
        hfield.height[n[0]][n[1]] = keep;
    }
    // At 0 this point is lower than its neighbours, so only its place on the border can make the
    // answer false.
    hfield.height[0][2] = 0;
    EXPECT_FALSE(IsLocalMin(0, 2)) << "a border point";
    // The field is a global; without sides, later tests do not take it for a real one.
    hfield.width = hfield.depth = 0;
}

// The state is copied after the save and again after the load. Between the two a field from
// another seed is made, so the second copy can only match if the load really replaced everything.
TEST_F(Editor, ASavedBattlegroundLoadsBackWithItsHeightsFlagsObjectsAndVegetation)
{
    std::string field;
    std::vector<statobjrec> objects;
    // This starts at -2 and its partner at -3, so two marks that were never reached cannot compare
    // equal.
    int massobjs = -2;
    std::vector<int16_t> cells;
    std::vector<uint16_t> flags;
    // One function fills either set of variables, so both copies are taken the same way.
    auto snapshot = [&](std::string &f, std::vector<statobjrec> &o, int &m, std::vector<int16_t> &c,
                        std::vector<uint16_t> &fl) {
        f = fieldbytes();
        o.clear();
        for (int n : liveobjects()) o.push_back(statobj[n]);
        m = hghmassobj;
        // Takes the whole square table as one run of MASSCELLS * MASSCELLS values.
        c.assign(&masscells[0][0], &masscells[0][0] + MASSCELLS * MASSCELLS);
        fl.clear();
        // Only the used part of each column is copied, one column after the other.
        for (int x = 0; x < hfield.width; x++) fl.insert(fl.end(), hfield.flags[x], hfield.flags[x] + hfield.depth);
    };
    std::string field2;
    std::vector<statobjrec> objects2;
    int massobjs2 = -3;
    std::vector<int16_t> cells2;
    std::vector<uint16_t> flags2;
    marks["saved"] = [&] { snapshot(field, objects, massobjs, cells, flags); };
    marks["loaded"] = [&] { snapshot(field2, objects2, massobjs2, cells2, flags2); };
    // The map is saved as "trip.d3m" but loaded as "trip", so the load also has to find the file
    // without its ending.
    run(seed(99) + "clickid 2\nclickid 4\nclickid 20\nkey space\nkey T\nclick 160 130\nkey o\nclick 120 130\n"
        "key H\nclick 200 130\nwait 1\nkey space\nwait 2\nclickid 3\n" + entry("Save map as (e.g. mymap.d3m)", "trip.d3m") +
        "waitbox \"Battleground Editor\"\nmark saved\n" + seed(100) + "clickid 2\nclickid 8\n" +
        entry("Load battle map (e.g. mymap.d3m)", "trip") + "waitbox \"Battleground Editor\"\nmark loaded\n"
        "key Escape\n");
    ASSERT_FALSE(field.empty());
    EXPECT_GT(massobjs, 0) << "trees were planted";
    EXPECT_GT(objects.size(), 1u);
    // Compared on their own because the field's bytes hold only heights and colours.
    EXPECT_EQ(flags, flags2);
    EXPECT_TRUE(field == field2) << "heights and colours";
    EXPECT_EQ(massobjs, massobjs2);
    EXPECT_EQ(cells, cells2);
    // Fatal, as the loop below indexes both lists by the size of the first.
    ASSERT_EQ(objects.size(), objects2.size());
    for (size_t i = 0; i < objects.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i].kind, objects2[i].kind);
        // Goes through the five float fields by member pointer. Each may be off by 1/32768, about
        // 0.00003, so small rounding in the file is accepted.
        for (auto f : {&statobjrec::x, &statobjrec::y, &statobjrec::z, &statobjrec::rot, &statobjrec::scale})
            EXPECT_NEAR(objects[i].*f, objects2[i].*f, 1.0 / 32768);
    }
}

// A saved map damaged in one place: what the message names.
struct damagecase {
    const char *what;
    std::function<void(std::string &)> damage;
    const char *reason;
};

// One good file is saved by the editor, and each row damages a copy of it in one place. The load
// must name the damage, and the field must be the same before and after it, so nothing may be
// taken over before the checks are done.
TEST_F(Editor, AMapFileThatFailsTheChecksIsRefusedWithAMessageAndTheFieldKept)
{
    // A map of the editor's own, its extra block after the field.
    run("clickid 3\n" + entry("Save map as (e.g. mymap.d3m)", "good.d3m") +
        "waitbox \"Battleground Editor\"\nkey Escape\n");
    std::ifstream in("good.d3m", std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(good.size(), size_t(8 + 512 * 512 * 8 + 24));
    // Where the extra block starts, byte 2,097,160: after the sides, heights and colours.
    const size_t extra = 8 + 512 * 512 * 8;
    auto put = [](std::string &s, size_t at, int32_t v) { memcpy(&s[at], &v, 4); };
    // The first row changes only the first side, hence 5000 x 512 in its message. A file of 1000
    // bytes ends within the heights, which alone take 1,048,576. The next two rows write into the
    // extra block, the object count at 20 and the first check at 24, and the last row writes over
    // the final 4 bytes of the file.
    const damagecase cases[] = {
        {"a side too long", [&](std::string &s) { put(s, 0, 5000); }, "bad size 5000 x 512"},
        {"heights cut short", [](std::string &s) { s.resize(1000); }, "the heights or colours are cut short"},
        {"too many objects", [&](std::string &s) { put(s, extra + 20, 20000); }, "bad object count 20000"},
        {"check 1 wrong", [&](std::string &s) { put(s, extra + 24 + 0, 1); }, "bad check 1"},
        {"the last check wrong", [&](std::string &s) { put(s, s.size() - 4, 99); }, "bad check 3"},
    };
    for (const damagecase &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts again from the good bytes, so one row's damage never reaches the next.
        std::string bytes = good;
        c.damage(bytes);
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the editor opens it.
        std::ofstream("bad.d3m", std::ios::binary) << bytes;
        std::string before;
        marks["before"] = [&] { before = fieldbytes(); };
        std::string after;
        marks["after"] = [&] { after = fieldbytes(); };
        run("mark before\nclickid 8\n" + entry("Load battle map (e.g. mymap.d3m)", "bad.d3m") +
            "waittext \"The battle map cannot be loaded: " + c.reason + "\"\nkey Return\n"
            "waitbox \"Battleground Editor\"\nmark after\nkey Escape\n");
        EXPECT_TRUE(before == after) << "the field changed";
    }
}

// Both failures happen in one visit, which also shows that the editor goes on after each message.
// The save fails because the directory is not there.
TEST_F(Editor, AMissingFileAndAPathThatCannotBeWrittenAreReported)
{
    run("clickid 8\n" + entry("Load battle map (e.g. mymap.d3m)", "nowhere") +
        "waittext \"No such file\"\nkey Return\nwaitbox \"Battleground Editor\"\nclickid 3\n" +
        entry("Save map as (e.g. mymap.d3m)", "nodir/x.d3m") +
        "waittext \"Cannot write the battle map nodir/x.d3m\"\nkey Return\nwaitbox \"Battleground Editor\"\n"
        "key Escape\n");
    EXPECT_FALSE(std::ifstream("nodir/x.d3m").good());
    // The temporary name must not be left behind either.
    EXPECT_FALSE(std::ifstream("nodir/x.d3m.tmp").good());
}

}  // namespace

namespace {

// box.placed is read at three marks: after the key list is closed, after space hides the box and
// after space brings it back.
TEST_F(Editor, TheQuestionMarkShowsTheKeyboardCommandsAndTheBoxHidesAndComesBack)
{
    int shownbefore = -1, hidden = -1, shownafter = -1;
    marks["before"] = [&] { shownbefore = box.placed; };
    marks["hidden"] = [&] { hidden = box.placed; };
    marks["after"] = [&] { shownafter = box.placed; };
    run("key ?\nwaittext \"Keyboard Commands\"\nwaittext \"o  Object mode\"\nwaittext \"a  Same obj mode\"\nkey Return\n"
        "waitbox \"Battleground Editor\"\nmark before\nkey space\nwait 1\nmark hidden\nkey space\n"
        "waitbox \"Battleground Editor\"\nmark after\nkey Escape\n");
    EXPECT_EQ(shownbefore, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(shownafter, 1);
}

}  // namespace
