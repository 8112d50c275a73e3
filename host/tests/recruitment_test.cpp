// Working off the recruitment queues.
#include <gtest/gtest.h>

#include <vector>

#include "core/rules/economy.h"
#include "core/rules/afflict.h"
#include "host/bodies/ageing.h"
#include "host/economy/recruitment.h"
#include "host/tests/hostworld.h"

namespace {

class Recruit : public HostWorld {
public:
    static constexpr int P = 2, R = 1;
    int plain = 0, dear = 0, holy = 0, leader = 0;
    void SetUp() override
    {
        HostWorld::SetUp();
        world();
    }
    void world()
    {
        fresh();
        plain = newtype();
        monster[plain].rcost = 10;
        dear = newtype();
        monster[dear].rcost = 30;
        holy = newtype(10, MF_HOLY);
        monster[holy].rcost = 10;
        leader = newtype();
        monster[leader].rcost = 40;
        // The nation's god, with no Sovrant strength of his own.
        int god = newcom(newtype(), R, 1);
        kingdom[R].king_cnr = int16_t(god);
        com[god].sovstr = 0;
        land[P].owner = land[P].castle = R;
    }
    static void queue(std::initializer_list<int> types)
    {
        land[P].nuque = 0;
        for (int t : types) land[P].uque[land[P].nuque++] = int16_t(t);
    }
    static std::vector<int> queued()
    {
        return std::vector<int>(land[P].uque, land[P].uque + land[P].nuque);
    }
    // The types of the nation's units in the province, in unit order.
    static std::vector<int> recruits()
    {
        std::vector<int> v;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == P && unit[u].owner == R) v.push_back(unit[u].type);
        return v;
    }
};

TEST_F(Recruit, UnrestAtOneHundredStopsEverything)
{
    for (int unrest : {99, 100}) {
        world();
        land[P].unrest = int16_t(unrest);
        land[P].recres = 15;
        queue({plain, plain});
        int gain = gr(P, R);
        ASSERT_GT(gain, 0);
        host_buildarmies();
        if (unrest == 99) {
            // 15 + gain pays for one or two.
            int made = (15 + gain) / 10 >= 2 ? 2 : 1;
            EXPECT_EQ(int(recruits().size()), made);
            EXPECT_EQ(land[P].nuque, 2 - made);
            EXPECT_EQ(land[P].recres, made == 2 ? 0 : 15 + gain - 10);
        } else {
            EXPECT_TRUE(recruits().empty());
            EXPECT_EQ(land[P].nuque, 2);
            EXPECT_EQ(land[P].recres, 15);
        }
    }
}

TEST_F(Recruit, QueuesByResourcesAndSovrant)
{
    struct Case {
        const char *name;
        int sovstr, res, ncque;
        std::vector<int> queue;
        std::vector<int> made, left;
        int leftres;  // after the turn's gain
    };
    Case cases[] = {
        {"a sacred head waits for Sovrant strength, the rest come", 0, 100, 0, {holy, plain, plain},
         {plain, plain}, {holy}, 80},
        {"strength for one sacred unit", 1, 100, 0, {holy, holy, plain}, {holy, plain}, {holy}, 80},
        {"an entry too dear stops the queue, order kept", 0, 35, 0, {plain, dear, plain}, {plain}, {dear, plain}, 25},
        {"too dear a sacred head stops rather than waits", 0, 5, 0, {holy, plain}, {}, {holy, plain}, 5},
        {"a commander first, then units", 0, 60, 1, {plain, plain}, {leader, plain, plain}, {}, 0},
        {"a too-dear commander stops the units too", 0, 39, 1, {plain}, {}, {plain}, 39},
    };
    for (const Case &k : cases) {
        world();
        com[kingdom[R].king_cnr].sovstr = int8_t(k.sovstr);
        int gain = gr(P, R);
        land[P].recres = int16_t(k.res - gain);
        land[P].ncque = int16_t(k.ncque);
        land[P].cque = int16_t(leader);
        queue({});
        for (int t : k.queue) land[P].uque[land[P].nuque++] = int16_t(t);
        host_buildarmies();
        EXPECT_EQ(recruits(), k.made) << k.name;
        EXPECT_EQ(queued(), k.left) << k.name;
        // Leftovers of a finished queue are lost; an unfinished one keeps them.
        EXPECT_EQ(land[P].recres, k.left.empty() && land[P].ncque == 0 ? 0 : k.leftres) << k.name;
        EXPECT_EQ(recruiting, 0) << k.name;
    }
}

TEST_F(Recruit, NewBeingsStandInTheProvince)
{
    land[P].recres = 100;
    land[P].ncque = 1;
    land[P].cque = int16_t(leader);
    queue({plain});
    host_buildarmies();
    int c = highestcom;
    ASSERT_GE(c, 1);
    const unitrec &b = unit[com[c].unr];
    EXPECT_EQ(b.lnr, P);
    EXPECT_EQ(b.home, P);
    EXPECT_EQ(b.owner, R);
    const unitrec &t = unit[highestunit];
    EXPECT_EQ(t.type, plain);
    EXPECT_EQ(t.home, P);
    EXPECT_EQ(t.snr, -1);
    std::string log = logtext();
    EXPECT_NE(log.find("host: buildarmies\n"), std::string::npos);
    EXPECT_NE(log.find("  new com " + std::string(com[c].name) + " in Land2 (2)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  new unit " + std::string(monster[plain].name) + " in Land2 (2) for player 1\n"),
              std::string::npos);
}

