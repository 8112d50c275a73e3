// Whole turns of a game of computer players: one world, one seed, the same
// orders and the same world file every time; and twenty hosted turns in
// which wars start and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/airun.h"
#include "ai/strength.h"
#include "ai/troopmemo.h"
#include "host/orders/moverules.h"
#include "ai/tests/aigame.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/worldfile.h"
#include "core/content/nation.h"
#include "core/rules/getters.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/driver/host.h"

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

// From the first military chooser of a run to the last (steps 5 to 11) the
// strengths and movement words of the armies stay as they are: the turn
// asks each of them once and keeps the answer for the choosers after.
// The strengths of the nation's living commanders' armies.
std::vector<std::pair<int, int>> armystrengths(int n)
{
    std::vector<std::pair<int, int>> v;
    for (int c = 0; c <= highestcom; c++) {
        int u = com[c].unr;
        if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == n) v.push_back({c, comstr(c)});
    }
    return v;
}
// Their movement words, which the choosers' memo keeps for the same stretch.
std::vector<std::pair<int, int>> armywords(int n)
{
    std::vector<std::pair<int, int>> v;
    for (int c = 0; c <= highestcom; c++) {
        int u = com[c].unr;
        if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == n) v.push_back({c, moveflags(c)});
    }
    return v;
}

// Every commander's body and squad links, which squad2com's memo keeps for
// the same stretch.
std::vector<int> armylinks()
{
    std::vector<int> v;
    for (int c = 0; c <= highestcom; c++) {
        v.push_back(com[c].unr);
        for (int s : com[c].sqd) v.push_back(s);
    }
    return v;
}

TEST_F(AiGame, TheMilitaryChoosersChangeNoArmysStrength)
{
    writeaigame();
    loadaigame();
    static std::vector<std::pair<int, int>> first, words;
    static std::vector<int> links;
    static int checked;
    checked = 0;
    aistepwatch = [](int n, int step) {
        if (step == 5) first = armystrengths(n), words = armywords(n), links = armylinks();
        if (step == 12) {
            EXPECT_EQ(armystrengths(n), first) << "nation " << n;
            EXPECT_EQ(armywords(n), words) << "nation " << n;
            EXPECT_EQ(armylinks(), links) << "nation " << n;
            checked += first.empty() ? 0 : 1;
        }
    };
    seedrnd(31);
    host_ai();
    aistepwatch = nullptr;
    EXPECT_EQ(checked, AINATIONS);
}

// The answers the phase keeps of troops and commanders (their strengths,
// the troops' places in an army) change nothing: the computer players'
// phase with them and with every answer measured afresh gives the same
// world, the same log and leaves the generator in the same place, under
// several seeds, with troops of a type that differ.
TEST_F(AiGame, TheKeptAnswersChangeNoOrderLineOrDraw)
{
    writeaigame();
    dbglevel = 2;
    struct Run {
        std::string world, log;
        rngstaterec rng;
    };
    auto run = [](int seed, bool kept) {
        loadaigame();
        // Troops of a type that are not alike: of other hit points (more
        // than the few the game's troops have, whose strength would be the
        // least of 5 whatever their wounds), years and experience.
        for (int u = 0; u <= highestunit; u++) {
            unitrec &r = unit[u];
            if (r.hp <= 0) continue;
            r.hp = int16_t(40 + u % 5);
            r.xp = int16_t(u * 7 % 60);
            r.age = int16_t(u * 13 % 90);
        }
        dbgreset();
        seedrnd(seed);
        troopmemos = kept;
        host_ai();
        troopmemos = 1;
        dbgflush();
        return Run{worldbody(), slurp("log.txt"), rngstate};
    };
    int attacks = 0;
    for (int seed : {31, 32, 33, 34}) {
        Run plain = run(seed, false), kept = run(seed, true);
        EXPECT_TRUE(kept.world == plain.world) << "seed " << seed;
        EXPECT_EQ(kept.log, plain.log) << "seed " << seed;
        EXPECT_EQ(kept.rng.index, plain.rng.index) << "seed " << seed;
        EXPECT_EQ(kept.rng.shift, plain.rng.shift) << "seed " << seed;
        EXPECT_EQ(kept.rng.xorw, plain.rng.xorw) << "seed " << seed;
        attacks += plain.log.find("attacking") != std::string::npos;
    }
    EXPECT_GT(attacks, 0) << "the armies compared";
}

