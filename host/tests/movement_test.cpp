// The movement phase on small worlds: moves at home and abroad, what an
// attack does to relations and orders, armies that meet on the road, the
// patrols that find sneakers, and the counter of units.
#include <gtest/gtest.h>

#include <functional>

#include "ai/strength.h"
#include "battle/damage/btlfx.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/rules/combat.h"
#include "core/state/enchlist.h"
#include "core/state/unitindex.h"
#include "host/orders/movement.h"
#include "host/tests/draws.h"
#include "host/tests/hostgame.h"
#include "host/tests/warworld.h"

namespace {

// Runs the movement phase and the search for sneakers on small worlds built by hand. A test gives
// provinces to nations, raises armies with their orders and calls host_move() or host_destealth();
// the outcome is read from the unit and commander tables, the relations, the messages and the log.
// The tables and the random generator are global, so a test with many rows tears the world down
// and sets it up again for each. Where dice matter the generator is set just before the phase,
// since a draw in between would shift the rolls. Interception and Patrols build their worlds on
// this base.
class Movement : public WarWorld {
public:
    // The commander sent to lnr with the order.
    static void send(int c, int order, int lnr)
    {
        com[c].hostord = (int8_t)order;
        com[c].hosta1 = lnr;
    }
    // Membership goes by the squad number alone, so a troop standing in another province is listed
    // too. A unit in no squad carries -1 as well; without the test of sqd[0] a commander who has
    // no squad would be given all those units as his own.
    std::vector<int> troops(int c)
    {
        std::vector<int> v;
        for (int u = 0; u <= highestunit; u++)
            if (u != body(c) && unit[u].snr == com[c].sqd[0] && com[c].sqd[0] != -1) v.push_back(u);
        return v;
    }
};

TEST_F(Movement, AtHomeTheArmyMovesWithWhatStandsBesideIt)
{
    // Nation 1 holds both ends of the march, and that makes it a friendly move. The same order
    // into a province of nation 2 is logged as an attack.
    holds(2, 1);
    holds(3, 1);
    int c = force(1, 2, MILITIA, 3, 1);
    com[c].hosta1 = 3;
    int away = newtroop(MILITIA, 1, 6, com[c].sqd[0], 5);
    // Taken before the phase, because the move takes the troop in province 6 out of the squad and
    // he could no longer be found by its number.
    std::vector<int> with = troops(c);
    host_move();
    EXPECT_EQ(unit[body(c)].lnr, 3);
    for (int u : with)
        if (u != away) {
            EXPECT_EQ(unit[u].lnr, 3) << u;
        }
    EXPECT_EQ(unit[away].lnr, 6);
    EXPECT_EQ(unit[away].snr, -1) << "a squad unit elsewhere leaves the squad";
    EXPECT_EQ(com[c].hostord, 0);
    EXPECT_TRUE(logs("  friendly move: Captain0 moving from 2 to 3\n"));
    EXPECT_FALSE(logs("attack move"));
}

TEST_F(Movement, WhatEachOrderBecomes)
{
    // A row gives the order, the start and the goal, then what the phase leaves in hostord and
    // hosta1 and where the army ends. Order 46 from 2 to 3, for example, leaves order 3 with 666
    // in hosta1, whereas a sneak keeps order 2 and has hosta1 cleared.
    struct Case {
        const char *what;
        int order, from, to;
        std::function<void()> world;
        int orderafter, a1after, where;
        bool attack;  // logged as an attack move
    } cases[] = {
        {"a move home", 1, 2, 3, nullptr, 0, 3, 3, false},
        {"a sneak home hides", 2, 2, 3, nullptr, 2, 0, 3, false},
        {"a sneak abroad hides", 2, 2, 4, nullptr, 2, 0, 4, true},
        {"a move patrol home patrols from next turn", 46, 2, 3, nullptr, 3, 666, 3, false},
        {"a move patrol abroad too", 46, 2, 4, nullptr, 3, 666, 4, true},
        {"an attack where one stands, at home", 47, 2, 2, nullptr, 0, 2, 2, false},
        {"an attack where one stands, abroad", 47, 4, 4, nullptr, 0, 4, 4, true},
        {"a storm that came to nothing", 31, 2, 0, nullptr, 0, 0, 2, false},
        {"patrolling stays", 3, 2, 0, nullptr, 3, 0, 2, false},
        {"a destination beyond the map", 1, 2, 40, nullptr, 0, 40, 2, false},
    };
    for (const Case &k : cases) {
        TearDown();
        SetUp();
        // The attack flag of a row is compared with the whole log, so a line left by an earlier
        // row would pass for one of this row.
        remove("log.txt");
        holds(2, 1);
        holds(3, 1);
        // Nation 2 in province 4 makes a march from 2 to 4 an attack and one from 2 to 3 a
        // friendly move. With order 47 the start decides: in 4 it is logged as an attack, in 2 it
        // is not.
        holds(4, 2);
        int c = force(1, k.from, SNEAK, 2);
        send(c, k.order, k.to);
        // Calling an empty std::function throws, so a row with nullptr has to be passed over here.
        if (k.world) k.world();
        host_move();
        EXPECT_EQ(com[c].hostord, k.orderafter) << k.what;
        EXPECT_EQ(com[c].hosta1, k.a1after) << k.what;
        EXPECT_EQ(unit[body(c)].lnr, k.where) << k.what;
        EXPECT_EQ(logs("  attack move: "), k.attack) << k.what;
        // A goal above nbrlands is refused with a warning: the army stays in 2 and loses its
        // order, while hosta1 still holds 40. The commander in the warning is 0 because the row
        // has just one.
        if (k.to > nbrlands) {
            EXPECT_TRUE(logs("***** Warning: commander 0 ordered to province 40, which the map does not have\n"));
        }
    }
}

TEST_F(Movement, AnAttackSoursRelationsButASneakDoesNot)
{
    struct Case {
        int before, after;
    } cases[] = {{-1, -1}, {0, 5}, {4, 5}, {5, 6}, {74, 75}, {75, 75}, {100, 100}};
    // The rows fit one rule: a negative relation stays, one from 0 to 74 rises by 1 but to no less
    // than 5, and one of 75 or more is left alone. So 0 becomes 5, 5 becomes 6, and 100 is not
    // pulled down to 75.
    for (const Case &k : cases) {
        for (int order : {1, 2}) {
            TearDown();
            SetUp();
            holds(2, 1);
            holds(4, 2);
            relations[1][2] = relations[2][1] = (int8_t)k.before;
            int c = force(1, 2, order == 2 ? SNEAK : MILITIA, 1);
            send(c, order, 4);
            host_move();
            int want = order == 2 ? k.before : k.after;
            EXPECT_EQ(relations[1][2], want) << k.before << " order " << order;
            // Nation 1 attacks, yet the entry of nation 2 towards it must change by the same
            // amount.
            EXPECT_EQ(relations[2][1], want) << k.before << " order " << order;
        }
    }
}

TEST_F(Movement, AnAttackOnAFortressBreaksItsSiegeAndEndsThere)
{
    // Nation 2 besieges nation 1's fortress; nation 1's relief marches in
    // and, on order 32 now, fights the besiegers.
    holds(4, 2, 1);
    land[4].fort = 1;
    holds(3, 1);
    force(2, 4, MILITIA, 2);
    int relief = force(1, 3, KNIGHT, 3, 1);
    com[relief].hosta1 = 4;
    host_move();
    // Commanders are named after their number. The besieger was made first, so the relief is
    // Captain1.
    EXPECT_TRUE(logs("  attack move: Captain1 moving from 3 to 4\n"));
    EXPECT_TRUE(logs("host_battle att 1 def 2\n")) << "the relief attacks on order 32";
    EXPECT_EQ(com[relief].hostord, 0) << "and ends it after the sweep";

    // Nobody is left on a marching or storming order.
    TearDown();
    SetUp();
    holds(2, 1);
    holds(4, 2);
    land[4].fort = 1;
    int orders[] = {1, 2, 31, 32, 46, 47, 3, 0};
    // Order 47 attacks where the army stands, so its goal is the army's own province 2; the others
    // are pointed at the enemy fortress in 4.
    for (int o : orders) send(force(1, 2, SNEAK, 1), o, o == 47 ? 2 : 4);
    host_move();
    for (int c = 0; c <= highestcom; c++) {
        int o = com[c].hostord;
        // Orders 2 and 3 may remain, since a sneaker goes on hiding and a patrol goes on
        // patrolling. The five named here must have been turned into something else by the end of
        // the phase.
        EXPECT_TRUE(o != 1 && o != 31 && o != 32 && o != 46 && o != 47) << c << " " << o;
    }
}

// Two enemy armies use one road from opposite ends: x marches from 2 to 3 while y marches from 3
// to 2. Dice decide who sees whom and who has to stop, so a test fixes the dice first and then
// runs the phase. The one fortress stands in province 3, so the order left to the loser depends on
// where he is stopped.
class Interception : public Movement {
public:
    // Puts the generator where the first pair's draws come out as wanted:
    // both see the other (first the first, then the second), and the rolls
    // of the second and then the first pass the test.
    bool meeting(const std::function<bool(int, int)> &rolls)
    {
        // The search plays the draws from up to 16 × 17 × 500 = 136000 starting states and stops
        // at the first that fits. If none fits it returns false, which is why the callers assert
        // the result before they run the phase.
        for (int xorw = 0; xorw < 16; xorw++)
            for (int shift = 0; shift <= 16; shift++)
                for (int index = 0; index < 500; index++) {
                    rngstaterec at = {index, shift, uint32_t(xorw * 0x1011)};
                    rngstate = at;
                    // The && matters: when the first look fails the second is not drawn, as in the
                    // phase itself. Drawing both regardless would put the later rolls one place
                    // off.
                    bool good = rnd(350) < sx && rnd(350) < sy;
                    if (good) {
                        // The roll of the second comes before that of the first. They stand in two
                        // statements because C++ leaves the order open in which the arguments of a
                        // call are evaluated, so two openroll() calls inside rolls() could be
                        // drawn either way round.
                        int ry = openroll(sy);
                        int rx = openroll(sx);
                        good = rolls(rx, ry);
                    }
                    // The trial has used up the draws, so the generator is wound back to where it
                    // began; otherwise host_move() would start with the draws that follow them.
                    rngstate = at;
                    if (good) return true;
                }
        return false;
    }
    // x and y are commander numbers, sx and sy their strengths from comstr(). The strengths are
    // the limits of the looks and the size of the rolls, so they are read once both armies are
    // complete; a troop given to x or y later would make the prepared dice wrong.
    int x = -1, y = -1, sx = 0, sy = 0;
    void SetUp() override
    {
        Movement::SetUp();
        holds(2, 1);
        holds(3, 2);
        land[3].fort = 1;  // nation 2 holds a fortress in province 3
        x = force(1, 2, MILITIA, 2, 1);
        com[x].hosta1 = 3;
        y = force(2, 3, MILITIA, 6, 1);  // strong enough to outlive the battle x's march brings
        com[y].hosta1 = 2;
        sx = comstr(x);
        sy = comstr(y);
        // A look succeeds when rnd(350), a number from 0 to 349, is below the strength. With a
        // strength of 350 it could not fail, and the tests of a failed look would find no fitting
        // draw. These are fatal assertions in SetUp, so gtest does not run the test body when one
        // of them fails.
        ASSERT_LT(sx + 1, 350);
        ASSERT_LT(sy + 1, 350);
        ASSERT_GT(sx, 5);
    }
};

TEST_F(Interception, TheReversedPairMayMeetWhenTheFirstDidNot)
{
    // x sees nothing; then y (as the first) and x (as the second) both see;
    // x rolls 4, y rolls 2: y's roll is lower, x wins.
    ASSERT_TRUE(draws::seek({draws::ge(350, sx), draws::lt(350, sy), draws::lt(350, sx), draws::eq(sx, 3),
                             draws::eq(sy, 1)}));
    host_move();
    // The log names the road of the army that was stopped, so 3 to 2 means that y lost.
    EXPECT_TRUE(logs("  Move interrupted from 3 to 2\n"));
    EXPECT_EQ(com[y].hostord, 3) << "stopped at his owner's fortress: he patrols";
    EXPECT_EQ(com[y].hosta1, 0);
    EXPECT_EQ(unit[body(y)].lnr, 3);
    EXPECT_TRUE(logs("  attack move: Captain0 moving from 2 to 3\n")) << "the winner marches on";
}

TEST_F(Interception, EveryArmyOnTheLosersRoadIsStopped)
{
    int z = force(2, 3, MILITIA, 1, 46);  // behind y on the same road
    // Had z arrived, order 46 would have become order 3 with 666 in hosta1; being stopped, he gets
    // order 3 with 0. w starts from the same province but heads for 4, and start and goal must
    // both match for an army to be stopped.
    com[z].hosta1 = 2;
    int w = force(2, 3, MILITIA, 1, 1);   // on another road
    com[w].hosta1 = 4;
    // x meets y at once and wins; z no longer qualifies: no draws for (x, z).
    ASSERT_TRUE(meeting([](int rx, int ry) { return rx > ry; }));
    host_move();
    EXPECT_TRUE(logs("  Move interrupted from 3 to 2\n"));
    EXPECT_EQ(com[z].hostord, 3);
    EXPECT_EQ(com[z].hosta1, 0);
    EXPECT_EQ(unit[body(w)].lnr, 4) << "not on that road";
}

TEST_F(Interception, ATieGoesToTheFirst)
{
    ASSERT_TRUE(meeting([](int rx, int ry) { return rx == ry; }));
    host_move();
    EXPECT_TRUE(logs("  Move interrupted from 3 to 2\n"));
    // Both roads are checked, because one army of the pair is stopped and the other must go on.
    EXPECT_FALSE(logs("  Move interrupted from 2 to 3\n"));
}

TEST_F(Interception, TheLoserWithoutAFortressDefends)
{
    ASSERT_TRUE(meeting([](int rx, int ry) { return rx < ry; }));
    host_move();
    EXPECT_TRUE(logs("  Move interrupted from 2 to 3\n"));
    // The loser stopped in province 3 went on patrol there because of the fort; here there is
    // none, so x is left without an order.
    EXPECT_EQ(com[x].hostord, 0) << "no fortress in province 2";
    EXPECT_EQ(com[x].hosta1, 0);
    EXPECT_TRUE(logs("  attack move: Captain1 moving from 3 to 2\n"));
}

TEST_F(Interception, ArmiesThatDoNotMeetPassEachOther)
{
    // Both pairs fail at the first look: no more draws for the pair.
    ASSERT_TRUE(draws::seek({draws::ge(350, sx), draws::ge(350, sy)}));
    host_move();
    EXPECT_FALSE(logs("Move interrupted"));
    EXPECT_TRUE(logs("  attack move: Captain0 moving from 2 to 3\n"));
    EXPECT_TRUE(logs("  attack move: Captain1 moving from 3 to 2\n"));
}

// A lone commander of nation 2 hides in nation 1's province on order 2. He is found when his
// stealth and dice fall short of the patrol's strength and dice: with ones thrown, 40 + 2 is less
// than 46 + 2, so he is found unless a test weakens the patrol.
class Patrols : public Movement {
public:
    int sneaker = -1;
    void SetUp() override
    {
        Movement::SetUp();
        holds(4, 1);
        land[4].defence = 55;  // a patrol of 55 - 9 = 46
        sneaker = newcom(SNEAK, 2, 4);  // a stealth of 40
        unit[body(sneaker)].hp = 10;
        snprintf(com[sneaker].name, sizeof com[sneaker].name, "Shade");
        com[sneaker].hostord = 2;
    }
    // Every die of the phase rolls 1.
    static void ones() { ASSERT_TRUE(draws::seek({draws::lt(25, 2), draws::lt(25, 2), draws::lt(25, 2), draws::lt(25, 2)})); }
};

TEST_F(Patrols, TheStrengthOfAPatrol)
{
    // The strength is a sum divided by 20. Defence puts 20 into the sum for each point above 9, so
    // 12 gives 60 / 20 = 3. The last column is what the function writes through its pointer, not
    // part of its result.
    struct Case {
        const char *what;
        std::function<void(Patrols &)> world;
        int defence, usedefence;
        int strength;
        bool patroller;
    } cases[] = {
        {"nothing", nullptr, 0, 1, 0, false},
        {"a defence of 9 adds nothing", nullptr, 9, 1, 0, false},
        {"10 adds 20", nullptr, 10, 1, 1, false},
        {"12 adds 60", nullptr, 12, 1, 3, false},
        {"unless defence is not asked for", nullptr, 12, 0, 0, false},
        {"the Eyes of God over its Sovrant",
         [](Patrols &) {
             // In a fresh world addench() fills ench[0], which is then given to nation 1. The
             // defence of 10 yields 1 by itself, so the enchantment is worth 25 here.
             addench(15, -1, -1, 1000), ench[0].nation = 1;
             land[4].sovnation = 1, land[4].sovstr = 1;
         },
         10, 1, 26, false},
        {"the Eyes of God over another's Sovrant",
         [](Patrols &) {
             addench(15, -1, -1, 1000), ench[0].nation = 1;
             land[4].sovnation = 2, land[4].sovstr = 1;
         },
         10, 1, 1, false},
        {"the Eyes of God where nobody patrols",
         [](Patrols &) {
             addench(15, -1, -1, 1000), ench[0].nation = 1;
             land[4].sovnation = 1, land[4].sovstr = 1;
         },
         0, 1, 0, false},
        {"a patrol made by a move this turn", [](Patrols &w) { send(w.force(1, 4, MILITIA, 4, 3), 3, MOVEPATROLLED); },
         0, 1, 0, false},
    };
    for (const Case &k : cases) {
        TearDown();
        SetUp();
        land[4].defence = (int8_t)k.defence;
        if (k.world) k.world(*this);
        // Starting from true shows that the function writes false itself and does not just leave
        // the flag alone. Below, p starts from false for the same reason.
        bool p = true;
        EXPECT_EQ(destealthstr(4, k.usedefence, &p), k.strength) << k.what;
        EXPECT_EQ(p, k.patroller) << k.what;
    }

    // A patrolling commander counts double, his troops once.
    TearDown();
    SetUp();
    land[4].defence = 0;
    int c = force(1, 4, MILITIA, 2, 3);
    int b = body(c), t = b + 1;
    // The two factors differ in meaning: the first 2 doubles the commander for patrolling, the
    // second is the number of his troops. The first troop was made right after the commander,
    // hence b + 1, and stands for both since they are of one type.
    int want = 2 * getprec(b) + 2 * getmaxap(b, 0) + 2 * (getprec(t) + getmaxap(t, 0));
    bool p = false;
    EXPECT_EQ(destealthstr(4, 1, &p), want / 20);
    EXPECT_TRUE(p);
    EXPECT_TRUE(logs("  destealth str in land Land4 = " + std::to_string(want / 20) + "\n"));
}

TEST_F(Patrols, TheStealthOfAGroup)
{
    int c = force(2, 4, MILITIA, 2);  // seen troops cost 100 each
    int plain = getstealth(body(c));
    EXPECT_EQ(stealthstr(c), plain - 200);
    int s = newcom(SNEAK, 2, 4);
    int sq = givesquad(s, 0);
    newtroop(SNEAK, 2, 4, sq);
    EXPECT_EQ(stealthstr(s), 39) << "a stealthy troop of 40 costs 1";
    com[s].hostord = 34;
    EXPECT_EQ(stealthstr(s), 39) << "only a spy loses by stirring up trouble";
    addunitfx(body(s), UFX_SPY, 1, 0);
    // Order 34 costs 25 once he has the spy effect: 39 - 25 = 14.
    EXPECT_EQ(stealthstr(s), 14);
    com[s].hostord = 2;
    EXPECT_EQ(stealthstr(s), 39);
    // The call ends the program, so gtest runs it in a child process and the test itself goes on.
    EXPECT_EXIT(stealthstr(MAXCOMS), testing::ExitedWithCode(1), "stealthstr: bad cnr");
}

TEST_F(Patrols, AFoundSneakerIsAttacked)
{
    ones();  // stealth 40 + 2 against a patrol of 46 + 2
    host_destealth();
    EXPECT_TRUE(logs("  sneaking commander Shade was found\n"));
    std::string log = logtext();
    size_t found = log.find("  sneaking commander Shade was found\n");
    // Each search starts at the place of the line before it, so the test also proves the order of
    // the log. If one line is absent, the searches after it fail too.
    size_t fight = log.find("host_battle att 2 def 1\n", found);
    EXPECT_NE(fight, std::string::npos) << log;
    EXPECT_NE(log.find("  setup battle\n", fight), std::string::npos);
    EXPECT_NE(log.find("host: fleeunits\n", fight), std::string::npos);
    EXPECT_EQ(reports(2), "Shade was discovered and attacked in Land4|");
    EXPECT_EQ(reports(1), "A sneaking enemy was discovered by the local militia and shortly after we attacked with "
                          "our forces in Land4.|");
    int m = firstmsg(2);
    EXPECT_EQ(mess[m].kind, MSG_BATTLE);
    EXPECT_EQ(mess[m].value[0], -1) << "the battle's result: no replay";
    EXPECT_EQ(mess[m].value[1], 4);
}

TEST_F(Patrols, UnrestLetsHimThrough)
{
    land[4].unrest = 20;  // the patrol loses 10: 38 against 42
    ones();
    host_destealth();
    EXPECT_FALSE(logs("was found"));
    EXPECT_EQ(com[sneaker].hostord, 2);
    EXPECT_FALSE(logs("host: fleeunits"));
}

TEST_F(Patrols, APatrollingCommanderFindsHim)
{
    int p = force(1, 4, KNIGHT, 1, 3);
    (void)p;
    ones();
    host_destealth();
    // The defence of 55 is still there, but the report names the patrolling unit, not the local
    // militia.
    EXPECT_EQ(reports(1), "A sneaking enemy was discovered by a patrolling unit and shortly after we attacked with "
                          "our forces in Land4.|");
}

TEST_F(Patrols, NoBattleWhenNobodyMayAttack)
{
    // A besieged province: only a sally on order 32 attacks there.
    holds(4, 1, 3);
    land[4].fort = 1;
    force(1, 4, MILITIA, 1);
    ones();
    host_destealth();
    EXPECT_TRUE(logs("  sneaking commander Shade was found\n"));
    EXPECT_TRUE(logs("Warning: no battle when discovering sneaker!!!\n"));
    for (int n : {1, 2}) {
        int m = firstmsg(n);
        ASSERT_GE(m, 0) << n;
        // A land message has the province in value[0]. A battle message keeps its result there and
        // the province in value[1].
        EXPECT_EQ(mess[m].kind, MSG_LAND) << n;
        EXPECT_EQ(mess[m].value[0], 4) << n;
    }
}

TEST_F(Movement, CountingUnits)
{
    int sneak = force(1, 2, SNEAK, 2, 2);  // hidden with his stealthy troops
    force(1, 2, MILITIA, 3);
    int ghost = newtype(10, MF_ILLUSION);
    newunit(ghost, 1, 2);
    newunit(MILITIA, 2, 2);
    newunit(MILITIA, 1, 5);
    newunit(MILITIA, 1, 2, 0);  // dead
    // -1 stands for any type, province or nation. In province 2 nation 1 has 3 hidden units, 4 of
    // the militia's army and 1 illusion, 8 in all; without the all flag the hidden ones and the
    // illusion drop out and 4 remain. The dead unit is in none of the counts.
    struct Case {
        int type, lnr, nation, all, count;
    } cases[] = {
        {-1, 2, 1, 1, 8},  {-1, 2, 1, 0, 4},  {MILITIA, 2, -1, 0, 4}, {MILITIA, -1, 1, 0, 4},
        {-1, -1, -1, 1, 10}, {SNEAK, 2, 1, 0, 0}, {SNEAK, 2, 1, 1, 2}, {ghost, -1, -1, 1, 1},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(mc(k.type, k.lnr, k.nation, k.all), k.count) << k.type << " " << k.lnr << " " << k.nation;
        // The index lives until the end of the round, so the row is counted first by the plain way
        // and then through it, and both must agree.
        unitindexscope index;
        EXPECT_EQ(mc(k.type, k.lnr, k.nation, k.all), k.count) << "indexed";
    }
    (void)sneak;
    // The last unit made is the dead one. It is brought back to life first, because the dead are
    // not counted and its bad type might go unseen.
    unit[highestunit].hp = 5;
    unit[highestunit].type = -3;
    EXPECT_EXIT(mc(-1, 2, -1, 1), testing::ExitedWithCode(1), "mc: bad m");
}

}  // namespace
