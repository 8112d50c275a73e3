// A battle watched fights exactly as the same battle fought unseen: each
// record of the replay fixtures below is fought headless and then in the
// viewer while a script plays the player's part (a column a way of
// playing), and the winner, every recorded checksum and the unit and
// commander tables after the aftermath must be the same.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/record/checksum.h"
#include "battle/setup/grid.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "gfx/window/seam.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/overlays.h"
#include "gfx/particles/particles.h"
#include "gfx/gl/views.h"
#include "ui/battle/floattext.h"
#include "ui/battle/tests/watchworld.h"

namespace {

struct Row {
    const char *fixture;
    int seed;
};
// A battle in the field, a storm of a fort whose batteries fire, one under
// the sea, mages whose clouds linger over squares, a hero who falls.
const Row ROWS[] = {
    {"field", 0x1ff},
    {"fort with batteries", 0x0aa},
    {"under the sea", 0x1ff},
    {"death and nature mages", 0x3c00},
    {"a fallen hero", 0x1ff},
};

struct Column {
    const char *name;
    // What the player does once the announcement is gone; null: nothing,
    // not even that.
    const char *script;
    void (*setup)();
    // What shows that the player's doing took effect: "" or why not.
    std::string (*took)(const viewerrec &before, const std::string &log);
    bool ground;  // the ground drawn (the other columns leave it out to save time)
};
std::string yes(bool b, const char *why) { return b ? "" : why; }
// A click on an occupied square a few frames into the battle: a square
// the frame picks as one with units on it is found on screen, pressed,
// the mouse taken off the box and released, the box waited for and left by
// its Exit. The script marks "left" once the box has come and gone.
struct ClickOnAUnit {
    static inline btlviewhooks under;
    static inline int frames;
    static inline bool left;
    static void setup()
    {
        frames = 0;
        left = false;
        seammark = [](const char *name) { left = left || strcmp(name, "left") == 0; };
        under = btlview;
        btlview.draw = [] {
            if (++frames == 4) press();
            return under.draw();
        };
    }
    static void press()
    {
        // The next frame's view: its projection and camera, and the square
        // the frame would pick under a point.
        Set3D();
        CameraTransform();
        GLdouble m[16], p[16], sx, sy, sz;
        GLint vp[4] = {0, 0, screenw, screenh};
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        glGetDoublev(GL_PROJECTION_MATRIX, p);
        for (int y = 0; y < bgsize.h; y++)
            for (int x = 0; x < bgsize.w; x++) {
                if (bg[x][y][0] < 0) continue;
                float wx = bgoriginx + 0.5f * float(x), wz = bgoriginz + 0.5f * float(y);
                gluProject(wx, HfHeight(wx, wz), wz, m, p, vp, &sx, &sy, &sz);
                int px = int(sx), py = int(sy), qx, qy;
                if (px < 20 || py < 20 || px >= screenw - 20 || py >= screenh - 20) continue;
                scenehooks.pickground(px, py);
                if (!fieldsquare(groundpick[0], groundpick[1], &qx, &qy) || bg[qx][qy][0] < 0) continue;
                std::string script = "press " + std::to_string(px) + " " + std::to_string(screenh - py) +
                                     " left\nwait 1\nmove 1 1\nrelease\nwaittext \"Exit\"\nclickon \"Exit\"\n"
                                     "wait 2\nmark left\nwait 100000\n";
                SeamScript(script.c_str());
                return;
            }
    }
    static std::string took(const viewerrec &, const std::string &)
    {
        btlview.draw = under.draw;
        seammark = nullptr;
        return yes(left, "a unit's box shown and left");
    }
};

const Column COLUMNS[] = {
    {"nothing", nullptr, nullptr,
     [](const viewerrec &b, const std::string &log) {
         return yes(log.find("Get Ready Message") != std::string::npos && viewer.texts > b.texts,
                    "announced, numbers floating");
     },
     true},
    {"fast", "key f\n", nullptr, [](const viewerrec &, const std::string &) { return yes(btlstate.speed == 300, "fast"); },
     false},
    {"paused", "key p\nwait 50\nkey p\n", nullptr,
     [](const viewerrec &b, const std::string &) { return yes(viewer.pausedframes - b.pausedframes >= 50, "paused"); },
     false},
    {"switches", "key g\nkey w\nkey B\nkey F\nkey I\n", nullptr,
     [](const viewerrec &, const std::string &log) {
         return yes(!bview.terrain && viewer.blocked && bgd3d_freemove == 2 &&
                        log.find("bgd3d_visblock 1") != std::string::npos &&
                        log.find("bgd3d_freemove 2") != std::string::npos,
                    "switched");
     },
     true},
    {"detail", "key 1\nkey 2\nkey 3\nkey 4\nkey 5\nkey 6\nkey 7\nkey 8\nkey 9\n", nullptr,
     [](const viewerrec &, const std::string &) { return yes(settings.battledetail == 18, "detail 18"); }, false},
    {"drag", "wait 3\npress 160 120 middle\nmove 190 110\nmove 220 100\nmove 250 90\nrelease\n", nullptr,
     [](const viewerrec &, const std::string &) { return yes(camera.x > viewer.startx, "the camera went right"); },
     false},
    {"skip", "wait 2\nkey n\n", nullptr,
     [](const viewerrec &, const std::string &) {
         auto first = std::count(WatchWorld::turns.begin(), WatchWorld::turns.end(), 0);
         return yes(first == 3 && WatchWorld::turns.size() > 3, "three frames of turn 0, then from turn 1");
     },
     false},
    {"maxfps5", "", [] { viewtime.framems = 200; },
     [](const viewerrec &b, const std::string &) { return yes(viewer.skipped > b.skipped, "late frames skipped"); },
     false},
    {"noarcade", "", [] { settings.arcade = 0; },
     [](const viewerrec &b, const std::string &) { return yes(viewer.texts == b.texts, "no floating numbers"); },
     false},
    {"click", "", ClickOnAUnit::setup, ClickOnAUnit::took, false},
};

class SameOutcome : public WatchWorld, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(SameOutcome, AsUnseen)
{
    const Row &row = ROWS[std::get<0>(GetParam())];
    const Column &col = COLUMNS[std::get<1>(GetParam())];
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const Fixture &f = fixture(row.fixture);
    Fought unseen = refight(f, row.seed, nullptr);
    ASSERT_GT(unseen.result.checks.size(), 1u);

