// Effect attributes summed or maximised over a unit's own slots, its type,
// its items and its bits, with the rules that belong to single ids.
#include <gtest/gtest.h>

#include <functional>

#include "core/content/fxids.h"
#include "core/tests/armyworld.h"
#include "core/rules/unitfx.h"
#include "core/content/weapon.h"

namespace {

// The mode argument of the queries: SUM adds up the sources, MAX keeps the largest value. Since
// only the low 16 bits are looked at, 0x10000 works as MAX.
constexpr int SUM = 1, MAX = 0;
// The mask of bit n for the ben and ben2 fields. The unsigned 1 keeps the shift defined up to n =
// 31.
constexpr uint32_t B(int n) { return 1u << n; }

class UnitFx : public ArmyWorld {
public:
    // Type and unit of the latest plainunit call. They change with each table row, so a setup must
    // use the numbers handed to it.
    int t = 0, u = 0;
    // A plain unit of nation 1 standing at home in province 2.
    void plainunit(uint32_t mflags = 0)
    {
        // The rows of a table run in one test on one fixture, and they leave bits, slots and bless
        // levels behind. Starting over here keeps them out of the next row.
        reset();
        nbrlands = 10;
        ntypes = nitems = 0;
        t = newtype(10, mflags);
        u = newunit(t, 1, 2);
    }
    // Sets the level for nation 1 only and has no effect by itself: the unit must also be blessed,
    // through bit 0 of ben or as a prophet through bit 25.
    void bless(int path, int level) { kingdom[1].godpaths[path] = (int8_t)level; }
    // Works on the current u, so it has to come after plainunit or plaincom, which replace that
    // number.
    void blessed() { unit[u].ben |= B(0); }
};

// One row: the type flags to build the unit with, a setup that may be null when the flags alone
// give the value, then the query and its expected result.
struct source {
    const char *what;
    uint32_t mflags;
    std::function<void(UnitFx &, int t, int u)> setup;
    int id, mode, want;
};

// Every place a unit's attribute comes from, one row each.
TEST_F(UnitFx, EverySourceOfAUnitsValue)
{
    using F = UnitFx;
    // Most rows set up a single source; the mixed ones show how sources combine. Own slot 5, type
    // 3 and bit 50 give 58 as a sum but 50 as a maximum. The shock row is -75 + 75 + 50, so 50 is
    // left. Air shield does not add up: the bit gives 80 even beside an air bless of 9.
    // Regeneration does, with 10 from the bit and 10 from nature bless 6, unless the type is
    // lifeless. In maximum mode the count starts at 0, which hides a lone -25.
    const source rows[] = {
        {"own slot", 0, [](F &, int, int u) { unit[u].fxid[2] = UFX_FIRERES; unit[u].fxval[2] = 7; }, UFX_FIRERES, SUM, 7},
        {"type value", 0, [](F &, int t, int) { F::typefx(t, UFX_FEAR, 4); }, UFX_FEAR, SUM, 4},
        {"fire immunity", MF_FIREIMMUNE, nullptr, UFX_FIRERES, SUM, 100},
        {"shock immunity", MF_SHOCKIMMUNE, nullptr, UFX_SHOCKRES, SUM, 100},
        {"poison immunity", MF_POISONIMMUNE, nullptr, UFX_POISONRES, SUM, 100},
        {"cold immunity", MF_COLDIMMUNE, nullptr, UFX_COLDRES, SUM, 100},
        {"immunity adds to the type's value", MF_FIREIMMUNE, [](F &, int t, int) { F::typefx(t, UFX_FIRERES, 5); }, UFX_FIRERES, SUM, 105},
        {"cold being's chill", MF_COLD, nullptr, UFX_CHILL, SUM, 3},
        {"hot being's heat", MF_HEAT, nullptr, UFX_HEATAURA, SUM, 3},
        {"sea regeneration at sea", 0, [](F &, int t, int) { F::typefx(t, UFX_SEAREGEN, 5); geo[2].spec = 0x4; }, UFX_REGENERATION, SUM, 5},
        {"sea regeneration on land", 0, [](F &, int t, int) { F::typefx(t, UFX_SEAREGEN, 5); }, UFX_REGENERATION, SUM, 0},
        {"blessed flight", 0, [](F &f, int t, int) { f.blessed(); F::typefx(t, UFX_BLESSFLIGHT, 1); }, UFX_FLIGHT, SUM, 1},
        {"flight needs the blessing", 0, [](F &, int t, int) { F::typefx(t, UFX_BLESSFLIGHT, 1); }, UFX_FLIGHT, SUM, 0},
        {"earth bless reinvigorates", 0, [](F &f, int, int) { f.blessed(); f.bless(3, 6); }, UFX_REINVIGORATION, SUM, 3},
        {"earth bless below 4", 0, [](F &f, int, int) { f.blessed(); f.bless(3, 3); }, UFX_REINVIGORATION, SUM, 0},
        {"prophet is blessed", 0, [](F &f, int, int u) { unit[u].ben |= B(25); f.bless(3, 6); }, UFX_REINVIGORATION, SUM, 3},
        {"the god is not blessed", 0, [](F &f, int, int u) { f.blessed(); unit[u].ben2 |= B(10); f.bless(3, 6); }, UFX_REINVIGORATION, SUM, 0},
        {"fire shield bit", 0, [](F &, int, int u) { unit[u].ben2 |= B(15); }, UFX_FIRESHIELD, SUM, 7},
        {"fear bit", 0, [](F &, int, int u) { unit[u].ben2 |= B(4); }, UFX_FEAR, SUM, 5},
        {"regeneration bit", 0, [](F &, int, int u) { unit[u].ben |= B(5); }, UFX_REGENERATION, SUM, 10},
        {"regeneration bit and nature bless", 0, [](F &f, int, int u) { unit[u].ben |= B(5); f.blessed(); f.bless(6, 6); }, UFX_REGENERATION, SUM, 20},
        {"lifeless do not regenerate", MF_INANIMATE, [](F &f, int, int u) { unit[u].ben |= B(5); f.blessed(); f.bless(6, 6); }, UFX_REGENERATION, SUM, 0},
        {"except by the second bit", MF_INANIMATE, [](F &, int, int u) { unit[u].ben2 |= B(29); }, UFX_REGENERATION, SUM, 10},
        {"nature bless 9 berserks", 0, [](F &f, int, int) { f.blessed(); f.bless(6, 9); }, UFX_BERSERK, SUM, 2},
        {"fire resistance bit", 0, [](F &, int, int u) { unit[u].ben |= B(10); }, UFX_FIRERES, SUM, 50},
        {"fire weakness bit", 0, [](F &, int, int u) { unit[u].ben |= B(4); }, UFX_FIRERES, SUM, -25},
        {"shock bits and air bless", 0, [](F &f, int, int u) { unit[u].ben |= B(28) | B(11); f.blessed(); f.bless(1, 9); }, UFX_SHOCKRES, SUM, -75 + 75 + 50},
        {"poison bits", 0, [](F &, int, int u) { unit[u].ben2 |= B(1); unit[u].ben |= B(24); }, UFX_POISONRES, SUM, -50},
        {"cold bits", 0, [](F &, int, int u) { unit[u].ben |= B(16) | B(13) | B(12); }, UFX_COLDRES, SUM, 100},
        {"air shield bit", 0, [](F &, int, int u) { unit[u].ben |= B(3); }, UFX_AIRSHIELD, SUM, 80},
        {"air shield from air bless", 0, [](F &f, int, int) { f.blessed(); f.bless(1, 6); }, UFX_AIRSHIELD, SUM, 40},
        {"air shield bit beats air bless", 0, [](F &f, int, int u) { unit[u].ben |= B(3); f.blessed(); f.bless(1, 9); }, UFX_AIRSHIELD, SUM, 80},
        {"chill bit", 0, [](F &, int, int u) { unit[u].ben |= B(13); }, UFX_CHILL, SUM, 6},
        {"dragon master bit", 0, [](F &, int, int u) { unit[u].ben2 |= B(30); }, UFX_DRAGONMASTER, SUM, 2},
        {"death bless", 0, [](F &f, int, int) { f.blessed(); f.bless(5, 5); }, UFX_DEATHPOWER, SUM, 150},
        {"heat bit", 0, [](F &, int, int u) { unit[u].ben |= B(14); }, UFX_HEATAURA, SUM, 3},
        {"sum of own, type and bits", 0, [](F &, int t, int u) { unit[u].fxid[0] = UFX_FIRERES; unit[u].fxval[0] = 5; F::typefx(t, UFX_FIRERES, 3); unit[u].ben |= B(10); }, UFX_FIRERES, SUM, 58},
        {"largest of own, type and bits", 0, [](F &, int t, int u) { unit[u].fxid[0] = UFX_FIRERES; unit[u].fxval[0] = 5; F::typefx(t, UFX_FIRERES, 3); unit[u].ben |= B(10); }, UFX_FIRERES, MAX, 50},
        {"only the low 16 mode bits count", 0, [](F &, int t, int u) { unit[u].fxid[0] = UFX_FIRERES; unit[u].fxval[0] = 5; F::typefx(t, UFX_FIRERES, 3); }, UFX_FIRERES, 0x10000, 5},
        {"a weakness is lost to 0 in maximum mode", 0, [](F &, int, int u) { unit[u].ben |= B(4); }, UFX_FIRERES, MAX, 0},
        {"home regeneration at home", 0, [](F &, int t, int) { F::typefx(t, UFX_REGENERATION, 10); F::typefx(t, UFX_HOMEREGEN, 1); }, UFX_REGENERATION, SUM, 10},
        {"home regeneration away", 0, [](F &, int t, int u) { F::typefx(t, UFX_REGENERATION, 10); F::typefx(t, UFX_HOMEREGEN, 1); unit[u].lnr = 3; }, UFX_REGENERATION, SUM, 0},
        {"other ids roam freely", 0, [](F &, int t, int u) { F::typefx(t, UFX_FEAR, 6); F::typefx(t, UFX_HOMEREGEN, 1); unit[u].lnr = 3; }, UFX_FEAR, SUM, 6},
    };
    for (const source &r : rows) {
        SCOPED_TRACE(r.what);
        // Has to run before the setup, which writes into the new type and unit. The t and u passed
        // on the next line are read only after this call has renewed them.
        plainunit(r.mflags);
        if (r.setup) r.setup(*this, t, u);
        EXPECT_EQ(getunitfx(u, r.id, r.mode), r.want);
    }
}

TEST_F(UnitFx, OutOfRangeAsksGiveNothing)
{
    plainunit();
    // Gives the type a fear of 4, so that a 0 below comes from the refused number and not from a
    // type without the attribute.
    typefx(t, UFX_FEAR, 4);
    EXPECT_EQ(getunitfx(-1, UFX_FEAR, SUM), 0);
    EXPECT_EQ(getunitfx(MAXUNITS, UFX_FEAR, SUM), 0);
    EXPECT_EQ(getunitfx(u, 0, SUM), 0);
    EXPECT_EQ(monfx(-1, UFX_FEAR, -1), 0);
    // A type number past the table is refused, not read beyond it.
    EXPECT_EQ(monfx(MAXMONSTER, UFX_FEAR, -1), 0);
    // The unit number is good here and only its type is out of range, so the query has to check
    // the type as well before it reads the type table.
    unit[u].type = MAXMONSTER + 5;
    EXPECT_EQ(getunitfx(u, UFX_FEAR, SUM), 0);
    EXPECT_EQ(unitfx(-1, UFX_FEAR), 0);
    EXPECT_EQ(itemfx(0, UFX_FEAR), 0);
    EXPECT_EQ(itemfx(MAXITEM, UFX_FEAR), 0);
    EXPECT_EQ(wpnfx(-1, UFX_FEAR), 0);
    EXPECT_EQ(wpnfx(MAXWEAPON, UFX_FEAR), 0);
}

TEST_F(UnitFx, AttributeListsEndAtTheFirstEmptyId)
{
    plainunit();
    // Slot 1 stays empty, and id 0 ends the list there. Fear in slot 0 is found, awe in slot 2 is
    // not. The item and the weapon below have the same kind of gap.
    monster[t].fxid[0] = UFX_FEAR;
    monster[t].fxval[0] = 2;
    monster[t].fxid[2] = UFX_AWE;  // behind the end of the list
    monster[t].fxval[2] = 9;
    EXPECT_EQ(monfx(t, UFX_FEAR, -1), 2);
    EXPECT_EQ(monfx(t, UFX_AWE, -1), 0);
    int it = newitem(ICLASS_MISC, UFX_FEAR, 3);
    item[it].fxid[3] = UFX_AWE;
    item[it].fxval[3] = 9;
    EXPECT_EQ(itemfx(it, UFX_FEAR), 3);
    EXPECT_EQ(itemfx(it, UFX_AWE), 0);
    // The weapon table is global, so the row is saved and put back for later tests. The checks in
    // between are EXPECT, which carries on after a failure, so the restore is still reached.
    weaponrow keep = weapon[990];
    weapon[990] = weaponrow{};
    weapon[990].fxid[0] = UFX_POLEARM;
    weapon[990].fxval[0] = 1;
    weapon[990].fxid[2] = UFX_AWE;
    weapon[990].fxval[2] = 1;
    EXPECT_EQ(wpnfx(990, UFX_POLEARM), 1);
    EXPECT_EQ(wpnfx(990, UFX_AWE), 0);
    weapon[990] = keep;
    // A unit's own slots have no end: all four are looked at.
    unit[u].fxid[3] = UFX_AWE;
    unit[u].fxval[3] = 4;
    EXPECT_EQ(unitfx(u, UFX_AWE), 4);
}

TEST_F(UnitFx, SumOverAProvince)
{
    plainunit();
    typefx(t, UFX_SUPPLYBONUS, 2);
    newunit(t, 1, 2);
    newunit(t, 2, 2);
    newunit(t, 1, 2, 0);  // dead
    newunit(t, 1, 3);     // elsewhere
    // Three living units stand in province 2, the one from plainunit among them, and each gives 2:
    // 6 for owner -1, which takes in both nations, and 4 for nation 1 alone. The dead unit and the
    // one in province 3 add nothing.
    EXPECT_EQ(sumunitfx(2, -1, UFX_SUPPLYBONUS), 6);
    EXPECT_EQ(sumunitfx(2, 1, UFX_SUPPLYBONUS), 4);
    EXPECT_EQ(sumunitfx(4, -1, UFX_SUPPLYBONUS), 0);
}

// A commander: body in province 2 of nation 1.
class ItemFx : public UnitFx {
public:
    int c = 0;
    // Builds on plainunit for the reset and the type, then moves u from the plain unit to the
    // commander's body. From then on getunitfx(u) and getitemfx(c) ask about the same being, and
    // blessed() works on it too.
    void plaincom(uint32_t mflags = 0)
    {
        plainunit(mflags);
        c = newcom(t, 1, 2);
        u = body(c);
    }
};

// Like source but without a mode, as these rows are all asked as sums. The setup gets the
// commander, and reaches the body through com[c].unr.
struct rule {
    const char *what;
    uint32_t mflags;
    std::function<void(ItemFx &, int t, int c)> setup;
    int id, want;
};

// Every rule that belongs to a single id, one row each (sum mode).
TEST_F(ItemFx, EveryRuleOfASingleId)
{
    using F = ItemFx;
    auto hero = [](int c, int ab, int lvl) { com[c].heroab = (int16_t)ab; com[c].hlvl = (int16_t)lvl; };
    // Makes a new item on each call, so two pieces worn by one commander have different numbers.
    // That matters for the item set rows, since a second copy of the same item would not count.
    auto wear = [](F &f, int c, int slot, int id, int v) { com[c].items[slot] = (int16_t)f.newitem(ICLASS_MISC, id, v); };
    // An item set is full at a total of 2, whether from two pieces of 1 or one piece of 2; a total
    // of 1 gives nothing. Magic paths strengthen some auras but do not create them: a fire shield
    // of 3 with fire 2 is raised to 2 + 6 = 8, one of 10 stays, and without a shield the result is
    // 0. Likewise chill 3 with water 2 gives 5, and heat 3 with fire 1 gives 4.
    const rule rows[] = {
        {"standard of a hero", 0, [&](F &, int, int c) { hero(c, 5, 35); }, UFX_STANDARD, 3},
        {"standard, other hero", 0, [&](F &, int, int c) { hero(c, 6, 35); }, UFX_STANDARD, 0},
        {"awe of a hero", 0, [&](F &, int, int c) { hero(c, 100, 125); }, UFX_AWE, 2},
        {"awe of a weak hero goes down", 0, [&](F &, int, int c) { hero(c, 100, 25); }, UFX_AWE, -2},
        {"awe from leadership items", 0, [&](F &f, int, int c) { wear(f, c, 0, UFX_LEADERSHIP, 150); }, UFX_AWE, 3},
        {"awe needs leadership 100", 0, [&](F &f, int, int c) { wear(f, c, 0, UFX_LEADERSHIP, 99); }, UFX_AWE, 0},
        {"awe of a strong god", 0, [&](F &, int, int c) { unit[com[c].unr].ben2 |= B(10); com[c].sovstr = 10; }, UFX_AWE, 3},
        {"awe of a weak god", 0, [&](F &, int, int c) { unit[com[c].unr].ben2 |= B(10); com[c].sovstr = 8; }, UFX_AWE, 0},
        {"fear of hero 101", 0, [&](F &, int, int c) { hero(c, 101, 60); }, UFX_FEAR, 3},
        {"fear of hero 106", 0, [&](F &, int, int c) { hero(c, 106, 60); }, UFX_FEAR, 5},
        {"fear of a death mage", 0, [&](F &, int, int c) { com[c].paths[5] = 3; }, UFX_FEAR, 3},
        {"fear of a full item set", 0, [&](F &f, int, int c) { wear(f, c, 0, UFX_ITEMSET, 1); wear(f, c, 1, UFX_ITEMSET, 1); }, UFX_FEAR, 10},
        {"half an item set", 0, [&](F &f, int, int c) { wear(f, c, 0, UFX_ITEMSET, 1); }, UFX_FEAR, 0},
        {"strength of a full item set", 0, [&](F &f, int, int c) { wear(f, c, 0, UFX_ITEMSET, 2); }, UFX_STRBONUS, 5},
        {"magic resistance of a full item set", 0, [&](F &f, int, int c) { wear(f, c, 0, UFX_ITEMSET, 2); }, UFX_MRBONUS, 2},
        {"supply of a nature mage", 0, [&](F &, int, int c) { com[c].paths[6] = 3; }, UFX_SUPPLYBONUS, 30},
        {"death power of hero 106", 0, [&](F &, int, int c) { hero(c, 106, 4); }, UFX_DEATHPOWER, 8},
        {"ambidexterity of hero 12", 0, [&](F &, int, int c) { hero(c, 12, 100); }, UFX_AMBIDEXTROUS, 2},
        {"reinvigoration of hero 10", 0, [&](F &, int, int c) { hero(c, 10, 100); }, UFX_REINVIGORATION, 2},
        {"reinvigoration bit 12", 0, [&](F &, int, int c) { unit[com[c].unr].ben2 |= B(12); }, UFX_REINVIGORATION, 4},
        {"reinvigoration bit 17", 0, [&](F &, int, int c) { unit[com[c].unr].ben2 |= B(17); }, UFX_REINVIGORATION, 5},
        {"fire shield raised to fire + 6", 0, [&](F &f, int, int c) { wear(f, c, 0, UFX_FIRESHIELD, 3); com[c].paths[0] = 2; }, UFX_FIRESHIELD, 8},
        {"strong fire shield kept", 0, [&](F &f, int, int c) { wear(f, c, 0, UFX_FIRESHIELD, 10); com[c].paths[0] = 2; }, UFX_FIRESHIELD, 10},
        {"no fire shield from fire alone", 0, [&](F &, int, int c) { com[c].paths[0] = 2; }, UFX_FIRESHIELD, 0},
        {"chill grows with water", MF_COLD, [&](F &, int, int c) { com[c].paths[2] = 2; }, UFX_CHILL, 5},
        {"no chill from water alone", 0, [&](F &, int, int c) { com[c].paths[2] = 2; }, UFX_CHILL, 0},
        {"heat grows with fire", MF_HEAT, [&](F &, int, int c) { com[c].paths[0] = 1; }, UFX_HEATAURA, 4},
        {"no heat from fire alone", 0, [&](F &, int, int c) { com[c].paths[0] = 1; }, UFX_HEATAURA, 0},
        {"items regenerate the living", 0, [&](F &f, int, int c) { wear(f, c, 0, UFX_REGENERATION, 10); }, UFX_REGENERATION, 10},
        {"not the lifeless", MF_INANIMATE, [&](F &f, int, int c) { wear(f, c, 0, UFX_REGENERATION, 10); }, UFX_REGENERATION, 0},
        {"a commander's body sums own, type, items and bits", 0, [&](F &f, int t, int c) {
             // One value from each kind of source, all different so that a missing one shows: own
             // slot 1, type 2, item 4 and bit 50 make 57.
             int b = com[c].unr;
             unit[b].fxid[1] = UFX_FIRERES; unit[b].fxval[1] = 1;
             F::typefx(t, UFX_FIRERES, 2);
             wear(f, c, 3, UFX_FIRERES, 4);
             unit[b].ben |= B(10);
         }, UFX_FIRERES, 57},
        {"a commander regenerates away from home", 0, [&](F &, int t, int c) {
             // The same two type values give a plain unit 0 in province 3, as the table of sources
             // shows. For a commander the limit to the home province does not apply, and the 10
             // stays.
             F::typefx(t, UFX_REGENERATION, 10); F::typefx(t, UFX_HOMEREGEN, 1); unit[com[c].unr].lnr = 3;
         }, UFX_REGENERATION, 10},
    };
    for (const rule &r : rows) {
        SCOPED_TRACE(r.what);
        plaincom(r.mflags);
        if (r.setup) r.setup(*this, t, c);
        // Asked both by body and by commander. The two ways in must agree, so a rule that is
        // applied in only one of them, or twice in one, fails here.
        EXPECT_EQ(getunitfx(u, r.id, SUM), r.want);
        EXPECT_EQ(getitemfx(c, r.id, SUM), r.want);
    }
}

TEST_F(ItemFx, ASecondCopyOfAnItemAddsNothing)
{
    plaincom();
    // Two items with the same effect but different numbers: copies are told apart by item number,
    // not by what they do.
    int ring = newitem(ICLASS_MISC, UFX_FIRERES, 5), other = newitem(ICLASS_MISC, UFX_FIRERES, 5);
    com[c].items[4] = (int16_t)ring;
    com[c].items[5] = (int16_t)ring;
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, SUM), 5);
    // The copy in slot 5 is passed over, so the slot on record stays that of the first ring. With
    // the other item in its place the sum is 10 and the slot moves on to 5.
    EXPECT_EQ(fxitemslot, 4);
    com[c].items[5] = (int16_t)other;
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, SUM), 10);
    EXPECT_EQ(fxitemslot, 5);
}

