// The computer players' recruitment: commanders and units queued in the
// provinces they hold, how many of a type, which types, and the draws that
// choose them.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ai/aiphase.h"
#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/recruit.h"
#include "ai/tests/aiworld.h"
#include "core/content/monmagic.h"
#include "core/content/nation.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "host/tests/draws.h"

namespace {

constexpr int N = 72;
constexpr int P = 2;  // the fortified province that recruits
constexpr int DEAD = 28;

// Provinces 1..3 in a line: the capital 1 without a fortress, P with one,
// 3 the independents'. The fortress adds nothing from its neighbours, so
// P's resources are its own.
class Recruits : public AiWorld {
public:
    // The innate magic table, kept: a test gives a type holy magic in place
    // of the table's first row.
    std::unique_ptr<monmagicrow[]> keptmagic = std::make_unique<monmagicrow[]>(MAXMONMAGIC);
    int fortress = 0;
    void SetUp() override
    {
        AiWorld::SetUp();
        std::copy(monmagictab, monmagictab + MAXMONMAGIC, keptmagic.get());
        line(3);
        nationat(N, 2, 1);
        fortress = newfort(0, 0, 10);
        prov(P, N, 100, fortress);
        airecruitbonus = 0;
    }
    void TearDown() override
    {
        std::copy(keptmagic.get(), keptmagic.get() + MAXMONMAGIC, monmagictab);
        airecruitbonus = 0;
        AiWorld::TearDown();
    }
    // The nation's recruitment list.
    static void recruits(std::initializer_list<int> units, std::initializer_list<int> coms = {})
    {
        int i = 0;
        for (int t : units) nation[N].rec[i++] = t;
        nation[N].rec[i++] = REC_COMS;
        for (int t : coms) nation[N].rec[i++] = t;
        nation[N].rec[i] = REC_END;
    }
    int type(int gold, int res, uint32_t flags = 0)
    {
        int t = newtype(10, flags);
        monster[t].gcost = int16_t(gold);
        monster[t].rcost = int16_t(res);
        return t;
    }
    // P's resources made exactly r.
    static void resources(int r)
    {
        for (int b = 0; b < 2000 && gr(P, N) != r; b++) land[P].bres = int16_t(b);
        ASSERT_EQ(gr(P, N), r);
    }
    // n troops of the nation in the province that no commander leads.
    void troops(int n, int lnr = P)
    {
        int t = newtype();
        for (int i = 0; i < n; i++) newunit(t, N, lnr);
    }
    // The first of them in P.
    static int firsttroop()
    {
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].cnr < 0 && unit[u].lnr == P) return u;
        return -1;
    }
};

struct CapCase {
    const char *name;
    int res, rcost, gold, gcost, queued, limit;
    int bought, goldleft;
};

const CapCase capcases[] = {
    // The cheapest type counts 5 resources, and two are bought whatever.
    {"SevenResourcesCostThreeBuyTwo", 7, 3, 1000, 10, 0, 7, 2, 980},
    {"ThirtyResourcesCostTenBuyThree", 30, 10, 1000, 10, 0, 7, 3, 970},
    {"TwoResourcesStillBuyTwo", 2, 1, 1000, 10, 0, 7, 2, 980},
    {"AHundredResourcesBuyTwenty", 100, 1, 1000, 10, 0, 7, 20, 800},
    {"TheGoldRunsOut", 100, 1, 75, 10, 0, 7, 7, 5},
    {"NotBelowFiftyGold", 100, 1, 49, 1, 0, 7, 0, 49},
    {"AFullEnoughQueueTakesNoMore", 100, 1, 1000, 10, 7, 7, 0, 1000},
    {"TheLimitOnlyOpensTheQueue", 100, 1, 1000, 10, 6, 7, 20, 800},
    // The queue's hundred slots are never passed.
    {"TheQueueEndsAtAHundred", 100, 1, 1000, 10, 98, 1000, 2, 980},
    {"AFullQueue", 100, 1, 1000, 10, 100, 1000, 0, 1000},
};

class Caps : public Recruits, public testing::WithParamInterface<CapCase> {};

TEST_P(Caps, UnitsBought)
{
    const CapCase &k = GetParam();
    int t = type(k.gcost, k.rcost);
    recruits({t});
    resources(k.res);
    ASSERT_EQ(monrescost(t), k.rcost);
    kingdom[N].gold = k.gold;
    int other = type(1, 1);
    for (int i = 0; i < k.queued; i++) land[P].uque[i] = int16_t(other);
    land[P].nuque = int16_t(k.queued);
    land[P].recres = 4711;  // the field after the queue
    ai_recruit(N, 1, 1, k.limit);
    EXPECT_EQ(land[P].nuque, k.queued + k.bought);
    for (int i = k.queued; i < land[P].nuque; i++) EXPECT_EQ(land[P].uque[i], t) << i;
    EXPECT_EQ(kingdom[N].gold, k.goldleft);
    EXPECT_EQ(land[P].recres, 4711);
}

