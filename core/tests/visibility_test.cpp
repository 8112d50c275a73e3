// What a nation may know of a province: the bits its holdings, Sovrant,
// enchantments and commanders give, and the one step to the neighbours.
#include <gtest/gtest.h>

#include <functional>

#include "core/content/fxids.h"
#include "core/state/enchlist.h"
#include "core/state/gameinfo.h"
#include "core/state/unitindex.h"
#include "core/tests/armyworld.h"
#include "core/rules/visibility.h"

namespace {

// Nation 1 does the looking and holds nothing in the row at the start, so whatever bits a case
// yields come from what that case sets up. The answers are compared whole, so a bit too many fails
// as surely as one too few.
class Visibility : public ArmyWorld {
public:
    void SetUp() override
    {
        ArmyWorld::SetUp();
        // A winner of 0 or more would end the hiding of provinces, and the field is global, so it
        // is cleared here and again in TearDown.
        gameinfo.winner = -1;
        // 1 - 2 - 3 - 4 in a row, all of nation 5.
        for (int l = 1; l <= 4; l++) {
            land[l].owner = land[l].castle = 5;
            land[l].sovnation = -1;
            // k counts the neighbours written so far: province 1 gets {2}, province 2 gets {1, 3},
            // and province 4 gets {3}.
            int k = 0;
            if (l > 1) geo[l].nbor[k++] = (int16_t)(l - 1);
            if (l < 4) geo[l].nbor[k++] = (int16_t)(l + 1);
        }
    }
    void TearDown() override
    {
        gameinfo.winner = -1;
        ArmyWorld::TearDown();
    }
};

TEST_F(Visibility, WhatEachHoldingShows)
{
    // Sources are or-ed together. The enchantment's 0xab and the Sovrant's 0xcb make 0xeb, and
    // with 0x804, which neither gives alone, the pair shows 0x8ef.
    struct Case {
        const char *what;
        std::function<void()> world;
        int mask;
    } cases[] = {
        {"nothing at all", [] {}, 0},
        {"owned: never the armies", [] { land[2].owner = 1; }, 0xafb},
        {"the castle held", [] { land[2].castle = 1; }, 0xff},
        {"a commander there", [this] { newcom(newtype(), 1, 2); }, 0x347},
        {"a spy there", [this] { typefx(unit[com[newcom(newtype(), 1, 2)].unr].type, UFX_SPY, 1); }, 0xb7f},
        {"a dead commander is no eyes", [this] { unit[com[newcom(newtype(), 1, 2)].unr].hp = 0; }, 0},
        {"another nation's commander", [this] { newcom(newtype(), 2, 2); }, 0},
        {"its Sovrant", [] { land[2].sovnation = 1, land[2].sovstr = 1; }, 0xcb},
        {"a Sovrant of no strength", [] { land[2].sovnation = 1; }, 0},
        {"the world-seeing enchantment", [] { addench(15, -1, -1, 1000), ench[0].nation = 1; }, 0xab},
        {"the same under its Sovrant",
         [] {
             addench(15, -1, -1, 1000), ench[0].nation = 1;
             land[2].sovnation = 1, land[2].sovstr = 2;
         },
         0xab | 0x804 | 0xcb},
        {"a scrying on the province", [] { addench(36, 2, -1, 5), ench[0].nation = 1; }, 0x87f},
        {"eyes next door give the name", [this] { newcom(newtype(), 1, 3); }, 0x1},
        {"a Sovrant next door shows the Sovrant", [] { land[1].sovnation = 1, land[1].sovstr = 1; }, 0x80},
        {"eyes two away give nothing", [this] { newcom(newtype(), 1, 4); }, 0},
    };
    for (const Case &k : cases) {
        reset();
        SetUp();
        k.world();
        EXPECT_EQ(infolevel(2, 1, 1), k.mask) << k.what;
        // The scope lasts until the end of this pass, so the same world is asked once without the
        // unit index and once with it. It comes after k.world() so that the commander is already
        // in place.
        unitindexscope index;
        EXPECT_EQ(infolevel(2, 1, 1), k.mask) << "indexed: " << k.what;
    }
}

TEST_F(Visibility, TheEndOfTheGameAndTheRules)
{
    int c = newcom(newtype(), 1, 2);
    com[c].paths[5] = 1;
    EXPECT_EQ(infolevel(2, 1, 0), 0x347 | SEE_CORPSES) << "a death mage sees the corpses";
    EXPECT_EQ(infolevel(2, 1, 1), 0x347) << "unless asked not to look";
    land[2].owner = 1;
    EXPECT_EQ(infolevel(2, 1, 0), 0xafb | SEE_CORPSES);
    EXPECT_EQ(unitsinland(2, 1), 1);
    EXPECT_EQ(unitsinland(3, 1), 0);
    EXPECT_EQ(infolevel(0, 1, 0), 0) << "the scratch province is seen by nobody";
    EXPECT_EQ(infolevel(2, -1, 0), 0);
    // Once a winner is set the answer is -1, which has all bits set, even for province 3, where
    // nation 1 has nothing.
    gameinfo.winner = 3;
    EXPECT_EQ(infolevel(3, 1, 0), -1);
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program.
    EXPECT_EXIT(infolevel(1505, 1, 0), testing::ExitedWithCode(1), "infolevel: bad lnr");
}

}  // namespace
