// The battle driver: the reset before a battle, the rounds and their order,
// the winner, the checksums, corpses, temporary units and the aftermath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "core/rules/ammo.h"
#include "battle/damage/btlfx.h"
#include "battle/view/btlview.h"
#include "battle/damage/deathitems.h"
#include "battle/round/newround.h"
#include "battle/round/orders.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/rules/combat.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/messages.h"
#include "battle/setup/battlemap.h"
#include "gfx/particles/particles.h"

namespace {

// Armies are raised on FIELD in global tables, readied with prepare(), and then either fought to
// the end through dobatl() or taken through one stage by hand, such as newround(), dosteps(),
// btlreset() or aftermath(). Rounds follow the cycle in btlstate.sides, with side 24 last, and the
// turn 75 rule ends battles in which nobody can reach the other. After the winner is known the
// aftermath clears the battle's own state and sets batland to -1. Tables carry over between rows,
// so loops that need a fresh start call reset() and then set nbrlands again.
class Driver : public BattleWorld {
public:
    // The ordinary troop, able to move, for tests where units must act or simply exist.
    int t = 0;
    void SetUp() override
    {
        BattleWorld::SetUp();
        t = troop(2, 10);
        // Armies of these stand on their lines and never meet.
        still = troop(2, 10);
        monster[still].mflags |= MF_IMMOBILE;
    }
    // Used where a battle must last until the turn limit, so that the result depends on the rule
    // and not on the dice.
    int still = 0;
    // Dead units keep their slot and owner, and those that fled keep their hit points, so both hp
    // and lnr have to be tested.
    static int alive(int owner)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == owner && unit[u].lnr == FIELD) n++;
        return n;
    }
};

// Armies that never meet: at the attacker's round of turn 75 its army dies
// and the defender has won, with a checksum for the set-up and each turn.
TEST_F(Driver, AnUndecidedBattleGoesToTheDefenderAtTurn75)
{
    // The saving, turn and winner lines counted further down are read from the log.
    dbglevel = 1;
    // Each army is a commander plus the given number of units: 13 for the defender here, 16 + 5 =
    // 21 for the attacker, the numbers checked as survivors and losses.
    army(1, FIELD, still, 12);
    army(2, FIELD, still, 15);
    army(2, FIELD, still, 4);
    // A fixed seed lets the second battle repeat this one draw for draw, which the comparison of
    // checksums depends on.
    seedrnd(4321);
    prepare(FIELD, 1, 2);
    // A drawn map's emitters go with its battle; others stay.
    addfount(MAPFOUNT, 0.1f, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1);
    int other = addfount(7, 0.1f, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1);
    int w = dobatl(1, 2, 0, 1, 0, FIELD);
    for (int i = 0; i <= hghfount; i++) EXPECT_NE(founts[i].key, MAPFOUNT);
    EXPECT_EQ(founts[other].key, 7u);
    // This emitter survived the battle on purpose, so the test has to take it away itself.
    delfount(7);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(btlstate.winner, 1);
    EXPECT_EQ(btlstate.turn, 75);
    for (int i = 0; i < NBTLCHECKS; i++) EXPECT_NE(btlchecks[i], 0) << i;
    EXPECT_EQ(alive(2), 0);
    EXPECT_EQ(alive(1), 13);
    EXPECT_EQ(btlstate.deaths[0], 21) << "the attacker's losses";
    EXPECT_EQ(btlstate.deaths[1], 0);
    std::string log = logtext();
    EXPECT_EQ(count(log, "Saving setup checksum"), 1);
    // There are 75 turn headings but only 74 of these: the battle is decided inside turn 75,
    // before a checksum for it is saved.
    EXPECT_EQ(count(log, "Saving checksum\n"), 74);
    EXPECT_EQ(count(log, "----- turn "), 75);
    EXPECT_NE(log.find("_____The winner is 1_______"), std::string::npos);
    EXPECT_NE(log.find("- Battle Aftermath"), std::string::npos);
    EXPECT_EQ(batland, -1);
    EXPECT_EQ(btlstate.storm, 0);
    EXPECT_EQ(btlstate.rain, 0);

    // Fought again with the table filled: compared, not stored.
    for (int u = 0; u <= highestunit; u++) unit[u].hp = 0;
    // Emptying the tables makes the new armies take the same slots as the first time; other slot
    // numbers would give other checksums.
    highestunit = highestcom = -1;
    int32_t first[NBTLCHECKS];
    memcpy(first, btlchecks, sizeof first);
    // One entry is spoiled on purpose after the copy is taken. The replay must report turn 3 and
    // leave the wrong value as it is, since it may only compare.
    btlchecks[3] ^= 1;
    army(1, FIELD, still, 12);
    army(2, FIELD, still, 15);
    army(2, FIELD, still, 4);
    remove("log.txt");
    seedrnd(4321);
    prepare(FIELD, 1, 2);
    // The fifth argument is now 1, which makes dobatl() compare with the table instead of filling
    // it.
    EXPECT_EQ(dobatl(1, 2, 0, 1, 1, FIELD), 1);
    log = logtext();
    EXPECT_EQ(count(log, "Saving"), 0);
    // Of the 74 turns compared, 73 agree and the spoiled one does not.
    EXPECT_EQ(count(log, "Battle running along just as I have forseen"), 73);
    EXPECT_EQ(count(log, "***** Warning: Battle inconsistency (turn 3)"), 1);
    EXPECT_EQ(btlchecks[3], first[3] ^ 1);
}