INSTANTIATE_TEST_SUITE_P(Cases, Caps, testing::ValuesIn(capcases),
                         [](const testing::TestParamInfo<CapCase> &i) { return i.param.name; });

// The recruitment bonus of the difficulty level counts as resources.
TEST_F(Recruits, TheBonusAddsResources)
{
    int t = type(10, 10);
    recruits({t});
    resources(30);
    kingdom[N].gold = 1000;
    airecruitbonus = 20;
    ai_recruit(N, 1, 1, 7);
    EXPECT_EQ(land[P].nuque, 5);
}

// Only held provinces with (or, asked so, without) a fortress recruit, and
// only those draw.
TEST_F(Recruits, WhereUnitsAreRecruited)
{
    int t = type(10, 10);
    recruits({t});
    kingdom[N].gold = 1000;
    land[1].fort = 0;
    prov(3, N, 100, fortress);
    land[3].castle = INDEPS;  // besieged
    EXPECT_EQ(draws::count([] { ai_recruit(N, 1, 100, 7); }), 2);
    EXPECT_GT(land[P].nuque, 0);
    EXPECT_EQ(land[3].nuque, 0);
    EXPECT_EQ(land[1].nuque, 0);
    // Without a fortress only the capital's own list counts, and it has
    // none here: the margin is drawn, nothing more.
    EXPECT_EQ(draws::count([] { ai_recruit(N, 0, 100, 7); }), 1);
    EXPECT_EQ(land[1].nuque, 0);
}

// The margin is drawn before the queue is looked at.
TEST_F(Recruits, TheMarginIsDrawnFirst)
{
    recruits({type(10, 10)});
    kingdom[N].gold = 1000;
    land[P].nuque = 7;
    EXPECT_EQ(draws::count([] { ai_recruit(N, 1, 100, 7); }), 1);
    EXPECT_EQ(land[P].nuque, 7);
    // A margin above the gold: drawn, and nothing more.
    land[P].nuque = 0;
    kingdom[N].gold = 50;
    ASSERT_TRUE(draws::seek({draws::ge(500, 1)}));
    EXPECT_EQ(draws::count([] { ai_recruit(N, 1, 500, 7); }), 1);
    EXPECT_EQ(land[P].nuque, 0);
}

TEST_F(Recruits, TheCommunicantIsNeverRecruited)
{
    const int communicant = 538;
    ASSERT_STREQ(monster[communicant].name, "Theurg Communicant");
    land[P].temple = 1;
    kingdom[N].gold = 100000;
    resources(100);
    // Alone in the list every pick is refused: a hundred picks, nothing.
    recruits({communicant});
    EXPECT_EQ(draws::count([] { ai_recruit(N, 1, 1, 7); }), 1 + 100);
    EXPECT_EQ(land[P].nuque, 0);
    // Beside another type only that one is bought, whatever the seed.
    int t = type(10, 1);
    recruits({communicant, t});
    for (int seed = 0; seed < 50; seed++) {
        seedrnd(seed);
        land[P].nuque = 0;
        ai_recruit(N, 1, 1, 7);
        ASSERT_GT(land[P].nuque, 0);
        for (int i = 0; i < land[P].nuque; i++) ASSERT_EQ(land[P].uque[i], t) << "seed " << seed;
    }
}

// An aquatic type is refused three times in four; the draw is made only
// for aquatic types.
TEST_F(Recruits, AquaticTypesAreMostlyRefused)
{
    int fish = type(10, 10, MF_AQUATIC);
    recruits({fish});
    kingdom[N].gold = 100000;
    long tries = 0, refused = 0;
    for (int seed = 0; seed < 400; seed++) {
        seedrnd(seed);
        land[P].nuque = 0;
        // The margin, then a pick and its refusal draw for each try.
        int n = draws::count([] { ai_recruit(N, 1, 1, 7); });
        ASSERT_EQ(n % 2, 1);
        ASSERT_GT(land[P].nuque, 0);
        tries += (n - 1) / 2;
        refused += (n - 1) / 2 - 1;
    }
    double share = double(refused) / double(tries);
    EXPECT_GT(share, 0.70);
    EXPECT_LT(share, 0.80);
    // A land type is taken at its first pick.
    recruits({type(10, 10)});
    land[P].nuque = 0;
    EXPECT_EQ(draws::count([] { ai_recruit(N, 1, 1, 7); }), 2);
}

