// Battle orders: the orders units start with and choose, fleeing and
// breaking, the commanders' scripts, and battles decided by fighting.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/rules/ammo.h"
#include "battle/round/orders.h"
#include "battle/round/targeting.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/monster.h"

namespace {

// Each test sets up a small field, gives orders by writing a unit's order and its targets a1 to
// a3, or leaves the choice to the code, then makes one call such as ensureord, exeord, roo or
// compturn and reads the result back. Helpers build the types and the units. The state is global
// (unit, monster, com, btlstate), so a case must begin from a fresh field or clear away what the
// last one left. The final test runs whole battles through dobatl instead.
class Orders : public BattleWorld {
public:
    static constexpr int SPEAR = 1, BOW = 22;
    // Every call makes a new type, so a test may change its row (flying, morale 50, weaker skills)
    // without touching units made by other calls. Equal tens leave only the weapon and the hit
    // points to tell fighters apart.
    int fighter(int w = SPEAR, int hp = 20)
    {
        int t = troop(1, hp);
        monsterrow &m = monster[t];
        m.att = m.def = m.str = m.prec = 10;
        m.mor = 10;
        m.weapons[0] = (int16_t)w;
        return t;
    }
    // The unit starts with its type's full hit points, so the type must exist first. The 20 action
    // points let exeord act at once, with no start of a round before it.
    int at(int type, int owner, int x, int y)
    {
        int u = onfield(type, owner, x, y, monster[type].hp);
        unit[u].ap = 20;
        return u;
    }
};

TEST_F(Orders, AUnitWithoutOrdersChoosesOne)
{
    prepare(FIELD, 1, 2);
    int foot = at(fighter(), 1, 10, 10);
    int archer = at(fighter(BOW), 1, 10, 12);
    // The bow alone does not decide the order: with ammunition the archer fires, while the same
    // type with am0 at zero attacks like the foot soldier.
    fullammo(archer);
    int e = at(fighter(), 2, 40, 10);
    ensureord(foot);
    EXPECT_EQ(unit[foot].order, ORD_FLYATTACK);
    EXPECT_EQ(unit[foot].a1, e);
    ensureord(archer);
    EXPECT_EQ(unit[archer].order, ORD_FIRE);
    EXPECT_EQ(unit[archer].a1, e);
    // Without ammunition an archer attacks.
    int spent = at(fighter(BOW), 1, 10, 14);
    unit[spent].am0 = 0;
    ensureord(spent);
    EXPECT_EQ(unit[spent].order, ORD_FLYATTACK);
    // Orders that lost their target find another one of the unit's class.
    unit[foot].a1 = unit[foot].a2 = -1;
    // ORD_ATTACK differs from the ORD_FLYATTACK that ensureord picks for a unit without orders, so
    // finding it unchanged proves that only the lost target was replaced.
    unit[foot].order = ORD_ATTACK;
    ensureord(foot);
    EXPECT_EQ(unit[foot].a1, e);
    EXPECT_EQ(unit[foot].order, ORD_ATTACK);
}

// An attack and a flight order: a unit beside a foe strikes it; one with
// only a corpse beside it takes the corpse off the field and goes on; a
// walker walks a step towards its target (or the square a flight order
// names), a flier flies to it.
TEST_F(Orders, AnAttackStrikesFliesOrWalks)
{
    // x of -1 means the place is judged by its distance to the target. struck speaks of the foe at
    // (10, 11), not of the distant target.
    struct Case {
        const char *what;
        int order;
        bool flier, foebeside, corpsebeside;
        int x, y;  // where the unit stands afterwards, -1 beside the target
        bool struck;
    } cases[] = {
        {"a walker beside a foe", ORD_FLYATTACK, false, true, false, 10, 10, true},
        {"a walker far off", ORD_FLYATTACK, false, false, false, 11, 10, false},
        {"a walker beside a corpse", ORD_FLYATTACK, false, false, true, 11, 10, false},
        {"a flier beside a foe", ORD_FLYATTACK, true, true, false, 10, 10, true},
        {"a flier far off", ORD_FLYATTACK, true, false, false, -1, -1, false},
        {"a flight order, walking", ORD_FLY, false, false, false, 11, 10, false},
        {"a flight order beside a foe", ORD_FLY, false, true, false, 10, 10, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        again(2, 1);
        int t = fighter();
        if (c.flier) monster[t].mflags |= MF_FLYING;
        int u = at(t, 1, 10, 10);
        int target = at(fighter(), 2, 30, 10);
        int foe = c.foebeside ? at(fighter(), 2, 10, 11) : -1;
        int corpse = -1;
        // The corpse lies on (11, 10), the very square the walker steps to. Ending at x 11
        // therefore shows that the corpse was cleared and the step taken in the same call.
        if (c.corpsebeside) {
            corpse = at(fighter(), 2, 11, 10);
            unit[corpse].hp = 0;
        }
        unit[u].order = (int8_t)c.order;
        if (c.order == ORD_FLYATTACK) {
            unit[u].a1 = target;
            unit[u].a2 = -1;
        } else {
            // A flight order keeps a square in a1 and a2, where an attack keeps a unit number in
            // a1. The square is the target's own, so both kinds of order lead the same way.
            unit[u].a1 = 30, unit[u].a2 = 10;
            unit[u].a3 = -1;
        }
        exeord(u);
        if (c.x >= 0) {
            EXPECT_EQ(unit[u].x, c.x);
            EXPECT_EQ(unit[u].y, c.y);
        } else {
            // The target fills (30, 10) itself, so the flier can only land near it. Three squares,
            // counted along x and y together, are allowed.
            EXPECT_LE(std::abs(unit[u].x - 30) + std::abs(unit[u].y - 10), 3) << "flew to the target";
        }
        if (foe >= 0) EXPECT_EQ(unit[foe].atk > 0, c.struck);
        if (corpse >= 0) EXPECT_EQ(unit[corpse].x, -1) << "the corpse taken off the field";
        // The target stays unstruck even when the flier reaches it: the flight uses up this call.
        EXPECT_EQ(unit[target].atk, 0);
    }
}

TEST_F(Orders, TheChecksOfARound)
{
    prepare(FIELD, 1, 2);
    int t = fighter(BOW);
    int c = newcom(t, 1, FIELD);
    int s = givesquad(c, 0);
    int a = newtroop(t, 1, FIELD, s), b = newtroop(t, 1, FIELD, s);
    // Only the two troops join the battle; their commander stays out of it. btlunitadd comes
    // before deploy, as for every unit not made by at().
    for (int u : {a, b}) btlunitadd(u);
    int e = at(fighter(), 2, 40, 10);
    deploy(a, 10, 10);
    deploy(b, 10, 11);
    for (int u : {a, b}) {
        // Full quivers make the turn number the only reason to stop firing.
        fullammo(u);
        unit[u].order = ORD_FIREFLEE;
        unit[u].a1 = e;
        unit[u].a2 = -1;
    }
    // Fire and flee: firing in turns 0 and 1, fleeing from turn 2.
    for (int turn : {0, 1}) {
        btlstate.turn = turn;
        roo(1);
        EXPECT_EQ(unit[a].order, ORD_FIREFLEE) << turn;
    }
    btlstate.turn = 2;
    roo(1);
    EXPECT_EQ(unit[a].order, ORD_RETREAT);
    EXPECT_EQ(unit[b].order, ORD_RETREAT) << "the whole squad";
    // A dead target ends an attack.
    unit[a].order = unit[b].order = ORD_FLYATTACK;
    unit[e].hp = 0;
    // The removal is also checked by its log line, so the debug level is raised before the call.
    dbglevel = 2;
    roo(1);
    EXPECT_EQ(unit[a].order, 0);
    EXPECT_NE(logtext().find("Removing flyatt order for"), std::string::npos);
}

TEST_F(Orders, BrokenAndRetreatingUnits)
{
    int mindless = fighter();
    monster[mindless].mor = 50;
    prepare(FIELD, 1, 2);
    // Side 2 leaves by the left edge and side 1 by the right, which is why the leavers below start
    // at x 2 and at bgsize.w - 3.
    leftplayer = 2;
    rightplayer = 1;
    for (bool dies : {true, false}) {
        int u = at(mindless, 2, 20, 10);
        unit[u].order = ORD_BROKEN;
        // A mindless broken unit dies on a roll of 32 or less, 33 chances in 100. The seed is
        // picked by its first roll, so the test holds only while exeord draws that roll first. The
        // survivor loses its action points too.
        seedrnd(seedwhere([&] { return (rnd(100) <= 32) == dies; }));
        exeord(u);
        EXPECT_EQ(unit[u].hp <= 0, dies);
        EXPECT_LE(unit[u].ap, 0);
    }
    dbglevel = 2;
    // The broken and the retreating leave by their own side's edge.
    int b = at(fighter(), 2, 2, 10);
    unit[b].order = ORD_BROKEN;
    exeord(b);
    EXPECT_EQ(unit[b].lnr, -9);
    EXPECT_EQ(unit[b].x, -1);
    EXPECT_EQ(unit[b].snr, -1);
    int r = at(fighter(), 1, bgsize.w - 3, 10);
    unit[r].order = ORD_RETREAT;
    exeord(r);
    EXPECT_EQ(unit[r].lnr, -9);
    int merc = at(fighter(), 1, bgsize.w - 3, 12);
    // This unit differs from the one before only in its row and its home of -2, so the home alone
    // turns an escape into a death.
    unit[merc].home = -2;
    unit[merc].order = ORD_RETREAT;
    exeord(merc);
    EXPECT_LE(unit[merc].hp, 0) << "a mercenary who runs dies";
    std::string log = logtext();
    EXPECT_NE(log.find("broken unit " + std::to_string(b) + " removed from bg"), std::string::npos);
    EXPECT_NE(log.find("retreating unit " + std::to_string(r) + " removed from bg"), std::string::npos);
    EXPECT_NE(log.find("retreating merc " + std::to_string(merc) + " was killed"), std::string::npos);
}

// A script's -4 waits for the second pass; after it the commander does
// nothing more in the round.
TEST_F(Orders, TheScriptsFireOrder)
{
    prepare(FIELD, 1, 2);
    int e = at(fighter(), 2, 40, 15);
    // spellpos is the number of script entries used after one compturn. In {5, -4} both go in the
    // same call, giving 2; in {-3, -4} the -3 spends the round, so the -4 is left and the count is
    // 1.
    struct Case {
        int16_t script[5];
        int spellpos;
    } cases[] = {{{-4, -1, -1, -1, -1}, 1}, {{5, -4, -1, -1, -1}, 2}, {{-3, -4, -1, -1, -1}, 1}};
    for (const Case &k : cases) {
        int c = newcom(fighter(BOW), 1, FIELD);
        int b = body(c);
        btlunitadd(b);
        deploy(b, 10, 15);
        fullammo(b);
        unit[b].ap = 20;
        com[c].spellpos = 0;
        for (int i = 0; i < 5; i++) com[c].script[i] = k.script[i];
        compturn(1);
        EXPECT_EQ(com[c].spellpos, k.spellpos) << k.script[0];
        if (k.script[0] == -3) {
            EXPECT_EQ(unit[b].ap, 0) << "strikes spend the round";
        } else {
            EXPECT_EQ(unit[b].order, ORD_FIRE) << k.script[0];
            EXPECT_EQ(unit[b].a1, e);
        }
        // The next case puts a new commander on the same square and runs the whole side again, so
        // the old one must be off the field and dead.
        bgremove(b);
        unit[b].hp = 0;
    }
}

TEST_F(Orders, WhenGemsMayBeSpent)
{
    prepare(FIELD, 1, 2);
    // With -1 no side has routed. With 2, side 1 must save its gems while side 2, the routed one,
    // may still spend them.
    sqdsizetab.routed = -1;
    overkill[1] = 0;
    EXPECT_EQ(mayusegems(1), 1);
    sqdsizetab.routed = 2;
    EXPECT_EQ(mayusegems(1), 0) << "another side has routed";
    EXPECT_EQ(mayusegems(2), 1);
    sqdsizetab.routed = -1;
    // Overkill holds the gems back through turn 7 and lets them go from turn 8.
    overkill[1] = 1;
    for (int turn : {0, 7, 8}) {
        btlstate.turn = turn;
        EXPECT_EQ(mayusegems(1), turn < 8 ? 0 : 1) << turn;
    }
    overkill[1] = 0;
}

TEST_F(Orders, SquadsTakeTheirFirstOrders)
{
    int t = fighter(), archer = fighter(BOW);
    int c = newcom(t, 1, FIELD);
    int s0 = givesquad(c, 0), s1 = givesquad(c, 1), s2 = givesquad(c, 2);
    // The squad codes become orders in preord: 1 attacks, 2 fires and 4 guards the commander,
    // whose body is then the guard's a1.
    com[c].sqdord[0] = 1;
    com[c].sqdord[1] = 2;
    com[c].sqdord[2] = 4;
    for (int i = 0; i < 3; i++) newtroop(t, 1, FIELD, s0, 20);
    for (int i = 0; i < 3; i++) newtroop(archer, 1, FIELD, s1, 20);
    int guard = newtroop(t, 1, FIELD, s2, 20);
    int e = newunit(t, 2, FIELD, 20);
    prepare(FIELD, 1, 2);
    deployunits(1, FIELD, 0);
    deployunits(2, FIELD, 1);
    preord(1);
    EXPECT_EQ(unit[squadfirst(s0)].order, ORD_FLYATTACK);
    EXPECT_EQ(unit[squadfirst(s0)].a1, e);
    EXPECT_EQ(unit[squadfirst(s1)].order, ORD_FIRE);
    EXPECT_EQ(unit[guard].order, ORD_GUARD);
    EXPECT_EQ(unit[guard].a1, body(c));
}

// A clearly stronger army wins by fighting well before turn 75.
// A commander told to stay behind heads for the rearmost of his side's
// troops that hold their place (the lowest number of the rearmost column):
// nobody broken, guarding, retreating, dead, of another side or a
// commander. Each case puts one more unit behind the true rearmost, below
// the commander: the commander's first step goes up all the same.
TEST_F(Orders, ACommanderBehindKeepsToTheRearmostTroops)
{
    // owner 0 adds no unit and 3 means a foreign side; 2 stands for the commander's own side,
    // whichever player that is in the pass.
    struct Case {
        const char *what;
        int owner, order, hp;
        bool commander;
    } cases[] = {
        {"nobody else", 0, 0, 0, false},
        {"a broken unit", 2, ORD_BROKEN, 10, false},
        {"a guard", 2, ORD_GUARD, 10, false},
        {"a retreating unit", 2, ORD_RETREAT, 10, false},
        {"a dead unit", 2, 0, 0, false},
        {"another side's unit", 3, 0, 10, false},
        {"another commander", 2, 0, 10, true},
    };
    for (bool left : {true, false}) {
        for (const Case &c : cases) {
            again(1, 2);
            int side = left ? leftplayer : rightplayer, enemy = left ? rightplayer : leftplayer;
            // Columns are counted from the side's own edge, so one layout serves both: col(5) is x
            // 5 on the left and bgsize.w - 6 on the right.
            auto col = [&](int x) { return left ? x : bgsize.w - 1 - x; };
            int t = fighter();
            // The commander starts at row 20, between the two. Choosing up, the lower number,
            // takes him to row 19; choosing down, or the extra unit at row 35, would take him the
            // other way. The troop at col(8) shares his row, so heading for it would not take him
            // up.
            int up = at(t, side, col(5), 10), down = at(t, side, col(5), 30);  // the rearmost, tied
            ASSERT_LT(up, down);
            at(t, side, col(8), 20);
            at(t, enemy, col(60), 20);
            if (c.owner) {
                int o = c.owner == 3 ? 3 : side;
                int d = c.commander ? body(newcom(t, o, FIELD)) : at(t, o, col(2), 35);
                if (c.commander) {
                    btlunitadd(d);
                    ASSERT_EQ(deploy(d, col(2), 35), 1);
                }
                unit[d].order = (int8_t)c.order;
                // Hit points are set after placing, so the dead unit still occupies its square
                // behind the others.
                unit[d].hp = (int16_t)c.hp;
            }
            int cm = newcom(t, side, FIELD);
            int b = body(cm);
            btlunitadd(b);
            ASSERT_EQ(deploy(b, col(20), 20), 1);
            unit[b].ap = 20;
            unit[b].order = ORD_REAR;
            exeord(b);
            EXPECT_EQ(unit[b].y, 19) << c.what << (left ? " (left)" : " (right)");
            EXPECT_EQ(unit[b].x, col(19)) << c.what << (left ? " (left)" : " (right)");
        }
    }
}

TEST_F(Orders, TheStrongerArmyWins)
{
    int wins = 0, early = 0;
    for (int seed = 0; seed < 10; seed++) {
        // Each battle rebuilds its types and armies from nothing, so the seed is what varies
        // between the ten.
        reset();
        ntypes = 0;
        nbrlands = 12;
        int strong = fighter(SPEAR, 30), weak = fighter(SPEAR, 8);
        monster[weak].att = monster[weak].def = 6;
        int c = newcom(strong, 1, FIELD);
        int s = givesquad(c, 0);
        for (int i = 0; i < 25; i++) newtroop(strong, 1, FIELD, s, 30);
        int d = newcom(weak, 2, FIELD);
        int w = givesquad(d, 0);
        for (int i = 0; i < 10; i++) newtroop(weak, 2, FIELD, w, 8);
        seedrnd(seed * 97);
        prepare(FIELD, 2, 1);
        int winner = dobatl(2, 1, 0, 1, 0, FIELD);
        wins += winner == 1;
        // A win counts as early only if it came before turn 75, so a victory by the clock does not
        // pass. Two of the ten battles may go otherwise.
        early += winner == 1 && btlstate.turn < 75;
    }
    EXPECT_GE(wins, 8);
    EXPECT_GE(early, 8);
}

}  // namespace
