// Hosting by running the program: a whole turn of the fixture game in
// text-only mode, world files it must refuse, and writes that fail.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/signals.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/guards.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/state/messages.h"
#include "host/driver/host.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

class HostRun : public testing::Test {
public:
    ScratchDir d;
    std::string save, game;
    void SetUp() override
    {
        save = d.path("save");
        game = save + "/" + FIXGAME;
        strcpyn(savepath, save.c_str(), PATHLEN);
        writefixture();
    }
    std::string trn(int n) const { return game + "/" + nationstem(n) + ".trn"; }
    std::string twoh(int n) const { return game + "/" + nationstem(n) + ".2h"; }
};

// The random events the luck phase of the logged turn drew, each checked to
// be a row of the table; -1 when the phases are not both there.
int eventsdrawn(const std::string &log)
{
    size_t luck = log.find("host: luck\n"), horrors = log.find("host: horror attacks\n");
    EXPECT_LT(luck, horrors);
    if (luck == std::string::npos || horrors == std::string::npos || luck > horrors) return -1;
    int drawn = 0;
    for (size_t p = log.find("  random event ", luck); p < horrors; p = log.find("  random event ", p + 1)) {
        int e = -1;
        EXPECT_EQ(sscanf(log.c_str() + p, "  random event %d\n", &e), 1);
        EXPECT_GE(e, 0);
        EXPECT_LT(e, 173);
        drawn++;
    }
    return drawn;
}

