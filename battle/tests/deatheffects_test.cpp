// What follows a unit's fall: bursts, second lives, saving and blasting
// items, new shapes, the immortal's return, rising remains and rebirth.
#include <gtest/gtest.h>

#include <functional>

#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "battle/damage/deathfx.h"
#include "battle/damage/deathitems.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/rules/getters.h"
#include "core/state/kingdoms.h"
#include "core/state/messages.h"

namespace {

// Deaths are staged on global tables: a unit or commander is put on FIELD, given the mark, item,
// effect or province that matters, then struck through damage() for more than its hit points. A
// return of 0 means it stands again, 1 that it stays dead, and the fields left behind show which
// path was taken. The remains table, the slot check and the loot list are also called directly,
// without a blow. Since the message, loot and log stores outlive a single row, loops clear them
// before the call whose output they read.
class DeathEffects : public BattleWorld {
public:
    // Matches any part of the text and searches the whole store, so a message from an earlier row
    // would count too; call resetmsgstores() first.
    static bool told(int nation, const char *text)
    {
        for (const messrec &m : mess)
            if (m.recipient == nation && strstr(m.text, text)) return true;
        return false;
    }
};

TEST_F(DeathEffects, WhatTheRemainsRiseAs)
{
    // A result of -1 means nothing rises. Some types have remains of their own, and cost can split
    // them: 161 gives 921 at rcost 14 but 922 at 15. The rows from 2950 on show the general
    // choice: size 4 gives 315, and at size 2 the cost picks 197 for 2, 914 for 3 and 915 for 15.
    // Each listed flag, or the god bit, stops the rise.
    struct Case {
        int type;
        int size, rcost;
        uint32_t flags;
        bool god;
        int remains;
    } cases[] = {
        {156, 2, 10, 0, false, 771},   {161, 2, 14, 0, false, 921},  {161, 2, 15, 0, false, 922},
        {107, 2, 14, 0, false, 919},   {111, 2, 15, 0, false, 920},  {203, 2, 30, 0, false, 918},
        {276, 2, 24, 0, false, 916},   {300, 2, 25, 0, false, 917},  {4, 2, 10, 0, false, -1},
        {700, 2, 10, 0, false, -1},    {910, 5, 10, 0, false, -1},   {2950, 4, 1, 0, false, 315},
        {2951, 2, 15, 0, false, 915},  {2952, 2, 3, 0, false, 914},  {2953, 2, 2, 0, false, 197},
        {2954, 2, 10, MF_UNDEAD, false, -1}, {2955, 2, 10, MF_ANIMAL, false, -1},
        {2956, 2, 10, MF_IMMORTAL, false, -1}, {2957, 2, 10, MF_DEMON, false, -1},
        {2958, 2, 10, MF_ETHEREAL, false, -1}, {2959, 2, 10, MF_INANIMATE, false, -1},
        {2960, 2, 10, 0, true, -1},
    };
    for (const Case &c : cases) {
        // The row is saved and put back because the table is shared: type 161 is used twice, and
        // later tests read the same content.
        monsterrow keep = monster[c.type];
        monster[c.type].size = (int16_t)c.size;
        monster[c.type].rcost = (int16_t)c.rcost;
        monster[c.type].mflags = c.flags;
        int u = newunit(c.type, 1, FIELD);
        if (c.god) unit[u].ben2 |= 1u << 10;
        EXPECT_EQ(remainstype(u), c.remains) << c.type;
        monster[c.type] = keep;
    }
    EXPECT_EQ(remainstype(-1), -1);
}

TEST_F(DeathEffects, RemainsRiseAndTheImmortalReturn)
{
    int t = troop(1, 8);
    monster[t].rcost = 1;
    int u = newunit(t, 1, FIELD, 8);
    // Bits 8 and 0, the poison, the fatigue and aff 0x8 are all set beforehand, so that the zeros
    // expected below prove the rise cleared them.
    unit[u].ben |= (1u << 21) | (1u << 8) | 1u;
    unit[u].aff |= 0x8;
    unit[u].psn = 9;
    unit[u].fatigue = 40;
    EXPECT_EQ(damage(u, 12, 0, 0), 0);
    EXPECT_EQ(unit[u].type, 197);
    // The overkill carries over: 8 - 12 leaves -4, which is taken from the hit points of type 197,
    // but never below 1.
    EXPECT_EQ(unit[u].hp, std::max(8 - 12 + monster[197].hp, 1));
    EXPECT_EQ(unit[u].fatigue, 0);
    EXPECT_EQ(unit[u].psn, 0);
    EXPECT_EQ(unit[u].aff & 0x8, 0u);
    EXPECT_EQ(unit[u].ben & ((1u << 8) | 1u), 0u);
    // Risen once as the undead it is now, it falls for good.
    EXPECT_EQ(damage(u, 500, 0, 0), 1);

    // An immortal returns where its own nation 3 holds the Sovrant and dies where nation 4 does.
    // The third row drops the immortal flag and relies on ben2 bit 22 instead, which is used up
    // and turns the body into type 299.
    struct Case {
        bool sovrant;
        bool twice;
        bool back;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, true}};
    for (const Case &k : cases) {
        int it = newitem(ICLASS_MISC);
        int ty = troop(1, 10);
        if (!k.twice) monster[ty].mflags |= MF_IMMORTAL;
        int c = newcom(ty, 3, FIELD);
        int b = body(c);
        unit[b].hp = 10;
        com[c].items[0] = (int16_t)it;
        if (k.twice) unit[b].ben2 |= 1u << 22;
        land[FIELD].sovnation = k.sovrant ? 3 : 4;
        land[FIELD].sovstr = 2;
        hghloot = -1;
        EXPECT_EQ(damage(b, 30, 0, 0), k.back ? 0 : 1) << k.sovrant << k.twice;
        if (k.back) {
            EXPECT_EQ(unit[b].hp, 1);
            // He does not stay on FIELD: lnr becomes -6, while the commander keeps the same body
            // and counts one death.
            EXPECT_EQ(unit[b].lnr, -6);
            EXPECT_EQ(com[c].deathcount, 1);
            EXPECT_EQ(com[c].items[0], 0) << "its items are lost";
            EXPECT_EQ(com[c].unr, b);
        }
        if (k.twice) {
            EXPECT_EQ(unit[b].type, 299);
            EXPECT_FALSE(unit[b].ben2 & (1u << 22));
        }
    }
}

