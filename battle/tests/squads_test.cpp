// Which commander owns a squad, and how many live units carry it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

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

// Within a stretch that writes no commander, the answers of earlier walks
// are given again: every answer, link and the kept answer left behind are
// those of the plain queries, a kept answer that is no longer the lowest
// commander's included; a new stretch walks afresh.
TEST_F(Squads, AStretchGivesThePlainAnswers)
{
    int t = newtype();
    int c0 = newcom(t, 1, 2), c1 = newcom(t, 1, 2), c2 = newcom(t, 1, 2), c3 = newcom(t, 1, 2);
    int s1 = givesquad(c1, 2), s2 = givesquad(c2, 1), s3 = s2 + 7;
    com[c3].sqd[0] = s1;  // listed twice: the walk answers c1
    std::vector<comrec> kept(com, com + highestcom + 1);
    auto run = [&](bool stretch) {
        std::copy(kept.begin(), kept.end(), com);
        squadcomreset();
        // A kept answer that the walk would not give: c3 for s1.
        int body = com[c1].unr;
        com[c1].unr = -1;
        squadcom(s1);
        com[c1].unr = body;
        std::vector<int> got;
        {
            std::optional<squadcomstretch> open;
            if (stretch) open.emplace();
            for (int q : {s1, s2, s1, s3, s1, -1, s2, s3, s1, s2, s2, s1}) {
                int link = -9;
                got.push_back(squadcom(q, &link));
                got.push_back(link);
            }
        }
        // The kept answer left behind shows when a lower commander takes the
        // squad: the kept one is still given for its own squad alone.
        for (int q : {s1, s2}) {
            int was = com[c0].sqd[4];
            com[c0].sqd[4] = q;
            got.push_back(squadcom(q));
            com[c0].sqd[4] = was;
        }
        return got;
    };
    std::vector<int> plain = run(false), memo = run(true);
    EXPECT_EQ(memo, plain);
    EXPECT_EQ(plain[0], c3) << "the kept answer comes first";
    EXPECT_EQ(plain[4], c1) << "then the walk's";

    // A later stretch walks again: the commanders may have changed between.
    std::copy(kept.begin(), kept.end(), com);
    {
        squadcomstretch open;
        EXPECT_EQ(squadcom(s2), c2);
        EXPECT_EQ(squadcom(s3), -1);
    }
    com[c2].sqd[1] = -1;
    com[c0].sqd[3] = s3;
    {
        squadcomstretch outer;
        {
            squadcomstretch inner;
            EXPECT_EQ(squadcom(s2), -1);
        }
        EXPECT_EQ(squadcom(s3), c0);
        EXPECT_EQ(squadcom(s2), -1);
    }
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
