// A new game of one era's computer players on a random map, made by the
// program and hosted turn after turn in two copies at once, each in its own
// directories and under its own heap layout: after every turn both copies
// hold the same world and turn files byte for byte, the consistency check
// reported nothing, and every battle fought is fought again from its
// replay record to the checksums the hosting recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

#include "core/base/paths.h"
#include "core/content/monster.h"
#include "core/files/worldfile.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/base/str.h"
#include "core/rules/getters.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/tests/scratchdir.h"
#include "host/tests/gamecheck.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

// What the checks found over the turns hosted.
struct Checked {
    bool verbose = false;  // a line a turn on the standard output
    long peakkb = 0;       // the largest hosting run's peak memory
    int battles = 0, records = 0;
    std::vector<double> hostsecs;  // each turn's hosting, from its progress lines
    std::vector<std::pair<std::string, double>> phases;  // summed over the turns
};

// The checks after a hosted turn; a failure names the turn.
void checkturn(const GameTwins &g, int turn, Checked &c)
{
    std::string diff = gamedifference(g.save[0], g.save[1], g.game);
    ASSERT_EQ(diff, "") << "turn " << turn << ": the two copies differ first in " << diff;
    for (int i = 0; i < 2; i++) {
        std::string report = consistencyreport(g.log(i));
        ASSERT_EQ(report, "") << "turn " << turn << ": the consistency check reported in copy " << i << ": "
                              << report;
    }
    Refights r = refightturn(g.save[0], g.game);
    ASSERT_EQ(r.fault, "") << "a replay differs from its battle";
    int battles = nationbattles(g.log(0));
    EXPECT_EQ(int(r.seeds.size()), nationbattles(g.log(0), r.players))
        << "turn " << turn << ": every battle of a nation still in the game has its record";
    c.battles += battles;
    c.records += r.records;

    double secs = 0, most = -1;
    std::string costliest;
    for (const auto &[name, s] : phasetimes(g.out(0))) {
        secs += s;
        if (s > most) most = s, costliest = name;
        auto at = std::find_if(c.phases.begin(), c.phases.end(), [&](const auto &p) { return p.first == name; });
        if (at == c.phases.end()) c.phases.emplace_back(name, s);
        else at->second += s;
    }
    c.hostsecs.push_back(secs);
    if (c.verbose)
        printf("turn %3d  hosted in %.3f s (most: %s %.3f s)  battles %d  replays %d  peak %ld kB\n", turn, secs,
               costliest.c_str(), most, battles, r.records, std::max(g.peakkb[0], g.peakkb[1]));
}

// Makes the game in both copies (its first turn hosted) and hosts it until
// its world is at turn last.
void playgame(GameTwins &g, const std::string &make, int last, Checked &c)
{
    const std::string host = "-T -g --superhost --comptrn ";
    std::string fault = g.run(host + make + " " + g.game);
    ASSERT_EQ(fault, "");
    for (int turn = 1;; turn++) {
        checkturn(g, turn, c);
        if (testing::Test::HasFatalFailure() || turn + 1 >= last) return;
        fault = g.run(host + g.game);
        ASSERT_EQ(fault, "") << "hosting turn " << turn + 1;
        c.peakkb = std::max({c.peakkb, g.peakkb[0], g.peakkb[1]});
    }
}

// Where the copies are kept: the host syncs every file it writes to the
// disc (some four hundred in the ten turns of two copies), which a file
// system in memory does at once; else under the scratch directory.
struct GameRoot {
    std::string path;
    bool own = false;
    explicit GameRoot(const ScratchDir &d)
    {
        std::string tmpl = "/dev/shm/sov3game-XXXXXX";
        if (access("/dev/shm", W_OK) == 0 && mkdtemp(tmpl.data())) {
            path = tmpl;
            own = true;
        } else {
            path = d.dir.string();
        }
    }
    ~GameRoot()
    {
        std::error_code ec;
        if (own) fs::remove_all(path, ec);
    }
};

TEST(AiGameRun, TwoCopiesOfANewGameHostTheSameTenTurns)
{
    ScratchDir d;
    GameRoot root(d);
    fixturegame();  // the content the replays are fought with
    GameTwins g(root.path, "G", 21);
    Checked c;
    // The late era's 19 nations; a map of ten provinces a nation.
    playgame(g, "--allai --era 3 --randmap 10 --mapsize 1000 750", 11, c);
    if (HasFatalFailure()) return;
    EXPECT_EQ(c.hostsecs.size(), 10u);
    EXPECT_GE(c.records, c.battles);
    RecordProperty("battles", c.battles);
    RecordProperty("records", c.records);
    // The world is at turn 11: the game was made at turn 1 and hosted ten times.
    strcpyn(savepath, g.save[0].c_str(), PATHLEN);
    loadworld("G");
    EXPECT_EQ(curturn, 11);
    int players = 0;
    for (int n = 0; n < 80; n++) players += kingdom[n].controller == 2;
    EXPECT_GE(players, 10);
    std::error_code ec;
    EXPECT_GT(fs::file_size(g.gamedir(0) + "/" + "ftherlnd", ec), 0u);
}