TEST_F(DeathEffects, SavingItemsAndSecondLives)
{
    int t = troop(1, 20);
    // A saving item goes, the bearer stands up again.
    int heart = newitem(ICLASS_MISC, UFX_DEATHSAVE, 1);
    int c = newcom(t, 1, FIELD);
    int b = body(c);
    unit[b].hp = 20;
    com[c].items[2] = (int16_t)heart;
    unit[b].fatigue = 70;
    // The blow would leave 20 - 25 = -5. The item restores the full 20 and clears the fatigue, and
    // its slot is emptied, so the same blow kills the next time.
    EXPECT_EQ(damage(b, 25, 0, 0), 0);
    EXPECT_EQ(unit[b].hp, 20);
    EXPECT_EQ(unit[b].fatigue, 0);
    EXPECT_EQ(com[c].items[2], 0);
    EXPECT_EQ(com[c].deathcount, 1);
    EXPECT_EQ(damage(b, 25, 0, 0), 1) << "no second heart";

    // Two blasting items: both go, twice a blast.
    int blaster = newitem(ICLASS_MISC, UFX_ITEMBLAST, 3);
    int c2 = newcom(t, 1, FIELD);
    // Slots 0 and 4 are far apart, so a search that stopped at the first blaster would leave the
    // other one in place.
    com[c2].items[0] = (int16_t)blaster;
    com[c2].items[4] = (int16_t)blaster;
    unit[body(c2)].hp = 5;
    damage(body(c2), 9, 0, 0);
    EXPECT_EQ(com[c2].items[0], 0);
    EXPECT_EQ(com[c2].items[4], 0);

    // A second life while not exhausted; with fatigue 100 it is spent.
    int l = newunit(t, 1, FIELD, 20);
    unit[l].ben2 |= 1u << 27;
    // The return is paid for in fatigue, at least 31 from a start of 0, and the bit stays set. At
    // fatigue 100 that price can no longer be paid and the same blow kills.
    EXPECT_EQ(damage(l, 30, 0, 0), 0);
    EXPECT_EQ(unit[l].hp, 20);
    EXPECT_GE(unit[l].fatigue, 31);
    EXPECT_TRUE(unit[l].ben2 & (1u << 27));
    unit[l].fatigue = 100;
    EXPECT_EQ(damage(l, 30, 0, 0), 1);

    // A burster bursts once.
    int k = newunit(t, 1, FIELD, 20);
    unit[k].ben2 |= 1u << 26;
    // The bit is cleared although the unit dies, so a further call on the same body cannot burst
    // it again.
    EXPECT_EQ(damage(k, 30, 0, 0), 1);
    EXPECT_FALSE(unit[k].ben2 & (1u << 26));
}

