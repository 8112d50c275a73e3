// The script seam: what each line gives the input layer, the toolkit lines
// against a stand-in toolkit, shots and dumps, and the faults that end a run.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/base/settings.h"
#include "core/tests/scratchdir.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "gfx/frame/scene.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/window.h"
#include "gfx/window/seam.h"

namespace {

// Steps input scripts through the input layer and checks what reaches the key queue, the mouse
// state, the window, and the shot and dump files. A test hands a script to start(), which opens a
// ScriptedWindow, and moves it on with frames(), where one PollEvents call is one script frame;
// tests of drawn output call RunScreen. Tests that need boxes or areas first put a FakeToolkit in
// place of the global toolkit hooks, and its destructor puts the old hooks back. Faults end the
// process, so death tests check them by exit status and by the message on stderr.
#define NEED_DISPLAY() \
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display"

// A regular expression that matches the text as it is.
std::string literal(const char *text)
{
    std::string out;
    for (const char *p = text; *p; p++) {
        // The loop stops at the terminating zero, so strchr is not asked for it; it would find the
        // zero that ends its list and report a match. As an example, (2) comes out as \(2\).
        if (strchr("\\^$.|?*+()[]{}", *p)) out += '\\';
        out += *p;
    }
    return out;
}

// Drops whatever earlier input is left, so that a test sees only what its own script gives: SDL's
// events first, unread, then the key queue until PopKey returns -1, then the held keys and the
// mouse state.
void clearinput()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    while (PopKey() != -1) {
    }
    memset(keydown, 0, sizeof keydown);
    mouse = {0, 0, -1, -1, 0, 0, 0, NOPRESS, NOPRESS};
}

// A stand-in for the GUI toolkit: one box and a table of areas.
struct FakeToolkit {
    // Members are initialised before the constructor body runs, so this copy is taken before the
    // hooks are overwritten.
    toolkithooksrec keep = toolkit;  // the real toolkit's, when linked in
    // Static because the hooks are lambdas without captures and cannot reach an instance. The
    // constructor refills the areas but not the box, so a test that changes the box has to set it
    // back, or later tests in the same process see the change.
    static inline seambox box = {"Preferences", 200, 150, 400, 300, 0, 1};
    static inline std::vector<seamarea> areas;
    FakeToolkit()
    {
        // The third field is the id; place and size follow, with y upwards, then the group, the
        // text and whether the area is drawn. "Exit" stands here three times, but only id 10 is
        // both live and drawn.
        areas = {
            {1, 2, 7, 100, 200, 50, 20, 0, "Video", 1},
            {1, 2, 8, 100, 170, 50, 20, 0, "Exit", 0},  // not drawn: never clicked
            {0, 2, 9, 100, 140, 50, 20, 0, "Exit", 1},  // a free slot
            {1, 2, 10, 300, 140, 60, 20, 1, "Exit", 1},
            {1, 3, 11, 300, 110, 60, 20, 1, "say \"hi\"\\", 1},
        };
        toolkit.box = [](seambox *out) {
            *out = box;
            return 1;
        };
        // Areas are asked for by index, and the 0 past the last one marks the end of the table.
        toolkit.area = [](int i, seamarea *out) {
            if (i >= int(areas.size())) return 0;
            *out = areas[size_t(i)];
            return 1;
        };
    }
    ~FakeToolkit() { toolkit = keep; }
};

class Seam : public ::testing::Test {
protected:
    // The skip in SetUp also keeps the test body from running.
    void SetUp() override { NEED_DISPLAY(); }
    // Runs the script frame by frame through the input layer.
    std::unique_ptr<ScriptedWindow> win;
    // The old window is destroyed before the new one is made, so the two do not overlap. Input is
    // cleared after the window is open, which also drops events that its opening caused. A failed
    // ASSERT returns from start() only; the calling test goes on.
    void start(const std::string &script)
    {
        win.reset();
        win = std::make_unique<ScriptedWindow>(script);
        ASSERT_TRUE(win->open);
        clearinput();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; i++) PollEvents();
    }
};

