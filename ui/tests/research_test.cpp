// The research screen's rows and its percentage steps on the fixture game:
// the points each school gets, the repair of the percentages, the steps of
// '+' and '-' that end at the ends of the scale, a completed school.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/rules/research.h"
#include "core/rules/schools.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "ui/magic/research.h"
#include "ui/tests/magicrows.h"

namespace {

using Pcts = std::array<int, NSCHOOLS>;

class Research : public MagicGame {
public:
    researchrec &r() { return spellstuff[FIXHUMAN].research; }
    // The nation researches total points a turn, all of them the caster's.
    void researchers(int total)
    {
        for (int c = 0; c <= highestcom; c++) {
            int u = com[c].unr;
            if (u >= 0 && u < MAXUNITS && unit[u].owner == FIXHUMAN && com[c].hostord == 4) com[c].hostord = 0;
        }
        if (total == 0) return;
        com[caster].hostord = 4;
        com[caster].hosta2 = total - getresearch(caster, 0);
        ASSERT_EQ(totalrp(FIXHUMAN), total);
    }
    void set(const Pcts &p)
    {
        for (int s = 0; s < NSCHOOLS; s++) r().pct[s] = int16_t(p[s]);
    }
    Pcts pcts()
    {
        Pcts p;
        for (int s = 0; s < NSCHOOLS; s++) p[s] = r().pct[s];
        return p;
    }
};

TEST_F(Research, RowsShowThePointsHostingAdds)
{
    struct rcase {
        int total;
        Pcts pct, rp;
    } cases[] = {
        {7, {50, 50, 0, 0, 0, 0, 0}, {4, 3, 0, 0, 0, 0, 0}},
        {10, {34, 33, 33, 0, 0, 0, 0}, {4, 3, 3, 0, 0, 0, 0}},
        {10, {0, 0, 0, 0, 0, 0, 100}, {0, 0, 0, 0, 0, 0, 10}},
        // Shares that round to nothing get none of the rest either: the
        // screen shows the 0 that hosting adds.
        {3, {10, 10, 10, 10, 20, 20, 20}, {0, 0, 0, 0, 0, 0, 0}},
        {6, {10, 10, 10, 10, 20, 20, 20}, {0, 0, 0, 0, 2, 2, 2}},
        {0, {50, 50, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const rcase &c : cases) {
        researchers(c.total);
        set(c.pct);
        std::vector<researchrow> rows = researchrows(FIXHUMAN);
        ASSERT_EQ(rows.size(), size_t(NSCHOOLS));
        for (int s = 0; s < NSCHOOLS; s++) {
            EXPECT_EQ(rows[s].rp, c.rp[s]) << c.total << " points, school " << s;
            EXPECT_EQ(rows[s].rp, schoolrp(FIXHUMAN, s));
            EXPECT_EQ(rows[s].pct, c.pct[s]);
        }
    }
}

TEST_F(Research, CompletedSchoolGathersNothing)
{
    r().level[0] = 9, r().points[0] = 55;
    r().level[1] = 8, r().points[1] = 55;
    r().level[2] = 0, r().points[2] = 5;
    std::vector<researchrow> rows = researchrows(FIXHUMAN);
    EXPECT_TRUE(rows[0].completed);
    EXPECT_EQ(rows[0].points, 0);
    EXPECT_EQ(r().points[0], 0);
    EXPECT_FALSE(rows[1].completed);
    EXPECT_EQ(rows[1].points, 55);
    EXPECT_EQ(rows[1].cost, nextlevelcost(8));
    EXPECT_EQ(rows[2].points, 5);
    EXPECT_EQ(rows[2].cost, nextlevelcost(0));
}

TEST_F(Research, StepsUntilThePointsChangeAndStopAtTheEnds)
{
    struct scase {
        const char *what;
        int total;
        Pcts start;
        int school, step;
        Pcts stepped, repaired;  // after stepschoolpct, then after fixschoolpct keeping the school
    } cases[] = {
        {"up to the next point", 10, {50, 50, 0, 0, 0, 0, 0}, 0, 1, {60, 50, 0, 0, 0, 0, 0}, {60, 40, 0, 0, 0, 0, 0}},
        // At 49 school 1 has 4 points: the point the rounding lost goes to school 0.
        {"down to the next point", 10, {50, 50, 0, 0, 0, 0, 0}, 1, -1, {50, 49, 0, 0, 0, 0, 0}, {51, 49, 0, 0, 0, 0, 0}},
        {"no researcher: up to 100", 0, {30, 70, 0, 0, 0, 0, 0}, 0, 1, {100, 70, 0, 0, 0, 0, 0},
         {100, 0, 0, 0, 0, 0, 0}},
        {"no researcher: down to 0", 0, {30, 70, 0, 0, 0, 0, 0}, 1, -1, {30, 0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0, 0}},
        {"a point more than there is", 5, {100, 0, 0, 0, 0, 0, 0}, 0, 1, {100, 0, 0, 0, 0, 0, 0},
         {100, 0, 0, 0, 0, 0, 0}},
        {"a school from nothing", 10, {100, 0, 0, 0, 0, 0, 0}, 2, 1, {100, 0, 10, 0, 0, 0, 0}, {90, 0, 10, 0, 0, 0, 0}},
    };
    for (const scase &c : cases) {
        researchers(c.total);
        set(c.start);
        stepschoolpct(FIXHUMAN, c.school, c.step);
        EXPECT_EQ(pcts(), c.stepped) << c.what;
        fixschoolpct(FIXHUMAN, c.school);
        EXPECT_EQ(pcts(), c.repaired) << c.what;
    }
}

TEST_F(Research, StepsThatDoNothing)
{
    researchers(10);
    const Pcts start = {40, 60, 0, 0, 0, 0, 0};
    struct ncase {
        int nation, school, step;
    } cases[] = {{-1, 0, 1}, {FIXHUMAN, -1, 1}, {FIXHUMAN, 0, 0}, {FIXHUMAN, NSCHOOLS, 1}, {MAXKINGDOMS, 0, 1}};
    for (const ncase &c : cases) {
        set(start);
        r().pct[NSCHOOLS] = 0;
        stepschoolpct(c.nation, c.school, c.step);
        EXPECT_EQ(pcts(), start) << c.nation << " " << c.school << " " << c.step;
        EXPECT_EQ(r().pct[NSCHOOLS], 0);
    }
}

TEST_F(Research, RepairKeepsTheSchoolItWasGiven)
{
    set({60, 60, 0, 0, 0, 0, 0});
    fixschoolpct(FIXHUMAN, 0);
    EXPECT_EQ(pcts(), (Pcts{60, 40, 0, 0, 0, 0, 0}));
}

// Entering the screen repairs the percentages as hosting does; when all are
// 0 one of the first six schools gets everything, by the game's own draw.
TEST_F(Research, EntryRepairsWithTheGamesDraw)
{
    settings.textonly = 1;
    for (uint32_t seed : {1u, 2u, 77u, 1234u}) {
        set({0, 0, 0, 0, 0, 0, 0});
        seedrnd(seed);
        int expect = rnd(6);
        int after = rnd(1000);
        seedrnd(seed);
        viewresearch(FIXHUMAN);
        Pcts want = {0, 0, 0, 0, 0, 0, 0};
        want[expect] = 100;
        EXPECT_EQ(pcts(), want) << "seed " << seed;
        EXPECT_EQ(rnd(1000), after) << "one draw, no more";
    }
    // Percentages that add up draw nothing.
    set({10, 20, 30, 40, 0, 0, 0});
    seedrnd(9);
    int next = rnd(1000);
    seedrnd(9);
    viewresearch(FIXHUMAN);
    EXPECT_EQ(rnd(1000), next);
    EXPECT_EQ(pcts(), (Pcts{10, 20, 30, 40, 0, 0, 0}));
}

TEST_F(Research, BadPlayerIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(viewresearch(-1), "viewresearch: bad player");
    EXPECT_DEATH(viewresearch(MAXKINGDOMS), "viewresearch: bad player");
}

}  // namespace
