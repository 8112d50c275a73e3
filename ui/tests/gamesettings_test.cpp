// "Game Settings" and "Set Victory Condition" through the script seam: each
// line clicked at the end of its range, the cycles of the two-way lines,
// the victory-point provinces kept only for the conditions that count
// them, and the master password kept out of the screen and the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/dbg.h"
#include "core/files/fileheader.h"
#include "core/state/gameinfo.h"
#include "ui/newgame/settings.h"
#include "ui/tests/newgamescreens.h"
#include "world/newgame/settings.h"

namespace fs = std::filesystem;

namespace {

class GameSettings : public NewGameScreen {
public:
    settingsrec kept = settings;
    void TearDown() override
    {
        settings = kept;
        gamemasterpass[0] = 0;
        NewGameScreen::TearDown();
    }
};

TEST_F(GameSettings, EachLineStepsAndWrapsAtTheEndsOfItsRange)
{
    struct Case {
        const char *what;
        std::function<void()> setup;   // the command line's value
        int line;
        const char *button;            // "" left, "right"
        std::function<int()> value;
        int expect;
        std::string shown;             // the line after the click
    };
    const Case cases[] = {
        {"starting provinces 9 -> 1", [] { settings.startprov = 9; }, SET_STARTPROV, "", [] { return int(gameinfo.startprovs); }, 1,
         "Number of starting provinces 1"},
        {"starting provinces 1 -> 9 by a right click", [] { settings.startprov = 1; }, SET_STARTPROV, "right",
         [] { return int(gameinfo.startprovs); }, 9, "Number of starting provinces 9"},
        {"independents 9 -> 0", [] { settings.indepstr = 9; }, SET_INDEP, "", [] { return int(gameinfo.indepstr); }, 0,
         "Strength of independents 0"},
        {"independents 0 -> 9 by a right click", [] { settings.indepstr = 0; }, SET_INDEP, "right",
         [] { return int(gameinfo.indepstr); }, 9, "Strength of independents 9"},
        {"sites 75 -> 0", [] { settings.magicsites = 75; }, SET_SITES, "", [] { return int(gameinfo.sitefreq); }, 0,
         "Special site frequency 0"},
        {"sites 0 -> 75 by a right click", [] { settings.magicsites = 0; }, SET_SITES, "right",
         [] { return int(gameinfo.sitefreq); }, 75, "Special site frequency 75"},
        {"money 300 stays", [] { settings.richness = 300; }, SET_GOLD, "", [] { return int(gameinfo.goldmult); }, 300,
         "Money multiple: 300"},
        {"money 50 stays by a right click", [] { settings.richness = 50; }, SET_GOLD, "right",
         [] { return int(gameinfo.goldmult); }, 50, "Money multiple: 50"},
        {"resources 100 -> 125", [] {}, SET_RESOURCES, "", [] { return int(gameinfo.resmult); }, 125,
         "Resource multiple: 125"},
        {"Hall of Fame 15 -> 5", [] { settings.hofsize = 15; }, SET_HOF, "", [] { return int(gameinfo.hofsize); }, 5,
         "Hall of Fame entries: 5"},
        {"Hall of Fame 5 -> 15 by a right click", [] { settings.hofsize = 5; }, SET_HOF, "right",
         [] { return int(gameinfo.hofsize); }, 15, "Hall of Fame entries: 15"},
        {"common events become rare", [] {}, SET_COMMON, "", [] { return int(gameinfo.eventrarity); }, 2,
         "Random events are rare"},
        {"graphs enabled -> info on other nations disabled", [] {}, SET_GRAPHS, "",
         [] { return int(gameinfo.options & (OPT_NOINFO | OPT_NOGRAPHS)); }, int(OPT_NOINFO),
         "Info on other nations is disabled"},
        {"graphs enabled -> graphs disabled by a right click", [] {}, SET_GRAPHS, "right",
         [] { return int(gameinfo.options & (OPT_NOINFO | OPT_NOGRAPHS)); }, int(OPT_NOGRAPHS),
         "Score graphs are disabled"},
        {"standard research -> difficult", [] { settings.research = 1; }, SET_STANDARD, "",
         [] { return int(gameinfo.researchdiff); }, 2, "Magic research is difficult"},
        {"easy research -> very difficult by a right click", [] { settings.research = 0; }, SET_EASY, "right",
         [] { return int(gameinfo.researchdiff); }, 3, "Magic research is very difficult"},
        {"renaming allowed", [] {}, SET_RENAMING, "", [] { return int(gameinfo.options & OPT_RENAMING); },
         int(OPT_RENAMING), "Renaming allowed"},
        {"cheat prevention disabled", [] {}, SET_CHEATS, "", [] { return int(gameinfo.options & OPT_NOCHEATCHECK); },
         int(OPT_NOCHEATCHECK), "Cheat prevention is disabled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings = kept;
        c.setup();
        bool seen = false;
        script(std::string("waitbox \"Game Settings\"\nclickid ") + std::to_string(c.line) + " " + c.button +
                   "\nwait 2\nmark after\nkey Return\n",
               [&](const std::string &) {
                   seen = true;
                   EXPECT_TRUE(shown(c.shown));
               });
        EXPECT_EQ(gamesettingsbox(2), 1);
        EXPECT_TRUE(seen);
        EXPECT_EQ(c.value(), c.expect);
        RunScreen(0, 0);
    }
    // Cancel gives 0.
    script("waitbox \"Game Settings\"\nkey Escape\n");
    EXPECT_EQ(gamesettingsbox(2), 0);
}

// The victory-point provinces stay only for a game won by victory points;
// a cumulative game's victory box opens at the game's value, and its Ok
// keeps it.
TEST_F(GameSettings, TheVictoryConditionAndItsProvinces)
{
    script("waitbox \"Game Settings\"\nkey Return\n");
    EXPECT_EQ(gamesettingsbox(2), 1);
    EXPECT_EQ(gameinfo.victorycond, 0);
    EXPECT_EQ(newgame.vpprovinces[0], 0) << "a standard victory has no victory-point provinces";
    RunScreen(0, 0);

    settings.summervp = 1;
    int value = -1;
    script("waitbox \"Game Settings\"\nclickon \"Victory Points (cumulative)\"\nwaitbox \"Set Victory Condition\"\n"
           "wait 1\nmark slider\nkey Return\nwaitbox \"Game Settings\"\nkey Return\n",
           [&](const std::string &) {
               // The first slider is the required points'.
               for (int i = areas; i >= 0; i--)
                   if (area[i].h > 0 && area[i].kind == IT_SLIDER && area[i].bound) value = *(int *)area[i].bound;
               EXPECT_TRUE(shown("Required victory points"));
               EXPECT_TRUE(shown("Nbr of 1 vp provinces"));
           });
    EXPECT_EQ(gamesettingsbox(2), 1);
    EXPECT_EQ(value, 10) << "the slider starts at the game's value";
    EXPECT_EQ(gameinfo.victorycond, 5);
    EXPECT_EQ(gameinfo.victoryvalue, 10);
    EXPECT_EQ(newgame.vpprovinces[0], 5) << "kept for victory points";
    RunScreen(0, 0);

    // Going to provinces and back to the cumulative points keeps the
    // points' value; provinces keep theirs apart.
    script("waitbox \"Game Settings\"\nclickid 40\nwaitbox \"Set Victory Condition\"\n"
           "clickon \"Victory by provinces\"\nwait 2\nmark provinces\nclickon \"Victory by victory points\"\nwait 2\nkey Return\n"
           "waitbox \"Game Settings\"\nkey Return\n",
           [&](const std::string &) { EXPECT_TRUE(shown("Required number of provinces")); });
    EXPECT_EQ(gamesettingsbox(2), 1);
    EXPECT_EQ(gameinfo.victorycond, 1);
    EXPECT_EQ(gameinfo.victoryvalue, 10);
}

// The master password is typed into a field that shows stars, and shows as
// stars on its line; neither the screen's texts nor the log hold it.
TEST_F(GameSettings, TheMasterPasswordNeverShowsInClear)
{
    dbglevel = 3;
    std::string texts;
    script("waitbox \"Game Settings\"\nclickid 50\nwait 2\ntype \"sesame\"\nwait 1\ndump typing\nkey Return\n"
           "waitbox \"Game Settings\"\nwait 1\nmark line\nkey Return\n",
           [&](const std::string &) {
               EXPECT_TRUE(shown("Master Password: ******"));
               for (int i = 0; i <= areas; i++) texts += area[i].text;
           });
    EXPECT_EQ(gamesettingsbox(2), 1);
    EXPECT_STREQ(gamemasterpass, "sesame");
    for (const Dump &d : ReadDumps(win->dump("typing")))
        for (const DumpArea &a : d.areas) texts += a.text;
    EXPECT_EQ(texts.find("sesame"), std::string::npos);
    EXPECT_EQ(slurp("log.txt").find("sesame"), std::string::npos);
    dbglevel = 0;
}

// A masked field draws what a plain field of as many stars draws, and not
// what the plain field of the password draws.
TEST_F(GameSettings, AMaskedFieldDrawsStars)
{
    auto field = [&](bool masked, const char *text, const char *name) {
        static char buf[40];
        strcpyn(buf, text, sizeof buf);
        NewBox();
        AddBoxText(0, "Enter password");
        if (masked) AddPasswordInput(buf, 20, 1, "%s", "");
        else AddTextInput(buf, 20, 1, "%s", "");
        AddBoxText(2, "Ok");
        PlaceBox(-1, -1);
        // The pointer away from the box: nothing shows hovered.
        SeamScript((std::string("move 5 5\nwait 2\nshot ") + name + "\nwait 1\nclickon \"Ok\"\n").c_str());
        while (RunScreen(1, 0) != 2) {
        }
        guistate.focus = nullptr;
        RunScreen(0, 0);
        return LoadShot(win->shot(name));
    };
    Shot masked = field(true, "sesame", "masked"), stars = field(false, "******", "stars"),
         clear = field(false, "sesame", "clear");
    ASSERT_TRUE(masked.ok() && stars.ok() && clear.ok());
    auto differing = [](const Shot &a, const Shot &b) {
        int n = 0;
        for (size_t i = 0; i < a.rgba.size(); i++) n += a.rgba[i] != b.rgba[i];
        return n;
    };
    EXPECT_EQ(differing(masked, stars), 0);
    EXPECT_GT(differing(masked, clear), 0);
}

}  // namespace
