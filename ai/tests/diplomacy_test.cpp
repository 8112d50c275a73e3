// Diplomacy: fading hostility, the two magnet provinces, wars started when
// a nation is ready, and the choice of the nation war is declared on.
#include <gtest/gtest.h>

#include <string>

#include "ai/diplomacy.h"
#include "ai/predicates.h"
#include "ai/tests/aiworld.h"
#include "core/content/nation.h"
#include "host/tests/draws.h"
#include "core/state/messages.h"

namespace {

constexpr int N = 3;

class Diplomacy : public AiWorld {
public:
    // The reports a nation has, each followed by "|".
    static std::string reportsof(int n)
    {
        std::string all;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == n)
                all += std::to_string(mess[m].sender) + ":" + mess[m].text + "|";
        return all;
    }
};

// Hostility fades by one each run, after a cap at 75; the truce is logged
// when it reaches 0. Allies and nations out of play are left alone.
TEST_F(Diplomacy, HostilityFadesToATruce)
{
    dbglevel = 1;
    line(4);
    nationat(N, 2, 1);
    for (int j : {4, 5, 6, 7}) kingdom[j].controller = 2;
    kingdom[8].controller = -1;
    relations[N][4] = 10;
    relations[N][5] = 120;
    relations[N][6] = -1;
    relations[N][8] = 10;
    relations[4][N] = 10;  // only the nation's own row changes
    for (int run = 1; run <= 10; run++) {
        ai_pm(N);
        EXPECT_EQ(relations[N][4], 10 - run);
        EXPECT_EQ(occurrences(logtext(), "3 has requested a truce with 4"), run == 10) << "run " << run;
    }
    EXPECT_EQ(relations[N][5], 74 - 9);
    EXPECT_EQ(relations[N][6], -1);
    EXPECT_EQ(relations[N][8], 10);
    EXPECT_EQ(relations[4][N], 10);
    ai_pm(N);
    EXPECT_EQ(relations[N][4], 0);
    EXPECT_EQ(occurrences(logtext(), "requested a truce with 4"), 1);
    EXPECT_EQ(occurrences(logtext(), "requested a truce with 5"), 0);
}

TEST_F(Diplomacy, TheFirstCapIsSeventyFive)
{
    line(2);
    nationat(N, 2, 1);
    kingdom[4].controller = 1;
    relations[N][4] = 120;
    ai_pm(N);
    EXPECT_EQ(relations[N][4], 74);
    relations[N][4] = 1;
    ai_pm(N);
    EXPECT_EQ(relations[N][4], 0);
}

struct MagnetCase {
    const char *name;
    std::function<void()> world;    // after a line of 8, N's capital at 1
    std::vector<draws::want> steer;
    int front, target, turns;       // turns -1: not checked
};

// N has fortresses at 1 (its capital) and wherever a case puts one; 4 is
// another computer nation.
const MagnetCase magnetcases[] = {
    {"Nothing", [] {}, {draws::ge(100, 10)}, 0, 0, 0},
    {"ABesiegedFortress",
     [] {
         land[3].fort = land[5].fort = 1;
         land[3].castle = land[5].castle = N;
         land[3].owner = land[5].owner = 4;
     },
     {draws::ge(100, 10)}, 3, 0, 0},
    {"TheLostCapitalComesFirst",
     [] {
         land[3].fort = 1, land[3].castle = N, land[3].owner = 4;
         land[1].owner = 4;
     },
     {draws::ge(100, 10)}, 1, 0, 0},
    {"AnOwnSiege",
     [] {
         land[6].fort = 1, land[6].owner = N, land[6].castle = 4;
         kingdom[N].aitarget = 7, kingdom[N].aitargetturns = 5;
     },
     {}, 0, 6, 4},
    {"AnOwnSiegeReplacesTheDrawnTarget",
     [] {
         land[6].fort = 1, land[6].owner = N, land[6].castle = 4;
         land[7].fort = 1, land[7].owner = land[7].castle = 4;
         relations[N][4] = 10;
     },
     {draws::lt(100, 10), draws::lt(100, 10), draws::eq(2, 1), draws::any(10)}, 0, 6, 4},  // 7 drawn
    {"TheTargetIsKept",
     [] { kingdom[N].aitarget = 7, kingdom[N].aitargetturns = 3; },
     {}, 0, 7, 2},
    {"TheTargetIsDroppedOnItsLastTurn",
     [] { kingdom[N].aitarget = 7, kingdom[N].aitargetturns = 1; },
     {draws::ge(100, 10)}, 0, 0, 0},
    {"ATakenTargetIsDropped",
     [] {
         kingdom[N].aitarget = 7, kingdom[N].aitargetturns = 5;
         AiWorld::prov(7, N, 100);
     },
     {draws::ge(100, 10)}, 0, 0, -1},
    {"AHostileFortressIsDrawn",
     [] {
         land[4].fort = land[7].fort = land[8].fort = 1;
         land[4].owner = land[4].castle = 4;
         land[7].owner = land[7].castle = 4;  // hostile: at war with 4
         relations[N][4] = 10;
     },
     {draws::lt(100, 10), draws::lt(100, 10), draws::eq(3, 1), draws::eq(10, 4)}, 0, 7, 5 + 2},
    {"NoTargetWithoutTheSecondDraw",
     [] { land[8].fort = 1; },
     {draws::lt(100, 10), draws::ge(100, 10)}, 0, 0, 0},
};