// After one of the types bought once per choice the next is drawn anew
// from the list, unfiltered; after any other type nothing is drawn.
TEST_F(Recruits, SomeTypesAreBoughtOneAtATime)
{
    kingdom[N].gold = 100000;
    resources(2);  // two of a type
    for (int once : {2, 295, 668, 689, 719, 860}) {
        ASSERT_GT(monster[once].name[0], 0) << once;
        ASSERT_FALSE(monster[once].mflags & MF_AQUATIC) << once;
        bool holy = monster[once].mflags & MF_HOLY;
        land[P].temple = int8_t(holy);
        recruits({once});
        land[P].nuque = 0;
        EXPECT_EQ(draws::count([] { ai_recruit(N, 1, 1, 7); }), 1 + 1 + 2) << once;
        EXPECT_EQ(land[P].nuque, 2) << once;
    }
    land[P].temple = 0;
    recruits({type(10, 1)});
    land[P].nuque = 0;
    EXPECT_EQ(draws::count([] { ai_recruit(N, 1, 1, 7); }), 2);
    EXPECT_EQ(land[P].nuque, 2);
}

using Setup = std::function<void(Recruits &, int com)>;

struct ComCase {
    const char *name;
    Setup setup;
    std::vector<draws::want> steer;
    bool queued;
    int ndraws;
};

void bordersthedead(Recruits &, int) { AiWorld::prov(3, DEAD, 100); }

const ComCase comcases[] = {
    {"TenFreeTroops", [](Recruits &, int) {}, {}, true, 1},
    {"NineAreTooFew", [](Recruits &w, int) { unit[w.firsttroop()].hp = 0; }, {}, false, 0},
    {"TroopsInASquadAreNotFree", [](Recruits &w, int) { unit[w.firsttroop()].snr = N * 5000; }, {}, false, 0},
    {"TroopsOfAnotherNationAreNotFree", [](Recruits &w, int) { unit[w.firsttroop()].owner = 5; }, {}, false, 0},
    {"UndeadAreNotCounted",
     [](Recruits &w, int) {
         int u = w.firsttroop();
         unit[u].type = int16_t(w.newtype(10, MF_UNDEAD));
     },
     {}, false, 0},
    {"NotBelowFiftyGold", [](Recruits &, int) { kingdom[N].gold = 49; }, {}, false, 0},
    {"OneCommanderAtATime", [](Recruits &, int) { land[P].ncque = 1; }, {}, false, 0},
    {"NotWithoutAFortress", [](Recruits &, int) { land[P].fort = 0; }, {}, false, 0},
    {"NotInABesiegedProvince", [](Recruits &, int) { land[P].castle = INDEPS; }, {}, false, 0},
    // Seven tries, each a draw, when the commander is too dear.
    {"TooDear", [](Recruits &, int m) { monster[m].gcost = 101; }, {}, false, 7},
    // Beside the dead nation, a commander without holy magic is refused
    // three times in four: the draw comes after the first three tests.
    {"BesideTheDeadRefusedSevenTimes",
     [](Recruits &w, int) {
         bordersthedead(w, 0);
         relations[N][DEAD] = 1;
     },
     {draws::any(1), draws::lt(100, 75), draws::any(1), draws::lt(100, 75), draws::any(1), draws::lt(100, 75),
      draws::any(1), draws::lt(100, 75), draws::any(1), draws::lt(100, 75), draws::any(1), draws::lt(100, 75),
      draws::any(1), draws::lt(100, 75)},
     false, 14},
    {"BesideTheDeadTakenAtTheFourthChance",
     [](Recruits &w, int) {
         bordersthedead(w, 0);
         relations[N][DEAD] = 1;
     },
     {draws::any(1), draws::ge(100, 75)}, true, 2},
    {"BesideTheDeadAHolyMageIsTaken",
     [](Recruits &w, int m) {
         bordersthedead(w, 0);
         relations[N][DEAD] = 1;
         monmagictab[0] = {int16_t(m), 8, 1};
         ASSERT_EQ(monmagic(m, 8), 1);
     },
     {draws::any(1), draws::lt(100, 75)}, true, 2},
    {"BesideTheDeadAtPeace", [](Recruits &w, int) { bordersthedead(w, 0); }, {}, true, 1},
    {"AtWarWithTheDeadFarAway", [](Recruits &, int) { relations[N][DEAD] = 1; }, {}, true, 1},
};

class Commanders : public Recruits, public testing::WithParamInterface<ComCase> {};

