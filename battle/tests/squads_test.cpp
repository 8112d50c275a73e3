// Which commander owns a squad, and how many live units carry it.
#include <gtest/gtest.h>

#include "core/rules/squads.h"
#include "core/tests/armyworld.h"

namespace {

class Squads : public ArmyWorld {};

TEST_F(Squads, TheOwnerAndItsLink)
{
    int t = newtype();
    int c0 = newcom(t, 1, 2), c1 = newcom(t, 1, 2);
    int s = givesquad(c1, 3);
    int link = -7;
    EXPECT_EQ(squadcom(s, &link), c1);
    EXPECT_EQ(link, 3);
    EXPECT_EQ(squadcom(s), c1);
    EXPECT_EQ(squadcom(s + 1, &link), -1);
    EXPECT_EQ(link, -1);
    EXPECT_EQ(squadcom(-1, &link), -1);
    EXPECT_EQ(link, -1);
    (void)c0;
}

TEST_F(Squads, TheRememberedAnswerFollowsChanges)
{
    int t = newtype();
    int c0 = newcom(t, 1, 2), c1 = newcom(t, 1, 2);
    int s = givesquad(c1, 0);
    EXPECT_EQ(squadcom(s), c1);
    // The squad moves to another link and then to another commander.
    com[c1].sqd[0] = -1;
    com[c1].sqd[4] = s;
    int link = -1;
    EXPECT_EQ(squadcom(s, &link), c1);
    EXPECT_EQ(link, 4);
    com[c1].sqd[4] = -1;
    com[c0].sqd[2] = s;
    EXPECT_EQ(squadcom(s, &link), c0);
    EXPECT_EQ(link, 2);
    // A freed commander owns nothing.
    com[c0].unr = -1;
    EXPECT_EQ(squadcom(s), -1);
}

TEST_F(Squads, CountsTheLivingCarriers)
{
    int t = newtype();
    int c = newcom(t, 1, 2);
    int s = givesquad(c, 1);
    EXPECT_EQ(squadcount(s), 0);
    newtroop(t, 1, 2, s);
    newtroop(t, 1, 9, s);     // anywhere
    newtroop(t, 1, 2, s, 0);  // dead
    newtroop(t, 1, 2, s + 1);
    EXPECT_EQ(squadcount(s), 2);
    EXPECT_EQ(squadcount(-1), -1);
}

}  // namespace
