// The Main Menu and the saved-game list, in the program itself: the menu's
// items, the roads from it to the screens that exist, and "Choose Game"
// listing, deleting and keeping saved games on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/tests/scratchdir.h"
#include "gfx/tests/support/screentest.h"
#include "ui/menus/menus.h"
#include "ui/tests/fixturegame.h"

namespace fs = std::filesystem;

namespace {

// Quitting rolls the credits until a key.
const std::string ENDROLL = "key Escape\n";

class MainMenu : public testing::Test {
public:
    ScratchDir d;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
    // A saved game's directory with a world file (its content does not
    // matter to the list or to the deletion).
    void game(const std::string &name, bool files = true)
    {
        fs::create_directories(d.path("save/" + name));
        if (files) std::ofstream(d.path("save/" + name + "/ftherlnd")) << "x";
    }
    std::set<std::string> rows(const Dump &b)
    {
        std::set<std::string> out;
        for (const DumpArea &a : b.areas)
            if (a.id >= 1000 && a.id < 1000 + MAXFOUNDGAMES) out.insert(a.text);
        return out;
    }
};

TEST_F(MainMenu, ShowsItsTitleItemsAndVersionAndQuitEndsTheProgramWithZero)
{
    ScriptRun r = RunScripted("waitbox \"Main Menu\"\ndump menu\nwait 1\nclickon \"Quit\"\nwait 5\ndump roll\nwait 1\n" + ENDROLL,
                              "", "SOV3_SEED=1");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The credits roll until the key: its first row comes up from the bottom.
    std::vector<Dump> roll = ReadDumps(r.dump("roll"));
    ASSERT_EQ(roll.size(), 1u);
    const DumpArea *first = roll[0].find("Sovrants 3");
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->y, 100);
    EXPECT_EQ(roll[0].find("Quit"), nullptr) << "the menu is gone";
    std::vector<Dump> b = ReadDumps(r.dump("menu"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].title, "Main Menu");
    for (const char *t : {"Sovrants 3", "The Quellmark", "version 3.04"}) EXPECT_NE(b[0].find(t), nullptr) << t;
    // The menu answers from the intro's first frames: the logo was still up.
    bool logo = false;
    for (const DumpArea &a : b[0].areas) logo |= a.x == 25 && a.y == 480 && a.w == 192 && a.h == 96;
    EXPECT_TRUE(logo) << "the script waited for the intro to end";
    // Each item answers with its own id.
    std::pair<const char *, int> items[] = {{"Create a New Game", 2}, {"Play an Existing Game", 3},
                                            {"Network", 4},           {"Game Tools", 5},
                                            {"Preferences", 7},       {"Quit", 6}};
    for (auto [text, id] : items) {
        const DumpArea *a = b[0].find(text);
        ASSERT_NE(a, nullptr) << text;
        EXPECT_EQ(a->id, id) << text;
    }
}

// From the menu to each screen that is there and back: the screen's box is
// reached and leaving it brings the menu again.
TEST_F(MainMenu, EachEntryReachesItsScreenAndTheMenuComesBack)
{
    struct Road {
        const char *item, *box, *leave;
    } roads[] = {
        {"Create a New Game", "Choose Map", "key Escape"},
        {"Preferences", "Preferences", "clickon \"Exit\""},
        {"Network", "Network", "clickon \"Cancel\""},
        {"Game Tools", "Game Tools", "clickon \"Exit\""},
    };
    for (const Road &w : roads) {
        SCOPED_TRACE(w.item);
        ScratchDir run;
        std::string script = std::string("waitbox \"Main Menu\"\nclickon \"") + w.item + "\"\nwaitbox \"" + w.box +
                             "\"\n" + w.leave + "\nwaitbox \"Main Menu\"\nclickon \"Quit\"\n" + ENDROLL;
        ScriptRun r = RunScripted(script, "-d", "SOV3_SEED=1");
        EXPECT_EQ(r.status, 0) << r.err << r.out;
    }
}

