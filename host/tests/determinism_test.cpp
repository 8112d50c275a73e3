// The same game files and the same seed give the same new turn, byte for
// byte, however memory is laid out and wherever the run keeps its
// temporary files. Each fixture below is a game hosted twice from two
// copies; a fixture is a row: its name, how it is written and how hosted.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/content/site.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/mercband.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

struct TwinFixture {
    const char *name;
    const char *game;                 // the game's directory under the save directory
    std::function<void()> make;       // writes the game into savepath
    const char *args;                 // the command line, game name included
};

const TwinFixture twinfixtures[] = {
    {"Fixture", FIXGAME, [] { writefixture(); }, "-T -g --statfile --scoredump fixture"},
    {"FixtureWithoutOrders", FIXGAME,
     [] {
         writefixture();
         fs::remove_all(fs::path(savepath) / FIXGAME / (std::string(nationstem(1)) + ".2h"));
     },
     "-T -g --statfile fixture"},
    {"WonGame", FIXGAME,
     [] {
         fixturegame();
         gameinfo.victorycond = 3;
         gameinfo.victoryvalue = 3;
         land[7].castle = land[7].owner = 1;
         fs::create_directories(fs::path(savepath) / FIXGAME);
         writefather(FIXGAME, FIXGNUMBER, FIXTURN);
         for (int n = 0; n < 2; n++) write2h(n, FIXGAME, FIXTURN, FIXGNUMBER, 555);
     },
     "-T -g --statfile --scoredump fixture"},
    {"Battles", FIXGAME, [] { writebattlefixture(); }, "-T -g --statfile fixture"},
    {"AllComputers", FIXGAME,
     [] {
         fixturegame();
         for (int n = 0; n < 3; n++) {
             kingdom[n].controller = 2;
             kingdom[n].ailevel = int16_t(1 + 2 * n);
             kingdom[n].aggression = int16_t(n == 1 ? 0 : 3);
         }
         fs::create_directories(fs::path(savepath) / FIXGAME);
         writefather(FIXGAME, FIXGNUMBER, FIXTURN);
     },
     "-T -g --superhost --statfile fixture"},
    {"March", FIXGAME, [] { writemarchfixture(); }, "-T -g --statfile fixture"},
    {"Economy", FIXGAME,
     [] {
         // Gods with a Sovrant, a temple, a site of effects, a pillager and a
         // band for hire that nation 0 bids on.
         fixturegame();
         for (FixNation &f : fixnations) com[f.god].sovstr = 3;
         land[1].temple = 1;
         for (int st = 1; st < MAXSITE && site[st].path != ENDPATH && land[3].site[0] == 0; st++)
             for (int k = 0; k < SITEFX; k++)
                 if (site[st].fxid[k] == LFX_DISEASE || site[st].fxid[k] == LFX_HEALING) land[3].site[0] = int16_t(st);
         com[fixnations[1].second].hostord = 30;
         int troop = unit[com[fixnations[2].god].unr].type;
         ASSERT_GE(popmercs("The Test Band", "Hired Hand", troop, troop, 4, 10, 40, 5, -1, 100), 0);
         kingdom[0].bid[0] = 80;
         kingdom[0].bidlnr[0] = 2;
         kingdom[0].gold -= 80;
         fs::create_directories(fs::path(savepath) / FIXGAME);
         writefather(FIXGAME, FIXGNUMBER, FIXTURN);
         for (int n = 0; n < 2; n++) write2h(n, FIXGAME, FIXTURN, FIXGNUMBER, 555);
     },
     "-T -g --statfile fixture"},
};

class Twins : public testing::TestWithParam<TwinFixture> {};

TEST_P(Twins, HostTheSameTurn)
{
    const TwinFixture &t = GetParam();
    ScratchDir d;
    std::string orig = d.path("orig");
    strcpyn(savepath, orig.c_str(), PATHLEN);
    t.make();
    int turn = -1;
    FILE *f = readfileheader(t.game, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);

    const char *perturb[2] = {"85", "170"};
    std::string dirs[2];
    for (int i = 0; i < 2; i++) {
        std::string save = d.path(i ? "b" : "a");
        fs::copy(orig, save, fs::copy_options::recursive);
        RunResult r = hostrun(save, t.args,
                              std::string("SOV3_SEED=7 MALLOC_PERTURB_=") + perturb[i] + " SOV3_TEMP=" +
                                  d.path(i ? "tmpb" : "tmpa"));
        ASSERT_EQ(r.status, 0) << r.err;
        dirs[i] = save + "/" + t.game;
    }
    strcpyn(savepath, d.path("a").c_str(), PATHLEN);
    int hosted = -1;
    f = readfileheader(t.game, 0, -1, 0, -1, &hosted, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(hosted, turn + 1);
    EXPECT_EQ(firstdifference(dirs[0], dirs[1]), "");
}

INSTANTIATE_TEST_SUITE_P(Games, Twins, testing::ValuesIn(twinfixtures),
                         [](const testing::TestParamInfo<TwinFixture> &i) { return std::string(i.param.name); });

// A host with a window writes what a text-only host writes from the same
// files and seed, even after the first start's benchmark has loaded,
// coloured and simplified a backdrop: what is only drawn draws from its own
// state of the visual generator, which the time seeders after each battle
// never read.
TEST(WindowedHosting, WritesTheBytesOfTextOnly)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDir d;
    std::string orig = d.path("orig");
    strcpyn(savepath, orig.c_str(), PATHLEN);
    writebattlefixture();
    // No preferences file: the detail is unchosen, so the first start runs
    // its benchmark over the plain backdrop. Waits only: no box stops the run.
    spit(d.path("script.txt"), "wait 0\n");
    fs::create_directories(d.path("shots"));
    const char *args[2] = {"-d -T -g --statfile fixture", "-d -w --res 320 240 -g --statfile fixture"};
    std::string dirs[2];
    for (int i = 0; i < 2; i++) {
        std::string save = d.path(i ? "window" : "text");
        fs::copy(orig, save, fs::copy_options::recursive);
        RunResult r = hostrun(save, args[i],
                              "SOV3_SEED=7 SOV3_TEMP=" + d.path(i ? "tmpw" : "tmpt") + " SOV3_EVENTS=" +
                                  d.path("script.txt") + " SOV3_SHOTS=" + d.path("shots"));
        ASSERT_EQ(r.status, 0) << args[i] << "\n" << r.err;
        dirs[i] = save + "/" + FIXGAME;
    }
    EXPECT_NE(slurp(d.path("log.txt")).find("Benchmark, fps"), std::string::npos) << "the backdrop ran";
    EXPECT_EQ(firstdifference(dirs[0], dirs[1]), "");
}

// The comparison names the first file and offset where two runs part.
TEST(TwinCompare, TheFirstDifferenceIsNamed)
{
    ScratchDir d;
    fs::create_directories("a");
    fs::create_directories("b");
    spit("a/same", "abc");
    spit("b/same", "abc");
    EXPECT_EQ(firstdifference("a", "b"), "");
    spit("a/x.trn", "abcdef");
    spit("b/x.trn", "abcXef");
    spit("a/z", "1");
    spit("b/z", "2");
    EXPECT_EQ(firstdifference("a", "b"), "x.trn differs at offset 3");
    spit("b/x.trn", "abcdefg");
    EXPECT_EQ(firstdifference("a", "b"), "x.trn differs at offset 6");
    spit("b/w", "");
    EXPECT_EQ(firstdifference("a", "b"), "w only in b");
}

}  // namespace