// The program hosting the game turn after turn, under a seed where a war
// between the six fades to a truce within the twenty turns (fighting
// renews the ill will, so under some seeds none does).
RunResult hostturn(const std::string &here, const std::string &args)
{
    // The data the build generated beside the program: the battle maps
    // that armies, random events and horrors fight on.
    std::string data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    std::string env = "HOME=" + here + "/home SOV3_DATA=" + data + " SOV3_CONF=" + here + " SOV3_SAVE=" + here +
                      "/save TMPDIR=" + here + " SDL_AUDIODRIVER=dummy SOV3_SEED=1";
    return runsov3(args, env);
}

// The nations run in a turn's log, in the order of their runs, each
// followed by "|"; "?" for a run of another turn.
std::string runorder(const std::string &log, int turn)
{
    std::string order;
    const std::string tail = " (turn " + std::to_string(turn) + ") --\n";
    for (size_t at = log.find("-- AI running "); at != std::string::npos; at = log.find("-- AI running ", at + 1)) {
        size_t line = log.find('\n', at);
        size_t end = log.find(tail, at);
        order += end != std::string::npos && end + tail.size() - 1 == line ? log.substr(at + 14, end - at - 14) + "|"
                                                                           : "?";
    }
    return order;
}

// The wars declared in the turns' logs (one log a turn); a war fades to a
// truce nine turns after it was declared, later when attacks between the
// two renewed the ill will, never sooner. How many were declared and how
// many of them ended within the logs.
std::pair<int, int> warsandtruces(const std::vector<std::string> &logs)
{
    int wars = 0, ended = 0;
    for (size_t t = 0; t < logs.size(); t++) {
        const std::string &log = logs[t];
        for (size_t at = log.find("Player "); at != std::string::npos; at = log.find("Player ", at + 1)) {
            int a = -1, b = -1;
            if (sscanf(log.c_str() + at, "Player %d started war with player %d", &a, &b) != 2) continue;
            wars++;
            // A line of its own: nation 1's truce is not found in nation 11's.
            std::string truce = "\n" + std::to_string(a) + " has requested a truce with " + std::to_string(b) + "\n";
            size_t when = t;
            while (when < logs.size() && logs[when].find(truce) == std::string::npos) when++;
            if (when == logs.size()) continue;
            EXPECT_GE(when, t + 9) << "turn " << t << ": " << a << " and " << b;
            ended++;
        }
    }
    return {wars, ended};
}

// Twenty hosted turns: each runs every computer nation still in the game
// once, in nation order, and wars start and end in truces.
TEST_F(AiGame, TwentyHostedTurns)
{
    writeaigame();
    fs::create_directories(dir.path("home"));
    std::vector<std::string> logs;
    for (int t = 0; t < 20; t++) {
        // The nations still in the game (a nation may be conquered).
        loadaigame(AIGAME);
        std::string want;
        for (int n = 0; n < AINATIONS; n++)
            if (kingdom[n].controller == 2) want += std::string(nation[n].name) + "|";
        if (t == 0) ASSERT_EQ(std::count(want.begin(), want.end(), '|'), AINATIONS);
        RunResult r = hostturn(dir.dir.string(), std::string("-T -g --superhost -d -d ") + AIGAME);
        ASSERT_EQ(r.status, 0) << "turn " << t << ": " << r.err;
        logs.push_back(slurp("log.txt"));
        EXPECT_EQ(runorder(logs.back(), AITURN + t), want) << "turn " << t;
    }
    auto [wars, ended] = warsandtruces(logs);
    EXPECT_GT(wars, 0);
    EXPECT_GT(ended, 0);
}

