// Refilling the ammunition counters before a battle.
#include <gtest/gtest.h>

#include "core/rules/ammo.h"
#include "core/content/item.h"
#include "core/tests/gearworld.h"
#include "core/content/weapon.h"

namespace {

class Ammo : public GearWorld {};

TEST_F(Ammo, EachSlotGetsItsWeaponsShots)
{
    int sword = wpn(1), bow = missile(12), sling = missile(8), battery = missile(200), stones = missile(-3);
    int t = newtype();
    naturalwpns(t, {sword, bow, sling});
    int u = newunit(t, 1, 2);
    unit[u].am0 = unit[u].am1 = unit[u].am2 = unit[u].am3 = 5;
    fullammo(u);
    EXPECT_EQ(unit[u].am0, 12);
    EXPECT_EQ(unit[u].am1, 8);
    EXPECT_EQ(unit[u].am2, 0);
    EXPECT_EQ(unit[u].am3, 0);

    // More shots than a counter holds before it means reloading: just full.
    naturalwpns(t, {battery, stones, sling});
    fullammo(u);
    EXPECT_EQ(unit[u].am0, AMMOFULL);
    EXPECT_EQ(unit[u].am1, 0);
    EXPECT_EQ(unit[u].am2, 8);

    // A commander's bow in hand comes first.
    int c = newcom(t, 1, 2);
    naturalwpns(t, {sword, sling, 0});
    equip(c, 0, ICLASS_TWOHAND, bow);
    fullammo(body(c));
    EXPECT_EQ(unit[body(c)].am0, 12);
    EXPECT_EQ(unit[body(c)].am1, 0);  // the natural sling needs the hands the bow holds

    EXPECT_EXIT(fullammo(-1), testing::ExitedWithCode(1), "fullammo: bad unr");
    EXPECT_EXIT(fullammo(MAXUNITS), testing::ExitedWithCode(1), "fullammo: bad unr");
}

}  // namespace
