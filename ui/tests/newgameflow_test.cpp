// A new game made in the window, every screen answered by a script: the map
// chosen and its preview, the name, the era, the participants, the
// designer and the settings, with each step's way back taken once; the
// game is written, and the same script with the same seeds writes the
// same bytes. A random map's generator shows its boxes without the fade,
// then the world's creation shows its progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/tests/scratchdir.h"
#include "gfx/tests/support/screentest.h"

#include "core/base/notice.h"
#include "core/base/rng.h"
#include "core/files/fileheader.h"
#include "core/state/kingdoms.h"
#include "core/state/progress.h"
#include "core/state/units.h"
#include "ui/tests/newgamescreens.h"
#include "world/newgame/cng.h"
#include "world/newgame/participants.h"

namespace fs = std::filesystem;

namespace {

class NewGameFlow : public NewGameScreen {
public:
    // The designer of the human the participants made: its nation's box,
    // Ready, the name and the title's box.
    static std::string designer(const std::string &god)
    {
        return "waittext \"Ok\"\nkey Return\nwaitbox \"Design Pretender God\"\nclickon \"Ready\"\n"
               "waitbox \"Enter the name of your God\"\ntype \"" + god + "\"\nkey Return\nwaittext \"Ok\"\nwait 1\n"
               "clickon \"Ok\"\n";
    }
    // The chooser's map and its preview, taken.
    static std::string eye() { return "waitbox \"Choose Map\"\nclickon \"eye\"\nwaitbox \"eye\"\nclickon \"Ok\"\n"; }
    // The whole creation with every way back taken once.
    static std::string road(const std::string &game)
    {
        return "waitbox \"Choose Map\"\nclickon \"eye\"\nwaitbox \"eye\"\nclickon \"Cancel\"\n" + eye() +
               "waitbox \"Enter game name\"\ntype \"" + game + "\"\nkey Return\n"
               "waitbox \"Select Era\"\nclickon \"Cancel\"\n" + eye() +
               "waitbox \"Select Era\"\nclickon \"Early Ages\"\n"
               "waitbox \"Choose Participants\"\nkey Escape\n"
               "waitbox \"Select Era\"\nclickon \"Early Ages\"\n"
               "waitbox \"Choose Participants\"\nkey n\nwait 1\nkey Return\n" + designer("Firstgod") +
               "waitbox \"Game Settings\"\nkey Escape\n"
               "waitbox \"Choose Participants\"\nwait 1\nmark again\nkey Return\n" + designer("Testgod") +
               "waitbox \"Game Settings\"\nkey Return\n";
    }
    int make(const std::string &save, const std::string &game)
    {
        fs::create_directories(save);
        strcpyn(savepath, save.c_str(), PATHLEN);
        seedrnd(9);
        vsrand(9);
        char out[100] = "";
        int made = cng(nullptr, 0, out);
        EXPECT_EQ(out, game);
        return made;
    }
};

TEST_F(NewGameFlow, EveryScreenInTurnWithEachWayBack)
{
    int slots = -1;
    script(road("g1"), [&](const std::string &) { slots = partlist.last + 1; });
    ASSERT_EQ(make(dir.path("one"), "g1"), 1);
    EXPECT_EQ(slots, 2) << "back from the settings, the participants start again from their two slots";

    int human = -1, humans = 0, computers = 0;
    for (int k = 0; k < MAXNATIONS; k++) {
        if (kingdom[k].controller == 1) human = k, humans++;
        computers += kingdom[k].controller == 2;
    }
    EXPECT_EQ(humans, 1);
    EXPECT_EQ(computers, 1);
    ASSERT_GE(human, 0);
    EXPECT_STREQ(kingdom[human].godname, "Testgod") << "the second design is the game's";
    std::string game = dir.path("one") + "/g1/";
    EXPECT_TRUE(fs::exists(game + "ftherlnd"));
    EXPECT_TRUE(fs::exists(game + nationstem(human) + ".trn"));

    // The program itself finds the world file sound.
    std::string here = fs::current_path().string();
    RunResult v = runsov3("-T --verify g1", "HOME=" + here + " SOV3_CONF=" + here + " SOV3_DATA=" + fixturedata() +
                                                 " SOV3_SAVE=" + dir.path("one") + " TMPDIR=" + here +
                                                 " SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_NE(slurp(game + "ftherlnd.chk").find("turnnbr 1\n"), std::string::npos) << slurp(game + "ftherlnd.chk");

    // The same answers and the same seeds: the same game, byte for byte.
    RunScreen(0, 0);
    script(road("g1"));
    ASSERT_EQ(make(dir.path("two"), "g1"), 1);
    std::string again = dir.path("two") + "/g1/";
    EXPECT_EQ(slurp(game + "ftherlnd"), slurp(again + "ftherlnd"));
    EXPECT_EQ(slurp(game + nationstem(human) + ".trn"), slurp(again + nationstem(human) + ".trn"));

    // Cancel at the chooser makes nothing.
    RunScreen(0, 0);
    script("waitbox \"Choose Map\"\nkey Escape\n");
    EXPECT_EQ(make(dir.path("three"), ""), 0);
    EXPECT_FALSE(fs::exists(dir.path("three") + "/g1"));
}

// The random map's generator turns the fade off before its first progress
// box and on after its last; the map's files stay in the game's directory.
TEST_F(NewGameFlow, ARandomMapsBoxesDoNotFade)
{
    // The fade as each progress box is placed, by title.
    static std::vector<std::pair<std::string, int>> *boxes;
    std::vector<std::pair<std::string, int>> seen;
    boxes = &seen;
    // The titles of the progress frames drawn.
    static std::vector<std::string> *frames;
    std::vector<std::string> drawn;
    frames = &drawn;
    static void (*frame)();
    frame = noticeforms.progressframe;
    noticeforms.progressframe = [] {
        frames->push_back(hostprogress.title);
        if (frame) frame();
    };
    static void (*form)(const char *, int, const char *);
    form = noticeforms.progressbox;
    noticeforms.progressbox = [](const char *title, int percent, const char *text) {
        boxes->push_back({title ? title : "", box.fade});
        form(title, percent, text);
    };
    script("waitbox \"Choose Map\"\nclickon \"<Small random map>\"\nwaitbox \"Enter game name\"\ntype \"g2\"\nkey Return\n"
           "waitbox \"Select Era\"\nclickon \"Early Ages\"\nwaitbox \"Choose Participants\"\nkey Return\n" +
           designer("Randomgod") + "waitbox \"Game Settings\"\nkey Return\n");
    SetBoxFade(1);
    int made = make(dir.path("one"), "g2");
    noticeforms.progressbox = form;
    noticeforms.progressframe = frame;
    ASSERT_EQ(made, 1);
    int generator = 0;
    for (auto &[title, fade] : seen)
        if (title == "Random Map Generation") {
            generator++;
            EXPECT_EQ(fade, 0) << "a generator's box faded in";
        }
    EXPECT_GT(generator, 3);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Creating World"), drawn.end()) << "the world's creation shows";
    EXPECT_EQ(box.fade, 1) << "the fade is on again after the generator";
    std::string game = dir.path("one") + "/g2/";
    EXPECT_TRUE(fs::exists(game + "__randommap_g2.rgb"));
    EXPECT_TRUE(fs::exists(game + "__randommap_g2.map"));
}

// The road from the Main Menu, in the program itself: the game made there
// opens its human's map screen of turn 1.
TEST(NewGameRoad, AGameMadeFromTheMainMenuOpensItsFirstTurn)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDir d;
    ScriptRun r = RunScripted("waitbox \"Main Menu\"\nclickon \"Create a New Game\"\n" + NewGameFlow::eye() +
                                  "waitbox \"Enter game name\"\ntype \"road\"\nkey Return\n"
                                  "waitbox \"Select Era\"\nclickon \"Early Ages\"\n"
                                  "waitbox \"Choose Participants\"\nkey Return\n" +
                                  NewGameFlow::designer("Roadgod") +
                                  "waitbox \"Game Settings\"\nkey Return\n"
                                  "waitbox \"Messages\" 6000\nclickon \"Exit\"\nwaittext \"End turn\"\nquit\n",
                              "", "SOV3_SEED=1 TMPDIR=" + d.dir.string());
    ASSERT_EQ(r.status, 0) << r.err << r.out << r.log;
    EXPECT_TRUE(fs::exists(d.path("save/road/ftherlnd")));
    EXPECT_NE(r.log.find("ppt: gameturn 1 turn -1\n"), std::string::npos) << r.log;
}

}  // namespace
