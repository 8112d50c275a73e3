// The upkeep of a nation's troops.
#include <gtest/gtest.h>

#include <functional>

#include "core/content/monster.h"
#include "core/tests/econworld.h"
#include "host/economy/upkeep.h"

namespace {

// Checks upk, which adds up the gold costs of a nation's living units, halves or skips some, and
// divides the total by 15. Each row of the table alters the second of two units, and a last test
// feeds in types outside the monster table.
constexpr int N = 3;

class UpkeepCost : public EconWorld {};

struct UpkCase {
    const char *name;
    std::function<void(int unr)> unit2;  // changes the second of two units of gold cost 20
    int upkeep;
};

// Division drops the remainder: 40 / 15 is 2 and 20 / 15 is 1. With costs of 20 and 10, dividing
// the sum gives 2, where dividing each unit's cost would give 1.
const UpkCase upkcases[] = {
    {"TwoUnits", [](int) {}, 40 / 15},
    {"ASacredTypeCostsHalf", [](int u) { monster[unit[u].type].mflags |= MF_HOLY; }, 30 / 15},
    {"AProphetCostsNothing", [](int u) { unit[u].ben |= 1u << 25; }, 20 / 15},
    {"AGodCostsNothing", [](int u) { unit[u].ben2 |= 1u << 10; }, 20 / 15},
    {"AMercenaryCostsNothing", [](int u) { unit[u].home = -2; }, 20 / 15},
    {"TheDeadCostNothing", [](int u) { unit[u].hp = 0; }, 20 / 15},
    {"AnotherNationsUnit", [](int u) { unit[u].owner = N + 1; }, 20 / 15},
    {"TheSumIsDividedOnce", [](int u) { monster[unit[u].type].gcost = 10; }, 30 / 15},
    {"FourteenIsNothing", [](int u) { monster[unit[u].type].gcost = monster[unit[u - 1].type].gcost = 7; }, 0},
};

class UpkTable : public UpkeepCost, public testing::WithParamInterface<UpkCase> {};

TEST_P(UpkTable, Sum)
{
    const UpkCase &c = GetParam();
    // Two separate types, so a case that edits the second unit's type leaves the first at 20.
    int a = newtype(10), b = newtype(10);
    monster[a].gcost = monster[b].gcost = 20;
    newunit(a, N, 1);
    int u = newunit(b, N, 1);
    c.unit2(u);
    EXPECT_EQ(upk(N), c.upkeep);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpkTable, testing::ValuesIn(upkcases),
                         [](const testing::TestParamInfo<UpkCase> &i) { return std::string(i.param.name); });

TEST_F(UpkeepCost, ALivingUnitOfABadTypeIsFatal)
{
    int u = newunit(newtype(10), N, 1);
    unit[u].type = MAXMONSTER;
    EXPECT_EXIT(upk(N), testing::ExitedWithCode(1), "upk: bad m");
    unit[u].type = -1;
    EXPECT_EXIT(upk(N), testing::ExitedWithCode(1), "upk: bad m");
    // The type is still -1, so this passes only if the dead are skipped before their type is
    // checked.
    unit[u].hp = 0;
    EXPECT_EQ(upk(N), 0);
}

}  // namespace
