// Text entries on the console and the deletion of an old game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/tests/scratchdir.h"
#include "core/base/dialogs.h"
#include "world/newgame/savedgames.h"

namespace fs = std::filesystem;

namespace {

// Puts a prepared text file in place of standard input to check what the prompts store, print and
// return, then builds a saved game in a scratch directory and checks what deleteoldgame removes.
// The game tests first point savepath at that directory, so the deletion works on the files they
// put there.
void answer(const std::string &text)
{
    spit("answers.txt", text);
    ASSERT_NE(freopen("answers.txt", "r", stdin), nullptr);
}

TEST(Entries, OneWordCutToTheField)
{
    ScratchDir d;
    // With 60 letters typed and a length of 60, the wanted text is still shorter, so inpstr has a
    // limit of its own besides the length it is given.
    static const std::string sixty = std::string(60, 'x') + "\n";
    struct Case {
        const char *input;
        int length;
        const char *want;
    } cases[] = {
        {"Tharsis\n", 25, "Tharsis"},
        {"  two words\n", 25, "two"},
        {"abcdefghijklmnopqrstuvwxyz0123456789\n", 25, "abcdefghijklmnopqrstuvwxy"},
        {sixty.c_str(), 60, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
    };
    for (const Case &c : cases) {
        answer(c.input);
        char buffer[100];
        // Old contents make a call that returns 1 without storing anything fail the comparison
        // below.
        strcpy(buffer, "old");
        testing::internal::CaptureStdout();
        EXPECT_EQ(inpstr("Enter game name", buffer, c.length, 1), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Enter game name: ");
        EXPECT_STREQ(buffer, c.want) << c.input;
    }
    // An empty file means end of input at once. The program exits then, so the call runs in a
    // death test's child process.
    answer("");
    char buffer[30];
    EXPECT_EXIT(inpline("Enter Game Name", buffer, 25, 1, 1), testing::ExitedWithCode(1),
                "The input ended at the prompt \"Enter Game Name\"");
    // Later tests must not read on from the scratch file.
    freopen("/dev/null", "r", stdin);
}

class OldGame : public testing::Test {
public:
    ScratchDir d;
    std::string game;
    void SetUp() override
    {
        strcpyn(savepath, d.path("save").c_str(), PATHLEN);
        game = d.path("save") + "/Old";
        fs::create_directories(game);
        // The notice is expected on standard output, which needs text only mode. The setting is
        // global, so TearDown clears it again.
        settings.textonly = 1;
    }
    void TearDown() override { settings.textonly = 0; }
    void put(const std::string &name) { spit(game + "/" + name, "x"); }
};

TEST_F(OldGame, EveryFileOfTheGameGoes)
{
    std::string stem = nationstem(3);
    for (const std::string &f : {std::string("ftherlnd"), stem + ".trn", stem + ".2h", stem + ".chk",
                                 std::string("scores.html"), std::string("__randommap_Old.rgb"),
                                 std::string("__randommap_Old.tga"), std::string("__randommap_Old.map")})
        put(f);
    testing::internal::CaptureStdout();
    EXPECT_EQ(deleteoldgame("Old", "A game with this name already exists"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Deleting the old game Old\n");
    // The directory goes only if nothing is left in it, so one unrecognised name in the list above
    // would fail here.
    EXPECT_FALSE(fs::exists(game));
}

TEST_F(OldGame, WhatIsNotTheGamesStays)
{
    put(std::string(nationstem(0)) + ".2h");
    put("notes.txt");
    testing::internal::CaptureStdout();
    // No world or turn file: nothing to tell, the orders file goes anyway.
    EXPECT_EQ(deleteoldgame("Old", "?"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(game + "/" + nationstem(0) + ".2h"));
    EXPECT_TRUE(fs::exists(game + "/notes.txt"));
    // A name that is no game's deletes nothing.
    for (const char *bad : {"", "..", "a/b", "maps", "Old dir"}) EXPECT_EQ(deleteoldgame(bad, "?"), 0) << bad;
    EXPECT_EQ(deleteoldgame(nullptr, "?"), 0);
    EXPECT_TRUE(fs::exists(game + "/notes.txt"));
}

}  // namespace