TEST_F(DeathEffects, NewShapes)
{
    int small = troop(1, 5), big = troop(1, 30), second = troop(1, 12), tmpshape = troop(1, 9);
    // A larger shape takes the fall and joins the list of shapes to undo.
    int u = newunit(small, 1, FIELD, 5);
    addunitfx(u, UFX_SHAPECHANGE, big, 0);
    prepare(FIELD, 1, 2);
    EXPECT_EQ(damage(u, 7, 0, 0), 0);
    EXPECT_EQ(unit[u].type, big);
    // The condition holds, so 23 is expected: the blow takes 5 hit points to -2, and those 7 lost
    // points are subtracted from the larger shape's 30.
    EXPECT_EQ(unit[u].hp, 30 - 12 + 0 > 0 ? 30 - (5 - (-2)) : 1);
    EXPECT_EQ(btlstate.hghshape, 0);
    EXPECT_EQ(btlstate.shape[0], u);

    // Otherwise the second shape, with its hit points added.
    int v = newunit(small, 1, FIELD, 5);
    addunitfx(v, UFX_SECONDSHAPE, second, 0);
    unit[v].aff = 0x2;
    EXPECT_EQ(damage(v, 8, 0, 0), 0);
    EXPECT_EQ(unit[v].type, second);
    // Here the new shape's 12 are added to what the blow left: -3 + 12 = 9.
    EXPECT_EQ(unit[v].hp, 5 - 8 + 12);
    EXPECT_EQ(unit[v].tmp, 0);

    // A temporary second shape is temporary, of an age between.
    int w = newunit(small, 1, FIELD, 5);
    addunitfx(w, UFX_SECONDTMPSHAPE, tmpshape, 0);
    unit[w].age = 300;
    EXPECT_EQ(damage(w, 40, 0, 0), 0);
    EXPECT_EQ(unit[w].type, tmpshape);
    // The sum would be 5 - 40 + 9 = -26, so the lower limit of 1 applies.
    EXPECT_EQ(unit[w].hp, 1);
    EXPECT_EQ(unit[w].tmp, 1);
    // The years lived beyond the old shape's start age are added to the new one's. If that
    // difference is negative, it may take off at most a third of the new start age.
    EXPECT_EQ(unit[w].age, startage(tmpshape) + std::max(300 - startage(small), -startage(tmpshape) / 3));
}

TEST_F(DeathEffects, AGuruIsReborn)
{
    struct Case {
        bool sovrant;
        int xp, kills;
        const char *told;
        bool reborn, newbody;
    } cases[] = {
        // Experience 50 always passes rnd(35) + 15 and is reborn
        // (rnd(50) + 50 >= 50); 100 always ascends; 4 kills always give
        // a new body (rnd(4) < 4). The chance is 100 per cent.
        {false, 50, 0, nullptr, false, false},
        {true, 50, 0, "reincarnated", true, false},
        {true, 50, 4, "reincarnated", true, true},
        {true, 100, 0, "part of the God's Sovrant", false, false},
    };
    int t = troop(1, 10);
    for (const Case &k : cases) {
        int c = newcom(t, 3, FIELD);
        int b = body(c);
        unit[b].hp = 10;
        unit[b].xp = (int16_t)k.xp;
        com[c].kills = (int16_t)k.kills;
        // A path is given so that the loss of magic shows: a new body starts with 0, the old one
        // keeps its 3.
        com[c].paths[0] = 3;
        addunitfx(b, UFX_REINCARNATION, 100, 0);
        land[FIELD].sovnation = k.sovrant ? 3 : 4;
        land[FIELD].sovstr = 2;
        kingdom[3].capital = 5;
        land[5].sovnation = 3;
        land[5].sovstr = 4;
        // Two rows in a row expect the same word, so without this the second could pass on the
        // first one's message.
        resetmsgstores();
        EXPECT_EQ(damage(b, 30, 0, 0), k.reborn ? 0 : 1) << k.xp << " " << k.kills;
        if (k.told) {
            EXPECT_TRUE(told(3, k.told)) << k.told;
        }
        if (k.reborn) {
            EXPECT_EQ(unit[b].lnr, -6);
            EXPECT_EQ(unit[b].hp, 1);
            EXPECT_EQ(unit[b].type == 1135 || unit[b].type == 1136, k.newbody);
            EXPECT_EQ(com[c].paths[0], k.newbody ? 0 : 3);
        }
        if (k.xp == 100) {
            EXPECT_EQ(land[5].sovstr, 5) << "the god's Sovrant grows";
        }
    }
}

