// The Map Editor through the script seam: the terrain boxes and their
// couplings by key and by click, neighbours made and broken with the mouse
// (both ways, or neither when a list is full), the province moves, the
// goto, the save read back with the map reader, and files the editor
// refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/state/terrain.h"
#include "gfx/image/image.h"
#include "ui/map/mapview.h"
#include "ui/tests/maptools.h"
#include "ui/tools/mapedit.h"
#include "ui/tools/mapeditscreen.h"
#include "ui/tools/tools.h"
#include "world/maps/mapview.h"
#include "world/maps/nbors.h"
#include "world/newgame/maplist.h"

namespace fs = std::filesystem;

namespace {

constexpr int LAND = 12, SEA = 4;  // eye.map: a land province and a sea one

std::set<int> nbors(int l)
{
    std::set<int> s;
    for (int i = 0; i < 20 && geo[l].nbor[i] > 0; i++) s.insert(geo[l].nbor[i]);
    return s;
}

bool linked(int a, int b) { return nbors(a).count(b) > 0; }

class MapEditor : public MapToolsTest {
public:
    void loadeye()
    {
        script("");
        ASSERT_EQ(mapeditorload("eye"), 1);
        ASSERT_EQ(nbrlands, 150);
    }
    // The screen run to its end, and the frame that lets go of the click
    // on "Exit".
    static void edit()
    {
        mapeditscreen();
        RunScreen(0, 0);
    }
    // The pixel of the province's centre in the window.
    static std::string at(int lnr)
    {
        return std::to_string(int(L2Sx(lnr) + 0.5f)) + " " + std::to_string(int(600 - L2Sy(lnr) + 0.5f));
    }
};

// A picture of five provinces: one white pixel each on black.
void fiveprovinces(const std::string &path)
{
    constexpr int W = 64, H = 32;
    std::vector<uint8_t> px(W * H * 4, 0);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    for (auto [x, y] : {std::pair{5, 5}, {20, 5}, {40, 12}, {10, 25}, {50, 28}}) {
        uint8_t *p = &px[size_t((y * W + x) * 4)];
        p[0] = p[1] = p[2] = 255;
    }
    ASSERT_EQ(savetga32(px.data(), W, H, path.c_str()), 1);
}

TEST_F(MapEditor, TheTerrainBoxesAndTheirCouplings)
{
    loadeye();
    ASSERT_TRUE(geo[SEA].spec & GEO_SEA);
    ASSERT_FALSE(geo[LAND].spec & GEO_SEA);
    struct row {
        const char *what;
        int lnr;
        uint32_t start;
        std::string keys;
        uint32_t expected;
    } rows[] = {
        {"u makes sea", LAND, 0, "key u\n", GEO_SEA},
        {"d on land makes sea and deep sea", LAND, 0, "key d\n", GEO_SEA | GEO_DEEPSEA},
        {"u again clears both", LAND, 0, "key d\nkey u\n", 0},
        {"1 then 2 leaves large only", LAND, 0, "key 1\nkey 2\n", GEO_LARGE},
        {"2 then 1 leaves small only", LAND, 0, "key 2\nkey 1\n", GEO_SMALL},
        {"a sea province keeps no forest, mountain, swamp or fresh water", SEA, GEO_SEA,
         "key f\nkey m\nkey s\nkey r\n", GEO_SEA},
        {"what a sea province loaded with loses", SEA, GEO_SEA | GEO_FOREST | GEO_SWAMP | GEO_FARM, "wait 1\n",
         GEO_SEA | GEO_FARM},
        {"m is Mountain's, not Many sites'", LAND, 0, "key m\n", GEO_MOUNTAIN},
        {"Many sites by click", LAND, 0, "clickon \"Many sites\"\n", GEO_MANYSITES},
        {"Deep sea by click sets sea", LAND, 0, "clickon \"Deep sea\"\n", GEO_SEA | GEO_DEEPSEA},
        {"Sea off by click clears deep sea", SEA, GEO_SEA | GEO_DEEPSEA, "clickon \"Sea\"\n", 0},
        {"a ticked box clicked is cleared", LAND, GEO_FOREST | GEO_FARM, "clickon \"Forest\"\n", GEO_FARM},
        {"the other keys", LAND, 0, "key b\nkey c\nkey w\nkey a\nkey n\n",
         GEO_BORDERMOUNT | GEO_CAVE | GEO_WASTE | GEO_FARM | GEO_NOSTART},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        geo[r.lnr].spec = r.start;
        uint32_t seen = 0xffffffff;
        int sel = 0;
        script(go(r.lnr) + r.keys + "wait 1\nmark after\nclickon \"Exit\"\n", [&](const std::string &) {
            seen = geo[r.lnr].spec;
            sel = mapedit.sel;
        });
        edit();
        EXPECT_EQ(sel, r.lnr);
        EXPECT_EQ(seen, r.expected);
    }
}

// The right button selects; the left button held outside the window links
// the province under the pointer both ways, with Ctrl unlinks both ways;
// with either list full neither changes.
TEST_F(MapEditor, NeighboursByTheMouse)
{
    loadeye();
    SetMapViewport(0, 0, 800, 600);
    mapview.zoom = 0.5f;
    mapview.cx = 800;
    mapview.cy = 600;
    gameinfo.wraparound = 0;
    // Two provinces, not neighbours, well away from the window at the left.
    int k = 0, j = 0;
    for (int a = 1; a <= nbrlands && !j; a++)
        for (int b = a + 1; b <= nbrlands && !j; b++) {
            bool clear = L2Sx(a) > 400 && L2Sx(b) > 400 && L2Sy(a) > 80 && L2Sy(a) < 520 && L2Sy(b) > 80 &&
                         L2Sy(b) < 520 && provdist(a, b) > 200 * 200;
            if (clear && !linked(a, b) && nbors(a).size() < 19 && nbors(b).size() < 19) k = a, j = b;
        }
    ASSERT_GT(j, 0);
    std::set<int> kbefore = nbors(k), jbefore = nbors(j);
    auto fill = [&](int l) {
        int n = 0;
        for (int o = 1; n < 20; o++)
            if (o != k && o != j) geo[l].nbor[n++] = int16_t(o);
    };
    std::vector<std::string> faults;
    auto expect = [&](bool ok, const std::string &what) {
        if (!ok) faults.push_back(what);
    };
    int16_t kept[20];
    script("wait 2\npress " + at(k) + " right\nwait 1\nrelease\nwait 1\nmark selected\n" +
               "press " + at(j) + "\nwait 2\nrelease\nwait 1\nmark linked\n" +
               "down lctrl\npress " + at(j) + "\nwait 2\nrelease\nup lctrl\nwait 1\nmark unlinked\n" +
               "press " + at(j) + "\nwait 2\nrelease\nwait 1\nmark kfull\n" +
               "press " + at(j) + "\nwait 2\nrelease\nwait 1\nmark jfull\n" + "clickon \"Exit\"\n",
           [&](const std::string &m) {
               if (m == "selected") {
                   expect(mapedit.sel == k, "the right button selects the province under it");
               } else if (m == "linked") {
                   expect(linked(k, j) && linked(j, k), "a drag onto j links both ways");
               } else if (m == "unlinked") {
                   expect(nbors(k) == kbefore && nbors(j) == jbefore, "with Ctrl both ways are unlinked");
                   fill(k);
                   memcpy(kept, geo[k].nbor, sizeof kept);
               } else if (m == "kfull") {
                   expect(memcmp(kept, geo[k].nbor, sizeof kept) == 0, "a full list is left alone");
                   expect(!linked(j, k), "nor does the other side get a one-way link");
                   memset(geo[k].nbor, 0, sizeof geo[k].nbor);
                   fill(j);
                   memcpy(kept, geo[j].nbor, sizeof kept);
               } else if (m == "jfull") {
                   expect(memcmp(kept, geo[j].nbor, sizeof kept) == 0, "the other side full: its list stays");
                   expect(!linked(k, j), "and no one-way link from the selected one");
               }
           });
    edit();
    EXPECT_TRUE(faults.empty()) << faults.front();
    // One line for each refused drag, however many frames it was held.
    std::string log = slurp("log.txt");
    int lines = 0;
    for (size_t at = 0; (at = log.find("has 20 neighbours already; they are not linked", at)) != std::string::npos; at++)
        lines++;
    EXPECT_EQ(lines, 2);
}

// The "Ok" of a message box held for a few frames is let go in the editor,
// over the map in the middle of the screen: that is no drag onto a province.
TEST_F(MapEditor, AClickLetGoAfterADialogLinksNothing)
{
    loadeye();
    // The view centred on LAND, a province away from the middle selected.
    const std::string start = go(LAND) + "press 700 80 right\nwait 1\nrelease\nwait 1\n";
    const std::string refused = "clickon \"Save map\"\nwaitbox \"Save map as\"\ntype \"../x\"\nkey Return\n"
                                "waittext \"Map not saved\"\nwait 1\nmark box\n";
    // Where the box puts its "Ok" (it is placed the same way every time).
    std::string ok;
    int sel = 0;
    script(start + refused + "clickon \"Ok\"\nwait 1\nclickon \"Exit\"\n", [&](const std::string &) {
        sel = mapedit.sel;
        const guiarea *a = areatext("Ok");
        if (a) ok = std::to_string(int(a->x + a->w / 2)) + " " + std::to_string(int(600 - a->y - a->h / 2));
    });
    edit();
    ASSERT_FALSE(ok.empty());
    int under = S2L(float(std::stoi(ok)), 600 - float(std::stoi(ok.substr(ok.find(' ')))), gameinfo.wraparound);
    ASSERT_TRUE(sel >= 1 && under >= 1 && under != sel && !linked(sel, under)) << "a province to link under the box";
    std::set<int> before = nbors(sel);
    script(start + refused + "press " + ok + "\nwait 3\nrelease\nwait 1\nclickon \"Exit\"\n");
    edit();
    EXPECT_EQ(nbors(sel), before);
}

TEST_F(MapEditor, GotoAProvinceNumber)
{
    loadeye();
    struct row {
        const char *typed;
        int selected;
    } rows[] = {{"12", 12}, {"150", 150}, {"0", 6}, {"151", 6}, {"-3", 6}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.typed);
        mapview.cx = 5;
        mapview.cy = 7;
        int sel = -1;
        float cx = 0, cy = 0;
        script(std::string("key \"#\"\nwaitbox \"Goto province number\"\ntype \"") + r.typed +
                   "\"\nkey Return\nwait 1\nmark after\nclickon \"Exit\"\n",
               [&](const std::string &) { sel = mapedit.sel, cx = mapview.cx, cy = mapview.cy; });
        edit();
        EXPECT_EQ(sel, r.selected);
        if (r.selected != 6) {
            EXPECT_FLOAT_EQ(cx, geo[r.selected].x);
            EXPECT_FLOAT_EQ(cy, geo[r.selected].y);
        } else {
            EXPECT_FLOAT_EQ(cx, 5) << "the view stays";
        }
    }
    int sel = -1;
    script("key \"#\"\nwaitbox \"Goto province number\"\nclickon \"Cancel\"\nwait 1\nmark after\nclickon \"Exit\"\n",
           [&](const std::string &) { sel = mapedit.sel; });
    edit();
    EXPECT_EQ(sel, 6) << "cancelled";
}

