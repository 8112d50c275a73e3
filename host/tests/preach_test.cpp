// Preaching and heresy: priests raise their god's Sovrant or wear down a
// foreign one; the heretics' ritual spreads one nation's Sovrant whoever
// performs it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "host/economy/preach.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

constexpr int N = CreateWorld::TESTNATION;  // the preachers' nation
// With FOREIGN + 1, used further down for the heretics, the tests work with three neighbouring
// nation numbers counted from N.
constexpr int FOREIGN = N + 1;

class Preaching : public HostWorld {
public:
    void SetUp() override
    {
        HostWorld::SetUp();
        // All controllers are cleared before one is set, so N is the one nation that starts a test
        // with a nonzero controller; heretics() later turns on a second.
        for (kingdomrec &k : kingdom) k.controller = 0;
        kingdom[N].controller = 1;
        // Provinces count from 1. The comma keeps both assignments inside the loop: nation -1 with
        // strength 0 is what the tables below call empty.
        for (int l = 1; l <= nbrlands; l++) land[l].sovnation = -1, land[l].sovstr = 0;
    }
    // A priest of the holy level in province 2 on the order.
    int priest(int holy, int order, uint32_t flags = 0)
    {
        int c = newcom(newtype(10, flags), N, 2);
        snprintf(com[c].name, sizeof com[c].name, "Priest%d", c);
        com[c].paths[8] = (int8_t)holy;
        com[c].hostord = (int8_t)order;
        return c;
    }
    // Overwrites whatever Sovrant stands in province 2, the one priest() places its commanders in,
    // so a row can call it before or after the priest is made.
    static void sovrant(int nation, int strength)
    {
        land[2].sovnation = (int8_t)nation;
        land[2].sovstr = (int16_t)strength;
    }
    static void heretics(int n)
    {
        // A code of 0 ends a nation's effect list, so the heresy goes into the first such slot and
        // leaves earlier effects in place.
        int i = 0;
        while (nation[n].fxid[i] != 0) i++;
        nation[n].fxid[i] = LFX_HERESY;
        nation[n].fxval[i] = 1;
        kingdom[n].controller = 2;
    }
};

TEST_F(Preaching, WhatAPriestDoes)
{
    struct Case {
        const char *what;
        // The wanted dice grow with the priest's power: below 15 for the stated power of 1, below
        // 30 for holy level 1 and below 60 for holy level 2, all on order 6.
        int holy, order;
        uint32_t flags;
        std::function<void(int)> world;
        std::vector<draws::want> dice;
        // The number of draws is checked as well as the outcome: 0 means the sermon was refused
        // before any die, 1 that the die was thrown even where it could change nothing, as at
        // strength 10.
        int draws, sovnation, sovstr;
    } cases[] = {
        {"an empty province takes his Sovrant", 1, 6, 0, [](int) {}, {draws::lt(100, 30)}, 1, N, 1},
        {"unless the die says no", 1, 6, 0, [](int) {}, {draws::ge(100, 30)}, 1, -1, 0},
        {"an undead priest at a temple has power 1: above nothing",
         3, 6, MF_UNDEAD, [](int) { land[2].temple = 1; }, {draws::lt(100, 15)}, 1, N, 1},
        {"but not above his own Sovrant of 1", 3, 6, MF_UNDEAD,
         [](int) {
             land[2].temple = 1;
             sovrant(N, 1);
         },
         {}, 0, N, 1},
        {"a power not above his own Sovrant cannot raise it", 2, 43, 0, [](int) { sovrant(N, 3); }, {}, 0, N, 3},
        {"a power above it may", 2, 6, 0, [](int) { sovrant(N, 3); }, {draws::lt(100, 60)}, 1, N, 4},
        {"never above 10", 6, 6, 0, [](int) { sovrant(N, 10); }, {draws::any(100)}, 1, N, 10},
        {"nine goes to ten", 6, 6, 0, [](int) { sovrant(N, 9); }, {draws::lt(100, 100)}, 1, N, 10},
        {"a strong foreign Sovrant falls with 1 %", 1, 6, 0, [](int) { sovrant(FOREIGN, 10); },
         {draws::eq(100, 0)}, 1, FOREIGN, 9},
        {"and otherwise stands", 1, 6, 0, [](int) { sovrant(FOREIGN, 10); }, {draws::ge(100, 1)}, 1, FOREIGN, 10},
        {"lowered to nothing it keeps its nation", 1, 6, 0, [](int) { sovrant(FOREIGN, 1); }, {draws::lt(100, 5)}, 1,
         FOREIGN, 0},
        {"an inquisitor doubles his power", 1, 6, 0,
         [](int c) {
             addunitfx(com[c].unr, UFX_INQUISITOR, 1, 0);
             sovrant(FOREIGN, 10);
         },
         {draws::eq(100, 9)}, 1, FOREIGN, 9},
        {"without him the same die fails", 1, 6, 0, [](int) { sovrant(FOREIGN, 10); }, {draws::eq(100, 9)}, 1,
         FOREIGN, 10},
    };
    for (const Case &k : cases) {
        // The fixture is torn down and rebuilt for each row, so commander numbers start again and
        // the log line can name Priest0 every time.
        TearDown();
        SetUp();
        int c = priest(k.holy, k.order, k.flags);
        // The world is changed after the priest exists, because the inquisitor row needs his
        // number to reach his body.
        k.world(c);
        if (!k.dice.empty()) {
            ASSERT_TRUE(draws::seek(k.dice)) << k.what;
        }
        // Old log lines are dropped here, or the preaching line of an earlier row could satisfy
        // the check below.
        remove("log.txt");
        EXPECT_EQ(draws::count(host_preach), k.draws) << k.what;
        EXPECT_EQ(land[2].sovnation, k.sovnation) << k.what;
        EXPECT_EQ(land[2].sovstr, k.sovstr) << k.what;
        EXPECT_NE(logtext().find("  Priest0 is preaching in Land2\n"), std::string::npos) << k.what;
    }
}

