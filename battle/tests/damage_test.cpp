// Wounds and deaths outside the battles' own rules: the loss, the marks it
// leaves, the end of a commander and what becomes of his items.
#include <gtest/gtest.h>

#include "battle/damage/damage.h"
#include "battle/damage/deathitems.h"
#include "core/state/ench.h"
#include "core/state/gameinfo.h"
#include "core/rules/equip.h"
#include "core/content/fxids.h"
#include "core/tests/createworld.h"
#include "core/rules/unitfx.h"
#include "core/rules/afflict.h"

namespace {

class Damage : public CreateWorld {};

constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr uint32_t BEN2_HOMESICK = 1u << 23;
constexpr uint32_t BEN2_MIRROR = 1u << 24;

TEST_F(Damage, LossAndItsKinds)
{
    int t = newtype(10);
    struct Case {
        int points, kind, hp, died;
    } cases[] = {
        {25, 0, 5, 0}, {25, 3, 20, 0}, {25, 4, 20, 0}, {8, 3, 22, 0}, {0, 0, 30, 0}, {-5, 0, 30, 0}, {30, 0, 0, 1},
    };
    for (const Case &k : cases) {
        int u = newunit(t, 1, 2, 30);
        EXPECT_EQ(damage(u, k.points, 0, k.kind), k.died) << k.points << " " << k.kind;
        EXPECT_EQ(unit[u].hp, k.hp) << k.points << " " << k.kind;
    }
}

TEST_F(Damage, NothingHappensToTheDeadOrNoOne)
{
    int t = newtype();
    int u = newunit(t, 1, 2, 0);
    rngstaterec before = rngstate;
    EXPECT_EQ(damage(u, 5, 0, 0), 0);
    EXPECT_EQ(damage(-1, 5, 0, 0), 0);
    EXPECT_EQ(killunit(u), 0);
    EXPECT_EQ(unit[u].hp, 0);
    EXPECT_EQ(rngstate.index, before.index);
    EXPECT_EQ(rngstate.shift, before.shift);
    EXPECT_EXIT(damage(MAXUNITS, 5, 0, 0), testing::ExitedWithCode(1), "damage: bad vic");
    int bad = newunit(t, 1, 2);
    unit[bad].type = -1;
    EXPECT_EXIT(damage(bad, 5, 0, 0), testing::ExitedWithCode(1), "damage: bad m");
}

TEST_F(Damage, UnitOfNoPlayerGoesToTheMonsters)
{
    int u = newunit(newtype(), 90, 2);
    EXPECT_EQ(damage(u, 1, 0, 0), 1);  // killed outright
    EXPECT_EQ(unit[u].owner, 24);
    dbglevel = 1;
    int v = newunit(newtype(), 90, 2);
    EXPECT_EXIT(damage(v, 1, 0, 0), testing::ExitedWithCode(1), "damage: bad o");
}

TEST_F(Damage, WoundsLeaveMarksAndSendTheHomesickHome)
{
    int t = newtype(10);
    // Half of the hit points: half of the time a mark.
    int marked = 0;
    for (int i = 0; i < 300; i++) {
        int u = newunit(t, 1, 2);
        unit[u].ben2 = BEN2_MIRROR;
        // Unavoidable: past the images, which then break.
        damage(u, 5, DMG_UNAVOIDABLE, 0);
        EXPECT_EQ(unit[u].ben2, 0u);  // the mirror image is broken
        marked += unit[u].aff != 0;
    }
    EXPECT_GT(marked, 100);
    EXPECT_LT(marked, 200);

    int u = newunit(t, 1, 2);
    unit[u].snr = 1 * 5000 + 3;
    unit[u].order = 4;
    unit[u].x = 3;
    unit[u].ben2 = BEN2_HOMESICK;
    damage(u, 2, 0, 0);
    EXPECT_EQ(unit[u].lnr, -6);
    EXPECT_EQ(unit[u].snr, -1);
    EXPECT_EQ(unit[u].order, 0);
    EXPECT_EQ(unit[u].x, -1);
    EXPECT_EQ(unit[u].ben2 & BEN2_HOMESICK, 0u);
}

TEST_F(Damage, KilledTroopLosesSquadAndBattleEffects)
{
    int t = newtype();
    int u = newunit(t, 1, 2);
    unit[u].snr = 1 * 5000 + 9;
    unit[u].ben = 0xffffffffu;
    unit[u].fxid[0] = UFX_FIRERES;
    unit[u].fxval[0] = 5;
    EXPECT_EQ(killunit(u), 1);
    EXPECT_LE(unit[u].hp, 0);
    EXPECT_EQ(unit[u].snr, -1);
    EXPECT_EQ(unit[u].ben, 1u << 25);  // only the prophet's mark lasts
    EXPECT_EQ(unitfx(u, UFX_FIRERES), 0);
    // Death always leaves its mark on the body, for those who come back.
    int marked = 0;
    for (int i = 0; i < 100; i++) {
        int v = newunit(t, 1, 2);
        killunit(v);
        marked += unit[v].aff != 0;
    }
    EXPECT_GT(marked, 80);
}

TEST_F(Damage, DeadCommanderDropsEverything)
{
    int t = newtype();
    int keep = ArmyWorld::newcom(t, 1, 2);
    int c = ArmyWorld::newcom(t, 3, 2);
    int u = body(c);
    int held = levelitem(ICLASS_MISC, 6);  // a rich item is always lost to all
    com[c].items[5] = (int16_t)held;
    com[c].gems[2] = 7;
    com[c].hostord = 9;
    givesquad(c, 0);
    givesquad(c, 3);
    ench[4].id = 12;
    ench[4].unr = u;
    ench[5].id = 13;
    ench[5].unr = body(keep);
    highestench = 5;
    EXPECT_EQ(killunit(u), 1);
    EXPECT_EQ(com[c].unr, -1);
    EXPECT_EQ(unit[u].cnr, -1);
    EXPECT_EQ(highestcom, keep);  // shrunk past the freed record
    EXPECT_EQ(com[c].items[5], 0);
    EXPECT_EQ(com[c].gems[2], 0);
    EXPECT_EQ(com[c].hostord, 0);
    for (int32_t s : com[c].sqd) EXPECT_EQ(s, -1);
    EXPECT_EQ(com[c].deathcount, 1);
    EXPECT_EQ(ench[4].id, 0);
    EXPECT_EQ(ench[5].id, 13);
    ASSERT_EQ(hghloot, 0);
    EXPECT_EQ(loot[0].item, held);
    EXPECT_EQ(loot[0].nation, -1);
}

TEST_F(Damage, GodsAndHeroesKeepTheirRecords)
{
    int t = newtype();
    int god = ArmyWorld::newcom(t, 1, 2);
    unit[body(god)].ben2 = BEN2_GOD;
    int hero = ArmyWorld::newcom(t, 1, 2);
    int late = ArmyWorld::newcom(t, 1, 2);
    int8_t hof = gameinfo.hofsize;
    gameinfo.hofsize = 5;
    score[0] = (int16_t)hero;
    score[5] = (int16_t)late;  // beyond the game's Hall of Fame: no hero
    killunit(body(late));
    EXPECT_EQ(com[late].unr, -1);
    for (int c : {god, hero}) {
        int u = body(c);
        killunit(u);
        EXPECT_EQ(com[c].unr, u) << c;
        EXPECT_EQ(unit[u].cnr, c) << c;
        EXPECT_EQ(unit[u].lnr, -7) << c;
    }
    EXPECT_EQ(highestcom, hero);
    gameinfo.hofsize = hof;
}

TEST_F(Damage, LootList)
{
    int common = levelitem(ICLASS_MISC, 0), rich = levelitem(ICLASS_MISC, 6);
    int kept = levelitem(ICLASS_MISC, 6), lost = levelitem(ICLASS_MISC, 0);
    item[kept].ab[1] = 1u << 9;
    item[lost].ab[2] = 1u << 15;
    struct Case {
        int item, owner, freed;  // of 40 drops: -1 all free, 0 none, 1 some
    } cases[] = {{rich, 4, -1}, {kept, 4, 0}, {common, 4, 1}, {lost, 4, 1}};
    for (const Case &k : cases) {
        int freecount = 0;
        for (int i = 0; i < 40; i++) {
            hghloot = -1;
            lootdrop(k.item, k.owner);
            ASSERT_EQ(hghloot, 0);
            EXPECT_EQ(loot[0].item, k.item);
            freecount += loot[0].nation == -1;
            EXPECT_TRUE(loot[0].nation == -1 || loot[0].nation == k.owner);
        }
        switch (k.freed) {
        case -1: EXPECT_EQ(freecount, 40) << k.item; break;
        case 0: EXPECT_EQ(freecount, 0) << k.item; break;
        default: EXPECT_GT(freecount, 0) << k.item; break;
        }
        EXPECT_TRUE(k.item != common || freecount < 20);
        EXPECT_TRUE(k.item != lost || freecount > 30);
    }
    // No owner: only a free item is listed; a full list takes no more.
    hghloot = -1;
    lootdrop(kept, -1);
    EXPECT_EQ(hghloot, -1);
    for (int i = 0; i < 60; i++) lootdrop(rich, 2);
    EXPECT_EQ(hghloot, MAXLOOT - 1);
    lootdrop(0, 2);
    lootdrop(MAXITEM, 2);
    EXPECT_EQ(hghloot, MAXLOOT - 1);
}

TEST_F(Damage, ItemsThatNoLongerFit)
{
    int t = newtype();
    int c = ArmyWorld::newcom(t, 1, 2);
    int helm = levelitem(ICLASS_HELMET, 6), ring = levelitem(ICLASS_MISC, 6), sword = levelitem(ICLASS_TWOHAND, 6);
    int shield = levelitem(ICLASS_SHIELD, 6);
    // Slots of a plain body: 0, 1 hands, 2 head, 3 body, 4 feet, 5, 6 misc.
    com[c].items[5] = (int16_t)helm;   // a helmet among the trinkets
    com[c].items[7] = (int16_t)ring;   // a slot the body does not have
    com[c].items[0] = (int16_t)sword;  // two hands...
    com[c].items[1] = (int16_t)shield; // ...and a shield in the second
    item[shield].ab[0] = 1u << 3;
    unit[body(c)].ben = 1u << 3;
    itemcheck(body(c), 1);
    EXPECT_EQ(com[c].items[2], helm);
    EXPECT_EQ(com[c].items[7], 0);
    EXPECT_TRUE(com[c].items[5] == ring || com[c].items[6] == ring);
    EXPECT_EQ(com[c].items[0], sword);
    EXPECT_EQ(com[c].items[1], 0);
    EXPECT_EQ(unit[body(c)].ben & (1u << 3), 0u);  // the shield's gift is gone
    ASSERT_EQ(hghloot, 0);
    EXPECT_EQ(loot[0].item, shield);

    // In the province form the shield goes to the laboratory when there is
    // one that its owner holds; otherwise it is lost.
    hghloot = -1;
    com[c].items[1] = (int16_t)shield;
    itemcheck(body(c), 2);
    EXPECT_EQ(hghloot, -1);
    EXPECT_EQ(com[c].items[1], 0);
    for (int16_t s : kingdom[1].store) EXPECT_NE(s, shield);
    land[2].lab = 1;
    land[2].castle = 1;
    com[c].items[1] = (int16_t)shield;
    itemcheck(body(c), 2);
    EXPECT_EQ(kingdom[1].store[0], shield);
}

}  // namespace