// The lists and terrain words of five provinces land one place up or down;
// the numbers inside the lists are not renumbered.
TEST(MapEditorMoves, ProvinceInsertedAndRemoved)
{
    int keptlands = nbrlands;
    georec keep[7];
    memcpy(keep, geo, sizeof keep);
    auto setup = [] {
        nbrlands = 5;
        for (int l = 0; l <= 6; l++) {
            geo[l] = georec{};
            geo[l].x = int16_t(10 * l);
            geo[l].spec = uint32_t(100 + l);
            geo[l].nbor[0] = int16_t(l % 5 + 1);
            geo[l].nbor[1] = int16_t(6 - l > 0 ? 6 - l : 1);
        }
    };
    setup();
    georec orig[7];
    memcpy(orig, geo, sizeof orig);
    // From which original place each of 1..6 comes after the move.
    struct row {
        const char *what;
        void (*move)(int);
        int s;
        int from[7];
    } rows[] = {
        {"inserted at 2", provinceinserted, 2, {0, 1, 2, 2, 3, 4, 6}},
        {"inserted at 4", provinceinserted, 4, {0, 1, 2, 3, 4, 4, 6}},
        {"removed at 2", provinceremoved, 2, {0, 1, 3, 4, 5, 5, 6}},
        {"removed at 1", provinceremoved, 1, {0, 2, 3, 4, 5, 5, 6}},
        {"inserted at the last does nothing", provinceinserted, 5, {0, 1, 2, 3, 4, 5, 6}},
        {"removed at 0 does nothing", provinceremoved, 0, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        setup();
        r.move(r.s);
        for (int l = 1; l <= 6; l++) {
            EXPECT_EQ(geo[l].spec, orig[r.from[l]].spec) << l;
            EXPECT_EQ(memcmp(geo[l].nbor, orig[r.from[l]].nbor, sizeof geo[l].nbor), 0) << l;
            EXPECT_EQ(geo[l].x, orig[l].x) << "the centres stay with the picture";
        }
    }
    memcpy(geo, keep, sizeof keep);
    nbrlands = keptlands;
}

// A new map from a picture: five provinces numbered from the picture, and
// "Province inserted" on the selected one from the screen.
TEST_F(MapEditor, ANewMapFromAPictureAndAMoveFromTheScreen)
{
    fiveprovinces(local("five.tga"));
    script("");
    ASSERT_EQ(mapeditornew("five"), 1);
    EXPECT_EQ(nbrlands, 5);
    EXPECT_STREQ(mapedit.picture, "five.tga");
    for (int l = 1; l <= 5; l++) geo[l].spec = uint32_t(l) << 4;
    addnbor(2, 5);
    addnbor(5, 2);
    uint32_t spec[6] = {};
    int sel = 0;
    script(go(2) + "clickon \"Province inserted\"\nwait 1\nmark after\nclickon \"Exit\"\n", [&](const std::string &) {
        for (int l = 1; l <= 5; l++) spec[l] = geo[l].spec;
        sel = mapedit.sel;
    });
    edit();
    EXPECT_EQ(sel, 2);
    EXPECT_EQ(spec[1], 1u << 4);
    EXPECT_EQ(spec[2], 2u << 4);
    EXPECT_EQ(spec[3], 2u << 4);
    EXPECT_EQ(spec[4], 3u << 4);
    EXPECT_EQ(spec[5], 4u << 4);
    EXPECT_TRUE(linked(3, 5)) << "province 2's list moved up to 3 as it was";
}

// The whole path from the Map Editor's menu: load eye, change a province's
// terrain and neighbours, save it under a new name; then the names the save
// refuses.
TEST_F(MapEditor, SaveAndReadBack)
{
    std::vector<uint32_t> spec;
    std::vector<std::set<int>> nb;
    script("waitbox \"Map Editor\"\nclickon \"Load map\"\nwaitbox \"Enter name of MAP file\"\ntype \"eye\"\n"
           "key Return\nwaittext \"Province inserted\"\n" +
               go(LAND) + "key f\nkey w\nclickon \"(unnamed)\"\nwaitbox \"Enter new name\"\ntype \"Big%Hill\"\n"
               "key Return\nwaittext \"Big Hill\"\nclickon \"Wraparound\"\nwait 1\nmark edit\n" +
               "clickon \"Save map\"\nwaitbox \"Save map as\"\ntype \"edited\"\nkey Return\nwait 2\n"
               "clickon \"Save map\"\nwaitbox \"Save map as\"\ntype \"../x\"\nkey Return\n"
               "waittext \"Map not saved\"\nclickon \"Ok\"\nwait 1\n"
               "clickon \"Save map\"\nwaitbox \"Save map as\"\nkey Return\nwaittext \"Map not saved\"\n"
               "clickon \"Ok\"\nwait 1\n"
               "clickon \"Save map\"\nwaitbox \"Save map as\"\ntype \"eye.rgb\"\nkey Return\n"
               "waittext \"Map not saved\"\nclickon \"Ok\"\nwait 1\n"
               "clickon \"Exit\"\nwaitbox \"Map Editor\"\nkey Escape\n",
           [&](const std::string &) {
               linkpair(LAND, 100);
               unlinkpair(LAND, 24);
               for (int l = 0; l <= nbrlands; l++) {
                   spec.push_back(geo[l].spec);
                   nb.push_back(nbors(l));
               }
           });
    mapeditor();
    ASSERT_EQ(spec.size(), 151u);
    EXPECT_TRUE(spec[LAND] & GEO_FOREST);
    ASSERT_TRUE(fs::exists(local("edited.map")));
    EXPECT_FALSE(fs::exists(dir->path("x.map")));
    EXPECT_FALSE(fs::exists(local("eye.rgb"))) << "the picture's name is refused as a map's";
    for (const auto &e : fs::directory_iterator(dir->path("local")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    std::string text = slurp(local("edited.map"));
    EXPECT_NE(text.find("#imagefile eye.rgb\n"), std::string::npos);
    EXPECT_NE(text.find("#wraparound\n"), std::string::npos) << "the box sets the world's wraparound";

    script("");
    ASSERT_EQ(mapeditorload("edited"), 1);
    ASSERT_EQ(nbrlands, 150);
    for (int l = 1; l <= nbrlands; l++) {
        EXPECT_EQ(geo[l].spec, spec[size_t(l)]) << l;
        EXPECT_EQ(nbors(l), nb[size_t(l)]) << l;
    }
    EXPECT_TRUE(linked(100, LAND) && !linked(24, LAND)) << "both ways in the file";
    EXPECT_STREQ(land[LAND].name, "Big Hill") << "'%' typed is a blank";
    EXPECT_EQ(gameinfo.wraparound, 1);

    findmaps(0);
    bool listed = false;
    for (int i = 0; i <= maplist.last; i++) listed |= std::string(maplist.name[i]) == "edited.map";
    EXPECT_TRUE(listed) << "the chooser's scan lists it";
}

// A local map directory that cannot take a file: the save is refused and
// nothing is left behind.
TEST_F(MapEditor, ASaveThatCannotBeWrittenLeavesNothing)
{
    loadeye();
    spit(dir->path("blocked"), "a file where a directory should be");
    std::string blocked = dir->path("blocked") + "/maps";
    strcpyn(localmappath, blocked.c_str(), PATHLEN);
    script("wait 1\nclickon \"Save map\"\nwaitbox \"Save map as\"\ntype \"ro\"\nkey Return\nwaittext \"Map not saved\"\n"
           "clickon \"Ok\"\nwait 1\nclickon \"Exit\"\n");
    edit();
    for (const auto &e : fs::recursive_directory_iterator(dir->path("")))
        EXPECT_EQ(e.path().filename().string().rfind("ro.map", 0), std::string::npos) << e.path();
}

// Files the editor refuses, each with its message and no screen.
TEST_F(MapEditor, BadFilesAreRefusedWithAMessage)
{
    std::string eye = slurp(dir->path("maps") + "/eye.map");
    auto without = [&](const std::string &cut) {
        std::string t = eye;
        size_t at = t.find(cut);
        EXPECT_NE(at, std::string::npos) << cut;
        if (at != std::string::npos) t.erase(at, cut.size());
        return t;
    };
    spit(local("empty.map"), "");
    spit(local("noimage.map"), without("#imagefile eye.rgb\n"));
    spit(local("notitle.map"), without("#sov2title eye\n"));
    std::string missing = eye;
    missing.replace(missing.find("#imagefile eye.rgb"), 18, "#imagefile gone.rgb");
    spit(local("missing.map"), missing);
    std::string junk = eye;
    junk.replace(junk.find("#imagefile eye.rgb"), 18, "#imagefile junk.rgb");
    spit(local("junk.map"), junk);
    spit(local("junk.rgb"), "this is not a picture at all, just some text");
    // A header that claims a picture larger than any map.
    std::string huge(18, '\0');
    huge[2] = 2;
    huge[12] = char(0x20), huge[13] = char(0x4e);  // 20000 across
    huge[14] = char(0x20), huge[15] = char(0x4e);  // and up
    huge[16] = 32;
    huge += std::string(64, '\0');
    spit(local("huge.tga"), huge);
    fs::create_directories(local("adir.map"));

    struct row {
        const char *typed;
        int (*load)(const char *);
        const char *message;
    } rows[] = {
        {"nothere", mapeditorload, "Cannot open file"},
        {"../maps/eye", mapeditorload, "Cannot open file"},
        {"empty", mapeditorload, "Cannot open file"},
        {"adir", mapeditorload, "Cannot open file"},
        {"noimage", mapeditorload, "Bad map file"},
        {"notitle", mapeditorload, "Bad map file"},
        {"missing", mapeditorload, "Cannot open file"},
        {"junk.map", mapeditorload, "Cannot open file"},
        {"nothere", mapeditornew, "Cannot open file"},
        {"../maps/eye.rgb", mapeditornew, "Cannot open file"},
        {"junk", mapeditornew, "Cannot open file"},
        {"huge", mapeditornew, "Cannot open file"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.typed);
        script(std::string("waittext \"") + r.message + "\"\nclickon \"Ok\"\n");
        EXPECT_EQ(r.load(r.typed), 0);
        RunScreen(0, 0);
        EXPECT_TRUE(SeamDone()) << "the message was shown";
    }
    // The good one still loads after them all.
    script("");
    EXPECT_EQ(mapeditorload("eye.map"), 1);
    EXPECT_EQ(mapeditornew("eye"), 1);
    EXPECT_STREQ(mapedit.picture, "eye.rgb");
}

}  // namespace