TEST_F(Driver, TheOrderOfTheRounds)
{
    struct Case {
        int def, att;
        // The cycle is defender, attacker, 24. A main side that is itself 24 is listed as 23, so
        // that 24 stays the last round alone; the winner is still reported under its real number.
        int sides[3];
        // The turn is 76 where the losing attacker dies only in side 24's round, because the
        // counter has moved on before the winner is found.
        int winner, turn;
    } cases[] = {
        {1, 2, {1, 2, 24}, 1, 75},
        {24, 2, {23, 2, 24}, 24, 75},
        // The attacker 24 dies at the last round of turn 75.
        {2, 24, {2, 23, 24}, 2, 76},
        // Both sides are 23 in the cycle; it still reaches side 24's round.
        {23, 24, {23, 23, 24}, 23, 76},
    };
    for (const Case &c : cases) {
        reset();
        nbrlands = 12;
        still = troop(2, 10);
        monster[still].mflags |= MF_IMMOBILE;
        army(c.def, FIELD, still, 3);
        army(c.att, FIELD, still, 3);
        prepare(FIELD, c.def, c.att);
        EXPECT_EQ(dobatl(c.def, c.att, 0, 1, 0, 0), c.winner) << c.def << " against " << c.att;
        for (int i = 0; i < 3; i++) EXPECT_EQ(btlstate.sides[i], c.sides[i]) << i;
        EXPECT_EQ(btlstate.turn, c.turn);
    }
}

TEST_F(Driver, LateRoundsKillAllButTheDefender)
{
    int d = army(1, FIELD, t, 2), a = army(2, FIELD, t, 2);
    // Neither of these belongs to the two armies. Owner 7 has no entry in the cycle, owner 24 has
    // the last one.
    int stray = newunit(t, 7, FIELD), special = newunit(t, 24, FIELD);
    prepare(FIELD, 1, 2);
    // newround() is called directly, without dobatl(), so the cycle and the turn are filled in by
    // hand.
    btlstate.sides[0] = 1;
    btlstate.sides[1] = 2;
    btlstate.sides[2] = 24;
    btlstate.turn = 74;
    for (int s : {1, 2, 24}) newround(s, 0, 0);
    // Two armies of three and two single units make 8.
    EXPECT_EQ(alive(1) + alive(2) + alive(7) + alive(24), 8) << "nothing dies before turn 75";
    btlstate.turn = 75;
    // On turn 75 the same call that kills the others spares the defender, the first entry of the
    // cycle.
    newround(1, 0, 0);
    EXPECT_EQ(alive(1), 3);
    newround(2, 0, 0);
    EXPECT_EQ(alive(2), 0);
    EXPECT_GT(unit[stray].hp, 0) << "a side without a round of its own waits for side 24's";
    newround(24, 0, 0);
    EXPECT_LE(unit[stray].hp, 0);
    EXPECT_LE(unit[special].hp, 0);
    EXPECT_EQ(alive(1), 3);
    (void)d;
    (void)a;
}

TEST_F(Driver, ARoundRefreshesItsSide)
{
    int u = newunit(t, 1, FIELD), v = newunit(t, 1, FIELD), w = newunit(t, 2, FIELD);
    prepare(FIELD, 1, 2);
    // The expected moves are written relative to this value, so the rows hold whatever speed the
    // troop has.
    int speed = getmaxap(u, 1);
    struct Case {
        // The morale bonus halves toward zero: 5 becomes 2, -5 becomes -2 and 1 becomes 0. Being
        // berserk costs 2 fatigue a round, so 50 becomes 52.
        int ap, fatigue, morbns;
        bool berserk;
        // Unspent moves are not saved, 4 becomes speed, but a debt is deducted: -3 gives speed -
        // 3. A unit at fatigue 100 or more gets no moves, yet a debt larger than its speed is
        // still only reduced, not forgiven.
        int wantap, wantfatigue, wantmorbns;
        bool stillberserk;
    } cases[] = {
        {0, 10, 5, false, speed, 10, 2, false},
        {-3, 0, -5, false, speed - 3, 0, -2, false},
        {4, 99, 0, true, 0, 96, 0, false},  // 101 is too tired: 5 less, calm, no moves
        {4, 50, 1, true, speed, 52, 0, true},
        {-2, 100, 0, false, 0, 95, 0, false},
        {-20, 100, 0, false, -20 + speed, 95, 0, false},  // a debt of moves stays
    };
    for (const Case &c : cases) {
        for (int n : {u, v, w}) {
            unit[n].ap = (int16_t)c.ap;
            unit[n].fatigue = (int16_t)c.fatigue;
            unit[n].morbns = (int16_t)c.morbns;
            unit[n].ben = c.berserk ? 1u << 8 : 0;
            // Nonzero marks on both sides show which are cleared for the side in turn and which
            // for everyone.
            unit[n].acted = unit[n].atk = 3;
        }
        newround(1, 0, 0);
        for (int n : {u, v}) {
            EXPECT_EQ(unit[n].ap, c.wantap) << c.ap << " " << c.fatigue;
            EXPECT_EQ(unit[n].fatigue, c.wantfatigue) << c.ap << " " << c.fatigue;
            EXPECT_EQ(unit[n].morbns, c.wantmorbns);
            EXPECT_EQ((unit[n].ben >> 8) & 1, c.stillberserk ? 1u : 0u);
            EXPECT_EQ(unit[n].atk, 0);
            EXPECT_EQ(unit[n].acted, 0);
        }
        EXPECT_EQ(unit[w].fatigue, c.fatigue) << "the other side waits";
        EXPECT_EQ(unit[w].acted, 0) << "but everyone's acted mark goes";
    }
}

