// The in-game Settings in the window on the fixture game's human turn: what
// the menu and its "Game Settings" and "Active Mods" boxes show for the
// nation's controller, the game's settings and its mods.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/str.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "ui/menus/modprefs.h"
#include "ui/menus/settingsmenu.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/box.h"

namespace {

// Runs the settings menu in a scripted window on the fixture game. A test hands SeamScript its
// steps, calls settingsmenu, which plays them, and then reads the dumps that the script wrote.
class SettingsMenu : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        // The skip leaves SetUp before the game is loaded or the window opened, but gtest still
        // calls TearDown, which therefore has to cope with an empty win.
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before a window is opened on a game that did not load.
        if (HasFatalFailure()) return;
        openfixturewindow(win);
        SetBoxFade(0);
        leavegame = 0;
        masterpass[0] = 0;
    }
    void TearDown() override
    {
        // The screen runs once more while the window still exists; after a skip there is none.
        if (win) RunScreen(0, 0);
        win.reset();
        leavegame = 0;
        masterpass[0] = 0;
        FixtureGame::TearDown();
    }
    // The texts of a dump's areas.
    static std::vector<std::string> texts(const std::string &path)
    {
        // Flattens all dumps of the file into one list, losing which box or area a text came from.
        std::vector<std::string> out;
        for (const Dump &d : ReadDumps(path))
            for (const DumpArea &a : d.areas) out.push_back(a.text);
        return out;
    }
};

// Fills the game's mod list from pairs of major and minor version. Names go by position, so it
// takes three pairs at most. hghmod is the highest index in use, not a count: three pairs give 2.
void mods(std::initializer_list<std::pair<int, int>> versions)
{
    const char *names[] = {"alpha.sm", "beta.sm", "gamma.sm"};
    gameinfo.hghmod = int16_t(versions.size() - 1);
    int i = 0;
    for (auto [major, minor] : versions) {
        // m is bound to place i before i++ below moves on, so name and version land in the same
        // record.
        gamemodrec &m = gameinfo.mod[i];
        strcpyn(m.name, names[i++], sizeof m.name);
        m.major = int16_t(major), m.minor = int16_t(minor);
    }
}

