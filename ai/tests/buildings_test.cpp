// Laboratories, temples and fortresses ordered by the computer players:
// where each is thought of, its score, its price taken at once and given
// back when a better order replaces it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/tests/aiworld.h"
#include "core/content/fxids.h"
#include "core/rules/building.h"
#include "core/rules/economy.h"
#include "core/rules/unitfx.h"

namespace {

constexpr int N = 72;
constexpr int P = 2;  // where the builder stands
constexpr int PATH_FIRE = 0, PATH_HOLY = 8;

// Provinces 1..4 in a line: the capital 1 (the god stands there, without
// defence), P and 3 the nation's, 4 the independents'. The nation builds a
// fortress that costs 200 gold; a laboratory costs 500, a temple 400.
class Builders : public AiWorld {
public:
    int fortress = 0;
    void SetUp() override
    {
        AiWorld::SetUp();
        for (int32_t &b : aibest) b = 0;
        line(4);
        nationat(N, 2, 1);
        prov(P, N, 100);
        prov(3, N, 100);
        land[P].defence = 2;
        fortress = newfort(0, 0, 10, 0);
        natfx(N, LFX_DEFAULTFORT, fortress);
        curturn = 2;
    }
    int builder(int path = -1)
    {
        int c = newcom(newtype(10), N, P);
        if (path >= 0) com[c].paths[path] = 1;
        return c;
    }
    static int income() { return getkinc(N); }
    // The building order given at the score and paid, with its log line;
    // or the commander left as he was and nothing paid.
    static void expectbuilt(bool ordered, int c, int order, int score, int before, int gold, int price,
                            const char *what)
    {
        if (ordered) {
            EXPECT_EQ(com[c].hostord, order);
            EXPECT_EQ(aibest[c], score);
            EXPECT_EQ(kingdom[N].gold, gold - price);
            std::string line = std::string(com[c].name) + " building " + what + " (good " + std::to_string(score) + ")";
            EXPECT_NE(logtext().find(line), std::string::npos) << line;
        } else {
            EXPECT_NE(com[c].hostord, order);
            EXPECT_EQ(aibest[c], before);
            EXPECT_EQ(kingdom[N].gold, gold);
        }
    }
};

using Setup = std::function<void(Builders &, int cnr)>;

struct BuildCase {
    const char *name;
    int gold;
    Setup setup;
    bool ordered;
    int score;  // the score given; -1 the nation's income / 5
};

std::string casename(const testing::TestParamInfo<BuildCase> &i) { return i.param.name; }

void nothing(Builders &, int) {}

const BuildCase fortcases[] = {
    {"FromTwoHundredAndFiftyGold", 250, nothing, true, -1},
    {"NotBelowTwoHundredAndFifty", 249, nothing, false, 0},
    {"NotWithoutTheFortressPrice", 300,
     [](Builders &w, int) { fort[w.fortress].buildtime = 1; },  // 400 gold
     false, 0},
    {"NotBesideAHostileProvince", 1000, [](Builders &, int) { land[3].castle = INDEPS; }, false, 0},
    {"NotBesideAFortress", 1000, [](Builders &w, int) { land[3].fort = int8_t(w.fortress); }, false, 0},
    {"LabAndTempleOverrideAFortifiedNeighbour", 1000,
     [](Builders &w, int) {
         land[3].fort = int8_t(w.fortress);
         land[P].lab = land[P].temple = 1;
     },
     true, -1},
    {"LabAndTempleOverrideAHostileNeighbour", 1000,
     [](Builders &, int) {
         land[3].castle = INDEPS;
         land[P].lab = land[P].temple = 1;
     },
     true, -1},
    {"ALabAloneDoesNot", 1000,
     [](Builders &, int) {
         land[3].castle = INDEPS;
         land[P].lab = 1;
     },
     false, 0},
    {"AHostileSeaNeighbourIsNoThreat", 1000,
     [](Builders &, int) {
         nbrlands = 5;
         AiWorld::prov(5, INDEPS, 100);
         AiWorld::sea(5);
         AiWorld::link(P, 5);
     },
     true, -1},
    {"NotBelowDefenceTwo", 1000, [](Builders &, int) { land[P].defence = 1; }, false, 0},
    {"NotWhereAFortressStands", 1000, [](Builders &w, int) { land[P].fort = int8_t(w.fortress); }, false, 0},
    {"NotWhereAnotherBuildsOne", 1000,
     [](Builders &w, int) { com[w.builder()].hostord = 20; },
     false, 0},
    {"NotInABesiegedProvince", 1000, [](Builders &, int) { land[P].castle = INDEPS; }, false, 0},
    {"NotOverABetterOrder", 1000, [](Builders &, int c) { aibest[c] = getkinc(N) / 5; }, false, 0},
    // A nation without a fortress for the sea builds none there.
    {"NoFortressTypeForTheTerrain", 1000,
     [](Builders &, int) {
         AiWorld::sea(P);
         ASSERT_EQ(forttype(N, P), 0);
     },
     false, 0},
};

class Forts : public Builders, public testing::WithParamInterface<BuildCase> {};

TEST_P(Forts, Cases)
{
    const BuildCase &k = GetParam();
    int c = builder();
    kingdom[N].gold = k.gold;
    k.setup(*this, c);
    ASSERT_GE(income() / 5, 1);
    int cost = fortcost(N, fortress);
    int score = income() / 5;
    int before = aibest[c];
    ai_fort(N);
    expectbuilt(k.ordered, c, 20, score, before, k.gold, cost, "fort");
    if (k.ordered) EXPECT_EQ(com[c].hosta1, fortress);
}

INSTANTIATE_TEST_SUITE_P(Cases, Forts, testing::ValuesIn(fortcases), casename);

// The gold is looked at before every commander: once the first fortress
// takes it below 250 the second province gets none.
TEST_F(Builders, FortsStopBelowTwoHundredAndFiftyGold)
{
    int first = builder();
    prov(3, N, 100);
    land[3].defence = 2;
    land[3].lab = land[3].temple = 1;  // its neighbour P builds, too
    land[P].lab = land[P].temple = 1;
    int second = newcom(newtype(10), N, 3);
    kingdom[N].gold = 449;
    ai_fort(N);
    EXPECT_EQ(com[first].hostord, 20);
    EXPECT_EQ(kingdom[N].gold, 249);
    EXPECT_EQ(com[second].hostord, 0);
}

const BuildCase templecases[] = {
    {"FiftyWithoutThreat", 1000, nothing, true, 50},
    {"TwoHundredMoreInAFortress", 1000, [](Builders &w, int) { land[P].fort = int8_t(w.fortress); }, true, 250},
    {"ThreatenedAndWeak", 1000,
     [](Builders &, int) {
         land[3].castle = INDEPS;
         land[P].defence = 9;
     },
     false, 0},
    {"ThreatenedThreeTimesTheDefence", 1000,
     [](Builders &, int) {
         land[3].castle = INDEPS;
         land[P].defence = 12;
     },
     true, 36},
    {"ThreatenedInAFortress", 1000,
     [](Builders &w, int) {
         land[3].castle = INDEPS;
         land[P].defence = 12;
         land[P].fort = int8_t(w.fortress);
     },
     true, 236},
    {"AHostileSeaNeighbourIsNoThreat", 1000,
     [](Builders &, int) {
         nbrlands = 5;
         AiWorld::prov(5, INDEPS, 100);
         AiWorld::sea(5);
         AiWorld::link(P, 5);
     },
     true, 50},
    {"ShortOfGoldEvenInAFortress", 399, [](Builders &w, int) { land[P].fort = int8_t(w.fortress); }, false, 0},
    {"OnlyOnEvenTurns", 1000, [](Builders &, int) { curturn = 3; }, false, 0},
    {"NotBelowDefenceTwo", 1000, [](Builders &, int) { land[P].defence = 1; }, false, 0},
    {"NotWhereATempleStands", 1000, [](Builders &, int) { land[P].temple = 1; }, false, 0},
    {"NotWhereAnotherBuildsOne", 1000, [](Builders &w, int) { com[w.builder(PATH_HOLY)].hostord = 19; }, false, 0},
    {"OnlyPriests", 1000, [](Builders &, int c) { com[c].paths[PATH_HOLY] = 0; }, false, 0},
    {"NotOverAnEqualScore", 1000, [](Builders &, int c) { aibest[c] = 50; }, false, 0},
    // Acting insanely this turn, his order may not be changed: nothing is
    // paid either.
    {"NotWhenTheOrderMayNotChange", 1000,
     [](Builders &, int c) {
         unit[com[c].unr].fxid[0] = UFX_ACTEDINSANE;
         unit[com[c].unr].fxval[0] = 1;
     },
     false, 0},
};

class Temples : public Builders, public testing::WithParamInterface<BuildCase> {};

TEST_P(Temples, Cases)
{
    const BuildCase &k = GetParam();
    int c = builder(PATH_HOLY);
    kingdom[N].gold = k.gold;
    k.setup(*this, c);
    int before = aibest[c];
    ai_temple(N);
    expectbuilt(k.ordered, c, 19, k.score, before, k.gold, templecost(N), "tmpl");
}

INSTANTIATE_TEST_SUITE_P(Cases, Temples, testing::ValuesIn(templecases), casename);

const BuildCase labcases[] = {
    {"AMageInAFortress", 500, nothing, true, 100},
    {"NotWithoutTheLabPrice", 499, nothing, false, 0},
    {"NotWithoutAFortress", 1000, [](Builders &, int) { land[P].fort = 0; }, false, 0},
    {"NotWhereALabStands", 1000, [](Builders &, int) { land[P].lab = 1; }, false, 0},
    {"NotWhereAnotherBuildsOne", 1000, [](Builders &w, int) { com[w.builder(PATH_FIRE)].hostord = 18; }, false, 0},
    {"OnlyMages", 1000, [](Builders &, int c) { com[c].paths[PATH_FIRE] = 0; }, false, 0},
    {"NotInABesiegedProvince", 1000, [](Builders &, int) { land[P].castle = INDEPS; }, false, 0},
    {"NotOverAnEqualScore", 1000, [](Builders &, int c) { aibest[c] = 100; }, false, 0},
    {"NotForAnotherNationsCommander", 1000, [](Builders &, int c) { unit[com[c].unr].owner = 5; }, false, 0},
    {"NotForTheDead", 1000, [](Builders &, int c) { unit[com[c].unr].hp = 0; }, false, 0},
};

class Labs : public Builders, public testing::WithParamInterface<BuildCase> {};

TEST_P(Labs, Cases)
{
    const BuildCase &k = GetParam();
    int c = builder(PATH_FIRE);
    land[P].fort = int8_t(fortress);
    kingdom[N].gold = k.gold;
    k.setup(*this, c);
    int before = aibest[c];
    ai_lab(N);
    expectbuilt(k.ordered, c, 18, 100, before, k.gold, labcost(N), "lab");
}

INSTANTIATE_TEST_SUITE_P(Cases, Labs, testing::ValuesIn(labcases), casename);

// A building order replaced by a better one gives its price back before
// the new one is paid: only the last order's price is spent.
TEST_F(Builders, AReplacedBuildingOrderGivesItsGoldBack)
{
    // A mage and priest in a fortress: the laboratory (100), then the
    // temple (250) in its place.
    int c = builder(PATH_FIRE);
    com[c].paths[PATH_HOLY] = 1;
    land[P].fort = int8_t(fortress);
    kingdom[N].gold = 1000;
    ai_lab(N);
    ASSERT_EQ(com[c].hostord, 18);
    ASSERT_EQ(kingdom[N].gold, 500);
    ai_temple(N);
    EXPECT_EQ(com[c].hostord, 19);
    EXPECT_EQ(aibest[c], 250);
    EXPECT_EQ(kingdom[N].gold, 1000 - templecost(N));

    // A fortress scored below 50, then the temple (50) in its place.
    land[P].fort = 0;
    land[P].temple = 0;
    com[c].hostord = 0;
    aibest[c] = 0;
    kingdom[N].gold = 1000;
    for (int pop = 100; pop > 0 && income() / 5 >= 50; pop -= 5)
        for (int l = 1; l <= 3; l++) land[l].pop = int16_t(pop);
    ASSERT_LT(income() / 5, 50);
    ASSERT_GT(income() / 5, 0);
    ai_fort(N);
    ASSERT_EQ(com[c].hostord, 20);
    ASSERT_EQ(kingdom[N].gold, 800);
    ai_temple(N);
    EXPECT_EQ(com[c].hostord, 19);
    EXPECT_EQ(kingdom[N].gold, 1000 - templecost(N));
}

}  // namespace