TEST_F(Driver, TheWinnerIsTheOneOwnerLeft)
{
    // A result of -1 means two owners are still fighting, -2 that nobody is left. With end
    // condition 1, units at fatigue 100 or more no longer count: 3 wins against an exhausted 4,
    // and if both are exhausted there is no winner.
    struct Case {
        std::vector<int> owners;
        std::vector<int> fatigue;
        int endcondition;
        int winner;
    } cases[] = {
        {{}, {}, 0, -2},
        {{3}, {0}, 0, 3},
        {{3, 3}, {0, 100}, 1, 3},
        {{3, 4}, {0, 0}, 0, -1},
        {{3, 4}, {0, 100}, 0, -1},
        {{3, 4}, {0, 100}, 1, 3},
        {{3, 4}, {120, 100}, 1, -2},
    };
    for (const Case &c : cases) {
        reset();
        nbrlands = 12;
        std::vector<int> us;
        for (int o : c.owners) us.push_back(newunit(t, o, FIELD));
        prepare(FIELD, 1, 2);
        for (size_t i = 0; i < us.size(); i++) {
            // The units are put three squares apart, at x 5 and 8, because only those standing on
            // the field are counted.
            ASSERT_EQ(deploy(us[i], 5 + 3 * int(i), 5), 1);
            unit[us[i]].fatigue = (int16_t)c.fatigue[i];
        }
        btlstate.endcondition = c.endcondition;
        EXPECT_EQ(btlwinner(), c.winner) << c.owners.size() << " end " << c.endcondition;
    }
    btlstate.endcondition = 0;
    // With no width there are no squares to find anyone on, so the answer is -2 although the last
    // row's units still live and the end condition is 0 again.
    bgsize.w = 0;
    EXPECT_EQ(btlwinner(), -2);
}

// Each call takes at most one corpse from a square and moves the later slots down. With two dead
// in front of one living unit it takes two calls, and between them b, dead as well, stands in slot
// 0.
TEST_F(Driver, CorpsesLeaveTheFieldOneSlotAtATime)
{
    dbglevel = 2;
    int a = newunit(t, 1, FIELD), b = newunit(t, 1, FIELD), c = newunit(t, 1, FIELD);
    prepare(FIELD, 1, 2);
    for (int u : {a, b, c}) ASSERT_EQ(deploy(u, 9, 9), 1);
    // Exactly 0 hit points counts as dead, just like the negative value below.
    unit[a].hp = 0;
    unit[b].hp = -4;
    removecorpses();
    EXPECT_EQ(bg[9][9][0], b);
    EXPECT_EQ(bg[9][9][1], c);
    removecorpses();
    EXPECT_EQ(bg[9][9][0], c);
    EXPECT_EQ(bg[9][9][1], -1);
    // A third call finds only the living unit and must leave it alone.
    removecorpses();
    EXPECT_EQ(bg[9][9][0], c);
    EXPECT_NE(logtext().find("********** Warning: removed corpse"), std::string::npos);
}

