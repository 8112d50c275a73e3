// The driver of a computer nation's turn: its set-up, the difficulty bonus
// and the order of what it runs.
#include <gtest/gtest.h>

#include <climits>

#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/diplomacy.h"
#include "ai/tests/aiworld.h"
#include "core/content/fxids.h"
#include "core/content/nation.h"
#include "core/rules/economy.h"
#include "core/state/gameinfo.h"
#include "host/driver/host.h"
#include "host/tests/draws.h"

namespace {

constexpr int N = 3;

class Driver : public AiWorld {
public:
    // N with a capital whose income is exactly 100 gold, 7 fire gems and 5
    // air gems a turn.
    void incomeofahundred()
    {
        line(3);
        nationat(N, 2, 1);
        addsite(1, LFX_FIREGEMS, 7);
        addsite(1, LFX_AIRGEMS, 5);
        for (int b = 0; b < 400 && getkinc(N) != 100; b++) land[1].incbonus = int16_t(b);
        ASSERT_EQ(getkinc(N), 100);
        ASSERT_EQ(visinc(N, 0), 7);
        ASSERT_EQ(visinc(N, 1), 5);
    }
};

struct BonusCase {
    int level;
    int gold, fire, air, water;       // before
    int wgold, wfire, wair, wwater;   // after
    int aibonus, research, recruit;
    bool warned;
};

const BonusCase bonuscases[] = {
    // -30 % of 100 gold; -30 * 7 / 100 = -2 fire gems, truncated toward
    // zero; -30 * 5 / 100 = -1 air gem.
    {1, 1000, 10, 1, 0, 970, 8, 0, 0, 0, 0, 0, false},
    {1, 10, 0, 3, 2, -20, 0, 2, 2, 0, 0, 0, false},  // gold may go below 0, gems may not
    {2, 1000, 10, 1, 0, 1000, 10, 1, 0, 0, 0, 0, false},
    {3, 1000, 10, 1, 0, 1030, 12, 2, 0, 30, 2, 10, false},
    {4, 1000, 10, 1, 0, 1060, 14, 4, 0, 60, 4, 20, false},
    {5, 1000, 10, 1, 0, 1100, 17, 6, 0, 100, 6, 33, false},
    {5, 0, 32760, 32767, 0, 100, 32767, 32767, 0, 100, 6, 33, false},  // stocks stop at their width
    {5, INT_MAX - 10, 0, 0, 0, INT_MAX, 7, 5, 0, 100, 6, 33, false},
    {7, 1000, 10, 1, 0, 1000, 10, 1, 0, 0, 0, 0, true},  // any other level plays as 2
    {0, 1000, 10, 1, 0, 1000, 10, 1, 0, 0, 0, 0, true},
    {-3, 1000, 10, 1, 0, 1000, 10, 1, 0, 0, 0, 0, true},
};

class Bonus : public Driver, public testing::WithParamInterface<BonusCase> {};

TEST_P(Bonus, ByLevel)
{
    const BonusCase &c = GetParam();
    dbglevel = 1;
    incomeofahundred();
    kingdomrec &k = kingdom[N];
    k.ailevel = int16_t(c.level);
    k.gold = c.gold;
    k.treasury[0] = int16_t(c.fire);
    k.treasury[1] = int16_t(c.air);
    k.treasury[2] = int16_t(c.water);
    k.treasury[7] = 4;  // blood slaves are no gem income
    k.aibonus = 55;
    EXPECT_EQ(draws::count([] { ai_bonus(N); }), 0);
    EXPECT_EQ(k.gold, c.wgold);
    EXPECT_EQ(k.treasury[0], c.wfire);
    EXPECT_EQ(k.treasury[1], c.wair);
    EXPECT_EQ(k.treasury[2], c.wwater);
    EXPECT_EQ(k.treasury[7], 4);
    EXPECT_EQ(k.aibonus, c.aibonus);
    EXPECT_EQ(airesearchbonus, c.research);
    EXPECT_EQ(airecruitbonus, c.recruit);
    std::string log = logtext();
    EXPECT_EQ(occurrences(log, "***** Warning: bad AI level!!!"), c.warned);
    int bonus = c.aibonus ? c.aibonus : c.level == 1 ? -30 : 0;
    EXPECT_EQ(occurrences(log, "AI 3 b" + std::to_string(bonus) + " r" + std::to_string(c.recruit) + " r" +
                                   std::to_string(c.research)),
              1)
        << log;
}

INSTANTIATE_TEST_SUITE_P(Cases, Bonus, testing::ValuesIn(bonuscases),
                         [](const testing::TestParamInfo<BonusCase> &i) {
                             return "Level" + std::to_string(i.param.level < 0 ? 99 : i.param.level) + "_" +
                                    std::to_string(i.index);
                         });

// The recruitment bonus follows the game's resource setting.
TEST_F(Driver, TheRecruitmentBonusFollowsTheResourceSetting)
{
    incomeofahundred();
    gameinfo.resmult = 150;
    kingdom[N].ailevel = 5;
    ai_bonus(N);
    EXPECT_EQ(airecruitbonus, 33 * 150 / 100);
    kingdom[N].ailevel = 4;
    ai_bonus(N);
    EXPECT_EQ(airecruitbonus, 20 * 150 / 100);
}

// The kind of aggression is chosen on the first turn it is found 0 and
// kept; the estimate mode is drawn at every run.
TEST_F(Driver, SetUpOfARun)
{
    dbglevel = 1;
    line(2);
    nationat(N, 2, 1);
    kingdom[N].aggression = 0;
    for (int c = 0; c < 6; c++) newcom(newtype(), N, 1);
    for (int c = 0; c <= highestcom; c++) aibest[c] = 77;
    ASSERT_TRUE(draws::seek({draws::eq(3, 2), draws::lt(100, 30)}));
    EXPECT_EQ(draws::count([] { aiinit(N); }), 2);
    EXPECT_EQ(kingdom[N].aggression, 3);
    EXPECT_EQ(aiestimate, 0);
    for (int c = 0; c <= highestcom; c++) EXPECT_EQ(aibest[c], 0);
    EXPECT_EQ(occurrences(logtext(), std::string("Randomizing ") + nation[N].name + " to 3"), 1);

    ASSERT_TRUE(draws::seek({draws::ge(100, 30)}));
    EXPECT_EQ(draws::count([] { aiinit(N); }), 1);
    EXPECT_EQ(kingdom[N].aggression, 3);
    EXPECT_EQ(aiestimate, 1);
    EXPECT_EQ(occurrences(logtext(), "Randomizing"), 1);
}

TEST_F(Driver, ANationOutsideThePlayersIsFatal)
{
    EXPECT_EXIT(aiinit(-1), testing::ExitedWithCode(1), "aiinit");
    EXPECT_EXIT(aiinit(80), testing::ExitedWithCode(1), "aiinit");
}

// The choosers, in the driver's order after the set-up, the bonus and the
// diplomacy.
void choosersbyhand(int n)
{
    ai_gems(n);
    ai_depos(n);
    ai_arena(n);
    ai_prophet(n);
    fillcoms(n);
    ai_besieged(n);
    ai_besieging(n);
    ai_fort(n);
    ai_lab(n);
    ai_temple(n);
    ai_search(n);
    ai_callgod(n);
    ai_forge(n);
    ai_castrit(n);
    ai_makemonster(n);
    ai_slaves(n);
    ai_schools(n);
    ai_research(n);
    ai_bloodhunt(n);
    ai_train(n);
    ai_magnet(n, kingdom[n].aifront, 4);
    ai_reanimate(n);
    ai_sneak(n);
    ai_attack(n);
    ai_recruitcom(n, 1, 10);
    ai_recruitcom(n, 0, 10);
    ai_recruit(n, 1, 100, 7);
    ai_recruitcom(n, 1, 0);
    ai_mercs(n);
    ai_recruit(n, 0, 500, 1);
    ai_recruit(n, 1, 100, 15);
    ai_defence(n);
    ai_recruit(n, 0, 250, 3);
    ai_assassin(n);
    ai_movetoarmies(n);
    ai_magnet(n, kingdom[n].aitarget, 7);
    ai_front(n);
    ai_randmove(n);
    ai_preach(n);
    ai_patrol(n);
    ai_entersite(n);
    ai_tax(n);
    ai_trade(n);
}

// A run is the set-up, the bonus and the diplomacy, in that order, and the
// choosers after them: the same draws and the same world as the steps
// called by hand.
TEST_F(Driver, ARunIsItsStepsInOrder)
{
    dbglevel = 2;
    incomeofahundred();
    kingdom[N].aggression = 0;
    kingdom[N].ailevel = 3;
    nationat(5, 1, 3);
    prov(2, N, 100);
    curturn = 12;
    auto snapshot = [] {
        std::string s(reinterpret_cast<const char *>(&kingdom[N]), sizeof kingdom[N]);
        s.append(reinterpret_cast<const char *>(relations), sizeof relations);
        s.append(reinterpret_cast<const char *>(com), sizeof(comrec) * size_t(highestcom + 1));
        s.append(reinterpret_cast<const char *>(&rngstate), sizeof rngstate);
        s.append(reinterpret_cast<const char *>(land + 1), sizeof(landrec) * 3);
        return s;
    };
    kingdomrec kept = kingdom[N];
    landrec keptland[3] = {land[1], land[2], land[3]};
    auto restore = [&] {
        kingdom[N] = kept;
        for (int l = 0; l < 3; l++) land[l + 1] = keptland[l];
    };
    for (int seed = 0; seed < 40; seed++) {
        restore();
        memset(relations, 0, sizeof relations);
        seedrnd(seed);
        aiinit(N);
        ai_bonus(N);
        ai_pm(N);
        choosersbyhand(N);
        std::string byhand = snapshot();
        int est = aiestimate;

        restore();
        memset(relations, 0, sizeof relations);
        seedrnd(seed);
        ai_run(N);
        ASSERT_EQ(snapshot(), byhand) << "seed " << seed;
        ASSERT_EQ(aiestimate, est);
    }
    EXPECT_EQ(occurrences(logtext(), std::string("-- AI running ") + nation[N].name + " (turn 12) --"), 40);
}

// The hosting phase runs the computer nations, and only those, in nation
// order.
TEST_F(Driver, TheHostingPhaseRunsEachComputerNationInOrder)
{
    dbglevel = 2;
    line(8);
    const int controllers[8] = {2, 1, 2, 0, -1, 2, 3, 2};
    for (int n = 0; n < 8; n++) {
        nationat(n, controllers[n], n + 1);
        kingdom[n].controller = int16_t(controllers[n]);
    }
    host_ai();
    std::string log = logtext(), order;
    for (size_t at = log.find("-- AI running "); at != std::string::npos; at = log.find("-- AI running ", at + 1)) {
        for (int n = 0; n < 8; n++)
            if (log.compare(at + 14, strlen(nation[n].name) + 1, std::string(nation[n].name) + " ") == 0)
                order += std::to_string(n);
    }
    EXPECT_EQ(order, "0257");
}

}  // namespace
