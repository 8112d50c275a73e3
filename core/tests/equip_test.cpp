// Putting items on a commander's body, the bits they give, the laboratory
// store and the rituals items grant.
#include <gtest/gtest.h>

#include "core/rules/equip.h"
#include "core/content/fxids.h"
#include "core/rules/slots.h"
#include "core/tests/armyworld.h"
#include "core/rules/unitfx.h"

namespace {

// Places items on a commander and checks the slot chosen, the bits passed on and the store in the
// laboratory. The fixture's makers supply a body type, a commander and items, which the tests then
// alter directly in the global tables. getitem and getitemf put an item number into the
// commander's record and answer with the slot's index, GI_FULL less the index of the first slot of
// that kind, or GI_REFUSED. The items' bits reach the unit only when getiba is called afterwards.
constexpr uint32_t B(int n) { return 1u << n; }

class Equip : public ArmyWorld {
public:
    int t = 0, c = 0;
    void SetUp() override
    {
        ArmyWorld::SetUp();
        t = newtype();  // default body: 2 hands, head, body, feet, 2 misc
        // Nation 1, province 2: the test of forced items relies on both when it uses kingdom[1]
        // and land[2].
        c = newcom(t, 1, 2);
    }
    // Looks up com[c] at the call, so it stays right after a test makes a new commander.
    int16_t *slots() { return com[c].items; }
};

TEST_F(Equip, DefaultBodiesHaveTheirSlots)
{
    struct Case {
        uint32_t mflags;
        int mask;  // 0: none given
        std::vector<int> kinds;
    } cases[] = {
        {0, 0, {SLOT_HAND, SLOT_HAND, SLOT_HEAD, SLOT_BODY, SLOT_FEET, SLOT_MISC, SLOT_MISC}},
        {MF_MOUNTED, 0, {SLOT_HAND, SLOT_HAND, SLOT_HEAD, SLOT_BODY, SLOT_MISC, SLOT_MISC}},
        {MF_NOITEM, 0, {SLOT_MISC, SLOT_MISC}},
        {0, 1, {}},
        {0, 0x1000 | 0x80 | 0x80 << 1, {SLOT_HEAD, SLOT_HEAD, SLOT_MISC}},
    };
    for (const Case &k : cases) {
        int ty = newtype(10, k.mflags);
        // A bit above bit 0 stands for one slot: 0x1180 has bits 7, 8 and 12, giving two heads and
        // a miscellaneous slot. Mask 1 has bit 0 alone, which replaces the default body with one
        // without slots.
        if (k.mask) typefx(ty, UFX_ITEMSLOTS, k.mask);
        std::vector<int> got;
        for (int i = 0; slottype(ty, i) != SLOT_NONE; i++) got.push_back(slottype(ty, i));
        EXPECT_EQ(got, k.kinds) << "flags " << k.mflags << " mask " << k.mask;
    }
    // A lost arm takes the first hand, a lost head the first head.
    int u = body(c);
    // unitslot closes the gaps that lost limbs leave: without one hand and the head, the body slot
    // moves from index 3 to index 1.
    unit[u].aff |= B(30) | B(31);
    std::vector<int> got;
    for (int n = 0; unitslot(u, n) != SLOT_NONE; n++) got.push_back(unitslot(u, n));
    EXPECT_EQ(got, (std::vector<int>{SLOT_HAND, SLOT_BODY, SLOT_FEET, SLOT_MISC, SLOT_MISC}));
}

TEST_F(Equip, ItemsGoToTheFirstFreeSlotOfTheirKind)
{
    // The steps share one commander, so their order matters. A weapon and a shield fill hands 0
    // and 1, and the third hand item gets GI_FULL - 0, naming the first hand rather than the last
    // one tried.
    struct Step {
        int cls;
        int want;
    } steps[] = {
        {ICLASS_ONEHAND, 0}, {ICLASS_SHIELD, 1}, {ICLASS_ONEHAND, GI_FULL - 0},
        {ICLASS_HELMET, 2},  {ICLASS_HELMET, GI_FULL - 2},
        {ICLASS_ARMOR, 3},   {ICLASS_BOOTS, 4},
        {ICLASS_MISC, 5},    {ICLASS_MISC, 6}, {ICLASS_MISC, GI_FULL - 5},
        {0, GI_FULL - 5},  // an unknown class is miscellaneous
    };
    for (const Step &s : steps) {
        int it = newitem(s.cls);
        EXPECT_EQ(getitem(c, it), s.want) << "class " << s.cls;
        // Only a result of zero or more is an index into the slots.
        if (s.want >= 0) {
            EXPECT_EQ(slots()[s.want], it);
        }
    }
    // The default body has seven slots, so the record's eighth stays empty even when a third
    // miscellaneous item was offered.
    EXPECT_EQ(slots()[7], 0);
    EXPECT_NE(slurp("log.txt").find("cnr 0 got onehand Test Item\n"), std::string::npos);
}

TEST_F(Equip, TwoHandedItemsNeedTwoFreeHands)
{
    int sword = newitem(ICLASS_TWOHAND), dagger = newitem(ICLASS_ONEHAND), pole = newitem(ICLASS_BOTHHANDS);
    EXPECT_EQ(getitem(c, sword), 0);
    EXPECT_EQ(slots()[1], 0);                    // the second hand stays empty ...
    EXPECT_EQ(getitem(c, dagger), GI_FULL - 0);  // ... but is taken
    EXPECT_NE(slurp("log.txt").find("cnr 0 got twohand Test Item\n"), std::string::npos);

    // This frees both hands, since the two-handed item was recorded in the first one only.
    slots()[0] = 0;
    EXPECT_EQ(getitem(c, dagger), 0);
    EXPECT_EQ(getitem(c, pole), GI_FULL - 0);  // one hand free is not enough

    // One hand followed by another kind of slot is not two hands.
    int ty = newtype();
    // Slots 0 and 1 are both empty here, but only the first is a hand. A check for two empty
    // neighbours that ignored their kinds would wrongly accept the pole.
    typefx(ty, UFX_ITEMSLOTS, 0x2 | 0x400);
    int k = newcom(ty, 1, 2);
    EXPECT_EQ(getitem(k, pole), GI_FULL - 0);
    EXPECT_EQ(getitem(k, dagger), 0);
}

TEST_F(Equip, BodiesThatCannotWearAnItemRefuseIt)
{
    using F = Equip;
    struct Case {
        const char *what;
        uint32_t mflags;
        // Runs once the commander and the item exist, so it can change their table rows. The
        // commander is com[0], the first made after reset().
        std::function<void(F &, int it)> setup;
        bool refused;
    } cases[] = {
        {"cold-blood item on a warm body", 0, [](F &, int it) { item[it].pic = 27; }, true},
        {"cold-blood item on a cold-blooded body", MF_COLDBLOOD, [](F &, int it) { item[it].pic = 27; }, false},
        {"living item 26 on the lifeless", MF_INANIMATE, [](F &, int it) { item[it].pic = 26; }, true},
        {"living item 40 on the lifeless", MF_INANIMATE, [](F &, int it) { item[it].pic = 40; }, true},
        {"living item on the living", 0, [](F &, int it) { item[it].pic = 40; }, false},
        {"forbidden to undead", MF_UNDEAD, [](F &, int it) { F::addfx(it, UFX_FORBIDFLAGS, (int)(MF_UNDEAD | MF_DEMON)); }, true},
        {"forbidden to others", MF_ANIMAL, [](F &, int it) { F::addfx(it, UFX_FORBIDFLAGS, (int)(MF_UNDEAD | MF_DEMON)); }, false},
        {"no such slot on the body", 0, [](F &, int it) { item[it].type = ICLASS_BOOTS; monster[unit[com[0].unr].type].fxid[0] = UFX_ITEMSLOTS; monster[unit[com[0].unr].type].fxval[0] = 0x1086; }, true},
        {"no slots at all", 0, [](F &, int) { monster[unit[com[0].unr].type].fxid[0] = UFX_ITEMSLOTS; monster[unit[com[0].unr].type].fxval[0] = 1; }, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        reset();
        // Types and items are counted from the start again, so a row does not build on what the
        // row before it made.
        ntypes = nitems = 0;
        t = newtype(10, k.mflags);
        c = newcom(t, 1, 2);
        int it = newitem(ICLASS_MISC);
        k.setup(*this, it);
        // The item is miscellaneous unless the setup changes its type, and on the bodies that
        // accept it the first such slot is 5.
        EXPECT_EQ(getitem(c, it), k.refused ? GI_REFUSED : 5);
    }
}

TEST_F(Equip, TheOneWarmTypeThatWearsColdBloodItems)
{
    // Type 320 gets a copy of the ordinary warm type's row, so the type number alone explains why
    // the item is accepted. The table is global, hence the row is put back at the end.
    monsterrow keep = monster[320];
    monster[320] = monster[t];
    unit[body(c)].type = 320;
    int it = newitem(ICLASS_MISC);
    item[it].pic = 27;
    EXPECT_EQ(getitem(c, it), 5);
    monster[320] = keep;
}

TEST_F(Equip, OnlyTheEightSlotsOfACommanderAreFilled)
{
    // Seventeen body slots: the body armour, feet and miscellaneous ones lie
    // beyond the eight a commander has.
    monster[t].fxid[0] = UFX_ITEMSLOTS;
    // Bits 1 to 17 are set. The head slots start at index 6, so two helmets fit, at 6 and 7, and
    // the third finds them full.
    monster[t].fxval[0] = 0x3fffe;
    // Kept to show that placing items leaves hosta1, another field of the record, unchanged.
    comrec before = com[c];
    for (int cls : {ICLASS_MISC, ICLASS_BOOTS, ICLASS_ARMOR}) EXPECT_EQ(getitem(c, newitem(cls)), GI_REFUSED) << cls;
    int helm = newitem(ICLASS_HELMET);
    EXPECT_EQ(getitem(c, helm), 6);
    EXPECT_EQ(getitem(c, helm), 7);
    EXPECT_EQ(getitem(c, helm), GI_FULL - 6);
    EXPECT_EQ(com[c].hosta1, before.hosta1);
    EXPECT_EQ(getitemf(c, newitem(ICLASS_MISC), 2), GI_REFUSED);
}

TEST_F(Equip, BadArguments)
{
    int it = newitem(ICLASS_MISC);
    EXPECT_EQ(getitem(-1, it), GI_REFUSED);
    EXPECT_EQ(getitem(c, 0), GI_REFUSED);
    EXPECT_EQ(getitem(c + 1, it), GI_REFUSED);  // a free record
    EXPECT_EXIT(getitem(c, MAXITEM), testing::ExitedWithCode(1), "getitem: bad item");
    // This spoils the commander's body, so the checks that need a valid one come before it.
    unit[body(c)].type = MAXMONSTER + 1;  // a type past the table
    EXPECT_EQ(getitem(c, it), GI_REFUSED);
    // Where getitem answers a bad commander number with a refusal, getitemf and getiba end the
    // program.
    EXPECT_EXIT(getitemf(-1, it, 0), testing::ExitedWithCode(1), "getitemf: bad cnr");
    EXPECT_EXIT(getiba(-1), testing::ExitedWithCode(1), "getiba: bad cnr");
    EXPECT_EXIT(getiba(MAXCOMS), testing::ExitedWithCode(1), "getiba: bad cnr");
}

TEST_F(Equip, ItemBitsAreOredIntoTheBody)
{
    int u = body(c);
    int ring = newitem(ICLASS_MISC), helm = newitem(ICLASS_HELMET);
    item[ring].ab[0] = B(3);
    item[ring].ab[1] = B(7);
    item[helm].ab[2] = B(22);
    // A bit the unit already has must survive, as getiba adds bits and clears none: ab[0] goes to
    // ben, ab[1] to ben2 and ab[2] to aff.
    unit[u].ben = B(9);
    // The slots are written directly, so the result depends on getiba alone and not on getitem's
    // choice of slot.
    slots()[5] = (int16_t)ring;
    slots()[2] = (int16_t)helm;
    getiba(c);
    EXPECT_EQ(unit[u].ben, B(9) | B(3));
    EXPECT_EQ(unit[u].ben2, B(7));
    EXPECT_EQ(unit[u].aff, B(22));
}

TEST_F(Equip, TwoItemsThatEachTakeAnEyeBlindATwoEyedBearer)
{
    int u = body(c);
    int patch = newitem(ICLASS_MISC), other = newitem(ICLASS_HELMET);
    item[patch].ab[2] = B(19);
    item[other].ab[2] = B(19);
    slots()[5] = (int16_t)patch;
    getiba(c);
    EXPECT_EQ(unit[u].aff, B(19));
    // Bit 19 is already set on the unit, so a second item with it changes nothing by the OR. Bit
    // 12 appears because two worn items carry bit 19.
    slots()[2] = (int16_t)other;
    getiba(c);
    EXPECT_EQ(unit[u].aff, B(19) | B(12));

    // Needed because getiba never takes bits away: bit 12 from the call before would otherwise
    // remain.
    unit[u].aff = 0;
    typefx(t, UFX_EYES, 1);  // three eyes
    getiba(c);
    EXPECT_EQ(unit[u].aff, B(19));
}

TEST_F(Equip, ForcedItemsPushOutWhatWasThere)
{
    struct Case {
        const char *what;
        int mode;
        bool lab;
        // Whether the displaced items reach the nation's store. Mode 0 loses them even with a
        // laboratory, and mode 2 keeps them even without one.
        bool stored;
    } cases[] = {
        {"mode 2 stores", 2, false, true},
        {"mode 1 at the own laboratory stores", 1, true, true},
        {"mode 1 elsewhere loses", 1, false, false},
        {"mode 0 loses", 0, true, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        reset();
        ntypes = nitems = 0;
        t = newtype();
        c = newcom(t, 1, 2);
        land[2].castle = 1;
        land[2].lab = k.lab;
        int a = newitem(ICLASS_ONEHAND), b = newitem(ICLASS_SHIELD), big = newitem(ICLASS_TWOHAND);
        item[big].ab[0] = B(6);
        // Both hands are taken, so the two-handed item has to push out two items. They are stored
        // in slot order, a in entry 0 and b in entry 1.
        slots()[0] = (int16_t)a;
        slots()[1] = (int16_t)b;
        EXPECT_EQ(getitemf(c, big, k.mode), 0);
        EXPECT_EQ(slots()[0], big);
        EXPECT_EQ(slots()[1], 0);
        EXPECT_EQ(unit[body(c)].ben, 0u);  // no bits until getiba runs
        EXPECT_EQ(kingdom[1].store[0], k.stored ? a : -1);
        EXPECT_EQ(kingdom[1].store[1], k.stored ? b : -1);
    }
    // With room nothing is pushed out.
    int ring = newitem(ICLASS_MISC);
    EXPECT_EQ(getitemf(c, ring, 2), 5);
}

TEST_F(Equip, TheLaboratoryStore)
{
    // The store has 50 entries, filled from 0 upwards, and the same item may lie in it many times.
    for (int e = 0; e < 49; e++) ASSERT_EQ(item2lab(3, 7, 0), e);
    EXPECT_EQ(item2lab(3, 8, 0), 49);
    EXPECT_EQ(item2lab(3, 9, 0), -1);
    // With the last argument 1 a full store gives up its last entry: item 9 replaces item 8 there.
    EXPECT_EQ(item2lab(3, 9, 1), 49);
    EXPECT_EQ(kingdom[3].store[49], 9);
    kingdom[3].store[17] = 0;  // anything below 1 is free
    EXPECT_EQ(item2lab(3, 5, 0), 17);
    // Forcing does not help against a bad nation or item 0.
    EXPECT_EQ(item2lab(-1, 5, 1), -1);
    EXPECT_EQ(item2lab(MAXKINGDOMS, 5, 1), -1);
    EXPECT_EQ(item2lab(3, 0, 1), -1);
}

TEST_F(Equip, RitualsGrantedByItems)
{
    // Fills a row of the spell table. The rows with effects 10001 and 10050 count as rituals
    // below, the one with effect 2 does not.
    auto name = [](int s, const char *n, int effect) {
        snprintf(spell[s].name, sizeof spell[s].name, "%s", n);
        spell[s].effect = (int16_t)effect;
    };
    name(0, "", 0);
    name(1, "Test Ritual", 10001);
    name(2, "Test Bolt", 2);
    name(3, "Another Rite", 10050);
    name(4, "end", -1);
    int bolt = newitem(ICLASS_ONEHAND), rite = newitem(ICLASS_MISC), other = newitem(ICLASS_HELMET);
    item[bolt].spell1 = "test bolt";
    item[rite].spell1 = "TEST RITUAL";
    item[other].spell1 = "Another Rite";
    slots()[0] = (int16_t)bolt;
    slots()[2] = (int16_t)other;
    slots()[5] = (int16_t)rite;
    slots()[6] = (int16_t)newitem(ICLASS_MISC);  // no spell
    // Rituals are numbered by slot, skipping items without one: slot 0 holds the bolt, slot 2
    // gives spell 3, slot 5 gives spell 1, and then 0 says there are no more. Names match whatever
    // their case.
    EXPECT_EQ(getitemrit(c, 0), 3);
    EXPECT_EQ(getitemrit(c, 1), 1);
    EXPECT_EQ(getitemrit(c, 2), 0);
    EXPECT_EQ(getitemrit(-1, 0), 0);
    // Slot 0 is looked at first, so the unknown name ends the program before the ritual in slot 2
    // is reached.
    item[bolt].spell1 = "Nothing Known";
    EXPECT_EXIT(getitemrit(c, 0), testing::ExitedWithCode(1), "name2spell: no such spell!!");
}

}  // namespace