TEST_F(Seam, KeyLinesReachTheQueueAndTheKeyTable)
{
    struct {
        const char *script;
        std::vector<int> queued;  // after one frame
    } cases[] = {
        {"key a", {'a'}},
        {"key a shift", {'A'}},
        {"key A", {'A'}},
        {"key 1 shift", {'!'}},
        {"key Return", {13}},
        {"key Escape", {27}},
        {"key F1", {282}},
        {"key PageUp", {280}},
        {"key KP7", {'7'}},
        {"key 273", {273}},
        {"key a ctrl", {1}},    // SDL's character for ctrl+a
        {"key lctrl", {}},      // a bare modifier queues nothing
        {"type \"Hi\"", {'H'}},
        {"key \"#\"  # a quoted hash is a key", {'#'}},
    };
    for (const auto &c : cases) {
        start(c.script);
        frames(1);
        std::vector<int> got;
        // Empties the queue, so a key too many fails as surely as a missing one. For type "Hi"
        // only the H is there after one frame.
        for (int k; (k = PopKey()) != -1;) got.push_back(k);
        EXPECT_EQ(got, c.queued) << c.script;
        EXPECT_EQ(keydown['a'], 0) << c.script << ": a key line releases its key";
        win.reset();
    }
}

TEST_F(Seam, TypeTakesAFrameACharacterAndHeldModifiersApplyLater)
{
    // Seven frames in all: one for each of the three characters, then one for each of the four
    // lines after them.
    start("type \"Ok\xe5\"\ndown lshift\nkey b\nup lshift\nkey b");
    frames(1);
    EXPECT_EQ(PopKey(), 'O');
    EXPECT_EQ(PopKey(), -1) << "one character a frame";
    frames(2);
    EXPECT_EQ(PopKey(), 'k');
    EXPECT_EQ(PopKey(), 0xe5) << "the byte is the character";
    frames(1);
    EXPECT_EQ(keydown[SDLK_LSHIFT], 1);
    EXPECT_NE(SDL_GetModState() & KMOD_LSHIFT, 0);
    frames(1);
    EXPECT_EQ(PopKey(), 'B') << "the held shift applies";
    frames(2);
    EXPECT_EQ(keydown[SDLK_LSHIFT], 0);
    EXPECT_EQ(PopKey(), 'b');
    EXPECT_TRUE(SeamDone());
}

TEST_F(Seam, MouseLinesGiveClicksOnceThenThePosition)
{
    // A click line takes two frames, press and release; the other lines take one each. Script
    // coordinates count y from the top, while GetMouseY counts from the bottom.
    start("click 10 20\nmove 50 60\nclick 5 5 right\npress 100 100\nmove 120 110\nrelease\nwheel 3\nwheel -1");
    frames(1);
    EXPECT_EQ(mouse.held, 1);
    frames(1);
    EXPECT_EQ(mouse.held, 0) << "up the next frame";
    frames(1);  // move
    // Reading has an effect here: the first read of each getter uses up the stored click and the
    // next one gives the current state, so the order of these calls matters.
    EXPECT_EQ(GetMouseX(), 10) << "the click's place, once";
    EXPECT_EQ(GetMouseY(), 240 - 20) << "bottom-up";
    EXPECT_EQ(GetMouseX(), 50) << "then where the mouse is";
    EXPECT_EQ(GetMouseY(), 240 - 60);
    EXPECT_EQ(GetMouseButtons(), 1) << "the left press, once";
    EXPECT_EQ(GetMouseButtons(), 0);
    frames(2);
    EXPECT_EQ(GetMouseButtons(), 2) << "right";
    frames(1);
    EXPECT_EQ(mouse.held, 1) << "pressed";
    frames(1);
    EXPECT_EQ(mouse.held, 1) << "still held while it drags";
    EXPECT_EQ(mouse.x, 120);
    frames(1);
    EXPECT_EQ(mouse.held, 0) << "released";
    // The wheel count adds up and is not reset by reading, so both checks are relative to this
    // value: 3, then 3 - 1 = 2.
    int wheel = GetWheel();
    frames(1);
    EXPECT_EQ(GetWheel(), wheel + 3);
    frames(1);
    EXPECT_EQ(GetWheel(), wheel + 2);
}

TEST_F(Seam, RealInputIsDroppedUntilTheLastInputLineHasRun)
{
    // Goes through SDL's own event queue, the way a player's key arrives. It has to be pushed
    // after start(), which empties that queue.
    auto realkey = [](int sym) {
        SDL_Event e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLKey(sym);
        e.key.keysym.unicode = Uint16(sym);
        SDL_PushEvent(&e);
    };
    start("wait 1\nkey a\nwait 1");
    realkey('x');
    frames(1);
    EXPECT_EQ(PopKey(), -1) << "a player's key while the script still has input";
    frames(1);
    EXPECT_EQ(PopKey(), 'a');
    realkey('y');
    frames(1);
    EXPECT_EQ(PopKey(), 'y') << "after the last input line the player's keys count";

    start("wait 2\nmark waiting");
    realkey('z');
    frames(1);
    EXPECT_EQ(PopKey(), 'z') << "a script of waits leaves the keys live";
    // More than the 3000 frames after which a script with input lines ends the run.
    frames(3100);  // and sets no limit once it has run out
    EXPECT_TRUE(SeamDone());
}

