// Choosing targets: the classes and their limits of draws, friendly fire,
// the rearmost and the closest, and the overkill test.
#include <gtest/gtest.h>

#include "ai/strength.h"
#include "battle/round/targeting.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"

namespace {

class Targeting : public BattleWorld {
public:
    int t = 0;
    static constexpr int BOW = 22;
    void SetUp() override
    {
        BattleWorld::SetUp();
        t = troop(1, 10);
    }
    int at(int owner, int x, int y, int type = -1)
    {
        return onfield(type < 0 ? t : type, owner, x, y, 10);
    }
    int archertype()
    {
        int a = troop(1, 10);
        monster[a].weapons[0] = BOW;
        return a;
    }
};

TEST_F(Targeting, NoEnemyLeft)
{
    prepare(FIELD, 1, 2);
    int u = at(1, 10, 10);
    at(1, 12, 10);
    seedrnd(33);
    rngstaterec from = rngstate;
    EXPECT_EQ(gettarget(1, TG_CLOSEST, u, FM_MELEE), -1);
    // The closest draws only for enemies: all of it is the fallback's.
    EXPECT_EQ(drawsfrom(from), 15000);
    for (int cls : {TG_ANY, TG_COMMANDER, TG_ARCHER, TG_MAGE, TG_LARGE, TG_REARMOST, TG_MARKED}) {
        from = rngstate;
        EXPECT_EQ(gettarget(1, cls, u, FM_MELEE), -1) << cls;
        int want = cls == TG_COMMANDER ? 2500 + 15000 : cls == TG_MAGE ? 1500 + 2500 + 15000
                 : cls == TG_ARCHER || cls == TG_LARGE ? 15000 + 15000 : cls == TG_MARKED ? 15000 + 15000 : 15000;
        EXPECT_EQ(drawsfrom(from), want) << cls;
    }
}

TEST_F(Targeting, LargeMonstersFromItsOwnDraws)
{
    int three = troop(3, 10), four = troop(4, 10), five = troop(5, 10);
    prepare(FIELD, 1, 2);
    int u = at(1, 5, 5);
    for (int i = 0; i < 6; i++) at(2, 20 + i, 8, three);
    int giant = at(2, 30, 8, five);
    for (int seed = 0; seed < 20; seed++) {
        seedrnd(seed);
        EXPECT_EQ(gettarget(1, TG_LARGE, u, FM_MELEE), giant) << seed;
    }
    // Without one of size 5 a size-4 one counts after 5,000 draws.
    unit[giant].hp = 0;
    int big = at(2, 31, 9, four);
    for (int seed = 0; seed < 5; seed++) {
        seedrnd(seed);
        rngstaterec from = rngstate;
        EXPECT_EQ(gettarget(1, TG_LARGE, u, FM_MELEE), big);
        EXPECT_GT(drawsfrom(from), 5000);
    }
}

// A careful shooter never aims where more others than the target's own
// stand around it, unless its weapon is precise enough not to care.
TEST_F(Targeting, FriendlyFire)
{
    int archer = archertype();
    prepare(FIELD, 1, 2);
    int u = at(1, 5, 15, archer);
    int crowded = at(2, 20, 10);
    for (int dx : {-1, 1}) at(1, 20 + dx, 10);
    int alone = at(2, 40, 20);
    EXPECT_EQ(friendlyfire(alone), 1);
    EXPECT_EQ(friendlyfire(crowded), 0);
    EXPECT_EQ(friendlyfire(-1), 1);
    for (int seed = 0; seed < 40; seed++) {
        seedrnd(seed);
        EXPECT_EQ(gettarget(1, TG_ANY, u, FM_CAREFUL), alone) << seed;
    }
    int16_t keep = weapon[BOW].att;
    weapon[BOW].att = 21;
    bool seen = false;
    for (int seed = 0; seed < 40 && !seen; seed++) {
        seedrnd(seed);
        seen = gettarget(1, TG_ANY, u, FM_CAREFUL) == crowded;
    }
    weapon[BOW].att = keep;
    EXPECT_TRUE(seen) << "a precise weapon aims anywhere";
}

TEST_F(Targeting, TheRearmostAndTheClosest)
{
    prepare(FIELD, 1, 2);
    leftplayer = 2;
    rightplayer = 1;
    int u = at(1, 40, 15);
    // Units of the attacker (left): the rearmost stands furthest left.
    int front = at(2, 30, 15), back = at(2, 10, 15), broken = at(2, 5, 15);
    unit[broken].order = 5;
    int third = at(3, 2, 2);  // no side of the battle: never the rearmost
    EXPECT_EQ(gettarget(1, TG_REARMOST, u, FM_MELEE), back);
    unit[back].hp = 0;
    EXPECT_EQ(gettarget(1, TG_REARMOST, u, FM_MELEE), front) << "the broken count 50 less";
    unit[front].hp = unit[broken].hp = 0;
    int got = gettarget(1, TG_REARMOST, u, FM_MELEE);
    EXPECT_EQ(got, third) << "only the fallback takes a third side";
    // The closest: one rnd(3) for each enemy in reach of the test.
    unit[back].hp = unit[front].hp = unit[broken].hp = 10;
    seedrnd(9);
    rngstaterec from = rngstate;
    EXPECT_EQ(gettarget(1, TG_CLOSEST, u, FM_MELEE), front);
    EXPECT_EQ(drawsfrom(from), 4);
}

TEST_F(Targeting, CommandersAndMages)
{
    prepare(FIELD, 1, 2);
    int u = at(1, 5, 5);
    at(2, 20, 20);
    int c = newcom(t, 2, FIELD);
    btlunitadd(body(c));
    deploy(body(c), 30, 10);
    int gone = newcom(t, 2, FIELD);
    unit[body(gone)].hp = 0;  // drawn, but no body to aim at
    for (int seed = 0; seed < 10; seed++) {
        seedrnd(seed);
        EXPECT_EQ(gettarget(1, TG_COMMANDER, u, FM_MELEE), body(c));
    }
    com[c].paths[4] = 2;
    int m = newcom(t, 2, FIELD);
    com[m].paths[0] = 1;
    btlunitadd(body(m));
    deploy(body(m), 31, 10);
    for (int seed = 0; seed < 10; seed++) {
        seedrnd(seed);
        int got = gettarget(1, TG_MAGE, u, FM_MELEE);
        EXPECT_TRUE(got == body(c) || got == body(m));
    }
}

TEST_F(Targeting, TheOverkillTest)
{
    struct Case {
        int own, enemy;  // units of each side
        int paths, gems;
        bool caster;
        int result;
    } cases[] = {
        {40, 2, 0, 0, false, 1},  {40, 9, 0, 0, false, 0},  // 5 x enemy >= own
        {200, 60, 0, 0, false, 0},                           // an enemy above 1000
        {40, 2, 4, 2, false, 0},  {40, 2, 4, 1, false, 1},  {40, 2, 3, 5, false, 1},
        {40, 2, 0, 0, true, 0},
    };
    for (const Case &k : cases) {
        reset();
        nbrlands = 12;
        int ty = troop(1, 10);
        for (int i = 0; i < k.own; i++) newunit(ty, 1, FIELD, 10);
        int c = newcom(ty, 2, FIELD);
        com[c].paths[1] = (int8_t)k.paths;
        com[c].gems[2] = (int8_t)k.gems;
        if (k.caster) {
            com[c].items[0] = (int16_t)newitem(ICLASS_ONEHAND);
            com[c].items[5] = (int16_t)newitem(ICLASS_MISC);  // the first misc slot
        }
        for (int i = 1; i < k.enemy; i++) newunit(ty, 2, FIELD, 10);
        prepare(FIELD, 1, 2);
        dbglevel = 1;
        remove("log.txt");
        EXPECT_EQ(calcoverkill(1), k.result) << k.own << " " << k.enemy << " " << k.paths << " " << k.gems;
        EXPECT_EQ(logtext().find("Overkill for player 1") != std::string::npos, k.result == 1);
    }
}

}  // namespace
