// New games made by running the program: the host's all-computer game on a
// random map and on a listed one, the map chosen on the console, command
// lines that cannot make a game (and leave none behind), an old game of the
// same name, and two runs that must write the same bytes.
#include <gtest/gtest.h>

#include <map>

#include "core/base/rng.h"
#include "core/content/nation.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "world/tests/newgameworld.h"

namespace fs = std::filesystem;

namespace {

class NewGameRun : public NewGameWorld {
public:
    // The world file's turn, -1 when there is none.
    static int worldturn(const char *g)
    {
        if (!fs::exists(std::string(savepath) + "/" + g + "/ftherlnd")) return -1;
        int turn = -1;
        FILE *f = readfileheader(g, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
        if (f) fclose(f);
        return turn;
    }
    static std::vector<int> eranations(int era)
    {
        std::vector<int> v;
        for (int n = 0; n < MAXNATION; n++)
            if (nation[n].inuse != NATIONUNUSED && nation[n].era == era) v.push_back(n);
        return v;
    }
    static std::map<std::string, std::string> files(const std::string &d)
    {
        std::map<std::string, std::string> m;
        if (fs::is_directory(d))
            for (const auto &e : fs::directory_iterator(d)) m[e.path().filename().string()] = slurp(e.path().string());
        return m;
    }
};

// The host's road: an all-computer game of the early era on a random map
// of ten provinces per nation, hosted once.
TEST_F(NewGameRun, AnEarlyGameOnARandomMapIsHostedOnce)
{
    RunResult r = run("-T -g --superhost --allai --era 1 --randmap 10 --comptrn G", "SOV3_SEED=11");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Random Map Generation, Placing capitals ["), std::string::npos);
    EXPECT_TRUE(fs::exists(gamedir("G") + "/__randommap_G.rgb"));
    EXPECT_TRUE(fs::exists(gamedir("G") + "/__randommap_G.map"));
    EXPECT_EQ(worldturn("G"), 2);
    for (int n : eranations(1)) EXPECT_TRUE(checkcrc(trn("G", n).c_str())) << nation[n].name;
    for (int n : eranations(2)) EXPECT_FALSE(fs::exists(trn("G", n))) << nation[n].name;
    for (const auto &[name, bytes] : files(gamedir("G"))) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// Without --era the game is of the middle era. Hosted without
// --superhost, a game without a human ends at once, still at turn 1.
TEST_F(NewGameRun, TheMiddleEraUnlessAnotherIsGiven)
{
    writefixturemap();
    RunResult r = run("-T -g --allai --mapfile fixture.map --comptrn G", "SOV3_SEED=4");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp(dir.path("log.txt")).find("The true God has ascended!"), std::string::npos);
    EXPECT_EQ(worldturn("G"), 1);
    for (int n : eranations(2)) EXPECT_TRUE(fs::exists(trn("G", n))) << nation[n].name;
    for (int n : eranations(1)) EXPECT_FALSE(fs::exists(trn("G", n))) << nation[n].name;
}

// Command lines that cannot make a game end with their reason and write
// nothing of it.
TEST_F(NewGameRun, WhatCannotBeMadeLeavesNothing)
{
    writefixturemap();
    FixtureMap sea;
    sea.name = "allsea";
    sea.searows = sea.rows;
    writefixturemap(sea);
    struct Case {
        const char *args;
        const char *input;
        const char *message;
    } cases[] = {
        {"-T --allai G", "", "Text only mode can only be used with --tcpserver, --makemap or --host\n"},
        {"-T -g --allai", "", "This combination of switches is not supported\n\n"},
        {"-T -g --allai --mapfile nowhere.map G", "", "Map specified by --mapfile was not found\n"},
        {"-T -g --allai --mapfile allsea.map G", "", "can't find a valid starting province on the map allsea.map\n"},
        {"-T -g --allai G", "", "The input ended at the prompt \"Choose map number\"\n"},
        {"-T -g --allai G", "12\n", "The input ended at the prompt \"Choose map number\"\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = run(c.args, "SOV3_SEED=2", c.input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("N\xe5got gick fel!\n") + c.message);
        EXPECT_FALSE(fs::exists(gamedir("G")));
    }
}

// Without a map on the command line the maps are listed and one is asked
// for on the console; a number that names no map asks again, 1 cancels.
TEST_F(NewGameRun, TheMapIsChosenOnTheConsole)
{
    writefixturemap();
    RunResult r = run("-T -g --superhost --allai G", "SOV3_SEED=5", "12\n1000\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string list = "--------------\n5 <small random map>\n6 <medium random map>\n7 <large random map>\n"
                       "1000 The Fixture Isles\n1 Cancel\nChoose map number: ";
    size_t first = r.out.find(list);
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(list, first + 1), std::string::npos);
    EXPECT_EQ(worldturn("G"), 2);

    // Cancelled, there is no game for the host.
    fs::remove_all(gamedir("G"));
    r = run("-T -g --allai G", "SOV3_SEED=5", "1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no fatherland file found"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(gamedir("G")));
}

// An old game of the name goes first, with a line that says so: none of
// its files is left beside the new game's.
TEST_F(NewGameRun, AnOldGameOfTheNameIsDeletedFirst)
{
    writefixturemap();
    ASSERT_EQ(run("-T -g --allai --era 1 --mapfile fixture.map --comptrn G", "SOV3_SEED=6").status, 0);
    spit(gamedir("G") + "/notes.txt", "the host's own notes");
    RunResult r = run("-T -g --allai --era 3 --mapfile fixture.map --comptrn G", "SOV3_SEED=6");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Deleting the old game G\n"), 0u) << r.out;
    EXPECT_NE(slurp(dir.path("log.txt")).find("Deleting the old game G\n"), std::string::npos);
    for (int n : eranations(1)) EXPECT_FALSE(fs::exists(trn("G", n))) << nation[n].name;
    for (int n : eranations(3)) EXPECT_TRUE(fs::exists(trn("G", n))) << nation[n].name;
    EXPECT_EQ(slurp(gamedir("G") + "/notes.txt"), "the host's own notes");
}

// The same seed gives the same game, however memory is laid out: two runs
// in two save directories.
TEST_F(NewGameRun, TwoRunsWriteTheSameBytes)
{
    writefixturemap();
    std::map<std::string, std::string> made[2];
    for (int i = 0; i < 2; i++) {
        std::string save = dir.path(i ? "b" : "a");
        RunResult r = run("-T -g --allai --era 1 --mapfile fixture.map --comptrn --startprov 2 G",
                          std::string("SOV3_SEED=9 SOV3_SAVE=") + save + " MALLOC_PERTURB_=" + (i ? "170" : "85"));
        ASSERT_EQ(r.status, 0) << r.err;
        made[i] = files(save + "/G");
    }
    ASSERT_GT(made[0].size(), 20u);
    ASSERT_EQ(made[0].size(), made[1].size());
    for (const auto &[name, bytes] : made[0]) EXPECT_TRUE(made[1][name] == bytes) << name;
}

// Two creations in one process from the same seeds, in two save
// directories: the world and turn files of turn 1 are the same bytes.
TEST_F(NewGameRun, TwoCreationsInOneProcessWriteTheSameBytes)
{
    writefixturemap();
    strcpyn(settings.mapfile, "fixture.map", sizeof settings.mapfile);
    settings.comptrn = 1;
    std::map<std::string, std::string> made[2];
    for (int i = 0; i < 2; i++) {
        std::string save = dir.path(i ? "b" : "a");
        strcpyn(savepath, save.c_str(), PATHLEN);
        cleargame(1);
        gameinfo.era = 1;
        for (int n : eranations(1)) {
            kingdom[n].controller = 2;
            kingdom[n].ailevel = 2;
        }
        seedrnd(31);
        vsrand(31);
        ASSERT_EQ(cng("G", 0, nullptr), 1);
        made[i] = files(save + "/G");
    }
    ASSERT_EQ(made[0].size(), eranations(1).size() + 1);
    for (const auto &[name, bytes] : made[0]) EXPECT_TRUE(made[1][name] == bytes) << name;
}

}  // namespace
