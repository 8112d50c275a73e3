// A new game made in the window, every screen answered by a script: the map
// chosen and its preview, the name, the era, the participants, the
// designer and the settings, with each step's way back taken once; the
// game is written, and the same script with the same seeds writes the
// same bytes. A random map's generator shows its boxes without the fade,
// then the world's creation shows its progress. From the Main Menu, in the
// program itself: a game made opens its first turn, and a god designed in
// Game Tools is brought into a new game as it was designed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/tests/scratchdir.h"
#include "gfx/tests/support/screentest.h"

#include "ai/specimen.h"
#include "core/base/notice.h"
#include "core/base/rng.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/files/fileheader.h"
#include "core/files/newlords.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/rules/create.h"
#include "core/state/kingdoms.h"
#include "core/state/progress.h"
#include "core/state/scales.h"
#include "core/state/units.h"
#include "ui/gods/designer.h"
#include "ui/newgame/nations.h"
#include "ui/newgame/participants.h"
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

// The god as a world or turn file holds it for nation n: read with the
// game's own reader into cleared tables. Fails the test when the file or
// the god is missing.
struct godseen {
    int type = -1, order = 99;
    int8_t paths[9] = {};
    std::string name, kingname;
};
godseen readgod(const char *gname, int n, int turnfile)
{
    godseen g;
    cleargame(1);
    int turn = -1;
    FILE *f = readfileheader(gname, 0, -1, turnfile, turnfile ? n : -1, &turn, nullptr, nullptr, nullptr);
    EXPECT_NE(f, nullptr) << (turnfile ? "no turn file" : "no world file");
    if (!f) return g;
    if (turnfile) gettrndta(n, f);
    else getfather(f);
    fclose(f);
    int c = kingdom[n].king_cnr;
    EXPECT_GE(c, 0) << "no god in the " << (turnfile ? "turn" : "world") << " file";
    if (c < 0) return g;
    g.type = unit[com[c].unr].type;
    g.order = sovrant[n].scale[SC_ORDER];
    memcpy(g.paths, com[c].paths, sizeof g.paths);
    g.name = com[c].name;
    g.kingname = kingdom[n].godname;
    return g;
}

