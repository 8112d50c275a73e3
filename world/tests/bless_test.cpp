// The blessing text of a nation's god: the minor effect of each path from
// level 4, the major one from 9.
#include <gtest/gtest.h>

#include <string>

#include "core/content/spell.h"
#include "world/gods/bless.h"
#include "world/tests/godworld.h"

namespace {

class Bless : public GodWorld {};

// Each path is tested alone, just below the first threshold and at both thresholds. The return
// value counts paths that give something, not effects, so it stays 1 at level 9 although two
// effects are listed.
TEST_F(Bless, EachPathAtLevelsFourAndNine)
{
    struct Case {
        int path;
        const char *at4, *at9;
    };
    const Case cases[] = {
        {PATH_FIRE, "Attack Skill +2", "Attack Skill +4, Flaming weapons"},
        {PATH_AIR, "Air Shield 20%", "Air Shield 70%, Shock resistance +75%"},
        {PATH_WATER, "Defence Skill +2", "Defence Skill +4, Quickness"},
        {PATH_EARTH, "Reinvigoration +2", "Reinvigoration +4, Protection +4"},
        {PATH_ASTRAL, "Magic Resistance +1", "Magic Resistance +3, Twist Fate"},
        {PATH_DEATH, "Affliction chance +100%", "Affliction chance +350%, Death weapons"},
        {PATH_NATURE, "Regeneration +5%", "Regeneration +15%, Berserk +2"},
        {PATH_BLOOD, "Strength +2", "Strength +4, Death Curse"},
    };
    char buf[400];
    for (const Case &k : cases) {
        // Without this the path of the previous case would still be at 9 and add its text.
        memset(kingdom[N].godpaths, 0, sizeof kingdom[N].godpaths);
        kingdom[N].godpaths[k.path] = 3;
        EXPECT_EQ(blesstext(N, buf, sizeof buf), 0) << k.path;
        EXPECT_STREQ(buf, "") << k.path;
        kingdom[N].godpaths[k.path] = 4;
        EXPECT_EQ(blesstext(N, buf, sizeof buf), 1) << k.path;
        EXPECT_STREQ(buf, k.at4);
        // The level 9 text replaces the level 4 one: the first bonus has grown and is listed once,
        // with the major effect after it.
        kingdom[N].godpaths[k.path] = 9;
        EXPECT_EQ(blesstext(N, buf, sizeof buf), 1) << k.path;
        EXPECT_STREQ(buf, k.at9);
    }
}

// Blood is set before air, yet air must come first in the text, so the order is that of the paths.
// Air at 10 shows 80% against 70% at 9, while blood at 5 still gives the +2 of level 4.
TEST_F(Bless, PathsJoinInOrderAndHolyGivesNone)
{
    memset(kingdom[N].godpaths, 0, sizeof kingdom[N].godpaths);
    kingdom[N].godpaths[PATH_BLOOD] = 5;
    kingdom[N].godpaths[PATH_AIR] = 10;
    kingdom[N].godpaths[PATH_HOLY] = 9;
    char buf[400];
    EXPECT_EQ(blesstext(N, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "Air Shield 80%, Shock resistance +75%, Strength +2");
    // A short buffer is cut, never overrun.
    char small[12];
    // The count is still 2 although the text is cut. Twelve bytes hold 11 characters and the
    // terminator.
    EXPECT_EQ(blesstext(N, small, sizeof small), 2);
    EXPECT_EQ(std::string(small), std::string("Air Shield 80%").substr(0, 11));
    EXPECT_EQ(blesstext(INDEPS, buf, sizeof buf), 0) << "the independents have no god";
    // The exit is checked in a child process, so the test program itself goes on.
    EXPECT_EXIT(blesstext(N, nullptr, 10), testing::ExitedWithCode(1), "Bad BEI");
}

}  // namespace
