// The local play loop of a saved game, in the program itself on the
// fixture game: which nation opens by itself and when the turn is hosted,
// and the "Play a Nation" list of a game with several humans.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/tests/scratchdir.h"
#include "gfx/tests/support/screentest.h"
#include "host/tests/hostgame.h"
#include "ui/tests/fixturegame.h"

namespace fs = std::filesystem;

namespace {

class PlayANation : public testing::Test {
public:
    ScratchDir d;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        makefixturegame(save());
    }
    std::string save() const { return d.path("save"); }
    std::string game() const { return save() + "/" + FIXTUREGAME; }
    static int worldturn()
    {
        int turn = -1;
        FILE *w = readfileheader(FIXTUREGAME, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
        if (w) fclose(w);
        return turn;
    }
    // The human's orders for the turn, as ending it writes them.
    static void ordersin()
    {
        int turn = -1, g = 0;
        worldheader(&turn, &g);
        if (testing::Test::HasFatalFailure()) return;
        loadfixtureturn(FIXHUMAN);
        write2h(FIXHUMAN, FIXTUREGAME, turn, g, 0);
    }
    // The first computer nation played by a human too; with autohost the
    // game hosts by itself once every turn is in.
    static void twohumans(int autohost)
    {
        int turn = -1, g = 0;
        worldheader(&turn, &g);
        if (testing::Test::HasFatalFailure()) return;
        loadworld(FIXTUREGAME);
        kingdom[FIXCOMPUTERS[0]].controller = 1;
        gameinfo.autohost = int8_t(autohost);
        writefather(FIXTUREGAME, g, turn);
        writetrn(FIXHUMAN, FIXTUREGAME, g, turn);
        writetrn(FIXCOMPUTERS[0], FIXTUREGAME, g, turn);
    }
    ScriptRun run(const std::string &script, const std::string &args = "")
    {
        return RunScripted(script, args + " --maxfps 200 " + FIXTUREGAME,
                           "SOV3_SEED=1 TMPDIR=" + d.dir.string() + " SOV3_LAYOUT=" + d.path("layout.txt"));
    }
    std::vector<Dump> boxes() const { return ReadDumps(d.path("layout.txt")); }
    bool listed() const
    {
        for (const Dump &b : boxes())
            if (b.title == "Play a Nation") return true;
        return false;
    }
    static size_t count(const std::string &s, const std::string &what)
    {
        size_t n = 0;
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
        return n;
    }
};

// One human and the world file: no list. The turn opens, 'e' writes the
// orders, the next pass hosts, the one after opens the new turn.
TEST_F(PlayANation, AGameOfOneHumanPlaysHostsAndPlaysOn)
{
    // The first turn's reports come first, then the map; the second turn
    // has none.
    ScriptRun r = run("waitbox \"Messages\"\nclickon \"Exit\"\nwaittext \"End turn\"\nkey e\n"
                      "waittext \"End turn\" 6000\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out << r.log;
    EXPECT_FALSE(listed());
    EXPECT_EQ(count(r.log, "Host it\n"), 1u) << r.log;
    EXPECT_EQ(worldturn(), 2);
    EXPECT_NE(r.log.find("ppt: gameturn 2 turn 1\n"), std::string::npos) << "the new turn opened";
}

// Every turn in on the first pass: the nation opens, nothing is hosted
// (and "Cancel" at the question leaves every file as it was).
TEST_F(PlayANation, OnTheFirstPassAReadyNationOpensAndNothingIsHosted)
{
    ordersin();
    const auto before = dirfiles(game());
    // The program ends after the game, rolling the credits until a key.
    ScriptRun r = run("waittext \"You have already played this turn\"\nclickon \"Cancel\"\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out << r.log;
    EXPECT_EQ(r.log.find("Host it"), std::string::npos);
    EXPECT_TRUE(dirfiles(game()) == before) << "a file of the game changed";
}

// Several humans: the list, with a nation whose orders are in hidden in a
// game that hosts by itself unless debugging; hosting with a turn not in
// is asked first.
TEST_F(PlayANation, TheListOfAGameThatHostsByItself)
{
    twohumans(1);
    ordersin();
    const std::string ready = nation[FIXHUMAN].name, pending = nation[FIXCOMPUTERS[0]].name;
    struct Case {
        const char *args;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {"", {pending + " (turn nbr 1)", "Host", "Exit"}, {"- " + ready + " (turn nbr 1)", "(turn number 1)"}},
        {"-d", {"(turn number 1)", "- " + ready + " (turn nbr 1)", pending + " (turn nbr 1)(2h -1)", "Host", "Exit"}, {}},
    };
    const auto before = dirfiles(game());
    for (const Case &k : cases) {
        SCOPED_TRACE(k.args);
        fs::remove(d.path("layout.txt"));
        ScriptRun r = run("waitbox \"Play a Nation\"\ndump list\nwait 1\nclickon \"Host\"\n"
                          "waittext \"Not everyone has played their turns\"\nclickon \"cancel\"\n"
                          "waitbox \"Play a Nation\"\nwait 1\nclickon \"Exit\"\nkey Escape\n",
                          k.args);
        ASSERT_EQ(r.status, 0) << r.err << r.out << r.log;
        std::vector<Dump> list = ReadDumps(r.dump("list"));
        ASSERT_EQ(list.size(), 1u);
        for (const std::string &t : k.shown) EXPECT_NE(list[0].find(t), nullptr) << t;
        for (const std::string &t : k.hidden) EXPECT_EQ(list[0].find(t), nullptr) << t;
        EXPECT_EQ(r.log.find("Host it"), std::string::npos);
        EXPECT_TRUE(dirfiles(game()) == before) << "a file of the game changed";
    }
}

}  // namespace
