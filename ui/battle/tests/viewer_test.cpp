// The battle view on screen: the message lines and the info line, where the
// units of a square stand, the mirrored sprites of the attacker and the
// attack pose, the floating texts, the square under the mouse, the camera's
// start and bounds, the pause and what the debugging keys may change.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/view/btlview.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "gfx/battlemsg/battlemsg.h"
#include "gfx/gl/overlays.h"
#include "ui/battle/floattext.h"
#include "ui/battle/tests/watchworld.h"

namespace {

// The texts of the frame's areas at the left edge (the message lines), top
// down, and the info line.
std::vector<std::string> lines(const Dump &d)
{
    std::vector<const DumpArea *> at;
    for (const DumpArea &a : d.areas)
        if (a.kind == 1 && a.x == 10) at.push_back(&a);
    std::sort(at.begin(), at.end(), [](const DumpArea *a, const DumpArea *b) { return a->y > b->y; });
    std::vector<std::string> t;
    for (const DumpArea *a : at) t.push_back(a->text);
    return t;
}
std::string info(const Dump &d)
{
    for (const DumpArea &a : d.areas)
        if (a.kind == 1 && a.x == 700 && a.y == 580) return a.text;
    return "";
}

TEST_F(ViewScene, TheLastFourMessagesAndTheInfoLine)
{
    if (!open("dump five\nwait 1\ndump none\nwait 1\ndump fast\nwait 1\ndump paused\nwait 1\nkey p\n"
              "dump square\nwait 1\nwait 100000\n"))
        GTEST_SKIP() << "no display";
    for (int i = 1; i <= 5; i++) battlemsg("line %d", i);
    drawbattle();
    battlemsg("");
    drawbattle();
    btlstate.speed = 300;
    drawbattle();
    btlstate.speed = 100;
    viewer.paused = 1;
    drawbattle();  // until 'p' ends the pause
    dbglevel = 2;
    viewer.outx = 7, viewer.outy = 12;
    drawbattle();

    Dump five = ReadDumps(window->dump("five")).back();
    EXPECT_EQ(lines(five), (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5"}));
    for (const DumpArea &a : five.areas) {
        if (a.text != "line 2") continue;
        EXPECT_FLOAT_EQ(a.y, 580);
        EXPECT_FLOAT_EQ(a.h, 18);
    }
    EXPECT_EQ(info(five), "");
    EXPECT_TRUE(lines(ReadDumps(window->dump("none")).back()).empty());
    EXPECT_EQ(info(ReadDumps(window->dump("fast")).back()), "Fast Forward");
    EXPECT_EQ(info(ReadDumps(window->dump("paused")).back()), "Paused");
    EXPECT_EQ(viewer.paused, 0);
    // The square under the mouse when the frame was built.
    std::string sq = info(ReadDumps(window->dump("square")).back());
    EXPECT_EQ(sq.find(','), sq.rfind(',')) << sq;
    EXPECT_NE(sq, "");
}

// Where the units of a square stand: slot k of n units at the offsets of
// the slot table, as the overlay list has them and unitpos gives them.
TEST_F(ViewScene, TheUnitsOfASquareStandInTheirSlots)
{
    if (!open("wait 100000\n")) GTEST_SKIP() << "no display";
    const int xs[3] = {5, 22, 13}, ys[3] = {14, 21, 29};
    int u[3];
    for (int &k : u) k = put(MILITIA, DEF, 20, 10);
    ClearOverlays();
    drawunitsinsq(20, 10, 0);
    ASSERT_EQ(overlays.highest, 2);
    for (int k = 0; k < 3; k++) {
        float x = bgoriginx + 0.5f * (20 + float(xs[k] - 16) / 32), z = bgoriginz + 0.5f * (10 + float(ys[k] - 16) / 32);
        EXPECT_FLOAT_EQ(overlays.item[k].x, x) << k;
        EXPECT_FLOAT_EQ(overlays.item[k].z, z) << k;
        EXPECT_FLOAT_EQ(overlays.item[k].y, HfHeight(x, z)) << k;
        float px, pz;
        unitpos(u[k], &px, &pz);
        EXPECT_FLOAT_EQ(px, x) << k;
        EXPECT_FLOAT_EQ(pz, z) << k;
    }
    ClearOverlays();
    float px, pz;
    bgremove(u[1]);
    unitpos(u[1], &px, &pz);
    EXPECT_EQ(px, -1);
    EXPECT_EQ(pz, -1);
}

// The pixels of a rectangle of the shot that differ from the paper colour,
// row by row, mirrored left to right when asked.
std::vector<bool> ink(const Shot &s, int x0, int y0, int x1, int y1, Rgb paper, bool mirror = false)
{
    std::vector<bool> m;
    for (int y = y0; y < y1; y++)
        for (int i = x0; i < x1; i++) {
            int x = mirror ? x1 - 1 - (i - x0) : i;
            bool on = false;
            if (x >= 0 && y >= 0 && x < s.w && y < s.h) {
                const uint8_t *p = &s.rgba[(size_t(y) * s.w + x) * 4];
                on = std::abs(p[0] - paper.r) + std::abs(p[1] - paper.g) + std::abs(p[2] - paper.b) >= 48;
            }
            m.push_back(on);
        }
    return m;
}
// How much of two masks' ink is shared: 1 alike, 0 nothing in common.
double overlap(const std::vector<bool> &a, const std::vector<bool> &b)
{
    double both = 0, either = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) both += a[i] && b[i], either += a[i] || b[i];
    return either > 0 ? both / either : 0;
}

// The sprites face left: the attacker's side faces right, mirrored, and the
// attack pose is another picture of the type.
TEST_F(ViewScene, TheAttackerIsMirroredAndStrikesInItsOwnPose)
{
    if (!open("shot left\nwait 1\nshot right\nwait 1\nshot strike\nwait 1\nwait 100000\n", 640, 480))
        GTEST_SKIP() << "no display";
    bview.terrain = 0;  // the sprite against the plain clear colour
    int u = put(KNIGHT, DEF, 30, 14);
    float wx, wy, wz;
    centre(30, 14, &wx, &wy, &wz);
    float w, h;
    unitsprite(u, &w, &h);
    ASSERT_GT(w, 0) << "the defender is drawn as the picture is";
    // The billboard's corners, then the camera right in front of it.
    Projector pr({{wx - w / 2, wy, wz}, {wx + w / 2, wy + h, wz}});
    camera.x = wx, camera.z = wz + 3, camera.y = wy, camera.eyeheight = 0.5f, camera.pitch = 0;
    drawbattle();
    unit[u].facing = 0;
    drawbattle();
    unit[u].animkind = 4;
    unit[u].animtime = 100;
    drawbattle();
    ASSERT_EQ(Projector::seen.size(), 2u);
    int x0 = int(Projector::seen[0][0]), y0 = int(Projector::seen[0][1]);
    int x1 = int(Projector::seen[1][0]) + 1, y1 = int(Projector::seen[1][1]) + 1;
    ASSERT_GT(x1 - x0, 20);
    Shot left = LoadShot(window->shot("left")), right = LoadShot(window->shot("right")),
         strike = LoadShot(window->shot("strike"));
    ASSERT_TRUE(left.ok() && right.ok() && strike.ok());
    const uint8_t *c = &left.rgba[0];
    Rgb paper{double(c[0]), double(c[1]), double(c[2])};
    auto l = ink(left, x0, y0, x1, y1, paper), r = ink(right, x0, y0, x1, y1, paper);
    auto rm = ink(right, x0, y0, x1, y1, paper, true);
    EXPECT_GT(std::count(l.begin(), l.end(), true), 200) << "the figure is drawn in its rectangle";
    EXPECT_GT(overlap(l, rm), 0.85) << "the attacker's is the defender's mirrored";
    EXPECT_LT(overlap(l, r), overlap(l, rm) - 0.1) << "and not the same way round";
    auto k = ink(strike, x0, y0, x1, y1, paper);
    EXPECT_LT(overlap(k, r), 0.9) << "the attack pose is another picture";
    EXPECT_GT(overlap(k, r), 0.3) << "of the same figure";
}

// Floating texts: only watched and with the floating numbers on, in the
// first free record, at most 250, cut to 10 characters; they rise and fade
// and the highest record falls back as they go.
TEST_F(ViewScene, FloatingTexts)
{
    clearfloattexts();
    struct {
        int watching, arcade;
        const char *text;
        int want;
    } rows[] = {
        {0, 1, "12", -1}, {1, 0, "12", -1}, {1, 1, "", -1}, {1, 1, "12", 0}, {1, 1, "0123456789abc", 1},
    };
    for (const auto &r : rows) {
        btlstate.watching = r.watching;
        settings.arcade = r.arcade;
        EXPECT_EQ(addfloattext(1, 2, 3, 1.75f, 1, 0.5f, 0.5f, 1.5f, 4, r.text), r.want) << r.text;
    }
    EXPECT_STREQ(floattext[1].text, "0123456789");
    for (int i = 2; i < MAXFLOATTEXTS; i++) EXPECT_EQ(addfloattext(0, 0, 0, 1, 1, 1, 1, 1, 1, "x"), i);
    EXPECT_EQ(addfloattext(0, 0, 0, 1, 1, 1, 1, 1, 1, "y"), -1) << "the 251st is dropped";
    floattext[7].text[0] = 0;
    EXPECT_EQ(addfloattext(0, 0, 0, 1, 1, 1, 1, 1, 1, "z"), 7) << "a free record is taken again";

    // One text moving on: rising while seen, freed when faded; the others
    // gone, the highest record comes back to it.
    clearfloattexts();
    addfloattext(0, 2, 0, 1.75f, 1, 1, 1, 1.5f, 4, "5");
    addfloattext(0, 2, 0, 1.75f, 1, 1, 1, 0.2f, 4, "6");
    movefloattexts(0.1f);
    EXPECT_FLOAT_EQ(floattext[0].a, 1.1f);
    EXPECT_FLOAT_EQ(floattext[0].y, 2.175f);
    EXPECT_EQ(floattext[1].text[0], 0) << "faded out";
    EXPECT_EQ(hghfloattext, 0);
    movefloattexts(1);
    EXPECT_EQ(hghfloattext, -1);
    btlstate.watching = 0;
}

// A number lost floats over where the unit stood: nothing for 0, nothing
// with the floating numbers off.
TEST_F(ViewScene, TheDamageAUnitTakesFloatsOverIt)
{
    if (!open("wait 100000\n")) GTEST_SKIP() << "no display";
    int u = put(MILITIA, DEF, 20, 10);
    clearfloattexts();
    viewspot at = spotof(u);
    unit[u].hp -= 4;
    showloss(at, u);
    ASSERT_EQ(hghfloattext, 0);
    EXPECT_STREQ(floattext[0].text, "4");
    float x, z;
    unitpos(u, &x, &z);
    EXPECT_FLOAT_EQ(floattext[0].x, x);
    EXPECT_FLOAT_EQ(floattext[0].z, z + 0.05f);
    showloss(spotof(u), u);
    EXPECT_EQ(hghfloattext, 0) << "no number for nothing lost";
    settings.arcade = 0;
    at = spotof(u);
    unit[u].hp -= 1;
    showloss(at, u);
    EXPECT_EQ(hghfloattext, 0);
}

// The outline follows the mouse from square to square, and none shows
// while the mouse is off the field.
TEST_F(ViewScene, TheOutlineFollowsTheMouse)
{
    if (!open("")) GTEST_SKIP() << "no display";
    int sq[2][2] = {{20, 10}, {34, 18}};
    std::vector<std::array<float, 3>> pts;
    for (auto &s : sq) {
        float x, y, z;
        centre(s[0], s[1], &x, &y, &z);
        pts.push_back({x, y, z});
    }
    Projector pr(pts);
    drawbattle();
    ASSERT_EQ(Projector::seen.size(), 2u);
    // The mouse moved there and the frames drawn until the square shows;
    // the move is made again should the display's own pointer still have
    // had an event under way from the window's opening.
    auto moveto = [](int px, int py, auto shown) {
        for (int tries = 0; tries < 8 && !shown(); tries++) {
            SeamScript(("move " + std::to_string(px) + " " + std::to_string(py) + "\nwait 3\n").c_str());
            for (int i = 0; i < 4; i++) drawbattle();
        }
    };
    for (int k = 0; k < 2; k++) {
        int px = int(Projector::seen[k][0]), py = screenh - int(Projector::seen[k][1]);
        // The ground is picked on a half-unit grid, a little toward the
        // camera.
        auto near = [&] { return std::abs(viewer.outx - sq[k][0]) <= 1 && std::abs(viewer.outy - sq[k][1]) <= 2; };
        moveto(px, py, near);
        EXPECT_TRUE(near()) << k << ": " << viewer.outx << "," << viewer.outy;
    }
    // Up into the sky: no ground under the mouse.
    moveto(160, 2, [] { return viewer.outx == -1; });
    EXPECT_EQ(viewer.outx, -1);
}

// The camera starts behind the field's near edge with the whole field in
// view, at either shape of window; with the free camera off it stops five
// units inside the field's near edge, with it on it goes on.
TEST_F(ViewScene, TheCameraStartsWithTheFieldInViewAndKeepsToIt)
{
    for (auto [w, h] : {std::pair{320, 240}, std::pair{640, 360}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        window.reset();
        if (!open("", w, h)) GTEST_SKIP() << "no display";
        std::vector<std::array<float, 3>> corners;
        for (auto [x, z] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}) {
            float wx = bgoriginx + x * bgsize.w / 2, wz = bgoriginz + z * bgsize.h / 2;
            corners.push_back({wx, HfHeight(wx, wz), wz});
        }
        Projector pr(corners);
        drawbattle();
        ASSERT_EQ(Projector::seen.size(), 4u);
        for (const auto &s : Projector::seen) {
            EXPECT_GT(s[0], 0);
            EXPECT_LT(s[0], w);
            EXPECT_GT(s[1], 0);
            EXPECT_LT(s[1], h);
            EXPECT_LT(s[2], 1) << "in front of the camera";
        }
        EXPECT_GT(camera.z, bgoriginz + bgsize.h / 2.0f) << "behind the near edge";
    }
    bgd3d_freemove = 0;
    MoveCamera(0, 0, -1000);
    EXPECT_FLOAT_EQ(camera.z, bgoriginz + 5);
    SeamScript("key F\nwait 1\n");
    drawbattle();
    drawbattle();
    EXPECT_NE(bgd3d_freemove, 0);
    MoveCamera(0, 0, -3);
    EXPECT_LT(camera.z, bgoriginz + 5);
}

// The debugging keys change the battle only at debug level 1 or more;
// what they open and what is cancelled there changes nothing and draws
// nothing from the game's generator.
TEST_F(ViewScene, TheDebuggingKeysActOnlyWhenDebugging)
{
    if (!open("")) GTEST_SKIP() << "no display";
    std::vector<int> men;
    for (int i = 0; i < 3; i++) men.push_back(put(MILITIA, DEF, 20, 10));
    float x, y, z;
    centre(20, 10, &x, &y, &z);
    Projector pr({{x, y, z}});
    drawbattle();
    int px = int(Projector::seen[0][0]), py = screenh - int(Projector::seen[0][1]);
    std::string at = "move " + std::to_string(px) + " " + std::to_string(py) + "\nwait 2\n";
    struct {
        int debug;
        const char *keys;
        bool changes;
    } rows[] = {
        {0, "key U\nwait 2\n", false},
        {0, "key K\nwait 2\n", false},
        {1, "key U\nwait 2\nclickon \"Cancel\"\nwait 2\n", false},
        {1, "key U\nwait 2\ntype \"Militia\"\nkey Return\nwait 2\nclickon \"Cancel\"\nwait 2\n", false},
        {1, "key U\nwait 2\ntype \"Militia\"\nkey Return\nwait 2\ntype \"2\"\nkey Return\nwait 2\n", true},
        {1, "key K\nwait 2\n", true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.keys);
        dbglevel = r.debug;
        Tables before = Tables::now();
        rngstaterec rng = rngstate;
        SeamScript((at + r.keys).c_str());
        for (int i = 0; i < 12 && !SeamDone(); i++) drawbattle();
        EXPECT_TRUE(SeamDone());
        bool changed = Tables::now().differs(before) != "" || memcmp(&rng, &rngstate, sizeof rng) != 0;
        EXPECT_EQ(changed, r.changes);
        EXPECT_EQ(viewer.paused, 0) << "the view goes on after the action";
    }
    dbglevel = 0;
}

// The announcement: the province named over the world map, which is not
// there for a host (black); space and Enter end each of its two phases;
// none in the test arena.
TEST_F(ViewScene, TheAnnouncement)
{
    if (!open("shot first\nwait 1\nkey space\nwait 1\nkey Return\nwait 100000\n")) GTEST_SKIP() << "no display";
    dbglevel = 1;
    snprintf(land[FIELD].name, sizeof land[FIELD].name, "Sunny Vale");
    int drawn = frame.drawn;
    EXPECT_EQ(btlview.getready(DEF, ATT, -1), 1);
    EXPECT_LE(frame.drawn - drawn, 6) << "ended by the keys, not by the zoom and the fade";
    EXPECT_NE(logtext().find("Get Ready Message"), std::string::npos);
    Shot s = LoadShot(window->shot("first"));
    ASSERT_TRUE(s.ok());
    EXPECT_GT(InkShare(s, 200, 285, 400, 30, {0, 0, 0}), 0.02) << "the text";
    EXPECT_LT(InkShare(s, 0, 0, 800, 270, {0, 0, 0}), 0.001) << "on black";
    EXPECT_LT(InkShare(s, 0, 330, 800, 270, {0, 0, 0}), 0.001) << "on black";

    remove("log.txt");
    snprintf(land[FIELD].name, sizeof land[FIELD].name, "The Test Arena");
    drawn = frame.drawn;
    EXPECT_EQ(btlview.getready(DEF, ATT, -1), 1);
    EXPECT_EQ(frame.drawn, drawn);
    EXPECT_EQ(logtext().find("Get Ready Message"), std::string::npos);
}

}  // namespace