// Both preachers start from an empty province. The first success sets strength 1, which a priest
// of holy level 2 can still exceed, so the second brings it to 2.
TEST_F(Preaching, TheTallyOfSuccesses)
{
    priest(2, 6);
    priest(2, 6);
    // Order 4 is not preaching: this priest must neither draw a die nor enter the tally.
    int idle = priest(2, 4);
    (void)idle;
    ASSERT_TRUE(draws::seek({draws::lt(100, 60), draws::lt(100, 60)}));
    host_preach();
    EXPECT_EQ(land[2].sovstr, 2);
    EXPECT_NE(logtext().find("  2 successful preachings\n"), std::string::npos);
    // The first tally has to leave the log, since the checks that follow look for the absence of
    // such a line.
    remove("log.txt");
    ASSERT_TRUE(draws::seek({draws::ge(100, 75), draws::ge(100, 75)}));
    host_preach();
    EXPECT_EQ(logtext().find("successful preachings"), std::string::npos);
    EXPECT_EQ(logtext().find("inquisition"), std::string::npos) << "never without an inquisitor";
}

TEST_F(Preaching, TheHereticsSpreadOneNationsSovrant)
{
    struct Case {
        const char *what;
        // Decides whether a third nation, neither the priest's nor FOREIGN, gets the heresy
        // effect. Without it even the priest's own Sovrant is worn down, from 2 to 1 in the second
        // row.
        bool heretic;
        int sovnation, sovstr;
        std::vector<draws::want> dice;
        int draws, after, afterstr;
    } cases[] = {
        {"no heretics: an empty land stays empty", false, -1, 0, {}, 0, -1, 0},
        {"no heretics: a Sovrant is worn down", false, N, 2, {draws::lt(100, 10)}, 1, N, 1},
        {"heretics: an empty land becomes theirs", true, -1, 0, {draws::lt(100, 30)}, 1, FOREIGN + 1, 1},
        {"heretics: their own grows", true, FOREIGN + 1, 1, {draws::lt(100, 30)}, 1, FOREIGN + 1, 2},
        {"heretics: the priest's own nation is worn down like any", true, N, 1, {draws::lt(100, 25)}, 1, N, 0},
    };
    for (const Case &k : cases) {
        TearDown();
        SetUp();
        if (k.heretic) heretics(FOREIGN + 1);
        priest(0, 62);  // power 2
        sovrant(k.sovnation, k.sovstr);
        if (!k.dice.empty()) {
            ASSERT_TRUE(draws::seek(k.dice)) << k.what;
        }
        EXPECT_EQ(draws::count(host_fhtagn), k.draws) << k.what;
        EXPECT_EQ(land[2].sovnation, k.after) << k.what;
        EXPECT_EQ(land[2].sovstr, k.afterstr) << k.what;
        EXPECT_NE(logtext().find("  Priest0 fhtagn in Land2\n"), std::string::npos);
    }
}

}  // namespace