class Magnets : public Diplomacy, public testing::WithParamInterface<MagnetCase> {};

TEST_P(Magnets, FrontAndTarget)
{
    const MagnetCase &c = GetParam();
    line(8);
    nationat(N, 2, 1);
    kingdom[4].controller = 2;
    land[1].fort = 1;
    relations[N][5] = 50;  // at war already: no war is started
    kingdom[5].controller = 2;
    c.world();
    if (!c.steer.empty()) ASSERT_TRUE(draws::seek(c.steer));
    ai_pm(N);
    EXPECT_EQ(kingdom[N].aifront, c.front);
    EXPECT_EQ(kingdom[N].aitarget, c.target);
    if (c.turns >= 0) EXPECT_EQ(kingdom[N].aitargetturns, c.turns);
}

INSTANTIATE_TEST_SUITE_P(Cases, Magnets, testing::ValuesIn(magnetcases),
                         [](const testing::TestParamInfo<MagnetCase> &i) { return std::string(i.param.name); });

TEST_F(Diplomacy, ACapitalOffTheMapIsFatal)
{
    line(2);
    nationat(N, 2, 1);
    kingdom[N].capital = 0;
    EXPECT_EXIT(ai_pm(N), testing::ExitedWithCode(1), "ai: bad home");
    kingdom[N].capital = -1;
    EXPECT_EXIT(ai_pm(N), testing::ExitedWithCode(1), "ai: bad home");
    kingdom[N].capital = 3;
    EXPECT_EXIT(ai_pm(N), testing::ExitedWithCode(1), "ai: bad home");
}

// War opportunities: at peace, ready and beside a playing nation.
TEST_F(Diplomacy, AReadyNationAtPeaceStartsAWarWithANeighbour)
{
    dbglevel = 1;
    line(4);
    nationat(N, 2, 1);
    kingdom[N].aggression = 3;  // always ready
    prov(2, N, 100);
    nationat(4, 2, 3);
    // rnd(100) for a target (none), then the opportunity, then the choice
    // of the only candidate: openroll(6), and its value 1 + border 1 = 2.
    ASSERT_TRUE(draws::seek({draws::ge(100, 10), draws::lt(100, 5), draws::eq(6, 0)}));
    ai_pm(N);
    EXPECT_EQ(relations[N][4], 9) << "declared at 10, faded once";
    std::string log = logtext();
    EXPECT_EQ(occurrences(log, "AI player 3 is taking the opportunity to start a war"), 1);
    EXPECT_EQ(occurrences(log, "Player 3 started war with player 4"), 1);
}

TEST_F(Diplomacy, NoWarWithoutTheChance)
{
    line(4);
    nationat(N, 2, 1);
    kingdom[N].aggression = 3;
    nationat(4, 2, 2);
    ASSERT_TRUE(draws::seek({draws::ge(100, 10), draws::ge(100, 5)}));
    EXPECT_EQ(draws::count([] { ai_pm(N); }), 2);
    EXPECT_EQ(relations[N][4], 0);
}

// Own provinces beside each other are no border to fight over: a nation
// alone in its corner starts no war, whatever the draws.
TEST_F(Diplomacy, OwnNeighboursAreNoBorder)
{
    line(6);
    nationat(N, 2, 1);
    kingdom[N].aggression = 3;
    prov(2, N, 100);
    nationat(4, 2, 5);  // 3 and 4 lie between, held by the independents
    ASSERT_TRUE(draws::seek({draws::ge(100, 10), draws::lt(100, 5), draws::any(6)}));
    EXPECT_EQ(draws::count([] { ai_pm(N); }), 1) << "no chance of war is drawn";
    EXPECT_EQ(relations[N][4], 0);
}

TEST_F(Diplomacy, OneWarAtATime)
{
    line(4);
    nationat(N, 2, 1);
    kingdom[N].aggression = 3;
    nationat(4, 2, 2);
    nationat(5, 2, 3);
    relations[N][5] = 30;
    ASSERT_TRUE(draws::seek({draws::ge(100, 10), draws::lt(100, 5), draws::any(6)}));
    ai_pm(N);
    EXPECT_EQ(relations[N][4], 0);
}

// A nation that cannot pay its troops goes to war without the 5 % draw.
TEST_F(Diplomacy, UpkeepBeyondIncomeStartsAWar)
{
    line(4);
    int t = newtype(10);
    monster[t].gcost = 1000;
    nationat(N, 2, 1, t);
    kingdom[N].aggression = 3;
    unit[body(kingdom[N].king_cnr)].ben2 = 0;  // a god costs nothing; this one is a plain leader
    nationat(4, 2, 2);
    // 1000 / 15 = 66 upkeep against no income.
    ASSERT_TRUE(draws::seek({draws::ge(100, 10), draws::eq(6, 0)}));
    ai_pm(N);
    EXPECT_EQ(relations[N][4], 9);
}

