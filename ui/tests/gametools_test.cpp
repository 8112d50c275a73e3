// "Game Tools" and the tutorial in the window: the menu's roads that return
// to it, and the tutorial game put into the saved games from the data
// directory (the old one replaced only when the player agrees, a failed
// copy said), with the leave-game flag cleared after its game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/tests/scratchdir.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "ui/menus/gametools.h"
#include "ui/menus/settingsmenu.h"
#include "ui/menus/playturn.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/gui.h"

namespace fs = std::filesystem;

namespace {

// The games the tutorial started, with the files of its directory then.
struct started {
    std::string gname;
    std::vector<std::string> files;
};
std::vector<started> plays;

void watchplay(char *gname)
{
    started s{gname, {}};
    for (const auto &e : fs::directory_iterator(fs::path(savepath) / gname)) s.files.push_back(e.path().filename());
    std::sort(s.files.begin(), s.files.end());
    plays.push_back(s);
    // The game was left from its Settings.
    leavegame = 1;
}

class GameTools : public testing::Test {
public:
    ScratchDir dir;
    settingsrec keep = settings;
    char keepdata[PATHLEN], keepsave[PATHLEN];
    std::unique_ptr<ScriptedWindow> win;
    std::string trn;
    static void SetUpTestSuite() { loadfixturecontent(); }
    void SetUp() override
    {
        trn = std::string(nationstem(TUTNATION)) + ".trn";
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        strcpyn(keepdata, datapath, PATHLEN);
        strcpyn(keepsave, savepath, PATHLEN);
        openfixturewindow(win);
        if (HasFatalFailure()) return;
        SetBoxFade(0);
        fs::create_directories(dir.path("save"));
        strcpyn(savepath, dir.path("save").c_str(), PATHLEN);
        plays.clear();
        tutorialplay = watchplay;
        leavegame = 0;
    }
    void TearDown() override
    {
        if (win) RunScreen(0, 0);
        win.reset();
        tutorialplay = playturn;
        leavegame = 0;
        settings = keep;
        strcpyn(datapath, keepdata, PATHLEN);
        strcpyn(savepath, keepsave, PATHLEN);
    }
    std::string tutdata(const std::string &file) const { return fixturedata() + "/tutdata/" + file; }
    std::string saved(const std::string &file) const { return dir.path("save/tutorial/" + file); }
    static void run(const std::string &script, void (*screen)())
    {
        SeamScript(script.c_str());
        screen();
        RunScreen(0, 0);
        EXPECT_TRUE(SeamDone()) << "the screen closed at line " << SeamLine();
    }
};

const std::string START = "waitbox \"Play Tutorial\"\nclickon \"Play tutorial\"\n";

// Started, the game is the data's and is played; started again, the old
// game is asked about: kept byte for byte when declined, replaced when
// deleted.
TEST_F(GameTools, TheTutorialReplacesTheOldGameOnlyWhenDeleted)
{
    ASSERT_TRUE(fs::exists(tutdata("ftherlnd"))) << "the build makes the tutorial game";
    ASSERT_TRUE(fs::exists(tutdata(trn)));
    run(START, playtutorial);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].gname, "tutorial");
    std::vector<std::string> both = {trn, "ftherlnd"};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(plays[0].files, both);
    EXPECT_EQ(leavegame, 0) << "cleared after the tutorial's game";
    for (const std::string &f : {std::string("ftherlnd"), trn}) EXPECT_EQ(slurp(saved(f)), slurp(tutdata(f))) << f;

    spit(saved("ftherlnd"), "the old game");
    run(START + "waittext \"Delete game\"\nclickon \"Cancel\"\n", playtutorial);
    EXPECT_EQ(plays.size(), 1u) << "declined: nothing is played";
    EXPECT_EQ(slurp(saved("ftherlnd")), "the old game");

    run(START + "waittext \"Delete game\"\nclickon \"Delete game\"\n", playtutorial);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(slurp(saved("ftherlnd")), slurp(tutdata("ftherlnd")));
}

// Cancel leaves everything alone; without the data the copy fails with its
// message and no game is played.
TEST_F(GameTools, TheTutorialCancelledOrWithoutItsData)
{
    run("waitbox \"Play Tutorial\"\nclickon \"Cancel\"\n", playtutorial);
    EXPECT_FALSE(fs::exists(dir.path("save/tutorial")));

    fs::create_directories(dir.path("nodata"));
    strcpyn(datapath, dir.path("nodata").c_str(), PATHLEN);
    run(START + "waittext \"Failed to copy tutorial to your saved games\"\nkey Return\n", playtutorial);
    EXPECT_TRUE(plays.empty());
    EXPECT_TRUE(fs::is_directory(dir.path("save/tutorial")));
    EXPECT_FALSE(fs::exists(saved("ftherlnd")));
}

// The menu's items, a cancelled era choice and the tutorial's box lead back
// to the menu; Exit leaves it.
TEST_F(GameTools, TheMenuAndTheRoadsBackToIt)
{
    run("waitbox \"Game Tools\"\ndump menu\nwait 1\nclickon \"Create a Pretender God\"\nwaitbox \"Select Era\"\n"
        "key Escape\nwaitbox \"Game Tools\"\nclickon \"Tutorial\"\nwaitbox \"Play Tutorial\"\nkey Escape\n"
        "waitbox \"Game Tools\"\nkey Escape\n",
        gametools);
    Dump d = ReadDumps(win->dump("menu")).at(0);
    for (const char *t : {"Create a Pretender God", "Map Editor", "Battleground Editor", "Random Map Creator",
                          "Tutorial", "Exit"})
        EXPECT_NE(d.find(t), nullptr) << t;
    EXPECT_TRUE(plays.empty());
}

}  // namespace