TEST_F(HostRun, ATurnIsHostedWithItsTurnFiles)
{
    RunResult r = hostrun(save, "-T -g -d -d fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    // Each step says how long it took, the reading first and the writing
    // last; only the phases of the table carry a number.
    std::string out = r.out;
    size_t at = 0;
    for (int i = 0; i <= HOSTPHASES + 1; i++) {
        char want[80];
        if (i == 0 || i > HOSTPHASES) snprintf(want, sizeof want, "\n%s ", i == 0 ? "read" : "write");
        else snprintf(want, sizeof want, "\nphase %2d/58 %s ", i, hostphases[i - 1].name);
        size_t p = ("\n" + out).find(want, at);
        ASSERT_NE(p, std::string::npos) << want << "\n" << out;
        at = p + 1;
    }
    EXPECT_EQ(out.find("phase  0/"), std::string::npos) << out;
    EXPECT_EQ(out.find("phase 59/"), std::string::npos) << out;

    // The log names the phases in the order of the table.
    std::string log = slurp("log.txt");
    at = log.find("hosting from turn nbr 3 to turn nbr 4 (turnnbr 3)\n");
    ASSERT_NE(at, std::string::npos) << log;
    int tagged = 0;
    for (const char *tag : {"host: init\n", "host: winners\n", "host: buildarmies\n", "host: messages\n",
                            "host: research\n", "host: train\n", "host: makeitems\n", "host: preach\n",
                            "host: fhtagn\n", "host: cast\n", "host: lostintimeandspace\n",
                            "host: lost in some hell\n", "host: search\n", "host: appoint\n", "host: rebirth\n",
                            "host: awakening\n", "host: blood\n", "host: luck\n", "host: horror attacks\n",
                            "host: special horrors2\n", "host: special horrors1\n", "host: assassin\n",
                            "host: move\n", "host: enchar\n", "host: magicitems\n", "host: unitfx\n",
                            "host: destealth\n", "host: build\n", "host: conscription\n", "host: comstuff\n",
                            "host: inc\n", "host: starve\n", "host: upkeep\n", "host: spreadsov\n",
                            "host: scales\n", "host: sovrantfx\n", "host: hybrids\n",
                            "host: featfx (highestland 8)\n", "host: deadeater\n", "host: age\n", "host: heal\n",
                            "host: insanity\n", "host: mercs\n", "host: heroes\n", "host: spy\n", "host: loosers\n",
                            "host: scorelist\n", "host: updateendstats (turn 3)\n", "host: becomehero\n",
                            "host: upditemsinplay\n", "host: aftermath\n"}) {
        size_t p = log.find(tag, at);
        ASSERT_NE(p, std::string::npos) << "no " << tag << " after offset " << at;
        at = p + 1;
        tagged++;
    }
    EXPECT_EQ(tagged, 51);
    // The phases of events, horrors, agents and the lost each run once, and
    // the events drawn are rows of the table.
    for (const char *tag : {"host: lostintimeandspace\n", "host: lost in some hell\n", "host: luck\n",
                            "host: horror attacks\n", "host: special horrors2\n", "host: special horrors1\n",
                            "host: assassin\n", "host: conscription\n", "host: heroes\n"})
    {
        size_t first = log.find(tag);
        EXPECT_NE(first, std::string::npos) << tag;
        EXPECT_EQ(log.find(tag, first + 1), std::string::npos) << tag << " twice";
    }
    EXPECT_GE(eventsdrawn(log), 0);
    EXPECT_EQ(log.find("Warning"), std::string::npos) << "the fixture passes every check";
    EXPECT_NE(log.find("host_bugcheck\n"), std::string::npos);

    // The new turn: the world file at turn 4 and a sound turn file for
    // each human nation, none for the computer.
    RunResult v = hostrun(save, "-T --verify fixture");
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_NE(slurp(game + "/ftherlnd.chk").find("turnnbr 4\n"), std::string::npos) << slurp(game + "/ftherlnd.chk");
    for (int n : {0, 1}) {
        ASSERT_TRUE(fs::exists(trn(n))) << n;
        EXPECT_TRUE(checkcrc(trn(n).c_str())) << n;
        int turn = -1;
        FILE *f = readfileheader(FIXGAME, FIXGNUMBER, 4, 1, n, &turn, nullptr, nullptr, nullptr);
        ASSERT_NE(f, nullptr) << n;
        fclose(f);
        EXPECT_EQ(turn, 4);
    }
    EXPECT_FALSE(fs::exists(trn(2)));
    for (const auto &[name, bytes] : dirfiles(game)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;

    // The scratch province of staged fights is left empty.
    loadworld();
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0) EXPECT_NE(unit[u].lnr, 0) << "unit " << u;
}

// A signal that came while hosting ends the program at the next phase, the
// orderly way, and the hosted turn stays as it was.
TEST_F(HostRun, ASignalEndsHostingBetweenPhases)
{
    auto before = dirfiles(game);
    strcpyn(temppath, d.path("tmp").c_str(), PATHLEN);
    fs::create_directory(temppath);
    EXPECT_EXIT(
        {
            settings.textonly = 1;
            for (int32_t *g : guardwords) *g = GUARDVALUE;
            catchsignals();
            raise(SIGTERM);
            host(FIXGAME, -1);
            fputs("hosted\n", stderr);
            _exit(3);
        },
        testing::ExitedWithCode(0), "^$");
    EXPECT_TRUE(dirfiles(game) == before);
}

// A world file that cannot be hosted ends the run with its message and
// leaves the game's directory exactly as it was.

// Each nation rolls for events every turn with a chance of a few in a
// hundred on this small fixture, so a turn may bring none: of a dozen seeds,
// some bring events, and those drawn are rows of the table.
TEST_F(HostRun, TheNationsRollForEvents)
{
    int seeds = 0, drawn = 0;
    for (int seed = 1; seed <= 12 && drawn == 0; seed++, seeds++) {
        fs::remove_all(save);
        writefixture();
        fs::remove("log.txt");
        RunResult r = hostrun(save, "-T -g -d -d fixture", "SOV3_SEED=" + std::to_string(seed));
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        int n = eventsdrawn(slurp("log.txt"));
        ASSERT_GE(n, 0) << "seed " << seed;
        drawn += n;
    }
    EXPECT_GT(drawn, 0) << "no random event in " << seeds << " hosted turns";
}
TEST_F(HostRun, BadWorldFilesAreRefusedAndTouchNothing)
{
    std::string world = slurp(game + "/ftherlnd");
    std::string otherversion = world;
    otherversion[6 + 4] = 100;  // the version field: a file of an older program
    otherversion[6 + 5] = 0;
    struct Case {
        const char *what;
        std::string bytes;  // absent when empty and missing is set
        bool missing;
        const char *message;
    } cases[] = {
        {"missing", "", true, "no fatherland file found"},
        {"empty", "", false, "no Sovrants file"},
        {"not a game file", "just some text, no header at all", false, "no Sovrants file"},
        {"cut after the header", world.substr(0, 80), false, nullptr},
        {"cut in the middle", world.substr(0, world.size() / 2), false, nullptr},
        {"cut before the end", world.substr(0, world.size() - 3), false, nullptr},
        {"an older program's", otherversion, false, "Save file is from Sovrants - Maelgrith"},
    };
    for (const Case &c : cases) {
        if (c.missing) {
            fs::remove(game + "/ftherlnd");
        } else {
            spit(game + "/ftherlnd", c.bytes);
        }
        auto before = dirfiles(game);
        RunResult r = hostrun(save, "-T -g --statfile fixture");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find("N\xe5got gick fel!\n"), std::string::npos) << c.what << ": " << r.err;
        if (c.message) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        }
        EXPECT_TRUE(dirfiles(game) == before) << c.what;
        EXPECT_FALSE(fs::exists(game + "/stats.txt")) << c.what;
    }
}