// A step marks each unit it runs, so that none runs twice in it, and
// clears the marks again before the next: the walkers of the first pass,
// the others of the second, a unit run more than one step and a unit put
// on the field during the steps all end with no mark.
TEST_F(Driver, AStepClearsTheMarksOfEveryUnitItRan)
{
    prepare(FIELD, 1, 2);
    // Walker and far have a move order and run in the first pass; idle and waiting have none and
    // run in the second. Both sides have one of each.
    int walker = onfield(t, 1, 3, 5, 10), far = onfield(t, 2, 20, 12, 10);
    int idle = onfield(t, 1, 4, 9, 10), waiting = onfield(t, 2, 21, 3, 10);
    int late = -1;
    for (int u : {walker, far, idle, waiting}) unit[u].ap = 30;
    unit[walker].order = unit[far].order = ORD_MOVE;
    unit[walker].a1 = 12, unit[walker].a2 = 5;
    unit[far].a1 = 12, unit[far].a2 = 12;
    unit[idle].order = unit[waiting].order = 0;
    int x0 = unit[walker].x;
    dosteps(-1);
    EXPECT_NE(unit[walker].x, x0) << "the steps ran";
    // This unit is put on the field after the first steps, so its slot lies above those already
    // run.
    late = onfield(t, 1, 6, 14, 10);
    unit[late].ap = 30;
    // Moves are filled up again so that the units have something to spend in the next steps.
    for (int u : {walker, far, idle, waiting}) unit[u].ap = 30;
    dosteps(1);
    for (int u : {walker, far, idle, waiting, late}) EXPECT_EQ(unit[u].acted, 0) << "unit " << u;
    dosteps(-1);
    // The last check covers every slot, not just the named units, so a mark left anywhere shows.
    for (int u = 0; u <= highestunit; u++) EXPECT_EQ(unit[u].acted, 0) << "unit " << u;
}

// A step's walk over the side's units sees a unit that joins the side
// during it as the walk of every unit would: enslaved while a lower unit
// strikes, a mover numbered above the striker strikes next in the same
// pass, before the second pass's units, and so does a mover made then, in
// a new slot or in the listed slot of a dead unit of either side. The strikes are told apart by the pose each sets before the
// redraw it asks for.
TEST_F(Driver, AUnitThatJoinsTheSideDuringAStepActsInIt)
{
    // The draw hook captures nothing, so what it shares with the test body has to be static.
    static std::vector<int> strikers;
    static int enslaver, slave, made, reuse;
    static int madetype;
    // The hooks are global; they are saved here and put back at the end, or later tests would draw
    // through this one.
    btlviewhooks keep = btlview;
    btlview = {};
    btlview.draw = [] {
        // A unit is recorded the first time it is seen in the strike pose, so the list holds the
        // order of first strikes.
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].animkind == 4 && std::find(strikers.begin(), strikers.end(), u) == strikers.end())
                strikers.push_back(u);
        // Runs inside the first striker's redraw, in the middle of the step. The owner test keeps
        // it from happening twice.
        if (strikers.size() == 1 && unit[slave].owner != 1) {
            EXPECT_EQ(hitunit(enslaver, slave, 100, 28, 0, 1, -1, 0), 1);
            unit[slave].order = ORD_MOVE;
            // The target is the square it already stands on: the order makes it a mover, for the
            // first pass, while it stays beside its foe.
            unit[slave].a1 = unit[slave].x, unit[slave].a2 = unit[slave].y;
            unit[slave].ap = 30;
        }
        // The unit is made while the enslaved one strikes.
        if (strikers.size() == 2 && made == -1) {
            // With reuse set, the unit takes over the dead unit's slot, otherwise a new one. The
            // leading :: picks the global function instead of the fixture's helper of the same
            // name.
            made = reuse >= 0 ? newunitin(reuse, madetype, 1, 1) : ::newunit(madetype, 1, 1);
            unit[made].lnr = FIELD;
            unit[made].hp = 1000;
            EXPECT_EQ(deploy(made, 12, 18), 1);
            unit[made].ap = 30;
            unit[made].order = ORD_MOVE;
            unit[made].a1 = 12, unit[made].a2 = 18;
        }
        return 0;
    };
    // No unit made; a new one; one made in the slot of a listed dead unit
    // of the other side, and of its own.
    for (int kind : {0, 1, 2, 3}) {
        bool making = kind > 0;
        again(2, 1);
        strikers.clear();
        madetype = t;
        // -1 means still to be made, and the hook waits for that value; -2 never matches, so in
        // the first kind nothing is made.
        made = making ? -1 : -2;
        reuse = -1;
        // The order of these calls fixes the slot numbers. The slave's slot is above the
        // enslaver's, so the walk can still reach it, and also above second's, so only the passes
        // explain why it strikes before second.
        enslaver = onfield(t, 1, 10, 10, 1000);
        int foe = onfield(t, 2, 11, 10, 1000);
        int second = onfield(t, 1, 10, 14, 1000);
        int foe2 = onfield(t, 2, 11, 14, 1000);
        // Once enslaved, it has the foe at 11,10 diagonally beside it to strike. All have 1000 hit
        // points, so no early death upsets the order.
        slave = onfield(t, 2, 12, 11, 1000);
        // A foe beside the unit made, that it has someone to strike.
        int foe3 = onfield(t, 2, 13, 18, 1000);
        for (int u : {enslaver, foe, second, foe2, slave, foe3}) unit[u].ap = 30;
        if (kind >= 2) {
            // Created after the slave, so this slot is the higher one. Its unit leaves the field
            // and dies before the steps start, but the slot remains below highestunit.
            reuse = onfield(t, kind == 2 ? 2 : 1, 20, 20, 1000);
            bgremove(reuse);
            unit[reuse].hp = 0;
        }
        unit[enslaver].order = ORD_MOVE;
        unit[enslaver].a1 = 10, unit[enslaver].a2 = 10;
        unit[second].order = 0;
        // The test sees the strikes only through redraws, so the battle has to be watched while
        // the steps run.
        btlstate.watching = 1;
        dosteps(1);
        btlstate.watching = 0;
        ASSERT_GE(strikers.size(), 3u) << making;
        EXPECT_EQ(strikers[0], enslaver);
        EXPECT_EQ(strikers[1], slave) << "the enslaved mover strikes in the first pass";
        if (making) {
            ASSERT_GE(strikers.size(), 4u);
            EXPECT_GT(made, slave);
            EXPECT_EQ(strikers[2], made) << "the mover made strikes in the first pass too";
        }
        EXPECT_EQ(strikers[making ? 3 : 2], second);
        EXPECT_EQ(unit[slave].owner, 1);
    }
    btlview = keep;
}