TEST_P(Commanders, Queued)
{
    const ComCase &k = GetParam();
    int m = type(100, 1);
    recruits({}, {m});
    kingdom[N].gold = 100;
    troops(10);
    k.setup(*this, m);
    int gold = kingdom[N].gold;
    if (!k.steer.empty()) ASSERT_TRUE(draws::seek(k.steer));
    EXPECT_EQ(draws::count([] { ai_recruitcom(N, 1, 10); }), k.ndraws);
    if (k.queued) {
        EXPECT_EQ(land[P].ncque, 1);
        EXPECT_EQ(land[P].cque, m);
        EXPECT_EQ(kingdom[N].gold, gold - 100);
    } else {
        EXPECT_EQ(kingdom[N].gold, gold);
        if (std::string(k.name) != "OneCommanderAtATime") EXPECT_EQ(land[P].ncque, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Commanders, testing::ValuesIn(comcases),
                         [](const testing::TestParamInfo<ComCase> &i) { return i.param.name; });

// With no troops asked for, a province without free troops queues too.
TEST_F(Recruits, NoTroopsAskedFor)
{
    int m = type(60, 1);
    recruits({}, {m});
    kingdom[N].gold = 100;
    ai_recruitcom(N, 1, 0);
    EXPECT_EQ(land[P].cque, m);
    EXPECT_EQ(kingdom[N].gold, 40);
}

// Free troops: living, the nation's, in no squad and no commander's body;
// the undead only when asked.
TEST_F(Recruits, FreeUnits)
{
    int plain = newtype(), undead = newtype(10, MF_UNDEAD);
    newunit(plain, N, P);
    newunit(plain, N, P);
    newunit(undead, N, P);
    newunit(plain, N, 3);
    newunit(plain, 5, P);
    newunit(plain, N, P, 0);  // dead
    newtroop(plain, N, P, N * 5000);
    newcom(plain, N, P);
    struct {
        int lnr, undead, want;
    } cases[] = {{P, 0, 2}, {P, 1, 3}, {3, 0, 1}, {1, 0, 0}, {-1, 0, 3}, {-1, 1, 4}, {MAXLANDS, 0, 0}};
    for (auto c : cases) {
        EXPECT_EQ(ai_freeunits(N, c.lnr, c.undead), c.want) << c.lnr << " " << c.undead;
        aiphasescope phase;
        EXPECT_EQ(ai_freeunits(N, c.lnr, c.undead), c.want) << "in the phase: " << c.lnr << " " << c.undead;
    }
}

// Within the phase the counts come from lists of the units by province:
// the counts of a walk over the unit table, on worlds of random units, also
// after units died, left their squads or were made while it is open.
TEST_F(Recruits, FreeUnitsInThePhaseAreTheWalksCounts)
{
    grid(6, 5);
    int types[] = {newtype(), newtype(10, MF_UNDEAD)};
    seedrnd(5);
    auto scatter = [&](int n) {
        for (int i = 0; i < n; i++) {
            int u = newunit(types[rnd(2)], rnd(4) == 0 ? 5 : N, rnd(32) - 1, rnd(5) == 0 ? 0 : 10);
            if (rnd(4) == 0) unit[u].snr = N * 5000 + rnd(3);
        }
        for (int c = 0; c < n / 60; c++) newcom(types[0], N, 1 + rnd(30));
    };
    auto walk = [](int lnr, int undead) {
        int n = 0;
        for (int u = 0; u <= highestunit; u++) {
            const unitrec &r = unit[u];
            n += r.hp > 0 && r.lnr == lnr && r.owner == N && r.snr < 0 && r.cnr < 0 &&
                 (undead || !(monster[r.type].mflags & MF_UNDEAD));
        }
        return n;
    };
    auto same = [&](const char *when) {
        for (int undead = 0; undead < 2; undead++)
            for (int l = 0; l <= 31; l++) ASSERT_EQ(ai_freeunits(N, l, undead), walk(l, undead)) << when << " " << l;
    };
    scatter(3000);
    same("outside the phase");
    for (int round = 0; round < 3; round++) {
        aiphasescope phase;
        same("in the phase");
        for (int u = round; u <= highestunit; u += 7) unit[u].hp = 0;
        for (int u = round; u <= highestunit; u += 11) unit[u].snr = -1;
        same("after deaths and squads left");
        addunits(types[0], N, 5, 7, -1);
        addunits(types[1], N, 3, 8, -1);
        same("after units were made");
        scatter(200);
    }
}

// The rows the computer players' recruitment names are in the content.
TEST_F(Recruits, TheRowsItNamesAreInTheContent)
{
    for (int t : {2, 295, 538, 668, 689, 719, 860}) {
        EXPECT_LT(t, monsterend()) << t;
        EXPECT_GT(monster[t].name[0], 0) << t;
    }
    EXPECT_STREQ(monster[719].name, "Hydra Hatchling");
    EXPECT_GT(nation[DEAD].name[0], 0);
}

}  // namespace
