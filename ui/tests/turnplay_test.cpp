// One nation's turn played from its files on the fixture game, in the
// window: the orders file written when the turn is ended and not when the
// game is left, a turn played before brought back or started afresh, an
// orders file that cannot be used giving a fresh turn, passwords, a turn
// file missing or damaged ending the program with the game untouched, and
// a report's battle replayed with the turn exactly as it was afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/vcr.h"
#include "core/files/worldfile.h"
#include "core/state/btlstate.h"
#include "core/state/guards.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/messages.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "host/driver/intake.h"
#include "host/tests/hostgame.h"
#include "ui/menus/settingsmenu.h"
#include "ui/menus/playturn.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/gui.h"
#include "ui/vcrplay.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::function<void()>> *marks = nullptr;

class TurnPlay : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    std::map<std::string, std::function<void()>> onmark;
    std::string reports;  // what the script does with the report list the turn opens with
    int fresh = -1;       // the first commander's order in the turn as hosted

    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(dir.path("tmp"));
        strcpyn(temppath, dir.path("tmp").c_str(), PATHLEN);
        seereports();
        fresh = com[first()].hostord;
        openfixturewindow(win);
        if (HasFatalFailure()) return;
        memset(knownpass, 0, sizeof knownpass);
        for (int32_t *g : guardwords) *g = GUARDVALUE;
        leavegame = 0;
        dbglevel = 1;
        marks = &onmark;
        seammark = [](const char *name) {
            auto i = marks->find(name);
            if (i != marks->end()) i->second();
        };
    }
    void TearDown() override
    {
        seammark = nullptr;
        marks = nullptr;
        win.reset();
        leavegame = 0;
        gamemasterpass[0] = 0;
        dbglevel = 0;
        FixtureGame::TearDown();
    }
    // The report list the loaded turn opens with (a world changed by
    // changeworld has none).
    void seereports() { reports = nbrofmsg(FIXHUMAN) > 0 ? "waitbox \"Messages\"\nclickon \"Exit\"\n" : ""; }
    // The human's first commander in the tables.
    static int first()
    {
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].owner == FIXHUMAN && unit[com[c].unr].hp > 0) return c;
        ADD_FAILURE() << "the human has no commander";
        return 0;
    }
    static std::string named(const char *fmt)
    {
        char s[300];
        snprintf(s, sizeof s, fmt, nation[FIXHUMAN].name);
        return s;
    }
    // The human's turn under the script.
    int play(const std::string &script)
    {
        RunScreen(0, 0);
        mouse.held = 0;
        guistate = guistaterec{};
        SetBoxFade(0);
        SeamScript(script.c_str());
        char game[100];
        strcpyn(game, FIXTUREGAME, sizeof game);
        int r = ppt(FIXHUMAN, game);
        SeamScript(nullptr);
        return r;
    }
    // The turn played and ended with the first commander patrolling (and
    // whatever more spoils it).
    void playonce(const std::function<void()> &more = nullptr)
    {
        onmark["give"] = [more] {
            com[first()].hostord = 3;
            if (more) more();
        };
        std::string again = orderturn() == 1 ? "waittext \"You have already played this turn\"\n"
                                               "clickon \"Redo turn from start\"\n"
                                             : "";
        ASSERT_EQ(play(again + reports + "waittext \"End turn\"\nmark give\nkey e\n"), 1);
        ASSERT_EQ(orderturn(), 1) << "the orders file was not written";
    }
    // The orders file's turn, -1 without one.
    static int orderturn()
    {
        int t = -1;
        FILE *o = readfileheader(FIXTUREGAME, 0, -1, 0, FIXHUMAN, &t, nullptr, nullptr, nullptr);
        if (!o) return -1;
        fclose(o);
        return t;
    }
    std::string orders() const { return gamedir() + "/" + nationstem(FIXHUMAN) + ".2h"; }
};