TEST_F(Driver, TemporaryUnitsAreRemoved)
{
    // Temporary units go if they are in the battle's land or at lnr -1, and stay if they are in
    // another land. Types 11 and 12 go without being temporary, but only when returning is set.
    // Corpses counts what the land gains: 197 leaves one, 218 none.
    struct Case {
        int type, lnr, tmp;
        bool removed;
        int corpses;
    } cases[] = {
        {197, FIELD, 1, true, 1}, {318, FIELD, 1, true, 1}, {315, FIELD, 1, true, 1}, {317, FIELD, 1, true, 1},
        {319, FIELD, 1, true, 1}, {218, FIELD, 1, true, 0}, {197, FIELD + 1, 1, false, 0},
        {197, -1, 1, true, 1},    {197, FIELD, 0, false, 0}, {11, FIELD, 0, true, 0}, {12, -9, 0, true, 0},
        {12, FIELD + 1, 0, false, 0},
    };
    for (bool returning : {false, true}) {
        for (const Case &c : cases) {
            reset();
            nbrlands = 12;
            land[FIELD].corpses[0] = 0;
            int cm = newcom(c.type, 1, c.lnr);
            int u = body(cm);
            unit[u].tmp = (int8_t)c.tmp;
            // Turns the row into the expectation for this pass: a row marked removed with tmp 0
            // holds only in the returning pass.
            bool gone = c.removed && (c.tmp || returning);
            ratu(FIELD, returning);
            EXPECT_EQ(unit[u].hp <= 0, gone) << c.type << " in " << c.lnr << " returning " << returning;
            EXPECT_EQ(land[FIELD].corpses[0], gone ? c.corpses : 0) << c.type;
            if (gone) {
                // The link is cut from both ends, so neither the commander nor the dead body
                // points at a slot that may be used again.
                EXPECT_EQ(com[cm].unr, -1);
                EXPECT_EQ(unit[u].cnr, -1);
                EXPECT_EQ(unit[u].lnr, -1);
                EXPECT_EQ(unit[u].tmp, 0);
            }
        }
    }
    // The call ends the process, so it runs in a child process and the tables here stay untouched.
    EXPECT_EXIT(ratu(-1, 0), testing::ExitedWithCode(1), "ratu: bad lnr");
}

TEST_F(Driver, TheResetBeforeABattle)
{
    // Owner 85 - 3 = 82 is a monster side, and its order 8 must survive; sides 1 and 5 lose the
    // same order.
    int u = newunit(t, 1, FIELD), g = newunit(t, 85 - 3, FIELD), h = newunit(t, 5, FIELD);
    int c = newcom(t, 1, FIELD);
    for (int n : {u, g, h}) {
        // Every field the reset should clear gets a value it cannot have afterwards, so one that
        // is skipped shows up.
        unitrec &r = unit[n];
        r.order = 8;
        r.fatigue = r.morbns = r.mprob = r.ap = 9;
        r.atk = r.facing = r.psn = r.acted = r.path = r.animkind = 3;
        r.a2 = r.a3 = 99;
        r.x = r.y = 4;
        r.am0 = 0;
        r.aff = 0xffffffff;
    }
    com[c].spellpos = 3;
    btlreset();
    EXPECT_EQ(unit[u].order, 0);
    EXPECT_EQ(unit[h].order, 0);
    EXPECT_EQ(unit[g].order, 8) << "a monster side's guards keep guarding";
    for (int n : {u, g, h}) {
        const unitrec &r = unit[n];
        EXPECT_EQ(r.fatigue + r.morbns + r.mprob + r.ap + r.atk + r.facing + r.psn + r.acted + r.path + r.animkind, 0);
        EXPECT_EQ(r.a2, 0);
        EXPECT_EQ(r.x, -1);
        EXPECT_EQ(r.y, -1);
        // All bits were set before, so exactly the lasting ones must remain.
        EXPECT_EQ(r.aff, AFF_LASTING);
    }
    EXPECT_EQ(com[c].spellpos, 0);
    // MAXLANDS is the first number past the end, -1 below the first: both limits are tried.
    EXPECT_EXIT(initbtl(MAXLANDS, 1, 2, 0, 0, 0), testing::ExitedWithCode(1), "initbtl: bad lnr");
    EXPECT_EXIT(setupbtl(-1, 1, 2), testing::ExitedWithCode(1), "setupbtl: bad lnr");
}