// The long run, outside the test suite (bench/long-run runs it): the era
// with the most nations on the largest map the program makes, hosted
// SOV3_LONGRUN_TURNS turns (default 100) with the checks above after every
// turn, in SOV3_LONGRUN_DIR (default a scratch directory); a summary at the
// end.
TEST(LongRun, DISABLED_TheLargestGameOfComputerPlayers)
{
    const char *t = getenv("SOV3_LONGRUN_TURNS"), *dir = getenv("SOV3_LONGRUN_DIR");
    int turns = t && atoi(t) > 1 ? atoi(t) : 100;
    ScratchDir scratch;
    std::string root = dir && dir[0] ? std::string(dir) : scratch.dir.string();
    fs::remove_all(root);
    fixturegame();
    GameTwins g(root, "largest", 100);
    std::string fault = g.run("-T --makemap largest --mapprov 1495");
    ASSERT_EQ(fault, "");
    Checked c;
    c.verbose = true;
    playgame(g, "--allai --era 1 --mapfile largest.map", turns + 1, c);
    std::vector<double> secs = c.hostsecs;
    ASSERT_FALSE(secs.empty());
    std::sort(secs.begin(), secs.end());
    std::sort(c.phases.begin(), c.phases.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    std::error_code ec;
    auto world = fs::file_size(g.gamedir(0) + "/ftherlnd", ec);
    printf("\nThe long run: %zu turns of the early era's computer players on a map of 1,495 provinces, in %s\n",
           secs.size(), root.c_str());
    printf("  time a turn (hosting)  median %.3f s  worst %.3f s\n", secs[secs.size() / 2], secs.back());
    printf("  costliest phases (all turns):");
    for (size_t i = 0; i < c.phases.size() && i < 6; i++)
        printf(" %s %.2f s%s", c.phases[i].first.c_str(), c.phases[i].second, i + 1 < 6 ? "," : "");
    printf("\n  peak memory of a hosting run  %ld kB\n", c.peakkb);
    printf("  world file  %ju bytes\n", uintmax_t(world));
    printf("  battles fought  %d  replays checked  %d\n", c.battles, c.records);
    printf("  the two copies alike after every turn; no consistency report%s\n",
           HasFailure() ? " (but see the failures above)" : "");
}

// The checks themselves, on the small hosting fixtures: each finds what it
// looks for.
TEST(GameChecks, TheFirstTableThatDiffersIsNamed)
{
    // Each change to the fixture game gives what the naming ends with.
    struct Case {
        const char *what;
        std::string (*change)();
    };
    const Case cases[] = {
        {"nothing", [] { return std::string(); }},
        {"a province's people", [] { land[3].pop++; return std::string("in the lands table, record 3"); }},
        {"a kingdom's gold", [] { kingdom[1].gold++; return std::string("in the kingdoms table, record 1"); }},
        {"a god's hit points",
         [] {
             int u = com[fixnations[1].god].unr;
             unit[u].hp++;
             return "in the units table, record " + std::to_string(u);
         }},
        {"a commander's kills",
         [] {
             com[fixnations[2].second].kills++;
             return "in the commanders table, record " + std::to_string(fixnations[2].second);
         }},
        {"one more unit",
         [] {
             int n = highestunit + 1;
             unit[n] = unit[n - 1];
             unit[n].cnr = -1;
             highestunit = n;
             return "in the units table (" + std::to_string(n) + " records against " + std::to_string(n + 1) + ")";
         }},
        {"the independents' strength", [] { gameinfo.indepstr++; return std::string("in the game settings table"); }},
    };
    ScratchDir d;
    for (const Case &c : cases) {
        std::string a = d.path(std::string(c.what) + "-a"), b = d.path(std::string(c.what) + "-b"), want;
        for (const std::string &save : {a, b}) {
            strcpyn(savepath, save.c_str(), PATHLEN);
            fixturegame();
            if (save == b) want = c.change();
            fs::create_directories(save + "/" + FIXGAME);
            writefather(FIXGAME, FIXGNUMBER, FIXTURN);
        }
        std::string named = gamedifference(a, b, FIXGAME);
        if (want.empty()) {
            EXPECT_EQ(named, "") << c.what;
            continue;
        }
        EXPECT_EQ(named.rfind("ftherlnd differs at offset ", 0), 0u) << c.what << ": " << named;
        EXPECT_TRUE(named.size() >= want.size() && named.compare(named.size() - want.size(), want.size(), want) == 0)
            << c.what << ": " << named;
    }
}

// The battle fixture's two battles, watched by both nations: four records,
// each fought again to its checksums; once the units move faster than when
// the battles were hosted, a refight no longer matches its record.
TEST(GameChecks, EveryRecordFightsItsBattleAgain)
{
    ScratchDir d;
    std::string save = d.path("save");
    strcpyn(savepath, save.c_str(), PATHLEN);
    writebattlefixture();
    RunResult run = hostrun(save, "-T --host fixture", "SOV3_SEED=3");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nationbattles(slurp("log.txt")), 2);
    Refights r = refightturn(save, FIXGAME);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.records, 4);
    EXPECT_EQ(r.seeds.size(), 2u);

    std::vector<monsterrow> kept(monster, monster + MAXMONSTER);
    for (monsterrow &m : monster) m.ap = int16_t(m.ap * 3);
    r = refightturn(save, FIXGAME);
    std::copy(kept.begin(), kept.end(), monster);
    EXPECT_NE(r.fault.find("nation 0's record "), std::string::npos) << "[" << r.fault << "]" << r.records;
    EXPECT_EQ(r.records, 4);
}

// A fault the check repairs as it hosts shows in the log it reads.
TEST(GameChecks, ARepairedFaultIsReported)
{
    ScratchDir d;
    std::string save = d.path("save");
    strcpyn(savepath, save.c_str(), PATHLEN);
    fixturegame();
    EXPECT_EQ(consistencyreport("host_bugcheck\nfatherland ok\n"), "");
    com[fixnations[2].second].gems[3] = 120;
    fs::create_directories(save + "/" + FIXGAME);
    writefather(FIXGAME, FIXGNUMBER, FIXTURN);
    RunResult run = hostrun(save, "-T -g --superhost fixture");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(consistencyreport(slurp("log.txt")).find("bad gems 3 120"), std::string::npos)
        << slurp("log.txt");
}

}  // namespace