// A new game of computer players made and hosted by the program, the way a
// host runs one: a random map crowded enough (80 provinces for the 24
// nations of the early era) that nations border each other from the start,
// the game created and hosted with --allai, then a turn a run. Every turn
// runs each computer nation still in the game once, in nation order; wars start and end in
// truces; and two copies of the game hosted with one seed stay alike. After
// the first turn the provinces are emptied of most of their people, so
// that no nation can pay its troops and a war does not wait for the 5 %
// chance of a nation that can.
TEST_F(AiGame, ANewGameOfComputerPlayersHostedTwentyTurns)
{
    std::string here = dir.dir.string();
    fs::create_directories(here + "/home");
    std::string data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    // A seed under which a war is declared early enough, between nations
    // that both stay in the game, for its truce to be seen: random events
    // knock the defenceless out of the game.
    auto run = [&](const std::string &save, const std::string &args) {
        return runsov3(args, "HOME=" + here + "/home SOV3_DATA=" + data + " SOV3_CONF=" + here + " SOV3_SAVE=" +
                                 save + " SOV3_MAPS=" + here + "/maps SOV3_LOCALMAPS=" + here +
                                 "/local TMPDIR=" + here + " SDL_AUDIODRIVER=dummy SOV3_SEED=1");
    };
    std::string save = here + "/save";
    RunResult r = run(save, "-T --makemap crowd --mapprov 80");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(save, "-T -g --superhost --allai --era 1 --mapfile crowd.map -d -d G");
    ASSERT_EQ(r.status, 0) << r.err;

    // The early era's nations, each run once a turn in nation order.
    aigame();  // the content
    std::string want;
    std::vector<std::string> names;
    for (int n = 0; n < MAXNATION && n < 80; n++)
        if (nation[n].inuse != NATIONUNUSED && nation[n].era == 1) names.push_back(nation[n].name);
    for (size_t i = 0; i < names.size(); i++) want += names[i] + "|";
    ASSERT_GE(names.size(), 20u);

    std::vector<std::string> logs;
    int left = 0;
    for (int t = 1; t <= 20; t++) {
        if (t > 1) {
            // Only the nations still in the game run: one that has lost its
            // last fortress or all its Sovrant is out.
            loadaigame("G");
            want.clear();
            left = 0;
            for (int n = 0; n < 80; n++)
                if (kingdom[n].controller == 2) want += std::string(nation[n].name) + "|", left++;
            if (t == 2) {
                for (int l = 1; l <= nbrlands; l++) land[l].pop = 10;
                writefather("G", lastgamenbr, curturn);
            }
            r = run(save, "-T -g --superhost -d -d G");
            ASSERT_EQ(r.status, 0) << "turn " << t << ": " << r.err;
        }
        logs.push_back(slurp("log.txt"));
        EXPECT_EQ(runorder(logs.back(), t), want) << "turn " << t;
    }
    // Most are still in the game at the end.
    EXPECT_GE(2 * left, int(names.size()));
    auto [wars, ended] = warsandtruces(logs);
    EXPECT_GT(wars, 0);
    EXPECT_GT(ended, 0);

    // Two copies, one seed, two more turns each: the same files.
    std::string copy = here + "/copy";
    fs::copy(save, copy, fs::copy_options::recursive);
    for (int t = 0; t < 2; t++)
        for (const std::string &s : {save, copy}) {
            r = run(s, "-T -g --superhost G");
            ASSERT_EQ(r.status, 0) << r.err;
        }
    int compared = 0;
    for (const auto &e : fs::directory_iterator(save + "/G")) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(slurp(e.path().string()) == slurp(copy + "/G/" + name)) << name;
        compared++;
    }
    EXPECT_TRUE(fs::exists(save + "/G/ftherlnd"));
    EXPECT_GT(compared, 0);
}

}  // namespace