// The reset walks the empty slots below the highest unit too: each comes
// out as it would alone, whatever the slots before it held.
TEST_F(Driver, EverySlotIsResetByItsOwnRecord)
{
    // The first weapon with a range and a limited number of shots is taken from the content, so no
    // weapon number is fixed here.
    int w = 1;
    while (w < MAXWEAPON && !(weapon[w].range > 0 && weapon[w].ammo > 0 && weapon[w].ammo <= AMMOFULL)) w++;
    ASSERT_LT(w, MAXWEAPON) << "a missile weapon with shots";
    int bow = troop(1, 10);
    monster[bow].weapons[0] = int16_t(w);
    auto empty = [](int n) { clearunit(n); };
    // A dead slot is not an empty one: it keeps a type and a place, and both can affect what the
    // reset writes.
    auto dead = [&](int n, int type) {
        clearunit(n);
        unit[n].type = int16_t(type);
        unit[n].x = unit[n].y = 5;
    };
    // Dead, living and empty slots are mixed, so that each special record is followed by an empty
    // one or by a different kind. A value carried over from the slot before would show in its
    // neighbour.
    std::vector<std::function<void(int)>> records = {
        empty,
        empty,
        [&](int n) { dead(n, bow); },
        empty,
        [&](int n) { dead(n, bow), unit[n].aff = 1u << 30; },  // without an arm
        [&](int n) { dead(n, t), unit[n].fxid[1] = UFX_FIRERES, unit[n].fxval[1] = 20; },
        empty,
        [&](int n) {  // a dead commander's body
            dead(n, t);
            com[0].unr = n, unit[n].cnr = 0, highestcom = 0;
        },
        empty,
        [&](int n) {
            clearunit(n);
            unit[n].type = int16_t(bow), unit[n].hp = 10, unit[n].lnr = FIELD, unit[n].owner = 1;
        },
        empty,
    };
    std::vector<unitrec> alone;
    // First pass: every record is built by itself in slot 0, reset and kept as the expected
    // result.
    for (auto &make : records) {
        clearallunits();
        clearallcoms();
        highestcom = -1;
        make(0);
        highestunit = 0;
        btlreset();
        alone.push_back(unit[0]);
    }
    clearallunits();
    clearallcoms();
    highestcom = -1;
    // Second pass: the same records side by side in one table, reset by a single call.
    for (int n = 0; n < int(records.size()); n++) records[size_t(n)](n);
    highestunit = int(records.size()) - 1;
    btlreset();
    // The whole record is compared byte by byte, so a field added later is covered without
    // changing the test.
    for (int n = 0; n < int(records.size()); n++)
        EXPECT_EQ(memcmp(&unit[n], &alone[size_t(n)], sizeof(unitrec)), 0) << "slot " << n;
    EXPECT_GT(unit[2].am0, 0) << "the dead archer's quiver is full";
    EXPECT_EQ(unit[3].am0, unit[0].am0) << "an empty slot after it is an empty slot";
}

// Any value of the battle changes the checksum; reading it draws nothing.
TEST_F(Driver, TheChecksumFollowsTheWholeState)
{
    int u = newunit(t, 1, FIELD);
    int c = newcom(t, 1, FIELD);
    newunit(t, 2, FIELD, 0);  // dead: not counted
    prepare(FIELD, 1, 2);
    int32_t base = btlchecksum();
    EXPECT_EQ(btlchecksum(), base);
    // The sum must include the generator's position without moving it; a draw here would change
    // the battle it is meant to check.
    rngstaterec before = rngstate;
    btlchecksum();
    EXPECT_EQ(rngstate.index, before.index);
    // The changes pile up and are not undone: each is compared with the sum taken just before it,
    // not with the first one. The draw counts as a change because the generator is part of the
    // state.
    std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"hp", [&] { unit[u].hp++; }},          {"type", [&] { unit[u].type++; }},
        {"lnr", [&] { unit[u].lnr++; }},        {"home", [&] { unit[u].home--; }},
        {"xp", [&] { unit[u].xp++; }},          {"owner", [&] { unit[u].owner++; }},
        {"order", [&] { unit[u].order++; }},    {"tmp", [&] { unit[u].tmp++; }},
        {"morbns", [&] { unit[u].morbns--; }},  {"atk", [&] { unit[u].atk++; }},
        {"facing", [&] { unit[u].facing++; }},  {"ap", [&] { unit[u].ap--; }},
        {"x", [&] { unit[u].x++; }},            {"y", [&] { unit[u].y++; }},
        {"fatigue", [&] { unit[u].fatigue++; }}, {"am3", [&] { unit[u].am3++; }},
        {"psn", [&] { unit[u].psn++; }},        {"aff", [&] { unit[u].aff ^= 4; }},
        {"ben", [&] { unit[u].ben ^= 1u << 31; }}, {"ben2", [&] { unit[u].ben2 ^= 2; }},
        {"snr", [&] { unit[u].snr++; }},        {"a1", [&] { unit[u].a1--; }},
        {"a3", [&] { unit[u].a3++; }},          {"acted", [&] { unit[u].acted++; }},
        {"body", [&] { unit[highestunit + 1].hp = 0, com[c].unr = highestunit; }},
        {"item", [&] { com[c].items[1]++; }},   {"kills", [&] { com[c].kills++; }},
        {"hero", [&] { com[c].heroab++; }},     {"level", [&] { com[c].hlvl++; }},
        {"script", [&] { com[c].spellpos++; }}, {"next draw", [&] { rnd(10); }},
        {"highest", [&] { highestunit++; }},
    };
    for (auto &[name, change] : changes) {
        int32_t was = btlchecksum();
        change();
        EXPECT_NE(btlchecksum(), was) << name;
    }
    // Fields outside the list do not count.
    int32_t was = btlchecksum();
    // Age and name may differ between two runs without being reported as an inconsistency.
    unit[u].age++;
    com[c].name[0] = 'Q';
    EXPECT_EQ(btlchecksum(), was);
}