struct WarCase {
    const char *name;
    std::function<void()> world;    // N at 4 in a line of 8; 4 at 3 and 5 at 5 beside it, 6 at 8 far off
    std::vector<draws::want> steer; // the draws of the candidates in nation order
    int chosen;
};

// openroll(6) is 1 + rnd(6) below a six; a six adds 5 and rolls again.
const WarCase warcases[] = {
    // 4: 3 + border 1 = 4; 6 (no border): (6 + 3) / 3 = 3.
    {"TheBorderAddsItsProvinces", [] { relations[N][5] = 5; }, {draws::eq(6, 2), draws::eq(6, 5), draws::eq(6, 3)}, 4},
    // 4: 1 + 1 = 2; 6: (6 + 5 + 1) / 3 = 4.
    {"AFarNationWithAHighRoll", [] { relations[N][5] = 5; },
     {draws::eq(6, 0), draws::eq(6, 5), draws::eq(6, 5), draws::eq(6, 0)}, 6},
    // 4: 4 + 1 = 5; 5 human: 1 + 4 + 1 = 6.
    {"HumansAddFour", [] { kingdom[5].controller = 1, relations[N][6] = 5; }, {draws::eq(6, 3), draws::eq(6, 0)}, 5},
    // 4: 5 + 1 = 6; 5 human: 6: equal, and a high draw keeps the first.
    {"AnEqualValueKeepsTheFirstOnAHighDraw", [] { kingdom[5].controller = 1, relations[N][6] = 5; },
     {draws::eq(6, 4), draws::eq(6, 0), draws::ge(100, 50)}, 4},
    {"AnEqualValueTakesTheLaterOnALowDraw", [] { kingdom[5].controller = 1, relations[N][6] = 5; },
     {draws::eq(6, 4), draws::eq(6, 0), draws::lt(100, 50)}, 5},
    // A first candidate of value 0 needs the draw too: 2 / 3 = 0.
    {"AFirstValueOfZeroNeedsTheDraw", [] { relations[N][4] = relations[N][5] = 5; },
     {draws::eq(6, 1), draws::ge(100, 50)}, -1},
    {"AFirstValueOfZeroWithTheDraw", [] { relations[N][4] = relations[N][5] = 5; },
     {draws::eq(6, 1), draws::lt(100, 50)}, 6},
    {"AlliesAreNoCandidates", [] { relations[N][4] = -1, relations[N][5] = 5; }, {draws::eq(6, 4)}, 6},
    {"NobodyLeft", [] { relations[N][4] = relations[N][5] = relations[N][6] = 3; }, {}, -1},
    {"OnlyPlayingNations", [] { kingdom[4].controller = -1, kingdom[5].controller = 3, kingdom[6].controller = 0; },
     {}, -1},
};

class Declarations : public Diplomacy, public testing::WithParamInterface<WarCase> {};

TEST_P(Declarations, WhoWarIsDeclaredOn)
{
    const WarCase &c = GetParam();
    line(8);
    nationat(N, 2, 4);
    nationat(4, 2, 3);
    nationat(5, 2, 5);
    nationat(6, 2, 8);
    c.world();
    if (!c.steer.empty()) ASSERT_TRUE(draws::seek(c.steer));
    int8_t before[MAXNATIONS];
    memcpy(before, relations[N], sizeof before);
    int drawn = 0;
    EXPECT_EQ(draws::count([&] { drawn = declarewar(N); }), int(c.steer.size()));
    EXPECT_EQ(drawn, c.chosen);
    for (int j = 0; j < MAXNATIONS; j++)
        EXPECT_EQ(relations[N][j], j == c.chosen ? 10 : before[j]) << "nation " << j;
    if (c.chosen >= 0)
        EXPECT_EQ(reportsof(c.chosen), "3:A message from " + std::string(nation[N].name) +
                                           "\n\nWe hereby declare war upon your unholy nation.|");
    else
        EXPECT_EQ(highestmsg, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Declarations, testing::ValuesIn(warcases),
                         [](const testing::TestParamInfo<WarCase> &i) { return std::string(i.param.name); });

// Two nations speak in their own words.
TEST_F(Diplomacy, DeclarationsByNation)
{
    const std::pair<int, const char *> texts[] = {
        {37, "We shall burn your nation to the ground!"},
        {28, "Your nation will be destroyed and your people shall join our legion of the dead!"},
        {36, "We hereby declare war upon your unholy nation."},
    };
    line(8);
    nationat(4, 1, 2);
    for (const auto &[n, text] : texts) {
        memset(relations, 0, sizeof relations);
        clearmsgs();
        nationat(n, 2, 1);
        EXPECT_EQ(declarewar(n), 4);
        EXPECT_EQ(reportsof(4), std::to_string(n) + ":A message from " + nation[n].name + "\n\n" + text + "|");
        kingdom[n].controller = 0;
    }
}

}  // namespace
