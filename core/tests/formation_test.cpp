// Places on the formation map: the square root that sizes a squad's square,
// and the clamping that keeps every square on the field.
#include <gtest/gtest.h>

#include "core/tests/armyworld.h"
#include "core/rules/formation.h"

namespace {

TEST(Formation, SquareRoots)
{
    const struct {
        int n, want;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {624, 25}, {625, 25}, {626, 26},
                 {99980001, 9999}, {99980002, 10000}, {2147483647, 10000}};
    for (auto c : cases) EXPECT_EQ(isqrt(c.n), c.want) << c.n;
}

class Enfpos : public ArmyWorld {};

struct ClampCase {
    const char *name;
    int units;       // of size 2 in the squad
    int x, y;        // before
    int wantx, wanty;
};

// A squad of total size S has the half-width isqrt(S / 6 + 1) / 2, at
// least 1: it may stand from half - 9 to 10 - half.
const ClampCase clamps[] = {
    {"InsideStays", 1, 3, -4, 3, -4},
    {"SmallSquadToTheEdges", 1, -10, 12, -8, 9},
    {"EmptySquadLikeASmallOne", 0, -9, 10, -8, 9},
    {"TwentyFourUnitsStillHalfWidth1", 24, -9, 10, -8, 9},  // S 48: isqrt(9) = 3, half 1
    {"ThirtyUnitsHalfWidth2", 30, -9, 10, -7, 8},       // S 60: isqrt(11) = 4, half 2
    {"TwoHundredUnitsHalfWidth4", 200, -9, 10, -5, 6},      // S 400: isqrt(67) = 9, half 4
    // S 4000: isqrt(667) = 26, half 13: raised to 4, then lowered to -3.
    {"AHugeSquadIsPushedToOneColumn", 2000, -9, 10, -3, -3},
};

class EnfposCases : public Enfpos, public testing::WithParamInterface<ClampCase> {};

TEST_P(EnfposCases, KeepsTheSquadOnTheField)
{
    const ClampCase &c = GetParam();
    int t = newtype();
    int cnr = newcom(t, 1, 2);
    int sqd = givesquad(cnr, 2);
    for (int i = 0; i < c.units; i++) newtroop(t, 1, 2, sqd);
    newtroop(t, 1, 2, sqd, 0);  // the dead take no room
    com[cnr].sqdxpos[2] = int8_t(c.x);
    com[cnr].sqdypos[2] = int8_t(c.y);
    enfpos(cnr, 2);
    EXPECT_EQ(com[cnr].sqdxpos[2], c.wantx);
    EXPECT_EQ(com[cnr].sqdypos[2], c.wanty);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnfposCases, testing::ValuesIn(clamps),
                         [](const testing::TestParamInfo<ClampCase> &i) { return std::string(i.param.name); });

TEST_F(Enfpos, TheCommanderHasTheSmallestSquare)
{
    int cnr = newcom(newtype(), 1, 2);
    com[cnr].cxpos = -12, com[cnr].cypos = 11;
    enfpos(cnr, -1);
    EXPECT_EQ(com[cnr].cxpos, -8);
    EXPECT_EQ(com[cnr].cypos, 9);
    com[cnr].cxpos = 4, com[cnr].cypos = -3;
    enfpos(cnr, -1);
    EXPECT_EQ(com[cnr].cxpos, 4);
    EXPECT_EQ(com[cnr].cypos, -3);
}

TEST_F(Enfpos, BadArgumentsAreFatal)
{
    int cnr = newcom(newtype(), 1, 2);
    EXPECT_EXIT(enfpos(-1, 0), testing::ExitedWithCode(1), "enfpos");
    EXPECT_EXIT(enfpos(cnr, 5), testing::ExitedWithCode(1), "enfpos");
    EXPECT_EXIT(enfpos(cnr, -2), testing::ExitedWithCode(1), "enfpos");
}

}  // namespace
