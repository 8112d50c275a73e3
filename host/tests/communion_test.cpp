// Communions: the bonus a master's members give, and the fatigue of his
// spell spread over them by their levels.
#include <gtest/gtest.h>

#include "core/base/rng.h"
#include "core/rules/combat.h"
#include "core/tests/createworld.h"
#include "battle/spells/communion.h"

namespace {

class Communion : public CreateWorld {
public:
    static constexpr int LAND = 3, NATION = 4;
    static constexpr uint32_t MASTER = 1u << 29, SLAVE = 1u << 30;
    int mage = -1;
    void SetUp() override
    {
        CreateWorld::SetUp();
        mage = newtype(1000);
        monster[mage].ap = 12;
    }
    // A commander of the nation in the land with the level in Fire.
    int caster(int fire, uint32_t ben, int lnr = LAND, int owner = NATION)
    {
        int c = newcom(mage, owner, lnr);
        unit[body(c)].hp = 1000;
        unit[body(c)].ben = ben;
        com[c].paths[0] = (int8_t)fire;
        return c;
    }
};

TEST_F(Communion, TheBonusGrowsWithTheMembers)
{
    struct Case {
        int members, bonus;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {15, 3}, {16, 4}, {31, 4}, {32, 5}, {63, 5}, {64, 6}};
    for (const Case &k : cases) {
        reset();
        int m = caster(2, MASTER);
        for (int i = 0; i < k.members; i++) caster(1, SLAVE);
        caster(1, SLAVE, LAND + 1);               // elsewhere
        caster(1, SLAVE, LAND, NATION + 1);       // another nation's
        caster(0, SLAVE);                         // no mage
        EXPECT_EQ(commbrs(m), k.members);
        EXPECT_EQ(commbonus(m, 0), k.bonus) << k.members;
        EXPECT_EQ(commbonus(m, 1), 0) << "no level in the path, no bonus";
    }
    reset();
    int m = caster(2, 0);
    for (int i = 0; i < 5; i++) caster(1, SLAVE);
    EXPECT_EQ(commbonus(m, 0), 0) << "no master";
    int c = newcom(538, NATION, LAND);  // a communicant counts without magic or mark
    unit[body(c)].hp = 10;
    unit[body(m)].ben = MASTER;
    EXPECT_EQ(commbrs(m), 6);
    EXPECT_EQ(commasters(c), 1);
}

// Fatigue 100 over three members: 33 each of the master's level, twice for
// a lower one, four times below half, half (at least 1) for a higher one;
// the master takes his share. Alone he takes it all.
TEST_F(Communion, FatigueIsSharedByLevel)
{
    int m = caster(4, MASTER);
    int same = caster(4, SLAVE), low = caster(3, SLAVE), weak = caster(1, SLAVE), strong = caster(6, SLAVE);
    unit[body(strong)].fatigue = 0;
    EXPECT_EQ(draincommunion(m, 0, 100), 4);
    EXPECT_EQ(unit[body(m)].fatigue, 25);
    EXPECT_EQ(unit[body(same)].fatigue, 25);
    EXPECT_EQ(unit[body(low)].fatigue, 50);
    EXPECT_EQ(unit[body(weak)].fatigue, 100);
    EXPECT_EQ(unit[body(strong)].fatigue, 12);
    int speed = getmaxap(body(same), 1);
    for (int c : {m, same, low, weak, strong}) EXPECT_EQ(unit[body(c)].ap, 2 - speed) << "a round spent";

    reset();
    m = caster(4, MASTER);
    same = caster(4, SLAVE);
    caster(4, SLAVE);
    weak = caster(1, SLAVE);
    draincommunion(m, 0, 100);
    EXPECT_EQ(unit[body(same)].fatigue, 33);
    EXPECT_EQ(unit[body(weak)].fatigue, 132);

    // Past 200 a member loses a hit point for each 50 and ends at 200.
    reset();
    m = caster(2, MASTER);
    same = caster(2, SLAVE);
    unit[body(same)].fatigue = 190;
    draincommunion(m, 0, 140);
    EXPECT_EQ(unit[body(same)].fatigue, 200);
    EXPECT_EQ(unit[body(same)].hp, 997);
    EXPECT_EQ(unit[body(m)].fatigue, 140);

    reset();
    m = caster(2, 0);
    unit[body(m)].fatigue = 150;
    unit[body(m)].ap = 12;
    EXPECT_EQ(draincommunion(m, 0, 80), 0);
    EXPECT_EQ(unit[body(m)].fatigue, 200);
    EXPECT_EQ(unit[body(m)].ap, 12 - getmaxap(body(m), 1));
    EXPECT_EQ(unit[body(m)].hp, 1000) << "alone he is never hurt by it";
}

}  // namespace
