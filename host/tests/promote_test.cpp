// Making an ordinary unit a commander.
#include <gtest/gtest.h>

#include "core/rules/afflict.h"
#include "host/bodies/promote.h"
#include "host/tests/hostworld.h"

namespace {

using Promote = HostWorld;

TEST_F(Promote, ABodyIsItsCommandersAlready)
{
    int c = newcom(newtype(), 1, 2);
    int before = highestunit;
    // Asking for a commander's own body returns his number. The two highest indices show that
    // neither a second body nor a second record was made on the way.
    EXPECT_EQ(Commanderize(body(c)), c);
    EXPECT_EQ(highestunit, before);
    EXPECT_EQ(highestcom, c);
}

TEST_F(Promote, APlainUnitBecomesACommander)
{
    int t = newtype();
    // The row gives this type level 2 in path 6, which is checked on the new commander below; the
    // row of type -1 closes the table.
    monmagictab[0] = {int16_t(t), 6, 2};  // born with two levels of nature
    monmagictab[1] = {-1, 0, -1};
    int lead = newcom(newtype(), 1, 2);
    int sqd = givesquad(lead, 0);
    // The unit starts in a squad with 7 hit points and an affliction, so the checks can tell what
    // promotion keeps from what it clears.
    int u = newtroop(t, 1, 2, sqd, 7);
    unit[u].aff = AFF_LIMP;
    int c = Commanderize(u);
    ASSERT_GE(c, 0);
    ASSERT_NE(c, lead);
    EXPECT_EQ(com[c].unr, u);
    EXPECT_EQ(unit[u].cnr, c);
    EXPECT_EQ(unit[u].snr, -1);
    EXPECT_EQ(unit[u].hp, 7);
    EXPECT_EQ(unit[u].aff, AFF_LIMP);
    EXPECT_EQ(unit[u].lnr, 2);
    EXPECT_EQ(com[c].paths[6], 2);
    EXPECT_STRNE(com[c].name, "");
    EXPECT_EQ(com[c].sqd[0], -1);
    // The body the record was made with is given up.
    int stand = highestunit;
    // The spare body is looked up as the highest unit. Were that u itself, the checks below would
    // judge the promoted unit instead.
    ASSERT_NE(stand, u);
    EXPECT_EQ(unit[stand].type, 13);
    EXPECT_LE(unit[stand].hp, 0);
    EXPECT_EQ(unit[stand].lnr, -1);
    EXPECT_EQ(unit[stand].cnr, -1);
}

TEST_F(Promote, NoRecordLeft)
{
    int u = newunit(newtype(), 1, 2);
    // An arbitrary squad number that a failed promotion must leave untouched.
    unit[u].snr = 5003;
    int t = newtype();
    // Every commander record is taken, so the promotion gets as far as making a spare body and
    // then has to give it up.
    for (int c = 0; c < MAXCOMS; c++) newcom(t, 2, 3);
    EXPECT_EQ(Commanderize(u), -1);
    EXPECT_LE(unit[highestunit].hp, 0);  // the body it was to be made with
    EXPECT_EQ(unit[u].cnr, -1);
    EXPECT_EQ(unit[u].snr, 5003);
    // The exit happens in a child process, so the test goes on. The two arguments lie just outside
    // the valid range, 0 to MAXUNITS - 1.
    EXPECT_EXIT(Commanderize(-1), testing::ExitedWithCode(1), "Commanderize: bad unr");
    EXPECT_EXIT(Commanderize(MAXUNITS), testing::ExitedWithCode(1), "Commanderize: bad unr");
}

}  // namespace
