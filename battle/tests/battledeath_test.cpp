// What a death or a wound during a battle changes on the field: corpses,
// losses of each side, the squad's morale problems, squares and lingering
// effects; and shape changes.
#include <gtest/gtest.h>

#include "battle/damage/battlespr.h"
#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "battle/damage/deathfx.h"
#include "battle/tests/battleworld.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"

namespace {

class BattleDeath : public BattleWorld {};

TEST_F(BattleDeath, ADeathOnTheField)
{
    struct Case {
        uint32_t mflags;
        int owner, tmp, type;  // type 0: a plain troop
        int corpses, attackerloss, defenderloss;
    } cases[] = {
        {0, 2, 0, 0, 1, 1, 0},
        {0, 1, 0, 0, 1, 0, 1},
        {0, 24, 0, 0, 1, 0, 1},           // any other side counts with the defender
        {MF_UNDEAD, 2, 0, 0, 0, 1, 0},
        {MF_ANIMAL, 2, 0, 0, 0, 1, 0},
        {MF_INANIMATE, 1, 0, 0, 0, 0, 1},
        {MF_ETHEREAL | MF_NEEDNOTEAT, 1, 0, 0, 0, 0, 1},
        {0, 2, 1, 0, 1, 0, 0},            // temporary: no loss
        {0, 2, 0, 326, 1, 0, 0},          // a blood slave: no loss
    };
    for (const Case &c : cases) {
        reset();
        nbrlands = 12;
        int t = c.type ? c.type : troop(1);
        if (!c.type) monster[t].mflags = c.mflags;
        int cm = newcom(troop(), c.owner, FIELD);
        int s = givesquad(cm, 0);
        int u = newtroop(t, c.owner, FIELD, s);
        int mate = newtroop(troop(), c.owner, FIELD, s);
        unit[u].tmp = (int8_t)c.tmp;
        prepare(FIELD, 1, 2);
        land[FIELD].corpses[0] = 0;
        ASSERT_EQ(deploy(u, 5, 5), 1);
        ASSERT_EQ(deploy(mate, 5, 5), 1);
        int e = addbattlespr(5, 5, 100, 1, 1);
        battlespr[e].caster = u;
        EXPECT_EQ(killunit(u), 1);
        EXPECT_EQ(land[FIELD].corpses[0], c.corpses) << c.mflags << " " << c.type;
        EXPECT_EQ(btlstate.deaths[0], c.attackerloss) << c.mflags << " " << c.owner;
        EXPECT_EQ(btlstate.deaths[1], c.defenderloss) << c.mflags << " " << c.owner;
        EXPECT_EQ(unit[mate].mprob, 100) << "the squad saw it";
        EXPECT_EQ(unit[u].x, -1);
        EXPECT_EQ(bg[5][5][0], mate);
        EXPECT_EQ(battlespr[e].caster, -1);
        EXPECT_EQ(unit[u].snr, -1);
    }
    // Between battles a death leaves no corpse on any field.
    reset();
    nbrlands = 12;
    land[FIELD].corpses[0] = 0;
    int u = newunit(troop(), 1, FIELD);
    batland = -1;
    killunit(u);
    EXPECT_EQ(land[FIELD].corpses[0], 0);
}

TEST_F(BattleDeath, AUnitThatGoesHomeLeavesItsSquare)
{
    int t = troop(1, 20);
    int u = newunit(t, 1, FIELD, 20), v = newunit(t, 1, FIELD, 20);
    prepare(FIELD, 1, 2);
    ASSERT_EQ(deploy(u, 8, 8), 1);
    ASSERT_EQ(deploy(v, 8, 8), 1);
    unit[u].ben2 |= 1u << 23;
    damage(u, 3, 0, 0);
    EXPECT_GT(unit[u].hp, 0);
    EXPECT_EQ(unit[u].lnr, -6);
    EXPECT_EQ(unit[u].x, -1);
    EXPECT_EQ(bg[8][8][0], v);
    EXPECT_EQ(bg[8][8][1], -1);
}

TEST_F(BattleDeath, ShapeChanges)
{
    struct Case {
        int oldhp, newhp, hp;  // base hit points of both types, the unit's now
        int result, type, hpafter;
    } cases[] = {
        {10, 20, 7, 1, 1, 17},  // three lost stay lost
        {10, 5, 7, 1, 1, 2},
        {10, 5, 6, 1, 1, 1},    // one left
        {10, 5, 5, 0, 0, 5},    // none left: no change
        {10, 5, 4, 0, 0, 4},    // the smaller shape would not live
        {10, 5, 11, 1, 1, 5},   // above the maximum: nothing lost
    };
    for (const Case &c : cases) {
        int from = troop(1, c.oldhp), to = troop(1, c.newhp);
        int u = newunit(from, 1, FIELD, c.hp);
        addunitfx(u, UFX_SHAPECHANGE, to, 0);
        EXPECT_EQ(shapechange(u), c.result) << c.oldhp << " " << c.newhp << " " << c.hp;
        EXPECT_EQ(unit[u].type, c.type ? to : from);
        EXPECT_EQ(unit[u].hp, c.hpafter);
    }
    int plain = newunit(troop(), 1, FIELD);
    EXPECT_EQ(shapechange(plain), 0);
    EXPECT_EXIT(shapechange(-1), testing::ExitedWithCode(1), "shapechange: bad unr");
}

}  // namespace
