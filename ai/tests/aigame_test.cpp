// Whole turns of a game of computer players: one world, one seed, the same
// orders and the same world file every time; and twenty hosted turns in
// which wars start and end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ai/airun.h"
#include "ai/tests/aigame.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "host/host.h"

namespace fs = std::filesystem;

namespace {

class AiGame : public testing::Test {
public:
    ScratchDir dir;
    char keptsave[PATHLEN];
    int keptlevel = dbglevel;
    void SetUp() override
    {
        strcpyn(keptsave, savepath, PATHLEN);
        strcpyn(savepath, dir.path("save").c_str(), PATHLEN);
    }
    void TearDown() override
    {
        strcpyn(savepath, keptsave, PATHLEN);
        dbglevel = keptlevel;
    }
};

// Every computer nation's run over a world loaded from its file gives the
// same world, byte for byte, whatever ran before: a run in between over the
// same world changed by hand leaves nothing behind that the next one reads.
TEST_F(AiGame, OneWorldLoadedTwiceGivesTheSameWorld)
{
    writeaigame();
    auto hostedai = [](int seed, bool changed) {
        loadaigame();
        if (changed)
            for (int l = 1; l <= nbrlands; l += 3) land[l].owner = land[l].castle = int8_t(l % AINATIONS);
        seedrnd(seed);
        host_ai();
        return worldbody();
    };
    loadaigame();
    std::string before = worldbody();
    std::string first = hostedai(31, false);
    hostedai(32, true);
    std::string second = hostedai(31, false);
    EXPECT_NE(first, before) << "the runs change the world";
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the world bodies differ";
}

// The program hosting the game turn after turn.
RunResult hostturn(const std::string &here, const std::string &args)
{
    std::string env = "HOME=" + here + "/home SOV3_DATA=" + here + " SOV3_CONF=" + here + " SOV3_SAVE=" + here +
                      "/save TMPDIR=" + here + " SDL_AUDIODRIVER=dummy SOV3_SEED=11";
    return runsov3(args, env);
}

// Twenty hosted turns: each runs every computer nation once, in nation
// order, and wars start and end in truces.
TEST_F(AiGame, TwentyHostedTurns)
{
    writeaigame();
    fs::create_directories(dir.path("home"));
    std::string names[AINATIONS];
    for (int n = 0; n < AINATIONS; n++) names[n] = nation[n].name;
    for (int t = 0; t < 20; t++) {
        RunResult r = hostturn(dir.dir.string(), std::string("-T -g --superhost -d -d ") + AIGAME);
        ASSERT_EQ(r.status, 0) << "turn " << t << ": " << r.err;
        std::string log = slurp("log.txt");
        // The order of the runs in this turn's log.
        std::string order;
        for (size_t at = log.find("-- AI running "); at != std::string::npos;
             at = log.find("-- AI running ", at + 1))
            for (int n = 0; n < AINATIONS; n++)
                if (log.compare(at + 14, names[n].size() + 7, names[n] + " (turn ") == 0) order += char('0' + n);
        EXPECT_EQ(order, "012345") << "turn " << t;
        EXPECT_NE(log.find("(turn " + std::to_string(AITURN + t) + ") --"), std::string::npos) << "turn " << t;
        fs::rename("log.txt", "log" + std::to_string(t) + ".txt");
    }
    // A war fades to a truce ten turns after it was declared.
    int wars = 0, ended = 0;
    for (int t = 0; t < 20; t++) {
        std::string log = slurp("log" + std::to_string(t) + ".txt");
        for (size_t at = log.find("Player "); at != std::string::npos; at = log.find("Player ", at + 1)) {
            int a = -1, b = -1;
            if (sscanf(log.c_str() + at, "Player %d started war with player %d", &a, &b) != 2) continue;
            wars++;
            if (t + 10 >= 20) continue;
            std::string truce = std::to_string(a) + " has requested a truce with " + std::to_string(b);
            EXPECT_NE(slurp("log" + std::to_string(t + 9) + ".txt").find(truce), std::string::npos)
                << "turn " << t << ": " << a << " against " << b;
            ended++;
        }
    }
    EXPECT_GT(wars, 0);
    EXPECT_GT(ended, 0);
}

}  // namespace
