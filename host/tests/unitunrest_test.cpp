// The unrest that units stir up where they stand.
#include <gtest/gtest.h>

#include "core/content/fxids.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"
#include "host/economy/unitunrest.h"

namespace {

using Unrest = HostWorld;

TEST_F(Unrest, TenthsAndTheirChance)
{
    struct Case {
        int attr, unrest;
        std::initializer_list<draws::want> draw;  // what the one draw must give, if any
        int want;
    } cases[] = {
        {5, 10, {draws::lt(10, 5)}, 11},
        {5, 10, {draws::ge(10, 5)}, 10},
        {1, 10, {draws::eq(10, 0)}, 11},
        {9, 10, {draws::eq(10, 9)}, 10},
        {-5, 10, {}, 10},
        {-15, 10, {}, 9},
        {15, 10, {}, 11},
        {10, 10, {}, 11},
        {25, 495, {}, 497},
        {15, 500, {}, 500},  // at most 500
        {-15, 0, {}, 0},     // never below 0
        {-40, 2, {}, 0},
    };
    for (const Case &k : cases) {
        fresh();
        int t = newtype();
        typefx(t, UFX_UNREST, k.attr);
        newunit(t, 1, 3);
        land[3].unrest = int16_t(k.unrest);
        ASSERT_TRUE(draws::seek(k.draw));
        EXPECT_EQ(draws::count(host_unitfx), int(k.draw.size())) << k.attr;
        EXPECT_EQ(land[3].unrest, k.want) << k.attr << " at " << k.unrest;
    }
}

TEST_F(Unrest, EveryStirringUnitOnTheMapCounts)
{
    int t = newtype(), calm = newtype();
    typefx(t, UFX_UNREST, 20);
    // Two in province 3, one of them hurt; a dead one; one waiting for hire
    // in the last province, one off the map; a calm one; one in the last
    // province before the hiring place.
    newunit(t, 1, 3);
    newunit(t, 2, 3, 1);
    newunit(t, 1, 3, 0);
    newunit(t, 1, MAXLANDS - 1);
    newunit(t, 1, -1);
    newunit(calm, 1, 3);
    newunit(t, 1, MAXLANDS - 2);
    land[MAXLANDS - 1].unrest = 7;
    host_unitfx();
    EXPECT_EQ(land[3].unrest, 4);
    EXPECT_EQ(land[MAXLANDS - 1].unrest, 7);
    EXPECT_EQ(land[MAXLANDS - 2].unrest, 2);
    EXPECT_NE(logtext().find("host: unitfx\n"), std::string::npos);
}

}  // namespace
