// A unit's own attribute slots: adding, keeping the larger, removing, and the
// reset of everything that lasts only one battle.
#include <gtest/gtest.h>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/content/fxids.h"
#include "core/tests/armyworld.h"
#include "core/rules/unitfx.h"

namespace {

// Each test gets one new unit whose four id and value slots are written raw through slot(), so it
// can start from states that addunitfx might not leave behind. The results are then read from the
// slot number addunitfx returns, from the raw arrays, or through the unitfx lookup by id.
class BtlFx : public ArmyWorld {
public:
    int u = 0;
    void SetUp() override
    {
        ArmyWorld::SetUp();
        u = newunit(newtype(), 1, 2);
    }
    void slot(int i, int id, int v)
    {
        unit[u].fxid[i] = (int16_t)id;
        unit[u].fxval[i] = (int16_t)v;
    }
};

TEST_F(BtlFx, AddOrKeepTheLarger)
{
    struct Case {
        const char *what;
        int id, value, add;
        int slot, stored;
    } cases[] = {
        {"adds to the slot holding the id", UFX_FIRERES, 5, 1, 1, 25},
        {"keeps the larger of old and new", UFX_FIRERES, 5, 0, 1, 20},
        {"takes the larger new value", UFX_FIRERES, 30, 0, 1, 30},
        {"removes with the negated value", UFX_FIRERES, -20, 1, 1, 0},
        {"a new id takes the first free slot", UFX_FEAR, 4, 0, 2, 4},
        {"a new id with add", UFX_FEAR, -4, 1, 2, -4},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The cases share one unit, so every slot is rewritten before each of them. Slot 2 stays
        // empty between held ones, which makes it the first free slot for a new id.
        for (int i = 0; i < 4; i++) slot(i, 0, 0);
        slot(0, UFX_AWE, 3);
        slot(1, UFX_FIRERES, 20);
        slot(3, UFX_COLDRES, 9);
        // With 20 held in slot 1, adding 5 gives 25, while without add the larger of 20 and 5
        // stays 20. Adding -20 gives 0.
        EXPECT_EQ(addunitfx(u, k.id, k.value, k.add), k.slot);
        // This holds for the removal too: the value drops to 0 but the id stays behind in its
        // slot.
        EXPECT_EQ(unit[u].fxid[k.slot], k.id);
        EXPECT_EQ(unit[u].fxval[k.slot], k.stored);
        EXPECT_EQ(unit[u].fxval[0], 3);
        EXPECT_EQ(unit[u].fxval[3], 9);
    }
}

TEST_F(BtlFx, ASlotWithAnIdButNoValueIsFree)
{
    slot(0, UFX_AWE, 3);
    slot(1, UFX_FIRERES, 0);  // removed earlier
    slot(2, 0, 7);            // no id
    slot(3, UFX_COLDRES, 9);
    // Slot 1 comes before the slot without an id, so a zero value alone is enough for a slot to be
    // reused, and its old id is overwritten.
    EXPECT_EQ(addunitfx(u, UFX_FEAR, 6, 0), 1);
    EXPECT_EQ(unitfx(u, UFX_FEAR), 6);
    EXPECT_EQ(unitfx(u, UFX_FIRERES), 0);
    EXPECT_EQ(addunitfx(u, UFX_SHOCKRES, 2, 1), 2);  // the stale 7 is not added to
    EXPECT_EQ(unitfx(u, UFX_SHOCKRES), 2);
    EXPECT_EQ(addunitfx(u, UFX_POISONRES, 1, 1), -1);  // all four in use
    EXPECT_EQ(addunitfx(u, UFX_FEAR, 1, 1), 1);       // a held id still fits
    EXPECT_EQ(unitfx(u, UFX_FEAR), 7);
}

TEST_F(BtlFx, RefusedArgumentsAndTheSixteenBitSlots)
{
    EXPECT_EQ(addunitfx(-1, UFX_FEAR, 1, 1), -1);
    EXPECT_EQ(addunitfx(MAXUNITS, UFX_FEAR, 1, 1), -1);
    EXPECT_EQ(addunitfx(u, 0, 1, 1), -1);
    // An id above 32767 would not fit the signed 16-bit slot.
    EXPECT_EQ(addunitfx(u, 40000, 1, 1), -1);
    EXPECT_EQ(addunitfx(u, UFX_FEAR, 30000, 1), 0);
    // 30000 + 30000 = 60000 is held at 32767; below, 32767 - 70000 = -37233 is held at -32768.
    EXPECT_EQ(addunitfx(u, UFX_FEAR, 30000, 1), 0);
    EXPECT_EQ(unitfx(u, UFX_FEAR), 32767);  // not turned round to a negative
    EXPECT_EQ(addunitfx(u, UFX_FEAR, -70000, 1), 0);
    EXPECT_EQ(unitfx(u, UFX_FEAR), -32768);
}

TEST_F(BtlFx, LogsAtLevelOne)
{
    dbglevel = 0;
    addunitfx(u, UFX_FEAR, 3, 1);
    EXPECT_EQ(slurp("log.txt"), "");
    dbglevel = 1;
    addunitfx(u, UFX_FEAR, 3, 1);
    dbglevel = 0;
    // The log gives the total now in the slot, 3 + 3 = 6, not the amount added. The comparison is
    // with the whole file, so it also shows that the call at level 0 wrote nothing.
    EXPECT_EQ(slurp("log.txt"), "addunitfx: unr0 fx183 fxattr6\n");
}

TEST_F(BtlFx, ClearingKeepsOnlyTheLastingBits)
{
    unit[u].aff = unit[u].ben = unit[u].ben2 = 0xffffffffu;
    clrbtlfx(u);
    // aff: 0-2, 10, 12, 18-26, 30, 31; ben: 25; ben2: 10, 22, 23, 26.
    uint32_t aff = 0x7 | 1u << 10 | 1u << 12 | 0x1ffu << 18 | 3u << 30;
    EXPECT_EQ(unit[u].aff, aff);
    EXPECT_EQ(unit[u].ben, 1u << 25);
    EXPECT_EQ(unit[u].ben2, 1u << 10 | 1u << 22 | 1u << 23 | 1u << 26);
    // The opposite pattern sets just the bits that must go, so a result of zero shows that
    // clearing does not switch the lasting bits on by itself.
    unit[u].aff = ~aff;
    unit[u].ben = ~(1u << 25);
    unit[u].ben2 = ~(1u << 10 | 1u << 22 | 1u << 23 | 1u << 26);
    clrbtlfx(u);
    EXPECT_EQ(unit[u].aff | unit[u].ben | unit[u].ben2, 0u);
}

TEST_F(BtlFx, ClearingRemovesPositiveBattleResistances)
{
    slot(0, UFX_FIRERES, 50);
    slot(1, UFX_COLDRES, -10);  // a weakness stays
    slot(2, UFX_BLOODVENGEANCE, 1);
    slot(3, UFX_FEAR, 5);       // not a battle resistance
    clrbtlfx(u);
    EXPECT_EQ(unitfx(u, UFX_FIRERES), 0);
    EXPECT_EQ(unitfx(u, UFX_COLDRES), -10);
    EXPECT_EQ(unitfx(u, UFX_BLOODVENGEANCE), 0);
    EXPECT_EQ(unitfx(u, UFX_FEAR), 5);
    // Slots 0 and 2 were emptied by the first clearing and now hold two further resistances, while
    // the fear in slot 3 has to survive a second pass.
    slot(0, UFX_SHOCKRES, 10);
    slot(2, UFX_POISONRES, 25);
    clrbtlfx(u);
    EXPECT_EQ(unitfx(u, UFX_SHOCKRES), 0);
    EXPECT_EQ(unitfx(u, UFX_POISONRES), 0);
    EXPECT_EQ(unitfx(u, UFX_FEAR), 5);
}

TEST_F(BtlFx, ClearingIgnoresUnitsOutsideTheTable)
{
    // The two indexes lie just outside either end of the table; the test passes if both calls
    // return.
    clrbtlfx(-1);
    clrbtlfx(MAXUNITS);
    SUCCEED();
}

}  // namespace
