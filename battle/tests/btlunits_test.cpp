// The list of the battle's units, and what preparing a battle empties.
#include <gtest/gtest.h>

#include <vector>

#include "battle/damage/battlespr.h"
#include "battle/round/missiles.h"
#include "battle/tests/battleworld.h"
#include "core/rules/create.h"
#include "core/state/btlstate.h"

namespace {

class BattleUnits : public BattleWorld {};

// A walk sees a unit made above where it stands, not one made below, as a
// walk over the whole table does.
TEST_F(BattleUnits, AWalkSeesWhatIsMadeAheadOfIt)
{
    int t = troop();
    for (int i = 0; i < 10; i++) newunit(t, 1, FIELD);
    newunit(t, 1, FIELD + 1);  // elsewhere: not listed
    for (int i = 0; i < 10; i++) newunit(t, 1, FIELD);
    unit[4].hp = 0;            // a free slot below
    prepare(FIELD, 1, 2);
    std::vector<int> seen;
    for (int u : battleunits()) {
        seen.push_back(u);
        if (u == 6) {
            EXPECT_EQ(::newunit(t, 1, 0), 21);  // made at the end: ahead
            unit[4].hp = 5;                     // brought back behind
            btlunitadd(4);
            btlunitadd(10);                     // put on the field: ahead
        }
    }
    std::vector<int> want = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};
    for (int u = 11; u <= 21; u++) want.push_back(u);
    EXPECT_EQ(seen, want);
    // The next walk has the one made behind.
    seen.clear();
    for (int u : battleunits()) seen.push_back(u);
    EXPECT_EQ(seen.size(), want.size() + 1);
    EXPECT_EQ(seen[4], 4);
    // Between battles nothing joins.
    btlunitsclear();
    batland = -1;
    btlunitadd(3);
    EXPECT_EQ(btlunitnext(-1), -1);
}

// Preparing a battle leaves nothing of the last one in any of its tables,
// also where the last one's field was larger.
TEST_F(BattleUnits, PreparingABattleForgetsTheLastOne)
{
    int t = troop();
    army(1, FIELD, t, 3);
    prepare(FIELD, 1, 2);
    // A unit in the far corner of a larger field, as deploy puts one there.
    int far = btlunitnext(-1);
    ASSERT_GE(far, 0);
    bg[100][200][0] = far;
    squareplaced(far, 100, 200, 0);
    bgmask[119 * BGH + 219] = 1;
    sqdsizetab.row[MAXSQDSIZES - 1] = {42, 3};
    hsm = MAXSQDSIZES - 1;
    hghwalldef = 4;
    btlstate.hghshape = 9;
    addms(1, 1, 2, 2, 0, 10, 1, -1, 0, 1);
    addbattlespr(1, 1, 5, 1, 1);
    prepare(FIELD, 1, 2);
    EXPECT_EQ(bg[100][200][0], -1);
    EXPECT_EQ(bgmask[119 * BGH + 219], 0);
    EXPECT_EQ(sqdsizetab.row[MAXSQDSIZES - 1].sqd, -1);
    EXPECT_EQ(hsm, -1);
    EXPECT_EQ(hghwalldef, -1);
    EXPECT_EQ(btlstate.hghshape, -1);
    EXPECT_EQ(hghmissile, -1);
    EXPECT_EQ(bview.spritepool, -1);
    EXPECT_EQ(batland, FIELD);
}

}  // namespace