TEST_F(MainMenu, ChooseGameListsOnlyGameDirectoriesAndDeletesOnlyWhenAsked)
{
    game("alpha");
    game("gamma");
    game("beta game");
    game("MaPs");
    game("noturns", false);
    std::ofstream(d.path("save/delta")) << "a file, not a game";
    ScriptRun r = RunScripted("waitbox \"Main Menu\"\nclickon \"Play an Existing Game\"\nwaitbox \"Choose Game\"\n"
                              "dump listed\nwait 1\n"
                              // Kept: the question answered "Cancel".
                              "clickon \"gamma\"\nclickon \"Delete game\"\n"
                              "waittext \"Are you sure you want to delete this game?\"\nclickon \"Cancel\"\n"
                              "waitbox \"Choose Game\"\ndump kept\nwait 1\n"
                              // Deleted: asked and answered.
                              "clickon \"gamma\"\nclickon \"Delete game\"\n"
                              "waittext \"Are you sure you want to delete this game?\"\nclickon \"Delete game\"\n"
                              "waitbox \"Choose Game\"\ndump deleted\nwait 1\n"
                              // A game without save files goes unasked.
                              "clickon \"noturns\"\nclickon \"Delete game\"\nwaitbox \"Choose Game\"\n"
                              "clickon \"alpha\"\nclickon \"Delete game\"\n"
                              "waittext \"Are you sure you want to delete this game?\"\nclickon \"Delete game\"\n"
                              "waitbox \"Choose Game\"\ndump empty\nwait 1\nclickon \"Cancel\"\n"
                              "waitbox \"Main Menu\"\nclickon \"Quit\"\n" + ENDROLL,
                              "", "SOV3_SEED=1");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    using names = std::set<std::string>;
    EXPECT_EQ(rows(ReadDumps(r.dump("listed")).at(0)), (names{"alpha", "gamma", "noturns"}));
    EXPECT_EQ(rows(ReadDumps(r.dump("kept")).at(0)), (names{"alpha", "gamma", "noturns"}));
    EXPECT_EQ(rows(ReadDumps(r.dump("deleted")).at(0)), (names{"alpha", "noturns"}));
    Dump empty = ReadDumps(r.dump("empty")).at(0);
    EXPECT_TRUE(rows(empty).empty());
    for (const char *t : {"Play game", "Delete game", "Cancel"}) EXPECT_NE(empty.find(t), nullptr) << t;
    EXPECT_FALSE(fs::exists(d.path("save/gamma")));
    EXPECT_FALSE(fs::exists(d.path("save/alpha")));
    EXPECT_TRUE(fs::exists(d.path("save/beta game/ftherlnd")));
    EXPECT_TRUE(fs::exists(d.path("save/MaPs/ftherlnd")));
}

// The road from the menu to a turn: the saved game chosen opens its
// human's map screen of turn 1 at once (one human: no list of nations).
TEST_F(MainMenu, ASavedGameChosenOpensTheMapScreenOfItsTurn)
{
    makefixturegame(d.path("save"));
    ScriptRun r = RunScripted("waitbox \"Main Menu\"\nclickon \"Play an Existing Game\"\nwaitbox \"Choose Game\"\n"
                              "clickon \"fixture\"\nclickon \"Play game\"\n"
                              "waitbox \"Messages\"\nclickon \"Exit\"\nwaittext \"End turn\"\ndump map\nwait 1\nquit\n",
                              "", "SOV3_SEED=1 TMPDIR=" + d.dir.string());
    ASSERT_EQ(r.status, 0) << r.err << r.out << r.log;
    EXPECT_NE(r.log.find("ppt: gameturn 1 turn -1\n"), std::string::npos) << r.log;
    std::vector<Dump> map = ReadDumps(r.dump("map"));
    ASSERT_FALSE(map.empty());
    EXPECT_NE(map.back().find("End turn"), nullptr);
}

TEST_F(MainMenu, WithoutGamesChooseGameSaysSoAndReturnsToTheMenu)
{
    ScriptRun r = RunScripted("waitbox \"Main Menu\"\nclickon \"Play an Existing Game\"\n"
                              "waittext \"No games have been created\"\nkey Return\n"
                              "waitbox \"Main Menu\"\nclickon \"Quit\"\n" + ENDROLL,
                              "", "SOV3_SEED=1");
    EXPECT_EQ(r.status, 0) << r.err << r.out;
}

}  // namespace

// The list without a window: at most 250 names, in listing order.
TEST(FindGames, StopsAtTheListsCapacity)
{
    ScratchDir d;
    fs::create_directories(d.path("save"));
    for (int i = 0; i < 300; i++) fs::create_directories(d.path("save/g" + std::to_string(i)));
    char old[PATHLEN];
    strcpyn(old, savepath, PATHLEN);
    strcpyn(savepath, d.path("save").c_str(), PATHLEN);
    findgames(savepath);
    EXPECT_EQ(foundlast, MAXFOUNDGAMES - 1);
    std::set<std::string> seen;
    for (int i = 0; i <= foundlast; i++) seen.insert(foundgames[i]);
    EXPECT_EQ(seen.size(), size_t(MAXFOUNDGAMES));
    strcpyn(savepath, old, PATHLEN);
}