TEST_F(ItemFx, OnlyTheLastThreeItemsAreRemembered)
{
    plaincom();
    // Powers of ten, so that each digit of the sum tells how often that item was counted.
    int a = newitem(ICLASS_MISC, UFX_FIRERES, 1), b = newitem(ICLASS_MISC, UFX_FIRERES, 10);
    int d = newitem(ICLASS_MISC, UFX_FIRERES, 100), e = newitem(ICLASS_MISC, UFX_FIRERES, 1000);
    int none = newitem(ICLASS_MISC, UFX_FEAR, 3);
    int16_t *s = com[c].items;
    s[0] = (int16_t)a, s[1] = (int16_t)b, s[2] = (int16_t)a, s[3] = (int16_t)d, s[4] = (int16_t)none;
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, SUM), 111);  // a again while remembered
    // The order is now a, b, a, d, e, a. The second a is skipped and does not renew its place in
    // the memory, which holds b, d and e when the last a comes. That one counts again: 1 + 10 +
    // 100 + 1000 + 1 = 1112.
    s[4] = (int16_t)e, s[5] = (int16_t)a;
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, SUM), 1112);  // a forgotten behind b, d and e
    EXPECT_EQ(fxitemslot, 5);
}

TEST_F(ItemFx, MaximumModeLetsTheFirstItemReplaceZero)
{
    plaincom();
    // A weakness to fire (-25) shows what the items leave: in maximum mode the
    // running 0 would keep it out.
    unit[u].ben |= B(4);
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, MAX), 0);
    int weak = newitem(ICLASS_MISC, UFX_FIRERES, -5), strong = newitem(ICLASS_MISC, UFX_FIRERES, 3);
    int weaker = newitem(ICLASS_MISC, UFX_FIRERES, -9);
    // The running value is still 0 when this item is reached, so its -5 is taken although it is
    // smaller. After that the usual comparison holds: -9 in slot 2 changes nothing, and 3 in slot
    // 6 wins.
    com[c].items[1] = (int16_t)weak;
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, MAX), -5);
    EXPECT_EQ(fxitemslot, 1);
    com[c].items[2] = (int16_t)weaker;
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, MAX), -5);
    EXPECT_EQ(fxitemslot, 1);
    com[c].items[6] = (int16_t)strong;
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, MAX), 3);
    EXPECT_EQ(fxitemslot, 6);
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, SUM), -5 - 9 + 3 - 25);
    // A running value that is not 0 is only replaced by a larger one.
    typefx(t, UFX_FIRERES, 4);
    EXPECT_EQ(getitemfx(c, UFX_FIRERES, MAX), 4);
    // The type's 4 is larger than what the items offer, so none of them supplies the result. Here
    // -9 marks that no item did; it has nothing to do with the value of the weaker item.
    EXPECT_EQ(fxitemslot, -9);
}

