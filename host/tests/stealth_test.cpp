// Who keeps out of battle.
#include <gtest/gtest.h>

#include "core/tests/createworld.h"
#include "core/rules/stealth.h"

namespace {

// Builds commanders and troops in a scratch world and asks isstealthy about their bodies: a
// commander's answer follows his order, a trooper's needs both a sneaking type and a living,
// hiding commander over his squad.
class Stealth : public CreateWorld {};

TEST_F(Stealth, CommandersByTheirOrders)
{
    int t = newtype();
    int c = ArmyWorld::newcom(t, 1, 2);
    for (int order = 0; order < 70; order++) {
        com[c].hostord = (int8_t)order;
        // Orders 0 to 69 are tried one by one, so an order that joins or leaves the hiding five
        // fails under its own number.
        bool hides = order == 2 || order == 34 || order == 43 || order == 48 || order == 57;
        EXPECT_EQ(isstealthy(body(c)), hides ? 1 : 0) << order;
    }
    EXPECT_EQ(isstealthy(-1), 0);
}

TEST_F(Stealth, TroopsHideOnlyWithTheirSneakingCommander)
{
    int t = newtype(), sneaky = newtype(10, MF_STEALTHY);
    int c = ArmyWorld::newcom(t, 1, 2);
    int sqd = givesquad(c, 0);
    int hider = newtroop(sneaky, 1, 2, sqd), plain = newtroop(t, 1, 2, sqd);
    // This one has the flag but no squad, so there is no commander whose order could hide him.
    int loose = newunit(sneaky, 1, 2);
    com[c].hostord = 34;
    EXPECT_EQ(isstealthy(hider), 1);
    EXPECT_EQ(isstealthy(plain), 0);
    EXPECT_EQ(isstealthy(loose), 0);
    com[c].hostord = 1;
    EXPECT_EQ(isstealthy(hider), 0);
    com[c].hostord = 2;
    unit[body(c)].hp = 0;  // no living commander owns the squad
    EXPECT_EQ(isstealthy(hider), 0);
}

}  // namespace