TEST_F(Seam, ResizeAndQuitLinesActOnTheWindow)
{
    start("resize 400 300");
    frames(1);
    EXPECT_EQ(screenw, 400);
    EXPECT_EQ(screenh, 300);
    EXPECT_EQ(displaystate, DISP_WINDOWED);
    // In this style the child process starts the test again from the top, so it repeats the resize
    // before it reaches the quit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The quit line has to end the process inside PollEvents with status 0. The exit(7) marks a
    // quit that did nothing.
    EXPECT_EXIT(
        {
            ScriptedWindow w("quit");
            PollEvents();
            exit(7);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Seam, MarkCallsTheTestsHookWithTheScreenUp)
{
    // Static so that the hook, a lambda without captures, can reach it. It outlives the test,
    // hence the clear before use.
    static std::vector<std::string> marks;
    marks.clear();
    seammark = [](const char *name) { marks.push_back(name); };
    // The wait takes the only full frame between the marks; a mark takes none itself, so the
    // second one is called in frame two.
    start("mark first\nwait 1\nmark second");
    frames(1);
    EXPECT_EQ(marks, std::vector<std::string>{"first"});
    frames(1);
    EXPECT_EQ(marks, (std::vector<std::string>{"first", "second"}));
    seammark = nullptr;
}

TEST_F(Seam, ClicksOnAreasFindTheDrawnOneByTextOrId)
{
    FakeToolkit tk;
    // Areas lie on a virtual 800 x 600 screen and the window is 320 x 240, a factor of 0.4. With
    // "at 2 3" the point is (102, 203), giving 40.8 and 81.2, rounded to 41 and 81. Without "at"
    // it is the middle of the area.
    struct {
        const char *script;
        int x, y;  // the click, window pixels bottom-up
        int button;
    } cases[] = {
        // (100 + 25, 200 + 10) virtual at 320 x 240
        {"clickon Video", 50, 84, 1},
        {"clickid 7 at 2 3", 41, 81, 1},
        // the first drawn live "Exit" is area 3; the second does not exist
        {"clickon Exit", 132, 60, 1},
        {"clickon Exit 1 right", 132, 60, 2},
        {"clickid 11 middle", 132, 48, 4},
    };
    for (const auto &c : cases) {
        start(c.script);
        frames(1);
        EXPECT_EQ(GetMouseX(), c.x) << c.script;
        EXPECT_EQ(GetMouseY(), c.y) << c.script;
        EXPECT_EQ(GetMouseButtons(), c.button) << c.script;
        frames(1);
        EXPECT_EQ(mouse.held, 0) << c.script;
        win.reset();
    }
}

TEST_F(Seam, WaitsHoldTheScriptUntilTheScreenShowsIt)
{
    FakeToolkit tk;
    FakeToolkit::box.drawn = 0;
    // The 10 after the mode is the most frames this wait may take.
    start("waitbox Preferences\nwaittext Video\nwaitmode 4 10\nkey a");
    frames(5);
    EXPECT_EQ(SeamLine(), 1) << "the box is placed but not drawn yet";
    // Also puts the shared box back to its usual state for later tests.
    FakeToolkit::box.drawn = 1;
    frames(1);
    EXPECT_EQ(SeamLine(), 3) << "box and text there: both waits pass in one frame";
    // The wait for mode 4 passes only after the mode is set and a screen has run, so the key comes
    // last.
    SetSceneMode(4);
    RunScreen(0, 0);
    frames(1);
    EXPECT_EQ(PopKey(), 'a');
}

TEST_F(Seam, ShotsAndDumpsOfTheNextDrawnFrame)
{
    FakeToolkit tk;
    // Both lines are given before anything is drawn and are served by the single RunScreen call
    // below.
    start("shot plain\ndump plain");
    scenehooks.guiinput = [] {
        // A white square over the lower-left quarter of the screen.
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glVertex2i(0, 0);
        glVertex2i(160, 0);
        glVertex2i(160, 120);
        glVertex2i(0, 120);
        glEnd();
    };
    SetSceneMode(4);
    EXPECT_EQ(RunScreen(0, 0), 0);
    scenehooks.guiinput = nullptr;
    Shot s = LoadShot(win->shot("plain"));
    ASSERT_TRUE(s.ok()) << "read back through the program's picture reader";
    EXPECT_EQ(s.w, 320);
    EXPECT_EQ(s.h, 240);
    // Places in a shot are given on an 800 x 600 scale whatever its real size, so 400 x 300 is one
    // quarter of it.
    Rgb white = MeanColour(s, 0, 0, 400, 300), black = MeanColour(s, 400, 300, 400, 300);
    EXPECT_GT(white.r, 250) << "rows from the bottom, as drawn";
    EXPECT_LT(black.g, 5);
    // The square covers 160 x 120 of 320 x 240 pixels, so a quarter of them differ from black.
    EXPECT_NEAR(InkShare(s, 0, 0, 800, 600, {0, 0, 0}), 0.25, 0.01);

    // A golden image allows its tolerance and no more.
    std::string golden = win->shots + "/golden.tga";
    // With this variable set MatchGolden writes the golden image; the later calls compare against
    // it.
    setenv("SOV3_GOLDEN_UPDATE", "1", 1);
    EXPECT_EQ(MatchGolden(s, golden), "");
    unsetenv("SOV3_GOLDEN_UPDATE");
    Shot t = s;
    // Flipping the top bit moves red by 128, far over the tolerance of 16, so these pixels count
    // as different: 2 % passes a limit of 5 % and fails one of 1 %.
    for (size_t i = 0; i < t.rgba.size() / 50; i += 4) t.rgba[i] ^= 0x80;  // 2 % of the pixels
    EXPECT_EQ(MatchGolden(t, golden, 16, 0.05), "");
    EXPECT_NE(MatchGolden(t, golden, 16, 0.01), "");
    // Starts again from the untouched shot, which undoes the damage above. Each red value moves by
    // 8, under the tolerance, so even a limit of no differing pixels holds.
    for (size_t i = 0; i < t.rgba.size(); i += 4) t.rgba[i] = uint8_t(s.rgba[i] ^ 8);
    EXPECT_EQ(MatchGolden(t, golden, 16, 0.0), "") << "within the tolerance everywhere";

    std::vector<Dump> d = ReadDumps(win->dump("plain"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].title, "Preferences");
    EXPECT_EQ(d[0].w, 400);
    // The free slot is left out, but the area that is not drawn is listed.
    EXPECT_EQ(d[0].areas.size(), 4u) << "live areas only";
    ASSERT_NE(d[0].findid(11), nullptr);
    EXPECT_EQ(d[0].findid(11)->text, "say \"hi\"\\") << "quotes survive";
    EXPECT_EQ(d[0].findid(10)->group, 1);
}

TEST(SeamLayout, EveryPlacedBoxAppendsItsLayout)
{
    ScratchDir dir;
    FakeToolkit tk;
    setenv("SOV3_LAYOUT", dir.path("layout.txt").c_str(), 1);
    SeamBoxPlaced();
    FakeToolkit::box.title = "Video Preferences";
    SeamBoxPlaced();
    unsetenv("SOV3_LAYOUT");
    SeamBoxPlaced();  // without the variable nothing is written
    // The box is static and would keep the changed title for later tests.
    FakeToolkit::box.title = "Preferences";
    std::vector<Dump> d = ReadDumps(dir.path("layout.txt"));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].title, "Preferences");
    EXPECT_EQ(d[1].title, "Video Preferences");
    // A dump lists areas that are not drawn, so the first "Exit" here is id 8, though clickon
    // would take id 10.
    EXPECT_EQ(d[1].find("Exit")->id, 8);
}