TEST_F(Driver, TheAftermath)
{
    int d = army(1, FIELD, t, 2), a = army(2, FIELD, t, 2);
    int mindless = troop();
    // Morale 50 is what makes the troop mindless, and such a unit gains no experience.
    monster[mindless].mor = 50;
    int dull = newunit(mindless, 1, FIELD);
    int fled = newunit(t, 2, FIELD), fledspecial = newunit(t, 24, FIELD);
    int orphan = newunit(t, 1, FIELD);
    int slave = newunit(326, 1, FIELD);
    int it = levelitem(1, 0);
    // The last argument decides who stays: the two with 0 must be gone after the battle, the one
    // with 2 must remain.
    addench(6, FIELD, -1, 0);
    addench(9, FIELD, -1, 2);
    addench(12, -1, -1, 0);
    // Side 24 is run with controller 3, side 2 with 1. Of the two units that fled, only side 2's
    // survives.
    kingdom[24].controller = 3;
    kingdom[2].controller = 1;
    prepare(FIELD, 1, 2);
    // What the battle left.
    unit[fled].lnr = unit[fledspecial].lnr = -9;
    // A number set by hand, not taken from a commander's squads, so it has to come out as -1.
    unit[orphan].snr = 1 * 5000 + 4321;
    unit[slave].order = 8;
    // The order's target is the defender's commander. Afterwards the slave is dead and he holds
    // one more gem of kind 7, 3 instead of 2.
    unit[slave].a1 = body(d);
    com[d].gems[7] = 2;
    unit[body(d)].fatigue = 50;
    for (int u : {body(a), fled}) unit[u].xp = 10;
    unit[dull].xp = 10;
    hghloot = 0;
    loot[0] = {int16_t(it), -1};
    btlstate.storm = 1;
    // With 0 this counts as the real battle, so the loot is handed out.
    btlstate.mayabort = 0;
    addfount(MAPFOUNT, 0.1f, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1);
    aftermath();
    EXPECT_EQ(hghfount, -1) << "the map's emitters are gone";
    EXPECT_EQ(batland, -1);
    EXPECT_EQ(btlstate.storm, 0);
    // Standing at the end is worth 4 experience here, having fled only 1: 10 becomes 14 and 11.
    EXPECT_EQ(unit[body(a)].xp, 14);
    EXPECT_EQ(unit[dull].xp, 10) << "a mindless being learns nothing";
    EXPECT_EQ(unit[body(d)].fatigue, 0);
    EXPECT_EQ(unit[fled].xp, 11);
    // The unit that fled moves on from -9 to -10 with order 10, and a1 keeps the land it ran from.
    EXPECT_EQ(unit[fled].lnr, -10);
    EXPECT_EQ(unit[fled].order, 10);
    EXPECT_EQ(unit[fled].a1, FIELD);
    EXPECT_EQ(unit[fled].snr, -1);
    EXPECT_LE(unit[fledspecial].hp, 0) << "a monster that fled is gone";
    EXPECT_EQ(unit[orphan].snr, -1);
    EXPECT_LE(unit[slave].hp, 0);
    EXPECT_EQ(com[d].gems[7], 3);
    EXPECT_EQ(findench(6, FIELD, -1), -1);
    EXPECT_GE(findench(9, FIELD, -1), 0);
    EXPECT_EQ(findench(12, -1, -1), -1);
    // The loot went to the one commander standing.
    int got = -1;
    for (int c = 0; c <= highestcom; c++)
        for (int16_t i : com[c].items)
            if (i == it) got = c;
    ASSERT_GE(got, 0);
    int m = 0;
    while (m < 2000 && !strstr(mess[m].text, "has found a magic item")) m++;
    ASSERT_LT(m, 2000);
    // The message goes to the owner of whoever got the item, so it is looked up through the
    // finder's body.
    EXPECT_EQ(mess[m].recipient, unit[body(got)].owner);
}