TEST_F(Recruit, LeftoversMendBrokenArmourInUnitOrderThenAreLost)
{
    int cheap = newtype(), mid = newtype();
    monster[cheap].rcost = 4;  // half: 2
    monster[mid].rcost = 8;    // half: 4
    int a = newunit(plain, R, P), b = newunit(mid, R, P), c = newunit(cheap, R, P), d = newunit(cheap, R, P);
    int foreign = newunit(cheap, 3, P), dead = newunit(cheap, R, P, 0), whole = newunit(cheap, R, P);
    for (int u : {a, b, c, d, foreign, dead}) unit[u].aff = AFF_BROKENARMOR | AFF_LIMP;
    // 7 left over: 5 for the first, 4 is too much for the second, 2 for the
    // third; nothing for the fourth. The rest is lost.
    int gain = gr(P, R);
    land[P].recres = int16_t(7 + 10 - gain);
    queue({plain});
    host_buildarmies();
    for (auto [u, mended] : std::vector<std::pair<int, bool>>{
             {a, true}, {b, false}, {c, true}, {d, false}, {foreign, false}, {dead, false}})
        EXPECT_EQ(unit[u].aff, mended ? AFF_LIMP : AFF_BROKENARMOR | AFF_LIMP) << u;
    EXPECT_EQ(unit[whole].aff, 0u);
    EXPECT_EQ(land[P].recres, 0);

    // With nothing queued and nothing gathered, nothing is mended.
    unit[b].aff = AFF_BROKENARMOR;
    land[P].recres = 0;
    host_buildarmies();
    EXPECT_EQ(unit[b].aff, AFF_BROKENARMOR);
    // Resources kept from an earlier turn mend even with no queue left.
    land[P].recres = 4;
    host_buildarmies();
    EXPECT_EQ(unit[b].aff, 0u);
}

TEST_F(Recruit, HolderOutsideTheNations)
{
    for (int holder : {81, -1}) {
        land[P].castle = int8_t(holder);
        land[P].recres = 50;
        land[P].ncque = 1;
        land[P].cque = int16_t(leader);
        queue({plain, plain});
        int before = highestunit;
        host_buildarmies();
        EXPECT_EQ(land[P].ncque, 0) << holder;
        EXPECT_EQ(land[P].nuque, 0) << holder;
        EXPECT_EQ(land[P].recres, 0) << holder;
        EXPECT_EQ(highestunit, before) << holder;
    }
}

TEST_F(Recruit, WhatCannotBeMadeStillTakesItsPlaceAndPrice)
{
    // Every unit slot in use: the queue is worked off all the same.
    for (int u = highestunit + 1; u < MAXUNITS; u++) newunit(plain, 30, 9);
    // 60 pays the commander and two units; the third finds nothing left.
    land[P].recres = int16_t(60 - gr(P, R));
    land[P].ncque = 1;
    land[P].cque = int16_t(leader);
    queue({plain, plain, dear});
    host_buildarmies();
    EXPECT_EQ(land[P].ncque, 0);
    EXPECT_EQ(queued(), std::vector<int>{dear});
    EXPECT_EQ(land[P].recres, 0);
    EXPECT_TRUE(recruits().empty());
    EXPECT_EQ(recruiting, 0);
}

// In a table past the first 20,000 units the recruits take the free slots
// from the first one up, passing over the slot of a dead god that may come
// back; a commander without a commander slot gives his slot back to the
// next recruit.
TEST_F(Recruit, RecruitsFillTheFreeSlotsOfALargeTableFromTheFirst)
{
    for (bool comsfull : {false, true}) {
        SCOPED_TRACE(comsfull ? "no commander slot" : "room for the commander");
        world();
        if (comsfull)
            while (highestcom < MAXCOMS - 1) newcom(plain, 30, 9);
        while (highestunit < 20500) newunit(plain, 30, 9);
        int last = highestunit;
        // Past the bodies of the commanders the table may be full of.
        for (int u : {7000, 9000, 12000, 15000}) unit[u].hp = 0;
        unit[9000].ben2 |= 1u << 10;  // a dead god keeps his slot
        land[P].recres = int16_t(200 - gr(P, R));
        land[P].ncque = 1;
        land[P].cque = int16_t(leader);
        queue({plain, plain, plain});
        host_buildarmies();
        std::vector<int> got;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == P && unit[u].owner == R) got.push_back(u);
        std::vector<int> want = comsfull ? std::vector<int>{7000, 12000, 15000} : std::vector<int>{7000, 12000, 15000, last + 1};
        EXPECT_EQ(got, want);
        EXPECT_EQ(unit[9000].hp, 0);
        EXPECT_EQ(unit[7000].cnr >= 0, !comsfull) << "the commander's body";
    }
}

TEST_F(Recruit, TheStoreSaturates)
{
    // A queue of sacred units that cannot come gathers resources turn after
    // turn; the store stops at its limit instead of wrapping to a debt.
    queue({holy});
    land[P].recres = 32765;
    ASSERT_GT(gr(P, R), 2);
    host_buildarmies();
    EXPECT_EQ(land[P].recres, 32767);
    host_buildarmies();
    EXPECT_EQ(land[P].recres, 32767);
    EXPECT_EQ(queued(), std::vector<int>{holy});
}

}  // namespace