// Each row sets the game up and names texts the three boxes show or do
// not show; "required" stands for any victory line.
TEST_F(SettingsMenu, ShowsTheNationsControllerTheGamesSettingsAndItsMods)
{
    struct row {
        const char *what;
        std::function<void()> set;
        std::vector<std::string> shown, absent;
    };
    // The minor version gets two digits unless it is 0: 3 shows as 2.03, 10 as 2.10, 0 as 2.0. The
    // row without a victory condition still sets a value of 40, which shows that the condition and
    // not the value brings the line up.
    const std::vector<row> rows = {
        {"a human nation",
         [] {},
         {"Become computer controlled", "View game settings", "Quit without saving", "Save game and quit",
          "Video preferences", "Audio preferences", "Exit"},
         {"View active mods", "Master password active", "Cheat prevention is disabled", "Random events are rare"}},
        {"a computer player of level 2, type 0",
         [] {
             kingdom[FIXHUMAN].controller = 2;
             kingdom[FIXHUMAN].ailevel = 2;
             kingdom[FIXHUMAN].aggression = 0;
         },
         {"Player is controlled by Normal AI", "Type: Random"},
         {"Become computer controlled"}},
        {"a computer player of level 5, type 3",
         [] {
             kingdom[FIXHUMAN].controller = 2;
             kingdom[FIXHUMAN].ailevel = 5;
             kingdom[FIXHUMAN].aggression = 3;
         },
         {"Player is controlled by Impossible AI", "Type: Aggressive"},
         {"Become computer controlled"}},
        {"three mods", [] { mods({{2, 3}, {2, 10}, {2, 0}}); },
         {"View active mods", "Active Mods", "alpha.sm (version 2.03)", "beta.sm (version 2.10)",
          "gamma.sm (version 2.0)"},
         {}},
        {"no victory condition", [] { gameinfo.victorycond = 0, gameinfo.victoryvalue = 40; }, {}, {"required"}},
        {"provinces to win", [] { gameinfo.victorycond = 3, gameinfo.victoryvalue = 40; },
         {"Provinces required 40"}, {}},
        {"research to win", [] { gameinfo.victorycond = 4, gameinfo.victoryvalue = 7; },
         {"Research points required 7"}, {}},
        {"a master password, rare events, no cheat check",
         [] {
             strcpyn(masterpass, "sesame", sizeof masterpass);
             gameinfo.eventrarity = 2;
             gameinfo.options |= OPT_NOCHEATCHECK;
         },
         {"Master password active", "Random events are rare", "Cheat prevention is disabled"},
         {}},
        {"the game's figures",
         [] {
             gameinfo.indepstr = -3, gameinfo.sitefreq = 45;
             gameinfo.goldmult = 150, gameinfo.resmult = 75, gameinfo.supplymult = 200;
         },
         {"Independent strength -3", "Magic site frequency 45", "Money multiple 150", "Resource multiple 75",
          "Supply multiple 200"},
         {}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // Loading the turn again undoes what the row before changed in the kingdom and the game's
        // settings. The password is emptied separately.
        loadfixtureturn();
        masterpass[0] = 0;
        r.set();
        // Each click follows a wait for its box, and each box is left again before the next step,
        // so the script is back in "Settings" whenever a further part is added.
        std::string script = "waitbox \"Settings\"\ndump menu\nwait 1\nclickon \"View game settings\"\n"
                             "waitbox \"Game Settings\"\ndump game\nwait 1\nkey Escape\nwaitbox \"Settings\"\n";
        // Without mods the menu has no such button, as the first row checks, and the script would
        // have nothing to click on.
        if (gameinfo.hghmod >= 0)
            script += "clickon \"View active mods\"\nwaittext \"Active Mods\"\ndump mods\nwait 1\nkey Return\n"
                      "waitbox \"Settings\"\n";
        script += "key Escape\n";
        // Only rows with mods write this dump. Left in place, the file of the "three mods" row
        // would be read again by the rows after it.
        std::remove(win->dump("mods").c_str());
        SeamScript(script.c_str());
        // The call returns when the script's last Escape closes the menu; 999 is its answer then,
        // and leavegame stays 0.
        EXPECT_EQ(settingsmenu(FIXHUMAN, FIXTUREGAME, 1, 1, 0), 999);
        RunScreen(0, 0);
        EXPECT_TRUE(SeamDone()) << "the menu closed at line " << SeamLine();
        EXPECT_EQ(leavegame, 0);
        // A row without mods has no such dump, which has to read as an empty list.
        std::vector<std::string> all = texts(win->dump("menu")), game = texts(win->dump("game")),
                                 mods = texts(win->dump("mods"));
        all.insert(all.end(), game.begin(), game.end());
        all.insert(all.end(), mods.begin(), mods.end());
        auto has = [&](const std::string &t) { return std::find(all.begin(), all.end(), t) != all.end(); };
        for (const std::string &t : r.shown) EXPECT_TRUE(has(t)) << t;
        for (const std::string &t : r.absent) {
            if (t != "required") {
                EXPECT_FALSE(has(t)) << t;
                continue;
            }
            // Victory lines end in a number, so an exact comparison could not rule them out; the
            // word is searched for inside each text.
            for (const std::string &a : all) EXPECT_EQ(a.find("required"), std::string::npos) << a;
        }
    }
}

// Cancelled, nothing changes; "Go ahead" hands the nation to a normal
// computer player and the menu then shows the level instead of the button.
TEST_F(SettingsMenu, BecomeComputerControlledAsksFirst)
{
    // The question is put twice: the first is cancelled, the second is marked while still open and
    // then accepted. The mark therefore sees the state after Cancel and before "Go ahead".
    SeamScript("waitbox \"Settings\"\nclickon \"Become computer controlled\"\n"
               "waitbox \"Become computer controlled\"\nclickon \"Cancel\"\nwaitbox \"Settings\"\n"
               "clickon \"Become computer controlled\"\nwaitbox \"Become computer controlled\"\n"
               "mark asked\nclickon \"Go ahead\"\nwaitbox \"Settings\"\ndump after\nwait 1\nkey Escape\n");
    // No controller has this value, so a script that never reaches its mark fails the check for 1
    // below.
    int controller = -9;
    seammark = nullptr;
    // The lambda captures nothing and reaches the local variable through this static pointer.
    static int *seen;
    seen = &controller;
    seammark = [](const char *) { *seen = kingdom[FIXHUMAN].controller; };
    settingsmenu(FIXHUMAN, FIXTUREGAME, 1, 1, 0);
    RunScreen(0, 0);
    // The hook writes to a local of this test, so it must be gone before the test returns.
    seammark = nullptr;
    EXPECT_TRUE(SeamDone()) << SeamLine();
    EXPECT_EQ(controller, 1) << "Cancel left the nation human";
    EXPECT_EQ(kingdom[FIXHUMAN].controller, 2);
    EXPECT_EQ(kingdom[FIXHUMAN].ailevel, 2);
    // at() throws when the dump is missing, which fails the test instead of reading beyond an
    // empty list.
    Dump after = ReadDumps(win->dump("after")).at(0);
    EXPECT_NE(after.find("Player is controlled by Normal AI"), nullptr);
    EXPECT_EQ(after.find("Become computer controlled"), nullptr);
}

TEST(SettingsNames, LevelAndTypeNamesAndVersionTexts)
{
    EXPECT_STREQ(ailevelname(0), "None");
    EXPECT_STREQ(ailevelname(5), "Impossible AI");
    EXPECT_STREQ(aitypename(2), "Defensive");
    // Values from a file outside the tables.
    for (int bad : {-1, 6, 300}) EXPECT_STREQ(ailevelname(bad), "?") << bad;
    // The types run from 0 to 3, so 4 is the first value past the table; for the levels above it
    // is 6.
    for (int bad : {-1, 4}) EXPECT_STREQ(aitypename(bad), "?") << bad;
    struct {
        int major, minor;
        const char *text;
    } versions[] = {{1, 5, "1.05"}, {1, 9, "1.09"}, {1, 10, "1.10"}, {1, 15, "1.15"}, {1, 0, "1.0"}, {2, 3, "2.03"}};
    for (auto v : versions) EXPECT_EQ(versiontext(v.major, v.minor), v.text) << v.major << "." << v.minor;
}

}  // namespace