// A monster side's commander who left the field is killed while the units
// settle: his squad's units settled before keep their squad, those after
// lose it, though the squad was asked for before he died.
TEST_F(Driver, TheAftermathAsksForASquadAgainAfterAKill)
{
    army(1, FIELD, t, 1);
    // Units are settled in slot order. This one comes before the commander's body and is judged
    // while he lives; his own two, in the slots right after his, are judged when he is dead.
    int early = newunit(t, 24, FIELD);  // a lower slot than the commander's
    int c = army(24, FIELD, t, 2);
    int s = com[c].sqd[0];
    // It joins the commander's squad by hand, since it was created before that squad existed.
    unit[early].snr = s;
    kingdom[24].controller = 3;
    prepare(FIELD, 1, 24);
    int b = body(c);
    // His body has left while his squad stays on FIELD; for a side with controller 3 that means
    // his death.
    unit[b].lnr = -9;  // he left the field
    btlstate.mayabort = 1;
    aftermath();
    EXPECT_LE(unit[b].hp, 0);
    EXPECT_EQ(unit[early].snr, s) << "settled while he lived";
    for (int u : {b + 1, b + 2}) EXPECT_EQ(unit[u].snr, -1) << u;
}

TEST_F(Driver, AReplayHandsOutNoLoot)
{
    army(1, FIELD, t, 1);
    int it = levelitem(1, 0);
    prepare(FIELD, 1, 2);
    hghloot = 0;
    loot[0] = {int16_t(it), -1};
    // The loot is set up as in a real battle; this flag alone makes the aftermath keep it back.
    btlstate.mayabort = 1;
    aftermath();
    for (int c = 0; c <= highestcom; c++)
        for (int16_t i : com[c].items) EXPECT_NE(i, it);
}

// Special sides build their spellbooks from their casters, the defender
// first and only one of the two.
TEST_F(Driver, OneSpecialSideGetsItsSpellbook)
{
    // Controller 3 marks a special side. If both have it the defender gets the book, if only the
    // attacker has it he does, and with 2 and 1 neither does.
    struct Case {
        int def, att, defctl, attctl;
        bool defbook, attbook;
    } cases[] = {
        {5, 6, 3, 3, true, false}, {5, 6, 1, 3, false, true}, {5, 6, 2, 1, false, false}, {25, 24, 3, 3, true, false},
    };
    for (const Case &c : cases) {
        reset();
        nbrlands = 12;
        army(c.def, FIELD, t, 1);
        army(c.att, FIELD, t, 1);
        kingdom[c.def].controller = (int16_t)c.defctl;
        kingdom[c.att].controller = (int16_t)c.attctl;
        // The mark -7 is put in the first entry of both books; a book that was built has
        // overwritten it.
        spellstuff[c.def].spellbook[0] = -7;
        spellstuff[c.att].spellbook[0] = -7;
        prepare(FIELD, c.def, c.att);
        dobatl(c.def, c.att, 0, 1, 1, 0);
        EXPECT_EQ(spellstuff[c.def].spellbook[0] != -7, c.defbook) << c.def << " " << c.defctl;
        EXPECT_EQ(spellstuff[c.att].spellbook[0] != -7, c.attbook) << c.att << " " << c.attctl;
    }
}

TEST_F(Driver, ThePlaceBringsItsEnchantments)
{
    // Each name is tried on a fresh world, since an enchantment left by the first would spoil the
    // empty list expected for the second.
    for (const char *name : {"Inferno", "Cocytos"}) {
        reset();
        nbrlands = 12;
        strcpyn(land[FIELD].name, name, sizeof land[FIELD].name);
        army(1, FIELD, t, 1);
        army(2, FIELD, t, 1);
        prepare(FIELD, 1, 2);
        dobatl(1, 2, 0, 1, 0, 0);
        EXPECT_STREQ(battlemapname, "plain1.d3m");
        // Added for the battle, ended by its aftermath.
        EXPECT_EQ(findench(6, FIELD, -1), -1);
        EXPECT_EQ(findench(9, FIELD, -1), -1);
        // Beyond the two numbers looked up, this shows that the whole list is empty again.
        EXPECT_EQ(highestench, -1);
    }
}

TEST_F(Driver, ABrokenCommanderLinkEndsTheCheckAtLevel2)
{
    int c = army(1, FIELD, t, 1);
    // Intact links pass at both levels, so the exit below comes from the broken link and not from
    // the level.
    dbglevel = 1;
    battle_incheck();
    dbglevel = 2;
    battle_incheck();
    // The commander still points at this body, but the body now names the next commander, so the
    // two no longer agree.
    unit[body(c)].cnr = c + 1;
    EXPECT_EXIT(battle_incheck(), testing::ExitedWithCode(1), "damn inconsistency!");
}

}  // namespace