TEST(SeamFaults, BadLinesEndTheProgramNamingTheLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without a shots directory the shot lines would end with a different fault, which the last
    // check of this test covers.
    setenv("SOV3_SHOTS", "/tmp", 1);
    struct {
        const char *script, *message;
    } cases[] = {
        {"jump 3", "SOV3_EVENTS line 1: unknown word \"jump\""},
        {"# set-up\n\nmove 1 x", "SOV3_EVENTS line 3: bad number \"x\""},
        {"waitbox \"Main Menu", "SOV3_EVENTS line 1: open quote"},
        {"shot ../x", "SOV3_EVENTS line 1: bad name \"../x\""},
        {"dump .hidden", "SOV3_EVENTS line 1: bad name \".hidden\""},
        {"key Nope", "SOV3_EVENTS line 1: bad key \"Nope\""},
        {"key a hyper", "SOV3_EVENTS line 1: bad modifier \"hyper\""},
        {"click 1 2 sideways", "SOV3_EVENTS line 1: bad button \"sideways\""},
        {"wait 1\nmove 3", "SOV3_EVENTS line 2: missing words"},
        {"quit now", "SOV3_EVENTS line 1: too many words"},
        {"wait -2", "SOV3_EVENTS line 1: bad number \"-2\""},
        {"clickon Exit at 3", "SOV3_EVENTS line 1: missing words"},
    };
    for (const auto &c : cases)
        EXPECT_EXIT(SeamScript(c.script), testing::ExitedWithCode(1), literal(c.message)) << c.script;
    unsetenv("SOV3_SHOTS");
    EXPECT_EXIT(SeamScript("shot x"), testing::ExitedWithCode(1), literal("line 1: no SOV3_SHOTS"));
}

