/*
 * Checks the list of enabled mods and the rule for game names. The list is global: enabledmods
 * holds the names in the order they were enabled, and hem is the index of the last one, -1 when
 * the list is empty. Enabling appends, disabling closes the gap, and requests that repeat a name
 * or do not fit leave the list as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/gamename.h"
#include "core/base/modlist.h"
#include "core/tests/scratchdir.h"

// The list outlives a test, so it is emptied on both sides.
struct ModList : ::testing::Test {
    void SetUp() override { clearenabledmods(); }
    void TearDown() override { clearenabledmods(); }
};

TEST_F(ModList, EnablingAppendsOnceInOrder)
{
    EXPECT_EQ(hem, -1);
    enablemod("a.sm");
    enablemod("b.sm");
    enablemod("a.sm");
    ASSERT_EQ(hem, 1);
    EXPECT_STREQ(enabledmods[0], "a.sm");
    EXPECT_STREQ(enabledmods[1], "b.sm");
    EXPECT_EQ(findenabledmod("b.sm"), 1);
    // Names are compared with case.
    EXPECT_EQ(findenabledmod("B.sm"), -1);
    EXPECT_EQ(findenabledmod("c.sm"), -1);
}

TEST_F(ModList, DisablingMovesLaterNamesUp)
{
    for (const char *m : {"a.sm", "b.sm", "c.sm"}) enablemod(m);
    disablemod("a.sm");
    ASSERT_EQ(hem, 1);
    EXPECT_STREQ(enabledmods[0], "b.sm");
    EXPECT_STREQ(enabledmods[1], "c.sm");
    // Disabling a name that is not in the list changes nothing.
    disablemod("zz.sm");
    EXPECT_EQ(hem, 1);
    disablemod("c.sm");
    disablemod("b.sm");
    EXPECT_EQ(hem, -1);
}

TEST_F(ModList, ListHoldsAHundredNamesThatFit)
{
    for (int i = 0; i < 120; i++) enablemod(("m" + std::to_string(i) + ".sm").c_str());
    // Indexes 0 to 99 are filled by m0 to m99; the remaining twenty names are dropped.
    EXPECT_EQ(hem, 99);
    EXPECT_STREQ(enabledmods[99], "m99.sm");
    EXPECT_EQ(findenabledmod("m100.sm"), -1);

    clearenabledmods();
    // A name has room for 99 characters, so one of 100 is not enabled at all, not even cut short.
    std::string toolong(100, 'x');
    enablemod(toolong.c_str());
    EXPECT_EQ(hem, -1);
    std::string fits(99, 'x');
    enablemod(fits.c_str());
    EXPECT_EQ(hem, 0);
}

TEST_F(ModList, EnablingIsLogged)
{
    ScratchDir here;  // the debug log is written in the working directory
    int old = dbglevel;
    dbgreset();
    dbglevel = 1;
    enablemod("a.sm");
    enablemod("b.sm");
    enablemod("a.sm");
    dbglevel = old;
    FILE *f = fopen("log.txt", "rb");
    ASSERT_TRUE(f);
    char buf[400] = {};
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    // The number in brackets is the index found before adding: -1 for a new name, 0 for the
    // repeated a.sm, which leaves hem at 1.
    EXPECT_EQ(std::string(buf, n),
              " Enabledmod a.sm (-1) hem 0\n"
              " Enabledmod b.sm (-1) hem 1\n"
              " Enabledmod a.sm (0) hem 1\n");
}

TEST(GameName, Rules)
{
    // Reserved names are refused whatever their case, but only as whole words, so logs and debug2
    // pass. Dots, slashes, blanks, tabs and the non-ASCII letter are refused anywhere in the name.
    static const struct {
        const char *name;
        int valid;
    } cases[] = {
        {"mygame", 1},  {"My_Game-2", 1}, {"a", 1},      {"", 0},          {"my game", 0},
        {"../x", 0},    {"a/b", 0},       {"a.b", 0},    {".", 0},         {"..", 0},
        {"newlords", 0}, {"NewLords", 0}, {"MAPS", 0},   {"battlemaps", 0}, {"mods", 0},
        {"log", 0},     {"rawsound", 0},  {"doc", 0},    {"key", 0},       {"debug", 0},
        {"logs", 1},    {"debug2", 1},    {"\xe5ngel", 0}, {"tab\t", 0},
    };
    for (auto &c : cases) EXPECT_EQ(validgamename(c.name), c.valid) << "\"" << c.name << "\"";
    EXPECT_EQ(validgamename(nullptr), 0);
    // The longest valid name has 99 characters.
    EXPECT_EQ(validgamename(std::string(99, 'g').c_str()), 1);
    EXPECT_EQ(validgamename(std::string(100, 'g').c_str()), 0);
}