    std::string script;
    if (col.script) script = "waittext \"" + announcement(f) + "\"\nkey Escape\n" + col.script;
    script += "wait 100000\n";
    viewerrec before = viewer;
    Fought seen = refight(f, row.seed, &script, [&col] {
        if (col.setup) col.setup();
        if (!col.ground) bview.terrain = 0;
    });
    EXPECT_GT(viewer.frames, before.frames) << "it was watched";
    EXPECT_EQ(col.took(before, seen.log), "");
    EXPECT_EQ(seen.result.winner, unseen.result.winner);
    EXPECT_EQ(seen.compare.firstbad, -1);
    EXPECT_EQ(seen.compare.matched, int(unseen.result.checks.size()));
    EXPECT_EQ(seen.tables.differs(unseen.tables), "");
}

INSTANTIATE_TEST_SUITE_P(Cells, SameOutcome,
                         testing::Combine(testing::Range(0, int(std::size(ROWS))),
                                          testing::Range(0, int(std::size(COLUMNS)))),
                         [](const testing::TestParamInfo<std::tuple<int, int>> &i) {
                             std::string n = std::string(ROWS[std::get<0>(i.param)].fixture) + "_" +
                                             COLUMNS[std::get<1>(i.param)].name;
                             for (char &c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// 'q' breaks a replay off: no winner, no aftermath.
TEST_F(WatchWorld, LeavingAReplayBreaksItOff)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const Fixture &f = fixture("field");
    std::string script = "waittext \"" + announcement(f) + "\"\nkey Escape\nwait 5\nkey q\nwait 100000\n";
    Fought seen = refight(f, 0x1ff, &script);
    EXPECT_EQ(seen.result.winner, -1);
    EXPECT_EQ(seen.log.find("Battle Aftermath"), std::string::npos);
    EXPECT_EQ(seen.log.find("The winner is"), std::string::npos);
    EXPECT_EQ(batland, -1);
}

// In hosting 'q' only stops watching: the battle is fought on unseen to the
// winner, checksums and tables of a hosting nobody watched.
TEST_F(WatchWorld, LeavingAHostedBattleOnlyStopsWatching)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const Fixture &f = fixture("field");
    std::string script = "waittext \"" + announcement(f) + "\"\nkey Escape\nwait 5\nkey q\nwait 100000\n";
    build(f);
    Result unseen = host(f, 0x1ff);
    Tables after = Tables::now();

    build(f);
    long frames = viewer.frames;
    int winner;
    {
        ViewClock clock;
        ScriptedWindow window(script);
        ASSERT_TRUE(window.open);
        memset(btlchecks, 0, sizeof btlchecks);
        seedrnd(0x1ff);
        initbtl(f.lnr, f.def, f.att, f.castle, 0, 0);
        winner = dobatl(f.def, f.att, 1, 0, 0, f.showland);
    }
    EXPECT_GT(viewer.frames, frames) << "it was watched";
    EXPECT_EQ(btlstate.watching, 0) << "until 'q'";
    EXPECT_EQ(winner, unseen.winner);
    EXPECT_EQ(checks(), unseen.checks);
    EXPECT_EQ(Tables::now().differs(after), "");
}

}  // namespace

namespace {

// Without a window nothing is drawn, whether the battle is asked to be
// watched or not: no frame, no scene update, no texture bound, no sprite,
// no floating text.
TEST_F(WatchWorld, UnseenNothingIsDrawn)
{
    const Fixture &f = fixture("fire and air mages");
    for (int nowatch : {1, 0}) {
        SCOPED_TRACE(nowatch);
        build(f);
        host(f, 0x1ff);
        viewerrec before = viewer;
        clearparts();
        int drawn = frame.drawn;
        long binds = bindtex.binds, modes = bindtex.modes;
        Result r = replay(f, nowatch);
        EXPECT_GE(r.winner, 0);
        EXPECT_EQ(viewer.frames, before.frames);
        EXPECT_EQ(viewer.scenes, before.scenes);
        EXPECT_EQ(viewer.texts, before.texts);
        EXPECT_EQ(viewer.skipped, before.skipped);
        EXPECT_EQ(frame.drawn, drawn);
        EXPECT_EQ(bindtex.binds, binds);
        EXPECT_EQ(bindtex.modes, modes);
        EXPECT_EQ(overlays.highest, -1);
        EXPECT_EQ(hghfloattext, -1);
        EXPECT_EQ(hghpart, -1) << "no particle made";
    }
}

}  // namespace

namespace {

// While paused the view goes on drawing and answering keys, and the battle
// stands still: a hundred paused frames later the turn, the checksum, the
// generator and the tables are as they were.
TEST_F(WatchWorld, APauseHoldsTheBattleStill)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const Fixture &f = fixture("field");
    struct Still {
        int turn;
        int32_t check;
        rngstaterec rng;
        Tables tables;
        long frames;
    };
    static std::vector<Still> marks;
    marks.clear();
    seammark = [](const char *) {
        marks.push_back({btlstate.turn, btlchecksum(), rngstate, Tables::now(), viewer.frames});
    };
    std::string script = "waittext \"" + announcement(f) + "\"\nkey Escape\nwait 30\nkey p\nmark a\nwait 100\nkey g\n"
                         "wait 2\nmark b\nkey p\nwait 100000\n";
    Fought seen = refight(f, 0x1ff, &script);
    seammark = nullptr;
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_GE(marks[1].frames - marks[0].frames, 100) << "drawn while paused";
    EXPECT_EQ(marks[1].turn, marks[0].turn);
    EXPECT_EQ(marks[1].check, marks[0].check);
    EXPECT_EQ(memcmp(&marks[1].rng, &marks[0].rng, sizeof(rngstaterec)), 0);
    EXPECT_EQ(marks[1].tables.differs(marks[0].tables), "");
    EXPECT_EQ(bview.grid, 1) << "a key taken while paused";
    EXPECT_GE(seen.result.winner, 0) << "and the battle went on";
}

}  // namespace