TEST_F(TurnPlay, AnEndedTurnWritesItsOrdersForHostingAndALeftOneWritesNothing)
{
    // Left as the in-game Settings leave it: the flag set, then any answer
    // of the screen.
    onmark["leave"] = [] { leavegame = 1; };
    // The game's folder holds the designed god's file under the orders
    // file's name until a turn is ended.
    const auto before = dirfiles(gamedir());
    EXPECT_EQ(play(reports + "waittext \"End turn\"\nmark leave\nkey h\n"), 1);
    EXPECT_TRUE(dirfiles(gamedir()) == before) << "a left turn wrote its orders";

    leavegame = 0;
    playonce();
    // Hosting's intake takes the file, and the order with it.
    int turn = -1, gnumber = 0;
    worldheader(&turn, &gnumber);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(orderturn(), turn) << "the orders are this turn's";
    loadworld(FIXTUREGAME);
    int c = first();
    ASSERT_EQ(readorders(FIXTUREGAME, gnumber, FIXHUMAN), 1);
    EXPECT_EQ(com[c].hostord, 3);
}

// A turn whose orders are in: each answer of the question.
TEST_F(TurnPlay, APlayedTurnContinuesRedoesOrIsLeftAlone)
{
    ASSERT_NE(fresh, 3) << "the order given must differ from the hosted one";
    struct Case {
        const char *answer;
        int result, order;  // ppt's result, the commander's order after it
    } cases[] = {
        {"Continue where I left", 1, 3},
        {"Redo turn from start", 1, -1},
        {"Cancel", -1, -1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.answer);
        playonce();
        const auto before = dirfiles(gamedir());
        std::string script = std::string("waittext \"You have already played this turn\"\nclickon \"") + k.answer + "\"\n";
        if (k.result > 0) script += reports + "waittext \"End turn\"\nkey e\n";
        EXPECT_EQ(play(script), k.result);
        EXPECT_EQ(com[first()].hostord, k.order < 0 ? fresh : k.order);
        if (k.result < 0) EXPECT_TRUE(dirfiles(gamedir()) == before) << "Cancel changed the game's files";
    }
}