// Each violation of an item's slot, in the field (mode 1: dropped for
// looting) and at home (mode 2: into the laboratory's store).
TEST_F(DeathEffects, ItemsOutOfPlace)
{
    struct Case {
        int mask;   // the body's slots: bit 1 hand, 2 a second hand, 7 head, 10 body, 11 feet, 12 misc
        int slot;   // where the item sits
        int cls, before;  // its class, and what the hand before it holds (0 nothing)
        // Mask 6 is bits 1 and 2, a body with two hands. There a one-handed item behind a
        // two-handed one is violation 3, but behind another one-handed one it is 0, allowed. The
        // first row puts armor in slot 1 of a body whose mask has a single bit, which is violation
        // 1.
        int violation;
    } cases[] = {
        {1 << 10, 1, ICLASS_ARMOR, 0, 1},   {1 << 1, 0, ICLASS_ARMOR, 0, 2},
        {6, 1, ICLASS_ONEHAND, ICLASS_TWOHAND, 3}, {6, 1, ICLASS_SHIELD, ICLASS_BOTHHANDS, 3},
        {1 << 7, 0, ICLASS_BOOTS, 0, 4},    {1 << 10, 0, ICLASS_HELMET, 0, 5},
        {1 << 11, 0, ICLASS_MISC, 0, 6},    {1 << 12, 0, ICLASS_ARMOR, 0, 7},
        {6, 1, ICLASS_ONEHAND, ICLASS_ONEHAND, 0}, {1 << 10, 0, ICLASS_ARMOR, 0, 0},
    };
    dbglevel = 1;
    int ofclass[9] = {};
    for (int cls = 1; cls <= 8; cls++) {
        ofclass[cls] = newitem(cls);
        item[ofclass[cls]].constlevel = 6;  // dropped, it is free for anyone
    }
    for (int mode : {1, 2}) {
        for (const Case &k : cases) {
            int t = troop(1, 10);
            typefx(t, UFX_ITEMSLOTS, k.mask);
            int it = ofclass[k.cls];
            int c = newcom(t, 3, FIELD);
            com[c].items[k.slot] = (int16_t)it;
            if (k.before) com[c].items[0] = (int16_t)ofclass[k.before];
            land[FIELD].lab = 1;
            land[FIELD].castle = 3;
            // With every place set to -1 the store is empty, so a single item sent home must land
            // at index 0.
            for (int16_t &st : kingdom[3].store) st = -1;
            hghloot = -1;
            // The log is searched as a whole, so an older row's violation has to go before the
            // check runs.
            remove("log.txt");
            itemcheck(body(c), mode);
            char line[60];
            snprintf(line, sizeof line, "Item violation %d (a%d", k.violation, k.slot);
            if (!k.violation) {
                EXPECT_EQ(com[c].items[k.slot], it) << "in its place";
                EXPECT_EQ(logtext().find("Item violation"), std::string::npos);
                continue;
            }
            EXPECT_NE(logtext().find(line), std::string::npos) << line << " mode " << mode;
            // An item taken out of the wrong slot may fit another one on the same body. It then
            // reaches neither the loot nor the store, and the checks below do not apply.
            bool stays = false;
            for (int16_t i : com[c].items) stays = stays || i == it;
            if (stays) continue;  // equipped again elsewhere
            if (mode == 1) {
                ASSERT_EQ(hghloot, 0) << k.violation;
                EXPECT_EQ(loot[0].item, it);
            } else {
                EXPECT_EQ(hghloot, -1);
                EXPECT_EQ(kingdom[3].store[0], it) << "to the laboratory";
            }
        }
    }
}

TEST_F(DeathEffects, TheLootListHoldsFifty)
{
    int it = newitem(ICLASS_MISC);
    item[it].constlevel = 6;
    hghloot = -1;
    // Ten more drops than the list holds: the extra ones are discarded and the top index stops at
    // MAXLOOT - 1.
    for (int i = 0; i < 60; i++) lootdrop(it, 2);
    EXPECT_EQ(hghloot, MAXLOOT - 1);
    for (int i = 0; i < MAXLOOT; i++) EXPECT_EQ(loot[i].item, it);
    lootdrop(0, 2);
    lootdrop(400, 2);
    EXPECT_EQ(hghloot, MAXLOOT - 1);
}

}  // namespace
