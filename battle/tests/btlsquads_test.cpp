// Squads in battle: their sizes, morale and problems, the table of squad
// sizes, and the squads a battle makes of loose units, blood slaves and
// summoned troops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/state/terrain.h"

namespace {

// Each test builds a small world of units and commanders, calls prepare to open a battle on FIELD,
// and then checks what the squad functions answer or change. The tests share the global unit and
// com tables, so a test that runs several worlds calls reset before it builds the next one. Units
// are made before prepare; one placed in a squad or on the field afterwards is reported through
// squadnote or btlunitadd. A squad is a number in a unit's snr, and -1 there means a loose unit.
class BattleSquads : public BattleWorld {};

TEST_F(BattleSquads, ARandomMemberTakesOneDraw)
{
    int t = troop();
    // With 25 members, five are left over to show the limit of 20. The range check below counts on
    // the members standing in consecutive slots.
    int c = army(1, FIELD, t, 25);
    int s = com[c].sqd[0];
    newtroop(t, 1, FIELD + 1, s);  // elsewhere
    prepare(FIELD, 1, 2);
    int first = squadfirst(s);
    for (int seed : {1, 99, 1234, 4321}) {
        seedrnd(seed);
        rngstaterec before = rngstate;
        int u = squadrandom(s);
        ASSERT_GE(u, first);
        EXPECT_LT(u, first + 20) << "only the first 20 are candidates";
        EXPECT_EQ(unit[u].snr, s);
        rngstate = before;
        // One plain draw from the same state is the yardstick. Only how far the index moves is
        // compared, not the number drawn.
        rnd(7);
        rngstaterec one = rngstate;
        rngstate = before;
        EXPECT_EQ(squadrandom(s + 77), -1);
        EXPECT_EQ(rngstate.index, one.index) << "an empty squad draws too";
    }
}

// In a battle a squad's queries walk its list; what they find is what a
// scan of the unit table finds, whatever happened to the units since.
TEST_F(BattleSquads, TheListsOfABattleAnswerAsAScan)
{
    struct Case {
        const char *what;
        std::function<void(int u, int s)> change;
    } cases[] = {
        {"nothing changes", [](int, int) {}},
        {"a unit dies", [](int u, int) { unit[u].hp = 0; }},
        {"a unit leaves its squad", [](int u, int s) { unit[u].snr = s + 1; }},
        {"a unit joins, noted",
         [](int u, int s) {
             unit[u].snr = s;
             squadnote(u);
         }},
        {"a unit leaves and comes back, noted twice",
         [](int u, int s) {
             // The scan holds each unit once, so a second note that listed the unit twice would
             // show up as an extra entry in the walk.
             unit[u].snr = s + 1;
             squadnote(u);
             unit[u].snr = s;
             squadnote(u);
         }},
        {"a unit goes loose", [](int u, int) { unit[u].snr = -1; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        reset();
        int t = troop();
        int c = army(1, FIELD, t, 6);
        int s = com[c].sqd[0];
        int loose = newunit(t, 1, FIELD);
        int other = newtroop(t, 1, FIELD, s + 1);
        prepare(FIELD, 1, 2);
        // The case's text picks the unit: "joins" takes the one from the next squad, the others
        // take the third member. Rewording that case would change what it tests.
        k.change(std::string(k.what).find("joins") != std::string::npos ? other : squadfirst(s) + 2, s);
        std::vector<int> scan, walk;
        // The expected list is in slot order, so the comparison below also fixes the order of the
        // walk.
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].snr == s) scan.push_back(u);
        // The cursor starts at -1 and squadwalk keeps its place there between calls; a negative
        // unit ends the walk.
        for (int cur = -1, u = squadwalk(s, &cur); u >= 0; u = squadwalk(s, &cur)) walk.push_back(u);
        EXPECT_EQ(walk, scan);
        EXPECT_EQ(squadcount(s), int(scan.size()));
        EXPECT_EQ(squadfirst(s), scan.empty() ? -1 : scan[0]);
        // No squad is the squad of the loose units.
        EXPECT_EQ(unit[loose].snr, -1);
        EXPECT_EQ(squadfirst(-1), -1);
        EXPECT_EQ(squadcount(-1), -1);
        EXPECT_EQ(squadrandom(-1), -1);
    }
}

TEST_F(BattleSquads, MoraleIsTheRoundedMean)
{
    // Halves round up, also below zero: 10.5 gives 11 and -3.5 gives -3. The pair 50 and 20 gives
    // 28, not the plain mean of 35, so raw monster values are not always what is averaged.
    struct Case {
        std::vector<int> morale;
        int mean;
    } cases[] = {
        {{10, 11}, 11}, {{10, 10, 11}, 10}, {{50, 20}, 28}, {{7}, 7}, {{9, 10, 10, 10}, 10}, {{-3, -4}, -3},
    };
    for (const Case &k : cases) {
        reset();
        int c = newcom(troop(), 1, FIELD);
        int s = givesquad(c, 0);
        for (int m : k.morale) {
            // Morale belongs to the monster type, so each value needs a type of its own.
            int t = troop();
            monster[t].mor = (int16_t)m;
            unit[newtroop(t, 1, FIELD, s)].home = 0;  // no bonus of home
        }
        EXPECT_EQ(squadmorale(s), k.mean) << k.morale.size() << " units from " << k.morale[0];
    }
    EXPECT_EQ(squadmorale(12345), 0);
}

TEST_F(BattleSquads, ProblemsAndHitPoints)
{
    int t = troop(2);
    int c = army(1, FIELD, t, 3);
    int s = com[c].sqd[0];
    int a = squadfirst(s);
    int broken = newtroop(t, 1, FIELD, s, 7);
    newunit(t, 1, FIELD + 1);   // elsewhere
    newunit(t, 2, FIELD);       // another side
    prepare(FIELD, 1, 2);
    unit[a].mprob = 4;
    unit[a + 1].mprob = 9;
    unit[a + 2].hp = 0;  // dead: counts for nothing
    unit[a + 2].mprob = 50;
    unit[broken].order = 5;
    // The dead unit's 50 would win if it were counted.
    EXPECT_EQ(sqdmaxprob(s), 9);
    EXPECT_EQ(sqdmaxprob(-1), -1);
    sqdaddprob(s, 100);
    EXPECT_EQ(unit[a].mprob, 104);
    EXPECT_EQ(unit[a + 2].mprob, 50);
    sqdclearprob(s);
    EXPECT_EQ(sqdmaxprob(s), 0);
    // No check follows these two calls; with no squad they need only return.
    sqdaddprob(-1, 5);
    sqdclearprob(-1);
    // Three members live, the broken one among them, and each counts 2, the size given to troop: 3
    // * 2 = 6.
    EXPECT_EQ(squadsize(s), 6);
    // The commander and two living troops; the broken one does not count.
    EXPECT_EQ(sidehp(1), 3 * 10);
    unit[broken].order = 0;
    EXPECT_EQ(sidehp(1), 3 * 10 + 7);
}

TEST_F(BattleSquads, TheTableOfSquadSizes)
{
    int t = troop();
    int c1 = army(1, FIELD, t, 4), c2 = army(2, FIELD, t, 2);
    int s1 = com[c1].sqd[0], s2 = com[c2].sqd[0];
    int away = newtroop(t, 1, FIELD + 1, s1 + 1);
    prepare(FIELD, 1, 2);
    mksqdsizes();
    EXPECT_EQ(getfullss(s1), 4);
    EXPECT_EQ(getfullss(s2), 2);
    EXPECT_EQ(getfullss(s1 + 1), 0) << "not in the battle";
    EXPECT_EQ(getfullss(-1), 1);
    // hsm is the highest row in use, not a count: two squads fill rows 0 and 1.
    EXPECT_EQ(hsm, 1);
    // Losses keep the most the squad had; new units raise it.
    unit[squadfirst(s1)].hp = 0;
    mksqdsizes();
    EXPECT_EQ(getfullss(s1), 4);
    // Units made by hand join the battle's list as the makers do.
    for (int i = 0; i < 3; i++) btlunitadd(newtroop(t, 1, FIELD, s1));
    mksqdsizes();
    EXPECT_EQ(getfullss(s1), 6);
    // A squad with no one left frees its row, which the next squad takes.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].snr == s2) unit[u].hp = 0;
    unit[away].lnr = FIELD;
    btlunitadd(away);
    mksqdsizes();
    EXPECT_EQ(getfullss(s2), 0);
    EXPECT_EQ(getfullss(s1 + 1), 1);
    EXPECT_EQ(sqdsizetab.row[1].sqd, s1 + 1);
    EXPECT_EQ(hsm, 1);

    // A full table lists no more squads.
    reset();
    // This makes one squad more than the table has rows; the last number is the one left out.
    for (int i = 0; i <= MAXSQDSIZES; i++) newtroop(t, 1, FIELD, 5000 + i);
    prepare(FIELD, 1, 2);
    mksqdsizes();
    EXPECT_EQ(hsm, MAXSQDSIZES - 1);
    EXPECT_EQ(getfullss(5000 + MAXSQDSIZES - 1), 1);
    EXPECT_EQ(getfullss(5000 + MAXSQDSIZES), 0);
}

TEST_F(BattleSquads, LooseUnitsJoinOneSquad)
{
    int t = troop();
    int c = newcom(t, 1, FIELD);
    int a = newunit(t, 1, FIELD), b = newunit(t, 1, FIELD);
    int other = newunit(t, 2, FIELD), away = newunit(t, 1, FIELD + 1);
    prepare(FIELD, 1, 2);
    cms(1);
    int s = unit[a].snr;
    EXPECT_GE(s, 200 * 5000);
    EXPECT_LT(s, 201 * 5000);
    EXPECT_EQ(unit[b].snr, s);
    EXPECT_EQ(unit[body(c)].snr, -1) << "a commander's own body stays out";
    EXPECT_EQ(unit[other].snr, -1);
    EXPECT_EQ(unit[away].snr, -1);

    // With every squad number of the battle block taken there is none.
    reset();
    // The other side's units hold the numbers, so a number is taken whichever side uses it.
    for (int k = 0; k < 5000; k++) newtroop(t, 2, FIELD, 200 * 5000 + k);
    newunit(t, 1, FIELD);
    prepare(FIELD, 1, 2);
    // The exit happens in a child process, so the test itself goes on.
    EXPECT_EXIT(cms(1), testing::ExitedWithCode(1), "cms failed");
}

TEST_F(BattleSquads, BloodSlavesGuardTheirMaster)
{
    int t = troop();
    int c = newcom(t, 1, FIELD), poor = newcom(t, 1, FIELD), foe = newcom(t, 2, FIELD);
    com[c].gems[7] = 3;
    com[foe].gems[7] = 2;
    prepare(FIELD, 1, 2);
    int before = highestunit;
    css(1);
    // -2 stands for no slave seen yet, since -1 is a real value of snr.
    int slaves = 0, sqd = -2;
    for (int u = before + 1; u <= highestunit; u++) {
        EXPECT_EQ(unit[u].type, 326);
        EXPECT_EQ(unit[u].lnr, FIELD);
        EXPECT_EQ(unit[u].order, 8);
        EXPECT_EQ(unit[u].a1, body(c));
        if (sqd == -2) sqd = unit[u].snr;
        EXPECT_EQ(unit[u].snr, sqd);
        slaves++;
    }
    EXPECT_EQ(slaves, 3);
    EXPECT_GE(sqd, 200 * 5000);
    EXPECT_EQ(com[c].gems[7], 0);
    EXPECT_EQ(com[foe].gems[7], 2);
    (void)poor;

    reset();
    nbrlands = 12;
    geo[FIELD].spec = GEO_SEA;
    c = newcom(t, 1, FIELD);
    com[c].gems[7] = 3;
    prepare(FIELD, 1, 2);
    before = highestunit;
    css(1);
    EXPECT_EQ(highestunit, before) << "none under water";
    EXPECT_EQ(com[c].gems[7], 3);
    EXPECT_EXIT(css(85), testing::ExitedWithCode(1), "css: bad player");
}

TEST_F(BattleSquads, SummonedTroopsJoinTheCommander)
{
    int t = troop(), u = troop(1, 6);
    int c = newcom(t, 1, FIELD);
    // The first squad place is taken beforehand, so the summoned troops must go to the second.
    com[c].sqd[0] = 1 * 5000 + 1;
    prepare(FIELD, 1, 2);
    int before = highestunit;
    int s = nt2c(c, u, 4);
    EXPECT_EQ(com[c].sqd[1], s);
    EXPECT_EQ(highestunit, before + 4);
    for (int n = before + 1; n <= highestunit; n++) {
        EXPECT_EQ(unit[n].tmp, 1);
        EXPECT_EQ(unit[n].snr, s);
        EXPECT_EQ(unit[n].lnr, FIELD);
        EXPECT_EQ(unit[n].owner, 1);
        EXPECT_EQ(unit[n].hp, 6);
    }
    // Places 0 and 1 are already filled; this fills the other three.
    for (int k = 2; k < 5; k++) com[c].sqd[k] = 1 * 5000 + 10 + k;
    EXPECT_EQ(nt2c(c, u, 1), com[c].sqd[0]) << "all five taken: the first";
    EXPECT_EQ(nt2c(-1, u, 1), -1);
    EXPECT_EQ(nt2c(c, -1, 1), -1);
    EXPECT_EQ(nt2c(c, u, 0), -1);
    // A commander without a body ends the program, while the bad arguments above only return -1.
    com[c].unr = -1;
    EXPECT_EXIT(nt2c(c, u, 1), testing::ExitedWithCode(1), "nt2c: bad unr");
}

}  // namespace
