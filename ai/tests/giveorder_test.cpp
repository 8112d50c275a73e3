// Giving a commander an order by the scoring rule, and the commanders a
// chooser walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/aiphase.h"
#include "ai/airun.h"
#include "ai/giveorder.h"
#include "ai/specimen.h"
#include "ai/tests/aiworld.h"
#include "core/content/fxids.h"
#include "core/rules/create.h"
#include "core/base/rng.h"
#include "core/rules/building.h"

namespace {

constexpr int N = 72;

class Orders : public AiWorld {
public:
    void SetUp() override
    {
        AiWorld::SetUp();
        for (int32_t &b : aibest) b = 0;
        line(2);
        nationat(N, 2, 1);
    }
};

struct OrderCase {
    const char *name;
    int best, score;
    int refuse;  // his order may not be changed this turn: 1 acted insane, 2 his fort is under way
    bool given;
};

const OrderCase ordercases[] = {
    {"AboveTheBest", 10, 11, 0, true},
    {"EqualToTheBest", 10, 10, 0, false},
    {"BelowTheBest", 10, 9, 0, false},
    {"AFirstOrder", 0, 1, 0, true},
    {"NoScoreAtAll", 0, 0, 0, false},
    {"AnOrderThatMayNotChange", 0, 500, 1, false},
    {"AFortUnderWay", 0, 500, 2, false},
};

class Give : public Orders, public testing::WithParamInterface<OrderCase> {};

TEST_P(Give, ByTheScore)
{
    const OrderCase &k = GetParam();
    int c = newcom(newtype(), N, 1);
    com[c].hostord = 1;  // a move, whose destination cancelling keeps
    com[c].hosta1 = 2;
    com[c].hosta2 = com[c].hosta3 = com[c].hosta4 = 9;
    if (k.refuse == 1) {
        unit[com[c].unr].fxid[0] = UFX_ACTEDINSANE;
        unit[com[c].unr].fxval[0] = 1;
    }
    if (k.refuse == 2) com[c].hostord = 20, land[1].fort = -1;
    aibest[c] = k.best;
    EXPECT_EQ(giveorder(c, k.score, 20, 41, 0, 7), k.given);
    if (k.given) {
        EXPECT_EQ(com[c].hostord, 20);
        EXPECT_EQ(com[c].hosta1, 41);
        EXPECT_EQ(com[c].hosta2, 0);
        EXPECT_EQ(com[c].hosta3, 7);
        EXPECT_EQ(com[c].hosta4, 0);
        EXPECT_EQ(aibest[c], k.score);
    } else {
        EXPECT_EQ(com[c].hostord, k.refuse == 2 ? 20 : 1);
        EXPECT_EQ(com[c].hosta1, 2);
        EXPECT_EQ(com[c].hosta4, 9);
        EXPECT_EQ(aibest[c], k.best);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Give, testing::ValuesIn(ordercases),
                         [](const testing::TestParamInfo<OrderCase> &i) { return i.param.name; });

// A cancelled laboratory order gives its gold back before the new order.
TEST_F(Orders, TheOrderReplacedGivesBackWhatItHeld)
{
    int c = newcom(newtype(), N, 1);
    com[c].hostord = 18;
    kingdom[N].gold = 7;
    EXPECT_EQ(giveorder(c, 5, 19), 1);
    EXPECT_EQ(kingdom[N].gold, 7 + labcost(N));
    EXPECT_EQ(giveorder(-1, 5, 19), 0);
    EXPECT_EQ(giveorder(MAXCOMS, 5, 19), 0);
}

// The commanders walked: the nation's living ones in number order, the
// same within the phase (from its lists) as outside, also after deaths and
// after commanders were made while it is open.
TEST_F(Orders, TheCommandersWalked)
{
    int t = newtype();
    seedrnd(3);
    for (int i = 0; i < 300; i++) {
        int c = newcom(t, rnd(3) == 0 ? 5 : N, 1 + rnd(2));
        if (rnd(6) == 0) unit[com[c].unr].hp = 0;
        if (rnd(9) == 0) com[c].unr = -1;
    }
    auto walked = [] {
        std::vector<int> v;
        forowncoms(N, [&](int c, int u) {
            EXPECT_EQ(com[c].unr, u);
            v.push_back(c);
        });
        return v;
    };
    auto literal = [](int last = MAXCOMS) {
        std::vector<int> v;
        for (int c = 0; c <= highestcom && c <= last; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].hp > 0 && unit[com[c].unr].owner == N) v.push_back(c);
        return v;
    };
    // The copy, up to a last commander, with the entries that fail
    // ownbody now left out, as a walker leaves them.
    static int16_t copy[MAXCOMS];
    auto copied = [](int last) {
        int n = owncoms(N, last, copy);
        std::vector<int> v;
        for (int i = 0; i < n; i++)
            if (ownbody(N, copy[i]) >= 0) v.push_back(copy[i]);
        return v;
    };
    auto copies = [&](const char *when) {
        for (int last : {-1, 0, 7, highestcom / 2, highestcom - 1, highestcom, highestcom + 3, MAXCOMS + 5})
            EXPECT_EQ(copied(last), literal(last)) << when << ", up to " << last;
    };
    EXPECT_EQ(walked(), literal());
    copies("outside");
    int n = 0;
    EXPECT_EQ(keptowncoms(N, &n), nullptr);
    aiphasescope phase;
    EXPECT_EQ(walked(), literal());
    copies("listed");
    ASSERT_NE(keptowncoms(N, &n), nullptr);
    for (int c = 0; c <= highestcom; c += 5)
        if (com[c].unr >= 0) unit[com[c].unr].hp = 0;
    EXPECT_EQ(walked(), literal());
    copies("after deaths");
    // The copy is the walker's: a specimen commander made while it walks
    // leaves it the nation's commanders.
    std::vector<int> before = literal();
    int taken = owncoms(N, highestcom, copy);
    {
        specimen one(t, true);
        ASSERT_GE(one.cnr, 0);
    }
    std::vector<int> kept;
    for (int i = 0; i < taken; i++)
        if (ownbody(N, copy[i]) >= 0) kept.push_back(copy[i]);
    EXPECT_EQ(kept, before);
    int made = ::newcom(t, N);
    ASSERT_GE(made, 0);
    std::vector<int> now = walked();
    EXPECT_EQ(now, literal());
    EXPECT_NE(std::find(now.begin(), now.end(), made), now.end());
}

}  // namespace