TEST_F(ItemFx, TheItemSlotIsThatOfTheOuterQuery)
{
    plaincom();
    com[c].items[0] = (int16_t)newitem(ICLASS_MISC, UFX_ITEMSET, 1);
    com[c].items[1] = (int16_t)newitem(ICLASS_MISC, UFX_ITEMSET, 1);
    com[c].items[2] = (int16_t)newitem(ICLASS_MISC, UFX_FEAR, 2);
    // The item's 2 plus 10 for the full set. Counting the set is a query of its own over the same
    // slots, which ends at slot 1, so the outer query's slot must not be lost to it.
    EXPECT_EQ(getitemfx(c, UFX_FEAR, SUM), 12);
    EXPECT_EQ(fxitemslot, 2);  // not the slot the item-set count left behind
    EXPECT_EQ(getitemfx(c, UFX_AWE, SUM), 0);
    EXPECT_EQ(fxitemslot, -9);
}

TEST_F(ItemFx, BadCommanders)
{
    plaincom();
    EXPECT_EXIT(getitemfx(MAXCOMS, UFX_FEAR, SUM), testing::ExitedWithCode(1), "getitemfx: bad cnr");
    // A leftover from an earlier query. Even a call refused for its commander number has to reset
    // it to -9, or the caller would read a stale slot.
    fxitemslot = 3;
    EXPECT_EQ(getitemfx(-1, UFX_FEAR, SUM), 0);
    EXPECT_EQ(fxitemslot, -9);
    EXPECT_EQ(getitemfx(c + 1, UFX_FEAR, SUM), 0);  // a free record
    // Item numbers past the table in a slot are skipped.
    com[c].items[0] = MAXITEM + 3;
    EXPECT_EQ(getitemfx(c, UFX_FEAR, SUM), 0);
}

}  // namespace