// A write that fails anywhere in the new turn leaves the hosted turn whole,
// and the turn is hosted again once the fault is gone.
TEST_F(HostRun, AFailedWriteLeavesTheTurnWhole)
{
    std::vector<std::string> blocks = {"ftherlnd.tmp", std::string(nationstem(0)) + ".trn.tmp",
                                       std::string(nationstem(1)) + ".trn.tmp", "stats.txt.tmp"};
    for (const std::string &blocked : blocks) {
        auto before = dirfiles(game);
        fs::create_directory(game + "/" + blocked);
        RunResult r = hostrun(save, "-T -g --statfile fixture");
        EXPECT_EQ(r.status, 1) << blocked;
        EXPECT_FALSE(r.err.empty()) << blocked;
        EXPECT_TRUE(dirfiles(game) == before) << blocked << ": " << firstdifference(game, game);
        fs::remove(game + "/" + blocked);
    }
    RunResult r = hostrun(save, "-T -g --statfile fixture");
    ASSERT_EQ(r.status, 0) << r.err;
    int turn = -1;
    FILE *f = readfileheader(FIXGAME, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(turn, 4);
    EXPECT_TRUE(fs::exists(game + "/stats.txt"));
}

TEST_F(HostRun, StatisticsSayWhoPlayed)
{
    fs::remove(twoh(1));
    RunResult r = hostrun(save, "-T -g --statfile fixture");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(game + "/stats.txt"), std::string("Statistics for game 'fixture' turn 3\n\n") + nation[0].name +
                                              " played this turn\n" + nation[1].name + " didn't play this turn\n" +
                                              nation[2].name + " is computer controlled\n");
}

// The operator's commands run around the hosting; a failing one is logged
// and the turn is hosted all the same.
TEST_F(HostRun, HooksRunAroundTheTurnAndNeverStopIt)
{
    RunResult r = hostrun(save, "-T -g -d --preexec 'echo pre >>hooks.txt; exit 3' --postexec 'echo post >>hooks.txt' "
                                "fixture");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp("hooks.txt"), "pre\npost\n");
    std::string log = slurp("log.txt");
    size_t pre = log.find("Running --preexec command\n  echo pre >>hooks.txt; exit 3\n  --preexec status 3\n");
    size_t hosted = log.find("hosting from turn nbr 3");
    size_t post = log.find("Running --postexec command\n");
    ASSERT_NE(pre, std::string::npos) << log;
    EXPECT_LT(pre, hosted);
    EXPECT_LT(hosted, post);
    EXPECT_NE(log.find("  --postexec status 0\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(trn(0)));
}

// A damaged orders file is reported in its check file; the others are
// still checked.
TEST_F(HostRun, VerifyReportsADamagedOrdersFileAndGoesOn)
{
    std::string b = slurp(twoh(0));
    b[10] = 100;  // the version of an older program
    b[11] = 0;
    b.resize(b.size() - 2);
    spit(twoh(0), withcrc(b));
    RunResult r = hostrun(save, "-T --verify fixture");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(game + "/" + nationstem(0) + ".chk"),
              "Error: the file is of version 100, which this program does not read\n");
    EXPECT_EQ(slurp(game + "/" + nationstem(1) + ".chk").substr(0, 15), "2h file is OK!\n");
    EXPECT_NE(slurp(game + "/ftherlnd.chk").find("turnnbr 3\n"), std::string::npos);
}

// A game whose winner is known: the turn that finds the winner tells
// everyone and says so on the console, the next one ends the program with
// a failure a scheduled host notices and writes nothing, unless the
// super-host lets the computers play on.
TEST_F(HostRun, AWonGameEnds)
{
    fixturegame();
    gameinfo.victorycond = 3;
    gameinfo.victoryvalue = 3;
    land[7].castle = land[7].owner = 1;
    writefather(FIXGAME, FIXGNUMBER, FIXTURN);
    for (int n = 0; n < 2; n++) write2h(n, FIXGAME, FIXTURN, FIXGNUMBER, 555);
    RunResult r = hostrun(save, "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string over = "Game Over! The winner is " + std::string(nation[1].name) + ".\n";
    EXPECT_NE(r.out.find(over), std::string::npos) << r.out;
    EXPECT_NE(slurp("log.txt").find(over), std::string::npos);

    loadworld();
    EXPECT_EQ(gameinfo.winner, 1);
    EXPECT_EQ(kingdom[0].controller, -2) << "the losing human";
    EXPECT_EQ(kingdom[2].controller, 2);
    for (int n : {0, 1}) {
        cleargame(1);
        int turn = -1;
        FILE *f = readfileheader(FIXGAME, FIXGNUMBER, 4, 1, n, &turn, nullptr, nullptr, nullptr);
        ASSERT_NE(f, nullptr) << n;
        gettrndta(n, f);
        fclose(f);
        bool told = false;
        for (int m = 0; m <= highestmsg; m++)
            told = told || std::string(mess[m].text).rfind("Rejoice! A true god has ascended!", 0) == 0;
        EXPECT_TRUE(told) << n;
    }

    auto before = dirfiles(game);
    r = hostrun(save, "-T -g fixture");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("This game is over: " + std::string(nation[1].name) +
                         " has won it. There is nothing more to host."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("Game Over!"), std::string::npos) << "said once, by the turn that found the winner";
    EXPECT_NE(slurp("log.txt").find("The true God has ascended!\n"), std::string::npos);
    EXPECT_TRUE(dirfiles(game) == before);

    r = hostrun(save, "-T -g --superhost fixture");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp("log.txt").find("Game Over!\n"), std::string::npos);
    int turn = -1;
    FILE *f = readfileheader(FIXGAME, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(turn, 5) << "hosted on";
}

}  // namespace