TEST(SeamFaults, AScriptThatCannotGoOnEndsTheRunNamingTheBoxUp)
{
    NEED_DISPLAY();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without the toolkit the hooks are emptied, which also removes a real toolkit that is linked
    // in. "Exit" asks for the first match and "Exit 2" for the second, which does not exist.
    struct {
        const char *script;
        bool withtoolkit;
        const char *message;
    } cases[] = {
        {"wait 1\nwaitbox Main 3", true,
         "SOV3_EVENTS line 2: waitbox \"Main\" timed out after 3 frames; box up: \"Preferences\""},
        {"waittext Nope 2", true, "SOV3_EVENTS line 1: waittext \"Nope\" timed out after 2 frames"},
        {"waitmode 6 2", true, "SOV3_EVENTS line 1: waitmode 6 timed out after 2 frames"},
        {"clickon Exit 2", true, "SOV3_EVENTS line 1: no area \"Exit\" (2) to click; box up: \"Preferences\""},
        {"clickid 99", true, "SOV3_EVENTS line 1: no area of id 99 (1) to click"},
        {"waitbox Main", false, "SOV3_EVENTS line 1: no toolkit"},
        {"key a", false, "SOV3_EVENTS line 1: the screen is still up 3000 frames after the script's last line"},
    };
    // 4000 frames are enough to pass the 3000-frame limit. All changes to the hooks happen in the
    // child process, so nothing has to be put back.
    for (const auto &c : cases)
        EXPECT_EXIT(
            {
                std::unique_ptr<FakeToolkit> tk;
                if (c.withtoolkit) tk = std::make_unique<FakeToolkit>();
                else toolkit = toolkithooksrec();
                ScriptedWindow w(c.script);
                for (int i = 0; i < 4000; i++) PollEvents();
                exit(7);
            },
            testing::ExitedWithCode(1), literal(c.message))
            << c.script;
}

// The program's own ends under a script: no box waits for a player.
TEST(SeamFaults, ShiftCtrlF12EndsAWaitingScreenQuietly)
{
    NEED_DISPLAY();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The loop has no end of its own: only the key line can end the process, and status 0 with no
    // message is the quiet end.
    EXPECT_EXIT(
        {
            ScriptedWindow w("wait 2\nkey F12 lshift lctrl");
            for (;;) RunScreen(1, 4);
        },
        testing::ExitedWithCode(0), "");
    // Escape leaves the screen but the loop opens it again, so the frame limit has to end the run,
    // with status 1.
    EXPECT_EXIT(
        {
            settings.minframems = 0;
            ScriptedWindow w("key Escape");
            for (;;) RunScreen(1, 4);
        },
        testing::ExitedWithCode(1), literal("still up 3000 frames"));
}

TEST(ScriptedProgram, ABadScriptEndsTheStartNamingItsLine)
{
    NEED_DISPLAY();
    ScratchDir dir;
    // A size of 0 is refused as a bad number, although the word is a valid integer.
    ScriptRun r = RunScripted("wait 1\nresize 0 10\n");
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("SOV3_EVENTS line 2: bad number \"0\""), std::string::npos) << r.err;
    // Started without a game the program waits in the Main Menu: a quit
    // request ends it.
    r = RunScripted("wait 1\nquit\n", "-d");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.log.find("Benchmark"), std::string::npos) << "the preferences skip the first-start benchmark";
}

}  // namespace