// A damaged orders file or one the intake refuses: the message, a fresh
// turn, and the turn goes on to be played.
TEST_F(TurnPlay, AnOrdersFileThatCannotBeUsedGivesAFreshTurn)
{
    struct Case {
        const char *what;
        std::function<void()> spoilstate;       // while the first turn is played
        std::function<void(std::string &)> spoilfile;  // on the file written
        const char *logged;
    } cases[] = {
        {"a byte changed", nullptr, [](std::string &b) { b[b.size() / 2] ^= 0x55; }, "its checksum is wrong"},
        {"a province that is not the nation's",
         [] {
             for (int l = 1; l <= nbrlands; l++)
                 if (land[l].owner != FIXHUMAN) {
                     land[l].owner = FIXHUMAN;
                     return;
                 }
         },
         nullptr, "is not the nation's"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        playonce(k.spoilstate);
        if (k.spoilfile) {
            std::string b = slurp(orders());
            k.spoilfile(b);
            spit(orders(), b);
        }
        remove("log.txt");
        EXPECT_EQ(play("waittext \"You have already played this turn\"\nclickon \"Continue where I left\"\n"
                       "waittext \"" + named("%s't turn file is corrupted and will not be used") + "\"\nkey Return\n" +
                       reports + "waittext \"End turn\"\nkey e\n"),
                  1);
        EXPECT_EQ(com[first()].hostord, fresh) << "the orders of the refused file were taken";
        std::string log = slurp("log.txt");
        EXPECT_NE(log.find("2h file: "), std::string::npos) << log;
        EXPECT_NE(log.find(k.logged), std::string::npos) << log;
    }
}

TEST_F(TurnPlay, APasswordIsAskedOnceARunAndTheMasterPasswordOpensTheNation)
{
    changeworld([] {
        strcpyn(nationpass[FIXHUMAN], "quartz7", PASSLEN);
        strcpyn(gamemasterpass, "zephyr9", PASSLEN);
    });
    ASSERT_FALSE(HasFatalFailure());
    seereports();
    remove("log.txt");
    const std::string ask = "waitbox \"" + named("Enter password for %s") + "\"\n";
    const auto before = dirfiles(gamedir());
    EXPECT_EQ(play(ask + "type \"guess42\"\nkey Return\nwaittext \"Wrong Password!\"\nkey Return\n"), -2);
    EXPECT_TRUE(dirfiles(gamedir()) == before);
    EXPECT_EQ(play(ask + "type \"zephyr9\"\nkey Return\n" + reports + "waittext \"End turn\"\nkey e\n"), 1);
    // Opened once: the next opening is not asked.
    EXPECT_EQ(play("waittext \"You have already played this turn\"\nclickon \"Redo turn from start\"\n" + reports +
                   "waittext \"End turn\"\nkey e\n"),
              1);
    // The nation's own password, in a run that knows none.
    memset(knownpass, 0, sizeof knownpass);
    EXPECT_EQ(play("waittext \"You have already played this turn\"\nclickon \"Redo turn from start\"\n" + ask +
                   "type \"quartz7\"\nkey Return\n" + reports + "waittext \"End turn\"\nkey e\n"),
              1);
    std::string log = slurp("log.txt");
    for (const char *p : {"quartz7", "zephyr9", "guess42"}) EXPECT_EQ(log.find(p), std::string::npos) << p << " logged";
}

using TurnPlayDeath = TurnPlay;

// The turn file gone or damaged when the turn is opened: the message, the
// program's quiet end, the game's files as they were.
TEST_F(TurnPlayDeath, AMissingOrDamagedTurnFileEndsTheProgramQuietly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string trn = gamedir() + "/" + nationstem(FIXHUMAN) + ".trn";
    struct Case {
        const char *what, *message;
        std::function<void()> spoil;
    } cases[] = {
        {"removed", "No turn file present", [trn] { fs::remove(trn); }},
        {"a byte changed", "Turn file is corrupted",
         [trn] {
             std::string b = slurp(trn);
             b[b.size() / 2] ^= 0x55;
             spit(trn, b);
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        makefixturegame(savedir());
        settings.textonly = 0;
        settings.minframems = 0;
        k.spoil();
        const auto before = dirfiles(gamedir());
        EXPECT_EXIT(play(std::string("waittext \"") + k.message + "\"\nkey Return\n"), testing::ExitedWithCode(0), "");
        EXPECT_TRUE(dirfiles(gamedir()) == before) << "the game's files changed";
    }
}

// The whole game state as the world file's body holds it.
std::string state()
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    putfather(f);
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

// A report of a battle followed: the record carrying its seed replayed
// (none when no record does), and every table of the turn as before.
TEST_F(TurnPlay, AReportsBattleIsReplayedAndTheTurnComesBack)
{
    int home = capital(FIXHUMAN), away = capital(FIXCOMPUTERS[0]);
    // Two records in the human's turn file: the computer's army of its
    // capital attacking at home, then the reverse.
    changeworld([&] {
        recordbattle(home, FIXHUMAN, FIXCOMPUTERS[0], 601);
        recordbattle(away, FIXCOMPUTERS[0], FIXHUMAN, 602);
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(countvcrs(FIXHUMAN, FIXTUREGAME), 2);

    com[first()].hostord = 3;
    struct Case {
        int seed;
        const char *played;  // the replay's line in the log, null none
    } cases[] = {{602, "seed602"}, {999, nullptr}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.seed);
        int m = newmsg(-1, FIXHUMAN, MSG_BATTLE, k.seed);
        mess[m].value[1] = away;
        const std::string before = state();
        remove("log.txt");
        RunScreen(0, 0);
        SeamScript(k.played ? ("waittext \"" + std::string(nation[FIXHUMAN].name) + " attacking " +
                               nation[FIXCOMPUTERS[0]].name + " in " + land[away].name + "\"\nkey Escape\nwait 5\nkey q\n")
                                  .c_str()
                            : "");
        gotoland = gotocom = -1;
        com[first()].arrowtime = 77;
        gotomsg(FIXHUMAN, FIXTUREGAME, m, 0);
        SeamScript(nullptr);
        std::string log = slurp("log.txt");
        EXPECT_NE(log.find("gotomsg: view vcr (seed " + std::to_string(k.seed) + ")"), std::string::npos);
        if (k.played) EXPECT_NE(log.find(k.played), std::string::npos) << log;
        else EXPECT_EQ(log.find("Playvcr"), std::string::npos) << "a replay without its record";
        EXPECT_TRUE(state() == before) << "the turn's state changed";
        EXPECT_EQ(com[first()].hostord, 3);
        EXPECT_EQ(com[first()].arrowtime, 77) << "what the turn worked out is kept";
        EXPECT_EQ(gotoland, -1);
        EXPECT_FALSE(fs::exists(std::string(temppath) + "/tmp_fl"));
    }
}

}  // namespace