// "Game Tools" -> "Create a Pretender God": the nation picked from the era's,
// a form, a path the form lacks and a step of Order, named and saved; then
// "Create a New Game" with the human on that nation, whose designer's "Load
// Pretender God" lists the saved god and brings it in. The game is made and
// its first turn opens; the saved god, the world file and the human's turn
// file all hold the god as designed.
TEST(NewGameRoad, AGodMadeInGameToolsIsLoadedIntoANewGame)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    loadfixturecontent();
    ScratchDir d;
    // The saves are read from the run's directory, and the test's put back.
    struct keptsave {
        char path[PATHLEN];
        keptsave() { strcpyn(path, savepath, PATHLEN); }
        ~keptsave() { strcpyn(savepath, path, PATHLEN); }
    } keep;
    cleargame(1);
    screenrows listed = selectnationrows(FIXERA, 0, 0);
    ASSERT_FALSE(listed.empty());
    const int n = listed[0].id - ROW_SELNATION;
    // A form of the nation priced to leave room for the rest, with a path
    // it lacks and no magic of chance (its paths are the design's alone).
    int type = -1, lacks = -1;
    for (int t : formorder(n)) {
        if (monster[t].gcost > 250) continue;
        int k = PATH_FIRE;
        while (k <= PATH_BLOOD && monmagic(t, k) != 0) k++;
        if (k > PATH_BLOOD) continue;
        specimen s(t, true);
        if (s.cnr < 0 || randmagicpct != 0) continue;
        type = t, lacks = k;
        break;
    }
    ASSERT_GE(type, 0) << "no plain form for " << nation[n].name;
    const std::string name = nation[n].name, sel = std::to_string(ROW_SELNATION + n);
    const std::string script =
        "waitbox \"Main Menu\"\nclickon \"Game Tools\"\nwaitbox \"Game Tools\"\nclickon \"Create a Pretender God\"\n"
        "waitbox \"Select Era\"\nclickon \"Early Ages\"\nwaitbox \"Select Nation\"\nclickid " + sel + "\n"
        "waitbox \"" + name + "\"\nclickon \"Ok\"\nwaitbox \"Design Pretender God\"\n"
        "clickon \"Select Physical Form\"\nwaitbox \"Select Physical Form\"\nclickid " + std::to_string(ROW_FORM + type) + "\n"
        "waitbox \"Design Pretender God\"\nclickon \"Magic\"\nwaitbox \"Magic Skills\"\n"
        "clickid " + std::to_string(MAGIC_ROW + lacks) + "\nwait 1\nclickon \"Ok\"\n"
        "waitbox \"Design Pretender God\"\nclickon \"Sovrant\"\nwaitbox \"Design Sovrant\"\n"
        "clickid " + std::to_string(int(ROW_SCALE) + SC_ORDER) + "\nwait 1\nclickon \"Exit\"\n"
        "waitbox \"Design Pretender God\"\nclickon \"Ready\"\nwaitbox \"Enter the name of your God\"\n"
        "type \"Toolgod\"\nkey Return\nwaittext \"Ok\"\nwait 1\nclickon \"Ok\"\n"
        "waitbox \"Game Tools\"\nclickon \"Exit\"\n"
        // The new game, the human put on the god's nation.
        "waitbox \"Main Menu\"\nclickon \"Create a New Game\"\n" + NewGameFlow::eye() +
        "waitbox \"Enter game name\"\ntype \"road\"\nkey Return\n"
        "waitbox \"Select Era\"\nclickon \"Early Ages\"\n"
        "waitbox \"Choose Participants\"\nclickid " + std::to_string(ROW_NATION) + "\n"
        "waitbox \"Select Nation\"\nclickid " + sel + "\nwaitbox \"Choose Participants\"\nwait 1\nkey Return\n"
        "waitbox \"" + name + "\"\nkey Return\nwaitbox \"Design Pretender God\"\nclickon \"Load Pretender God\"\n"
        "waitbox \"Load Pretender God for " + name + "\"\ndump list\nwait 1\nclickon \"Toolgod\"\nwait 1\n"
        "clickon \"Load Pretender\"\nwaitbox \"Design Pretender God\"\nwait 1\ndump loaded\nwait 1\nclickon \"Ready\"\n"
        "waitbox \"Game Settings\"\nkey Return\n"
        "waitbox \"Messages\" 6000\nclickon \"Exit\"\nwaittext \"End turn\"\nquit\n";
    ScriptRun r = RunScripted(script, "--maxfps 200", "SOV3_SEED=1 TMPDIR=" + d.dir.string());
    ASSERT_EQ(r.status, 0) << r.err << r.out << r.log;
    EXPECT_NE(r.log.find("ppt: gameturn 1 turn -1\n"), std::string::npos) << "the first turn did not open";
    Dump list = ReadDumps(r.dump("list")).at(0);
    EXPECT_NE(list.find("Toolgod"), nullptr) << "the saved god is not listed";
    Dump loaded = ReadDumps(r.dump("loaded")).at(0);
    EXPECT_NE(loaded.find(monster[type].name), nullptr) << "the designer does not show the saved god's form";

    // The saved god: the design.
    strcpyn(savepath, d.path("save").c_str(), PATHLEN);
    cleargame(1);
    ASSERT_EQ(lnl("newlords", n, 0, 0, nullptr, 0), 1) << "no god saved in newlords";
    godseen saved{unit[0].type, sovrant[n].scale[SC_ORDER], {}, com[0].name, ""};
    memcpy(saved.paths, com[0].paths, sizeof saved.paths);
    EXPECT_EQ(saved.type, type);
    EXPECT_EQ(saved.name, "Toolgod");
    EXPECT_EQ(saved.order, -1);
    for (int k = PATH_FIRE; k <= PATH_BLOOD; k++)
        EXPECT_EQ(saved.paths[k], k == lacks ? 1 : monmagic(type, k)) << "path " << k;

    // The game: its world and the human's turn hold that god.
    for (int turnfile : {0, 1}) {
        SCOPED_TRACE(turnfile ? "turn file" : "world file");
        godseen g = readgod("road", n, turnfile);
        EXPECT_EQ(kingdom[n].controller, 1) << "the human's nation";
        EXPECT_EQ(g.type, type);
        EXPECT_EQ(g.name, "Toolgod");
        EXPECT_EQ(g.kingname, "Toolgod");
        EXPECT_EQ(g.order, -1);
        EXPECT_EQ(memcmp(g.paths, saved.paths, PATH_BLOOD + 1), 0) << "the paths as designed";
    }
    cleargame(1);
}

}  // namespace
