// Construction: laboratories, temples and fortresses built and pulled
// down, and the gates of besieged fortresses torn down and mended.
#include <gtest/gtest.h>

#include <functional>

#include "core/content/content.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/rules/building.h"
#include "core/state/enchlist.h"
#include "core/tests/armyworld.h"
#include "host/tests/hostgame.h"
#include "host/economy/construction.h"

namespace {

// Nation 1 starts with both the land and the castle of every province, and a test makes a siege by
// handing the land to nation 2. Land and castle are separate fields, and several orders depend on
// which of them a nation holds. Commanders are of the soldier type too, so builder() with n men
// puts n + 1 units of 10 points in place.
class Construction : public ArmyWorld {
public:
    int soldier = -1;
    void SetUp() override
    {
        // SetUp() runs for every test and again by hand for each row of the gate test, while the
        // content needs loading only once in a process.
        static bool loaded = false;
        if (!loaded) loadcontent();
        loaded = true;
        ArmyWorld::SetUp();
        soldier = newtype();
        monster[soldier].str = 10;  // 10 points of siege or repair each
        for (int l = 1; l <= nbrlands; l++) land[l].owner = land[l].castle = 1;
    }
    // A commander of the nation in the province, on the order, with n
    // soldiers in his squad.
    int builder(int owner, int lnr, int order, int n = 0, int a1 = 0)
    {
        int c = newcom(soldier, owner, lnr);
        com[c].hostord = (int8_t)order;
        com[c].hosta1 = a1;
        // Without men no squad is made; s is then -1, but the loop below does not run and never
        // uses it.
        int s = n ? givesquad(c, 0) : -1;
        for (int i = 0; i < n; i++) newtroop(soldier, owner, lnr, s);
        return c;
    }
    static std::string logtext() { return slurp("log.txt"); }
};

TEST_F(Construction, BuildingAndPullingDown)
{
    // Each commander works in a province of his own, so one build() can settle all six orders
    // without their touching each other.
    int lab = builder(1, 2, 18), temple = builder(1, 3, 19);
    land[4].fort = 1;
    int razer = builder(1, 4, 44);
    land[5].fort = 1;
    land[5].castle = 2;
    int besieger = builder(1, 5, 44);  // his nation does not hold the castle
    land[6].lab = 1;
    int unlab = builder(1, 6, 45);
    land[7].lab = 1;
    // Pulling down a laboratory works for the holder of the castle even when the land is
    // another's. The fortress in province 5 shows the reverse: owning the land is not enough to
    // raze it.
    land[7].owner = 2;
    int holder = builder(1, 7, 45);  // holds the castle, not the land
    build();
    EXPECT_EQ(land[2].lab, 1);
    EXPECT_EQ(land[3].temple, 1);
    EXPECT_EQ(land[4].fort, 0);
    EXPECT_EQ(land[5].fort, 1);
    EXPECT_EQ(land[6].lab, 0);
    EXPECT_EQ(land[7].lab, 0);
    // The order is cleared for the besieger as well, who achieved nothing.
    for (int c : {lab, temple, razer, besieger, unlab, holder}) EXPECT_EQ(com[c].hostord, 0) << c;
}

TEST_F(Construction, AFortressTakesItsMonthsWhoeverBuilds)
{
    int f = forttype(1, 2);
    int months = fort[f].buildtime;
    // With a building time of one month the loop below would not run and the unfinished state
    // would go untested.
    ASSERT_GT(months, 1);
    int first = builder(1, 2, 20, 0, f), second = builder(1, 2, 20, 0, f);
    for (int m = 1; m < months; m++) {
        build();
        // While work goes on, fort holds the months done as a negative number and fortbuild keeps
        // the type. A fortress of three months would read -1, -2 and then its type number.
        EXPECT_EQ(land[2].fort, -m) << "two builders, one month";
        EXPECT_EQ(land[2].fortbuild, f);
        EXPECT_EQ(com[first].hostord, 20);
    }
    build();
    EXPECT_EQ(land[2].fort, f);
    EXPECT_EQ(land[2].walls, fortdef(f, 2));
    EXPECT_EQ(com[first].hostord, 0);
    EXPECT_EQ(com[second].hostord, 0);
    EXPECT_NE(logtext().find("com 0 building fort nbr " + std::to_string(f) + "\n"), std::string::npos);
    EXPECT_EQ(logtext().find("com 1 building fort nbr"), std::string::npos) << "the second never worked";

    // MAXFORT lies just past the last valid type. The build ends the whole program with status 1,
    // so it has to run as a death test in a process of its own.
    builder(1, 3, 20, 0, MAXFORT);
    EXPECT_EXIT(build(), testing::ExitedWithCode(1), "build: bad f");
}

TEST_F(Construction, SiegeAndRepairStrengths)
{
    int flier = newtype(10, MF_FLYING);
    monster[flier].str = 10;
    land[2].owner = 2;  // besieged by nation 2
    builder(2, 2, 0, 4);             // 5 units of 10
    newunit(flier, 2, 2);            // no leader: no part in the siege
    int busy = builder(2, 2, 6, 3);  // preaching: neither he nor his squad
    (void)busy;
    int engineer = builder(2, 2, 0);
    // The soldiers share this type, so all six counted units gain: a bonus of 2 adds 20 points to
    // each 10, and 6 * 30 / 10 gives 18.
    typefx(unit[body(engineer)].type, UFX_SIEGEBONUS, 2);  // his type: every soldier of it now
    // 6 soldiers of 10 + 20 for the bonus each, and the rest not counted.
    EXPECT_EQ(siegestr(2), (6 * (10 + 20)) / 10);
    // The garrison is of the same type, so the bonus is taken back before its strength is
    // measured.
    typefx(unit[body(engineer)].type, UFX_SIEGEBONUS, -2);

    // The garrison: every unit but a commander on another order.
    int mindless = newtype();
    // With morale 50 this unit counts as a single point whatever its strength. The sum is (20 + 20
    // + 1 + 20) / 10 = 6 in whole numbers; at its full 30 it would be 9.
    monster[mindless].mor = 50;
    monster[mindless].str = 30;
    builder(1, 2, 0, 1);             // 2 of 10
    builder(1, 2, 3, 2);             // the patrolling commander not, his 2 men 10 each
    newunit(mindless, 1, 2);         // 1
    newunit(flier, 1, 2);            // 10 + 10
    EXPECT_EQ(desiegestr(2), (2 * 10 + 2 * 10 + 1 + 20) / 10);
    EXPECT_NE(logtext().find("  desiege str in land "), std::string::npos);
}

TEST_F(Construction, TheGatesOfABesiegedFortress)
{
    int full = fortdef(1, 2);
    // The besiegers and the garrison are given in units, each worth one point of wall. The walls
    // lose the first number and gain the second: 5 - 10 + 1 would be -4 and stops at 0, which is
    // the breach. When both numbers are 0, damaged walls stay as they are and nobody gets a
    // report.
    struct Case {
        const char *what;
        int walls, besiegers, garrison;
        std::function<void()> world;
        int wallsafter;
        const char *besieger, *holder;
    } cases[] = {
        {"breached", 5, 10, 1, nullptr, 0,
         "The entrance to the fortification in Province2 has been breached. We can storm the fort any time now.|",
         "The entrance to the fortification in Province2 has been breached. The enemy might storm the fort any time "
         "now.|"},
        {"torn down faster than mended", full, 20, 5, nullptr, full - 20 + 5,
         "We have started to destroy the gate at the fort in Province2. But we need more time to succeed.|",
         "We are under siege in Province2 and our walls are damaged.|"},
        {"mended as fast as torn down", full - 30, 5, 5, nullptr, full - 30,
         "The defenders of the fort in Province2 are repairing the fort faster than we can tear it down. We need "
         "more men in order to breach it.|",
         "We are under siege in Province2 and our walls are damaged.|"},
        {"unharmed", full, 0, 3, nullptr, full,
         "The fortification in Province2 is unharmed, we need more men to breach it.|",
         "We are under siege in Province2, but the enemy cannot harm our walls.|"},
        {"unharmed behind iron walls", full + 200, 0, 3, [] { addench(69, 2, -1, 5); }, full + 200,
         "The fortification in Province2 is unharmed, we need more men to breach it.|",
         "We are under siege in Province2, but the enemy cannot harm our walls.|"},
        {"nobody left besieging", full - 30, 0, 0, nullptr, full - 30, "", ""},
    };
    for (const Case &k : cases) {
        // Each row needs an empty world, or units and reports of the row before would be counted.
        // SetUp() also renews the soldier type, and the province names must be written after it.
        TearDown();
        SetUp();
        for (int l = 1; l <= nbrlands; l++) snprintf(land[l].name, sizeof land[l].name, "Province%d", l);
        land[2].fort = 1;
        land[2].owner = 2;
        land[2].walls = (int16_t)k.walls;
        if (k.world) k.world();
        // The commander is one of the units, hence the one less in his squad.
        if (k.besiegers) builder(2, 2, 0, k.besiegers - 1);
        if (k.garrison) builder(1, 2, 0, k.garrison - 1);
        build();
        EXPECT_EQ(land[2].walls, k.wallsafter) << k.what;
        EXPECT_EQ(reports(2), k.besieger) << k.what;
        EXPECT_EQ(reports(1), k.holder) << k.what;
    }
    // A fortress its owner holds is mended whole.
    land[3].fort = 1;
    // Land and castle are both nation 1's here, and the walls go from 1 to full in one month
    // without any builder.
    land[3].walls = 1;
    build();
    EXPECT_EQ(land[3].walls, fortdef(1, 3));
}

}  // namespace
