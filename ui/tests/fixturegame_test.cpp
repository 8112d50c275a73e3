// The screen tests' game: made the same every time, and the human's turn
// read back with what the map screen works out on entry.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/rules/visibility.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "ui/tests/fixturegame.h"
#include "world/maps/mapview.h"

namespace {

TEST_F(FixtureGame, TheHumansTurnIsLoaded)
{
    EXPECT_EQ(nbrlands, 150);
    EXPECT_EQ(mapview.w, 1600);
    EXPECT_EQ(mapview.h, 1200);
    EXPECT_EQ(gameinfo.era, FIXERA);
    EXPECT_EQ(kingdom[FIXHUMAN].controller, 1);
    for (int n : FIXCOMPUTERS) EXPECT_EQ(kingdom[n].controller, 2) << n;
    int cap = capital();
    ASSERT_GE(cap, 1);
    EXPECT_EQ(land[cap].owner, FIXHUMAN);
    // The value stored on entry must equal one worked out afresh, so a stale or unfilled
    // visibility cache shows up here.
    EXPECT_EQ(land[cap].mapdraw, infolevel(cap, FIXHUMAN, 1));
    // Bits 0, 1, 3 to 7, 9 and 11 must all be set for the nation's own capital; bits 2, 8 and 10
    // may be either way.
    EXPECT_EQ(land[cap].mapdraw & 0xafb, 0xafb);
    int unseen = 0;
    for (int l = 1; l <= nbrlands; l++) unseen += land[l].mapdraw == 0;
    EXPECT_GT(unseen, 100) << "the human sees little of the world in the first turn";
}

TEST_F(FixtureGame, TheSameGameEveryTime)
{
    std::string again = dir.path("again");
    // The second game goes into a sibling directory, so the one SetUp made stays on disk to be
    // compared byte for byte.
    makefixturegame(again);
    for (const char *f : {"ftherlnd", "early_arc.trn"}) {
        ASSERT_TRUE(std::filesystem::exists(gamedir() + "/" + f)) << f;
        EXPECT_EQ(slurp(gamedir() + "/" + f), slurp(again + "/" + FIXTUREGAME + "/" + f)) << f;
    }
}

}  // namespace
