// The protections that may negate a blow, each with the draw that decides
// it pinned both ways, and the blows that pass them all.
#include <gtest/gtest.h>

#include <functional>

#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "battle/damage/slaves.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"

namespace {

class Protections : public BattleWorld {
public:
    // A seed after which the draws tested by `want` come as it asks.
};

// Each row: the protection, the draws that negate the blow, and those that
// let it through. A negated blow draws only its protection's numbers (a
// wound would draw for its affliction).
TEST_F(Protections, EachNegatesOnItsDraw)
{
    struct Case {
        const char *name;
        std::function<void(int)> give;
        int spec;
        std::function<bool()> negates;  // the protection's own draws
        int draws;                      // made when it negates
    } cases[] = {
        {"mirror image", [](int u) { unit[u].ben2 |= 1u << 24; }, 0, [] { return rnd(100) > 50; }, 1},
        {"ethereal blow", [](int u) { unit[u].ben |= 1u << 27; }, DMG_PHYSICAL, [] { return rnd(100) < 75; }, 1},
        {"truly ethereal",
         [](int u) {
             unit[u].ben |= 1u << 27;
             addunitfx(u, UFX_TRULYETHEREAL, 60, 0);
         },
         0, [] { return rnd(100) < 60; }, 1},
        {"luck", [](int u) { unit[u].ben |= 1u << 1; }, 0, [] { return rnd(100) < 50; }, 1},
        {"moss body", [](int u) { unit[u].ben2 |= 1u << 3; }, 0,
         [] { return rnd(100) < 75 && rnd(11) + 10 >= 5; }, 2},
    };
    int t = troop(1, 30);
    for (const Case &c : cases) {
        for (bool hit : {true, false}) {
            int u = newunit(t, 1, FIELD, 30);
            c.give(u);
            int seed = seedwhere([&] { return c.negates() == hit; });
            seedrnd(seed);
            rngstaterec from = rngstate;
            damage(u, 5, c.spec, 0);
            if (hit) {
                EXPECT_EQ(unit[u].hp, 30) << c.name;
                EXPECT_EQ(drawsfrom(from), c.draws) << c.name;
            } else {
                EXPECT_EQ(unit[u].hp, 25) << c.name << " lets it through";
            }
        }
    }
}

TEST_F(Protections, WhatEachProtectionLeavesBehind)
{
    int t = troop(1, 30);
    // Unavoidable blows pass images, luck, mist, moss and the one save.
    for (uint32_t bit : {1u << 24, 1u << 16, 1u << 3, 1u << 0}) {
        int u = newunit(t, 1, FIELD, 30);
        unit[u].ben2 |= bit;
        damage(u, 5, DMG_UNAVOIDABLE, 0);
        EXPECT_EQ(unit[u].hp, 25) << bit;
    }
    int lucky = newunit(t, 1, FIELD, 30);
    unit[lucky].ben |= 1u << 1;
    seedrnd(seedwhere([] { return rnd(100) < 50; }));
    damage(lucky, 5, DMG_UNAVOIDABLE, 0);
    EXPECT_EQ(unit[lucky].hp, 25);
    // Cursed luck: the draw is made and luck fails.
    int cursed = newunit(t, 1, FIELD, 30);
    unit[cursed].ben |= 1u << 1;
    addunitfx(cursed, UFX_CURSEDLUCK, 3, 0);
    seedrnd(seedwhere([] { return rnd(100) < 50; }));
    damage(cursed, 5, 0, 0);
    EXPECT_EQ(unit[cursed].hp, 25);

    // The one save: a blow of 1 on a healthy unit passes it by.
    int saved = newunit(t, 1, FIELD, 30);
    unit[saved].ben2 |= 1u;
    damage(saved, 1, 0, 0);
    EXPECT_EQ(unit[saved].hp, 29);
    EXPECT_TRUE(unit[saved].ben2 & 1u);
    damage(saved, 4, 0, 0);
    EXPECT_EQ(unit[saved].hp, 29);
    EXPECT_FALSE(unit[saved].ben2 & 1u) << "used up";

    // Mist form: one point, and a magic blow ends it.
    struct Mist {
        int spec, points;
        bool keeps;
    } mists[] = {{DMG_PHYSICAL, 10, true}, {0, 10, false}, {DMG_PHYSICAL, 26, false}};
    for (const Mist &m : mists) {
        int u = newunit(t, 1, FIELD, 30);
        unit[u].ben2 |= 1u << 16;
        seedrnd(seedwhere([] { return rnd(100) >= 1; }));
        damage(u, m.points, m.spec, 0);
        EXPECT_EQ(unit[u].hp, 29);
        EXPECT_EQ((unit[u].ben2 >> 16) & 1, m.keeps ? 1u : 0u) << m.spec << " " << m.points;
    }
    int mist = newunit(t, 1, FIELD, 30);
    unit[mist].ben2 |= 1u << 16;
    seedrnd(seedwhere([] { return rnd(100) == 0; }));
    damage(mist, 10, DMG_PHYSICAL, 0);
    EXPECT_FALSE(unit[mist].ben2 & (1u << 16)) << "one time in a hundred it goes";

    // The holy avenger counts a strike for the unit's side.
    int holy = newunit(t, 2, FIELD, 30);
    unit[holy].ben |= 1u << 22;
    leftplayer = 2;
    btlstate.avenger[0] = btlstate.avenger[1] = 0;
    damage(holy, 3, 0, 0);
    EXPECT_EQ(btlstate.avenger[0], 1);
    EXPECT_EQ(unit[holy].hp, 27);
}

// 9999 points kill through every protection and skip every death effect.
TEST_F(Protections, AKillingBlowPassesEverything)
{
    int t = troop(1, 30);
    int next = troop(1, 50);
    int u = newunit(t, 1, FIELD, 30);
    unit[u].ben |= (1u << 1) | (1u << 27) | (1u << 21);
    unit[u].ben2 |= (1u << 0) | (1u << 3) | (1u << 16) | (1u << 24) | (1u << 26) | (1u << 27);
    addunitfx(u, UFX_SECONDSHAPE, next, 0);
    int plain = newunit(t, 1, FIELD, 30);
    seedrnd(777);
    EXPECT_EQ(damage(plain, DMG_KILL, 0, 0), 1);
    int want = peekrnd(100000);
    seedrnd(777);
    EXPECT_EQ(damage(u, DMG_KILL, 0, 0), 1);
    EXPECT_LE(unit[u].hp, 0);
    EXPECT_EQ(unit[u].type, t);
    // No protection and no death effect drew: the same draws as a plain unit.
    EXPECT_EQ(peekrnd(100000), want);
}

// Blood slaves near their commander take a blow ten points each.
TEST_F(Protections, BloodSlavesShieldTheirMaster)
{
    int t = troop(1, 30);
    int c = newcom(t, 1, FIELD);
    int b = body(c);
    unit[b].hp = 30;
    int slaves[4];
    for (int &s : slaves) s = newunit(326, 1, FIELD, 5);
    int far = newunit(326, 1, FIELD, 5);
    int foreign = newunit(326, 2, FIELD, 5);
    prepare(FIELD, 1, 2);
    ASSERT_EQ(deploy(b, 20, 10), 1);
    for (int i = 0; i < 4; i++) ASSERT_EQ(deploy(slaves[i], 20 + i - 1, 12), 1);
    ASSERT_EQ(deploy(far, 40, 10), 1);
    ASSERT_EQ(deploy(foreign, 21, 10), 1);
    unit[slaves[3]].x = 29;  // nine away: too far
    EXPECT_EQ(nofslaves(c), 3);
    unit[b].ben |= 1u << 9;
    // 25 points: three slaves, all of it.
    EXPECT_EQ(damage(b, 25, 0, 0), 1) << "the slaves took it all";
    EXPECT_EQ(unit[b].hp, 30);
    for (int i = 0; i < 3; i++) EXPECT_LE(unit[slaves[i]].hp, 0) << i;
    EXPECT_GT(unit[far].hp, 0);
    EXPECT_GT(unit[foreign].hp, 0);
    // 25 more with none near: the commander takes them.
    damage(b, 25, DMG_UNAVOIDABLE, 0);
    EXPECT_EQ(unit[b].hp, 5);
    EXPECT_EQ(nofslaves(-1), 0);
    EXPECT_EXIT(killslaves(-1, 1), testing::ExitedWithCode(1), "killslaves: bad cnr");
    com[c].unr = -1;
    EXPECT_EXIT(nofslaves(c), testing::ExitedWithCode(1), "nofslaves: bad u");
    EXPECT_EXIT(killslaves(c, 1), testing::ExitedWithCode(1), "killslaves: bad u");
}

}  // namespace
