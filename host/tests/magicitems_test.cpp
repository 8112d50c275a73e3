// What the commanders' items and types do each turn: which slots act, the
// gems they give and what they make of their bearers.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/content/fxids.h"
#include "core/rules/combat.h"
#include "core/rules/afflict.h"
#include "host/magic/comstuff.h"
#include "host/tests/draws.h"
#include "host/tests/magicworld.h"

namespace {

// Index into monster[] of the type that lycanthropy turns its bearer into.
constexpr int WEREWOLF = 399;

// The tests share one pattern: mage() makes a bearer, newitem() an item type with a chosen effect
// and value, the item goes straight into com[].items, and one call of host_magicitems() plays the
// turn for all slots. The checks then read the bearer's unit, gems or reports.
class MagicItems : public MagicWorld {};

// What counts is the number of filled slots between two copies, not how many different items they
// hold: A, B, B, B, A acts twice, while A, B, A and a gap of empty slots act once.
TEST_F(MagicItems, AnItemActsOnceUnlessThreeOthersCameBetween)
{
    struct Case {
        const char *what;
        std::vector<char> slots;  // 'A' the experience item, 'B'..'D' plain ones, '.' empty
        int xp;
    } cases[] = {
        {"one item in slots 0..3 acts once", {'A', 'A', 'A', 'A'}, 1},
        {"slots 0 and 4 with three others between: twice", {'A', 'B', 'C', 'D', 'A'}, 2},
        {"A, B, B, B, A: twice", {'A', 'B', 'B', 'B', 'A'}, 2},
        {"A, B, A: once", {'A', 'B', 'A'}, 1},
        {"empty slots between count for nothing", {'A', '.', '.', '.', 'A'}, 1},
        {"in slots 0 and 7 with six others: twice", {'A', 'B', 'C', 'D', 'B', 'C', 'D', 'A'}, 2},
    };
    for (const Case &k : cases) {
        // Rebuilds the fixture, so that no row starts from what the row before left behind.
        again();
        int a = newitem(ICLASS_MISC, UFX_XPGAIN, 1);
        int plain[3] = {newitem(ICLASS_MISC), newitem(ICLASS_MISC), newitem(ICLASS_MISC)};
        int c = mage(2);
        for (size_t s = 0; s < k.slots.size(); s++) {
            char x = k.slots[s];
            // The empty slot has to be sorted out before the subtraction, since '.' - 'B' would
            // index before plain[]. 'B' gives plain[0] and 'D' plain[2].
            com[c].items[s] = int16_t(x == 'A' ? a : x == '.' ? 0 : plain[x - 'B']);
        }
        host_magicitems();
        // The item is worth 1 experience, so the total is the number of times it acted.
        EXPECT_EQ(unit[body(c)].xp, k.xp) << k.what;
    }
}

// Two limits work together. The sum over the paths is looked at before giving: 4 fire and 25 water
// make 29, so all 5 gems come and the bearer ends with 34. The single path is capped after giving:
// 27 + 5 stops at 30.
TEST_F(MagicItems, GemsStopAtThirty)
{
    struct Case {
        const char *what;
        // The value is a number of gems for the fire and water effects, but a path for
        // UFX_PATHBOOST, which gives one gem of it: value 2 adds 1 to gems[2].
        int id, value;
        int fire, water;  // carried before
        int fireafter, waterafter;
    } cases[] = {
        {"five fire gems", UFX_FIREGEMS, 5, 0, 0, 5, 0},
        {"the path counter stops at 30", UFX_FIREGEMS, 5, 27, 0, 30, 0},
        {"29 carried in all: the item still gives, up to 30 in its path", UFX_FIREGEMS, 5, 4, 25, 9, 25},
        {"30 carried in all: nothing", UFX_FIREGEMS, 5, 0, 30, 0, 30},
        {"water gems by their id", UFX_WATERGEMS, 2, 0, 1, 0, 3},
        {"a gem of the path the value names", UFX_PATHBOOST, 2, 0, 0, 0, 1},
        {"but not past 30 carried", UFX_PATHBOOST, 2, 10, 20, 10, 20},
    };
    for (const Case &k : cases) {
        again();
        int c = mage(2);
        com[c].items[0] = int16_t(newitem(ICLASS_MISC, k.id, k.value));
        com[c].gems[0] = int8_t(k.fire);
        com[c].gems[2] = int8_t(k.water);
        host_magicitems();
        EXPECT_EQ(com[c].gems[0], k.fireafter) << k.what;
        EXPECT_EQ(com[c].gems[2], k.waterafter) << k.what;
    }
}

// The chance rises with the wounds: 10 % when whole, 25 % at one point below, 50 % at two, certain
// at three. A draw must be below the chance, so 25 against 25 % fails.
TEST_F(MagicItems, FeverGemsComeByTheWoundsOfTheDiseased)
{
    struct Case {
        const char *what;
        int below;  // hit points below the maximum
        bool diseased;
        std::vector<draws::want> dice;
        // The count of draws is pinned as well, because an extra or missing draw would shift each
        // later result from the same generator.
        int draws, gems;
    } cases[] = {
        {"three below: always", 3, true, {}, 0, 4},
        {"two below: a 50 % chance that comes", 2, true, {draws::lt(100, 50)}, 1, 4},
        {"two below: and that fails", 2, true, {draws::ge(100, 50)}, 1, 0},
        {"one below: 25 %", 1, true, {draws::lt(100, 25)}, 1, 4},
        {"one below: 25 % that fails at 25", 1, true, {draws::eq(100, 25)}, 1, 0},
        {"whole: 10 %", 0, true, {draws::lt(100, 10)}, 1, 4},
        {"whole: 10 % failing", 0, true, {draws::eq(100, 10)}, 1, 0},
        {"not diseased: nothing, no draw", 3, false, {}, 0, 0},
    };
    for (const Case &k : cases) {
        again();
        int c = mage(2, 0, N, 20);
        com[c].items[0] = int16_t(newitem(ICLASS_MISC, UFX_FEVERGEMS, 4));
        int u = body(c);
        // Wounds are measured from getmaxhp(). With 20 hit points even three below leaves the
        // bearer alive.
        unit[u].hp = int16_t(getmaxhp(u) - k.below);
        if (k.diseased) unit[u].aff |= AFF_DISEASED;
        // Rows without dice expect no draw, so the generator's position does not matter to them.
        if (!k.dice.empty()) ASSERT_TRUE(draws::seek(k.dice)) << k.what;
        // This call is also what runs the turn, so it has to come before the gems are checked.
        EXPECT_EQ(draws::count(host_magicitems), k.draws) << k.what;
        EXPECT_EQ(com[c].gems[0], k.gems) << k.what;
    }
}

TEST_F(MagicItems, WhatBecomesOfTheBearer)
{

    struct Case {
        const char *what;
        int id, value;
        uint32_t flags;
        int size;
        // Rows that expect a refusal despite a lucky draw, such as the inanimate bearer's, show
        // that the flag stops the effect and not the dice.
        std::vector<draws::want> dice;
        std::function<void(int c, int u)> check;
    } cases[] = {
        {"a werewolf, his wounds kept within the wolf's", UFX_LYCANTHROPY, 100, 0, 2, {},
         [](int c, int u) {
             EXPECT_EQ(unit[u].type, WEREWOLF);
             // The bearer starts with 200 hit points, so a wolf with fewer pulls him down to its
             // own maximum.
             EXPECT_EQ(unit[u].hp, std::min<int>(200, monster[WEREWOLF].hp));
             EXPECT_TRUE(logged("  Mage" + std::to_string(c) + " has become a werewolf\n"));
         }},
        {"the undead never turn", UFX_LYCANTHROPY, 100, MF_UNDEAD, 2, {},
         [](int, int u) { EXPECT_NE(unit[u].type, WEREWOLF); }},
        {"nor the large", UFX_LYCANTHROPY, 100, 0, 4, {}, [](int, int u) { EXPECT_NE(unit[u].type, WEREWOLF); }},
        {"polymorphed with 3 %", UFX_POLYMORPH, 5, 0, 2, {draws::lt(100, 3)},
         [](int, int u) {
             // For this effect the item's value is the new type, while the chance stays at 3 %.
             EXPECT_EQ(unit[u].type, 5);
             EXPECT_EQ(unit[u].hp, std::min<int>(200, monster[5].hp));
         }},
        {"not at 3", UFX_POLYMORPH, 5, 0, 2, {draws::eq(100, 3)}, [](int, int u) { EXPECT_NE(unit[u].type, 5); }},
        {"nor an inanimate bearer", UFX_POLYMORPH, 5, MF_INANIMATE, 2, {draws::lt(100, 3)},
         [](int, int u) { EXPECT_NE(unit[u].type, 5); }},
        {"lost in time and space", UFX_TIMELOSS, 100, 0, 2, {},
         [](int c, int u) {
             // Unlike the vanished bearer below, he stays alive, but off the map and with his
             // order cleared.
             EXPECT_EQ(unit[u].lnr, -11);
             EXPECT_GT(unit[u].hp, 0);
             EXPECT_EQ(com[c].hostord, 0);
             EXPECT_EQ(said(N), "Suddenly Mage" + std::to_string(c) + " was lost in time and space.|");
         }},
        {"nowhere to be found", UFX_VANISHES, 100, 0, 2, {},
         [](int c, int u) {
             EXPECT_LE(unit[u].hp, 0);
             EXPECT_EQ(said(N), "Suddenly Mage" + std::to_string(c) + " was nowhere to be found.|");
         }},
    };
    for (const Case &k : cases) {
        again();
        // Order 9 is given so that a cleared order shows as a change to 0.
        int c = mage(2, 9, N, 200, k.flags);
        int u = body(c);
        // Size belongs to the type, so it is set on the bearer's own type before the items act.
        monster[unit[u].type].size = int16_t(k.size);
        com[c].items[0] = int16_t(newitem(ICLASS_MISC, k.id, k.value));
        if (!k.dice.empty()) ASSERT_TRUE(draws::seek(k.dice)) << k.what;
        host_magicitems();
        SCOPED_TRACE(k.what);
        k.check(c, u);
    }
}

// Slots are worked from 0 upwards, so the vanishing comes first and the 5 experience of slot 1
// must not follow.
TEST_F(MagicItems, AVanishedBearerActsNoFurther)
{
    int c = mage(2);
    com[c].items[0] = int16_t(newitem(ICLASS_MISC, UFX_VANISHES, 100));
    com[c].items[1] = int16_t(newitem(ICLASS_MISC, UFX_XPGAIN, 5));
    host_magicitems();
    EXPECT_EQ(unit[body(c)].xp, 0);
}

TEST_F(MagicItems, PlaguesStrikeForeignProvincesOnly)
{
    int c = mage(2);
    com[c].items[0] = int16_t(newitem(ICLASS_MISC, UFX_PLAGUECARRIER, 100));
    // The victim belongs to the other nation from the start, so the first call shows that the
    // owner of the province decides, not the owner of the unit.
    int victim = newunit(newtype(), OTHER, 2);
    host_magicitems();
    EXPECT_FALSE(unit[victim].aff & AFF_DISEASED) << "his own province";
    EXPECT_EQ(land[2].pop, 1000);

    // Only the owner changes; the same world is played on, so the population is still 1000 here.
    prov(2, OTHER);
    host_magicitems();
    EXPECT_TRUE(unit[victim].aff & AFF_DISEASED);
    EXPECT_TRUE(unit[body(c)].aff & AFF_DISEASED);
    EXPECT_EQ(land[2].pop, 500);
    EXPECT_EQ(land[2].corpses[0], 500);
    // Population is kept in tens of people: the 500 lost are reported as 5000.
    EXPECT_EQ(said(OTHER), "A very deadly disease is spreading in Land2. 5000 people have died.|");
}

}  // namespace
