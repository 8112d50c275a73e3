// The "Transfer item to" dialog: where an item goes as the picked answer
// says, and what its old bearer keeps.
#include <gtest/gtest.h>

#include "core/content/item.h"
#include "core/rules/equip.h"
#include "core/tests/armyworld.h"
#include "ui/pickunit.h"

namespace {

// Runs giveitem with the dialog's answer chosen beforehand through presetpick, then checks the
// three places a transfer can touch: the bearer's item slots, the receiver's slots or the
// kingdom's store, and the ability bits in ben. The fixtures build one commander carrying a ring,
// a second one in the same province and a laboratory there. An empty commander slot reads 0, while
// an empty store place reads -1.
constexpr uint32_t B(int n) { return 1u << n; }

class Equip : public ArmyWorld {
public:
    int t = 0, c = 0;
    void SetUp() override
    {
        ArmyWorld::SetUp();
        t = newtype();  // default body: 2 hands, head, body, feet, 2 misc
        c = newcom(t, 1, 2);
    }
    // Points into the live commander record, so writing through it equips him directly; ben does
    // not follow until getiba runs.
    int16_t *slots() { return com[c].items; }
};

class GiveItem : public Equip {
public:
    int ring = 0, d = 0;
    void SetUp() override
    {
        Equip::SetUp();
        d = newcom(t, 1, 2);
        ring = newitem(ICLASS_MISC);
        item[ring].ab[0] = B(3);
        // Slot 6 is the second misc place; a receiver with both free gets the ring in slot 5, the
        // first.
        slots()[6] = (int16_t)ring;
        // Must come after the ring is in its slot: it brings B(3) into ben, which the tests expect
        // to go or stay with the ring.
        getiba(c);
        land[2].castle = 1;
        land[2].lab = 1;
    }
};

TEST_F(GiveItem, ToAnotherCommander)
{
    unit[body(c)].ben |= B(25);  // a lasting bit survives the clearing
    presetpick(body(d));
    EXPECT_EQ(giveitem(c, 2, 6), 1);
    EXPECT_EQ(slots()[6], 0);
    EXPECT_EQ(com[d].items[5], ring);
    EXPECT_EQ(unit[body(c)].ben, B(25));
    EXPECT_EQ(unit[body(d)].ben, B(3));
}

TEST_F(GiveItem, AReceiverWithoutRoomLeavesTheItemWhereItWas)
{
    // Filling both misc places is enough, as a misc item does not go into the free hand slots.
    com[d].items[5] = com[d].items[6] = (int16_t)newitem(ICLASS_MISC);
    presetpick(body(d));
    // The result is 1 although nothing moved, so it does not prove a transfer.
    EXPECT_EQ(giveitem(c, 2, 6), 1);
    EXPECT_EQ(slots()[6], ring);
}

TEST_F(GiveItem, IntoTheLaboratory)
{
    presetpick(PICK_LAB);
    EXPECT_EQ(giveitem(c, 2, 6), 1);
    EXPECT_EQ(slots()[6], 0);
    EXPECT_EQ(kingdom[1].store[0], ring);
    EXPECT_EQ(unit[body(c)].ben, 0u);
}

TEST_F(GiveItem, AFullLaboratoryChangesNothing)
{
    // Any value but -1 marks a place as taken.
    for (int16_t &s : kingdom[1].store) s = 9;
    presetpick(PICK_LAB);
    EXPECT_EQ(giveitem(c, 2, 6), 1);
    EXPECT_EQ(slots()[6], ring);
    EXPECT_EQ(unit[body(c)].ben, B(3));
}

TEST_F(GiveItem, NoLaboratoryNoLaboratoryChoice)
{
    land[2].lab = 0;
    presetpick(PICK_LAB);  // not offered: asked again, then left
    EXPECT_EQ(giveitem(c, 2, 6), 0);
    EXPECT_EQ(slots()[6], ring);
    EXPECT_EQ(kingdom[1].store[0], -1);
}

TEST_F(GiveItem, ThrownAwayOrLeft)
{
    presetpick(PICK_EXIT);
    EXPECT_EQ(giveitem(c, 2, 6), 0);
    EXPECT_EQ(slots()[6], ring);
    presetpick(PICK_THROW);
    EXPECT_EQ(giveitem(c, 2, 6), 1);
    EXPECT_EQ(slots()[6], 0);
    EXPECT_EQ(unit[body(c)].ben, 0u);
    EXPECT_EQ(giveitem(c, 2, 6), 0);  // nothing left to give
}

TEST_F(GiveItem, OutOfTheStore)
{
    kingdom[1].store[4] = (int16_t)ring;
    presetpick(body(d));
    // With -1 as the commander, the last argument indexes the store instead of his slots.
    EXPECT_EQ(giveitem(-1, 2, 4), 1);
    EXPECT_EQ(kingdom[1].store[4], -1);
    EXPECT_EQ(com[d].items[5], ring);
    kingdom[1].store[9] = (int16_t)ring;
    presetpick(PICK_THROW);
    EXPECT_EQ(giveitem(-1, 2, 9), 1);
    EXPECT_EQ(kingdom[1].store[9], -1);
}

TEST_F(GiveItem, BadArguments)
{
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run.
    EXPECT_EXIT(giveitem(c, 0, 6), testing::ExitedWithCode(1), "giveitem: bad lnr");
    EXPECT_EXIT(giveitem(c, 1505, 6), testing::ExitedWithCode(1), "giveitem: bad lnr");
    EXPECT_EXIT(giveitem(-1, 2, 50), testing::ExitedWithCode(1), "giveitem: bad itemnr");
    EXPECT_EXIT(giveitem(c, 2, -1), testing::ExitedWithCode(1), "giveitem: bad itemnr");
    // A commander has eight slots, not the fifty of the store.
    EXPECT_EXIT(giveitem(c, 2, 8), testing::ExitedWithCode(1), "giveitem: bad itemnr");
}

}  // namespace
