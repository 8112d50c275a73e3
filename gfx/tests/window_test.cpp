// The window, the GL set-up and the fatal-error box. Tests that open a GL
// window need a display (make test runs them under Xvfb) and skip without.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "gfx/gl/glsetup.h"
#include "gfx/window/input.h"
#include "gfx/window/msgbox.h"
#include "gfx/window/window.h"

namespace {

// The cut is at the last slash of the binary's path: "/a/b/prog" gives "/a/b". A path without a
// slash comes back whole, because rfind then gives npos.
std::string builddir()
{
    std::string b = SOV3_BINARY;
    return b.substr(0, b.rfind('/'));
}

std::string datadir() { return builddir() + "/data"; }

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper the test itself would run on.
#define NEED_DISPLAY() \
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display"

TEST(ProbeModes, LargestAcceptedModeInProbeOrder)
{
    // The lambdas capture nothing, so they convert to the plain function pointers that ProbeModes
    // takes.
    struct {
        const char *what;
        int (*accepts)(int, int);
        int w, h;
    } cases[] = {
        {"none", [](int, int) { return 0; }, 640, 400},
        {"up to the desktop", [](int w, int h) { return int(w <= 1280 && h <= 1024); }, 1280, 1024},
        {"only 1152x864", [](int w, int h) { return int(w == 1152); }, 1152, 864},
        {"the height is only raised", [](int w, int h) { return int(w <= 1680 && h <= 1280); }, 1680, 1280},
        {"a set-both mode lowers it", [](int w, int h) { return int(w == 1600 || w == 1920); }, 1920, 1440},
        {"all", [](int, int) { return 1; }, 2400, 1800},
        {"only 1024x768", [](int w, int h) { return int(w == 1024); }, 1024, 768},
    };
    // The answers come back in the globals maxfsw and maxfsh. The last case runs after one that
    // leaves 2400x1800 there, so its 1024x768 passes only if a probe does not keep the maximum of
    // the one before.
    for (const auto &c : cases) {
        ProbeModes(c.accepts);
        EXPECT_EQ(maxfsw, c.w) << c.what;
        EXPECT_EQ(maxfsh, c.h) << c.what;
    }
}

// The dummy driver accepts modes up to 1024x768: the start-up's fall-back
// from a refused size to 800x600 rests on these answers.
TEST(TestVideoMode, AnswersForFullScreenModes)
{
    // SDL picks its driver when the video subsystem starts, so the variable has to be set before
    // the first call that may start it.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(TestVideoMode(1280, 1024, 32), 0);
    EXPECT_EQ(TestVideoMode(800, 600, 32), 1);
    EXPECT_EQ(TestVideoMode(1024, 768, -1), 1) << "no depth means 32 bits";
    EXPECT_EQ(TestVideoMode(640, 480, 0), 1);
    // Shut down here so that the next test to start video picks its driver anew instead of staying
    // on the dummy one.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
}

TEST(GLSetup, ExtensionsMatchWholeTokensOnly)
{
    const char *list = "GL_ARB_multitexture_extra GL_EXT_abgr GL_ARB_texture_compression";
    EXPECT_EQ(ExtensionInList(list, "GL_ARB_multitexture"), 0) << "a prefix of another name";
    EXPECT_EQ(ExtensionInList(list, "GL_ARB_multitexture_extra"), 1);
    EXPECT_EQ(ExtensionInList(list, "GL_EXT_abgr"), 1);
    EXPECT_EQ(ExtensionInList(list, "GL_ARB_texture_compression"), 1);
    EXPECT_EQ(ExtensionInList(list, "EXT_abgr"), 0) << "a suffix of another name";
    EXPECT_EQ(ExtensionInList(list, "GL_ARB_texture"), 0);
    EXPECT_EQ(ExtensionInList("", "GL_EXT_abgr"), 0);
    // An empty name is found at the start of any string by a plain substring search, so it needs
    // an answer of its own.
    EXPECT_EQ(ExtensionInList(list, ""), 0);
    EXPECT_EQ(ExtensionInList("GL_A GL_A_B", "GL_A_B"), 1) << "found after a shorter match";
}

TEST(GLSetup, OnlyTheListedDriverLosesClampToEdge)
{
    EXPECT_EQ(BadClampRenderer("Mesa DRI Rage128 20010405 AGP 1x"), 1);
    // Differs from the listed name in its last figure only, so the comparison has to take in the
    // whole string.
    EXPECT_EQ(BadClampRenderer("Mesa DRI Rage128 20010405 AGP 2x"), 0);
    EXPECT_EQ(BadClampRenderer("llvmpipe"), 0);
    // glGetString gives null when no context is current.
    EXPECT_EQ(BadClampRenderer(nullptr), 0);
}

TEST(Icon, GeneratedIconIsA32By32Bitmap)
{
    SDL_Surface *s = SDL_LoadBMP((datadir() + "/horror_32x32.bmp").c_str());
    // An ASSERT, since the lines below read through the pointer.
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(s->w, 32);
    EXPECT_EQ(s->h, 32);
    SDL_FreeSurface(s);
}

// Each test gets a freshly opened 320x240 window and shuts SDL down afterwards. The settings and
// the GL flags are globals that outlive the window, so a test that changes them for a special case
// puts them back itself.
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but TearDown still runs; SDL_Quit
        // accepts that nothing was started.
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        settings.texqual = 3;
        // The font's loader reads datapath, so the path is in place before the window opens.
        strcpyn(datapath, datadir().c_str(), PATHLEN);  // the font and the skies
        SetIconPath((datadir() + "/horror_32x32.bmp").c_str());
        ASSERT_EQ(OpenWindow("Sovrants 3", 320, 240, -1, 1, 1, 0), 1);
        // These are the sizes the switch between window and full screen goes to; the Alt+Enter
        // test expects exactly them.
        SetFullscreenSize(640, 480);
        SetWindowSize(320, 240);
    }
    void TearDown() override { SDL_Quit(); }

    // Reads one pixel as three bytes. GL counts y from the bottom row, unlike SDL's mouse
    // positions, which count from the top.
    static void readpixel(int x, int y, unsigned char rgb[3])
    {
        // The default alignment of 4 does not fit rows of three-byte pixels; 1 asks for no
        // padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }
};

TEST_F(Window, OpensWithCaptionAndGLStateAndReadsAPixelBack)
{
    char *title = nullptr, *icontitle = nullptr;
    SDL_WM_GetCaption(&title, &icontitle);
    EXPECT_STREQ(title, "Sovrants 3");
    EXPECT_STREQ(icontitle, "Sovrants 3");
    EXPECT_TRUE(WindowIsOpen());
    EXPECT_EQ(displaystate, DISP_WINDOWED);
    EXPECT_EQ(IsFullscreen(), 0);
    EXPECT_EQ(screenw, 320);
    EXPECT_EQ(screenh, 240);
    EXPECT_GE(maxfsw, 640);
    EXPECT_EQ(key_f[12], SDLK_F12);
    EXPECT_GT(SDL_GetVideoSurface()->flags & SDL_OPENGL, 0u);

    // Zeroed first so that the check for more than 63 proves InitGLStuff has filled it in.
    settings.maxtexsize = 0;
    EXPECT_EQ(InitGLStuff(), 1);
    EXPECT_EQ(supported_ARB_multitexture, 1);
    EXPECT_NE(pglActiveTextureARB, nullptr);
    EXPECT_NE(pglMultiTexCoord2fARB, nullptr);
    EXPECT_EQ(supported_GLX_SGI_swap_control, 0);
    EXPECT_GT(settings.maxtexsize, 63);
    EXPECT_EQ(texecon.general, 1);
    EXPECT_EQ(texecon.sprites, 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    // GL starts with GL_EXP as its fog mode, so GL_LINEAR shows that the set-up has run.
    GLint fog = 0;
    glGetIntegerv(GL_FOG_MODE, &fog);
    EXPECT_EQ(fog, GL_LINEAR);

    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the lower left. The quad covers pixels 0 to 9 both
    // ways, so (5, 5) lies in it and (100, 100) shows the background.
    glOrtho(0, 320, 0, 240, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With lighting on, the colour would come from the light and the material instead of
    // glColor3f.
    glDisable(GL_LIGHTING);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(10, 0);
    glVertex2i(10, 10);
    glVertex2i(0, 10);
    glEnd();
    unsigned char bg[3], fg[3];
    // Both pixels are read before the swap, after which the back buffer's contents are undefined.
    readpixel(100, 100, bg);
    readpixel(5, 5, fg);
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153; the tolerance of 2 allows for rounding and for
    // shallow colour buffers.
    EXPECT_NEAR(bg[0], 51, 2);
    EXPECT_NEAR(bg[1], 102, 2);
    EXPECT_NEAR(bg[2], 153, 2);
    EXPECT_EQ(fg[0], 255);
    EXPECT_EQ(fg[1], 0);
    SDL_GL_SwapBuffers();
}

TEST_F(Window, NoExtensionsLeavesTheFlagsDown)
{
    settings.noglext = 1;
    settings.badgl = 1;
    // Lowered by hand, since an earlier test in the same process may have left it at 1.
    supported_ARB_multitexture = 0;
    EXPECT_EQ(InitGLStuff(), 1);
    EXPECT_EQ(supported_ARB_multitexture, 0);
    EXPECT_EQ(clamptoedge, 0) << "asked to avoid clamp-to-edge";
    // Put back for the tests that follow, as is clamptoedge, which this set-up has lowered.
    settings.noglext = 0;
    settings.badgl = 0;
    clamptoedge = 1;
}

TEST_F(Window, AltEnterSwitchesToFullScreenAndBackReloadingGL)
{
    InitGLStuff();
    glreloaded = 0;
    // The way there uses the left Alt and the way back the right one, so both modifiers are
    // covered.
    HandleKey(SDLK_RETURN, KMOD_LALT, 13);
    EXPECT_EQ(displaystate, DISP_FULLSCREEN);
    EXPECT_EQ(screenw, 640);
    EXPECT_EQ(screenh, 480);
    EXPECT_EQ(glreloaded, 1);
    EXPECT_EQ(glflushed, 0);
    EXPECT_EQ(PopKey(), -1) << "the switch is not a key";
    // Zeroed again, or the 1 left by the first switch would hide a missing reload on the way back.
    glreloaded = 0;
    HandleKey(SDLK_RETURN, KMOD_RALT, 13);
    EXPECT_EQ(displaystate, DISP_WINDOWED);
    EXPECT_EQ(screenw, 320);
    EXPECT_EQ(screenh, 240);
    EXPECT_EQ(glreloaded, 1);
    EXPECT_TRUE(WindowIsOpen());
}

TEST_F(Window, ResizingAWindowTakesTheNewSize)
{
    SDL_Event e = {};
    e.type = SDL_VIDEORESIZE;
    e.resize.w = 400;
    e.resize.h = 300;
    // The event goes through SDL's queue, so PollEvents has to fetch it and act on it as it would
    // for a real resize.
    SDL_PushEvent(&e);
    glreloaded = 0;
    PollEvents();
    EXPECT_EQ(screenw, 400);
    EXPECT_EQ(screenh, 300);
    // The remembered window size follows the resize as well, not just the current one.
    EXPECT_EQ(storedwinw, 400);
    EXPECT_EQ(storedwinh, 300);
    EXPECT_EQ(glreloaded, 1);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    // Places 2 and 3 of the viewport are its width and height; 0 and 1 are its corner.
    EXPECT_EQ(vp[2], 400);
    EXPECT_EQ(vp[3], 300);
}

TEST_F(Window, ChangeResolutionGoesFullScreenAndComesBackToTheWindow)
{
    InitGLStuff();
    EXPECT_EQ(ChangeResolution(800, 600, -1, 1, 1, 1), 1);
    EXPECT_EQ(displaystate, DISP_FULLSCREEN);
    EXPECT_EQ(screenw, 800);
    EXPECT_EQ(storedfsw, 800) << "later switches return to the chosen mode";
    // A size of -1 asks for the remembered one, here the 320x240 of SetUp.
    EXPECT_EQ(ChangeResolution(-1, -1, -1, 1, 1, 0), 1);
    EXPECT_EQ(displaystate, DISP_WINDOWED);
    EXPECT_EQ(screenw, 320);
    char *title = nullptr, *icontitle = nullptr;
    SDL_WM_GetCaption(&title, &icontitle);
    EXPECT_STREQ(title, "Sovrants 3") << "the new window keeps its caption";
    // An argument of -1 only asks for the state. The translation of keys to characters must still
    // be on after the change of window.
    EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
}

TEST(MessageBox, NeedsAnOpenWindow)
{
    // No fixture here, so no window should be left from another test; with one open, the box would
    // wait for input.
    EXPECT_FALSE(WindowIsOpen());
    ShowMessageBox("caption", "text");  // returns at once
}

TEST_F(Window, MessageBoxClosesOnEnterEscapeOKOrQuit)
{
    auto key = [](SDLKey k) {
        SDL_Event e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return e;
    };
    auto click = [](int b, int x, int y) {
        SDL_Event e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = b;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    // 0xe5 is code 229, one of the codes SetGlyphs gives a glyph. The escape ends at the 'g',
    // which is no hex digit.
    const char *cap = "N\xe5got gick fel!", *text = "a text long enough to need more than one line in a box this small";
    EXPECT_EQ(MessageBoxInput(320, 240, cap, text, key(SDLK_RETURN)), 1);
    EXPECT_EQ(MessageBoxInput(320, 240, cap, text, key(SDLK_KP_ENTER)), 1);
    EXPECT_EQ(MessageBoxInput(320, 240, cap, text, key(SDLK_ESCAPE)), 1);
    EXPECT_EQ(MessageBoxInput(320, 240, cap, text, key(SDLK_a)), 0);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    EXPECT_EQ(MessageBoxInput(320, 240, cap, text, quit), 1);
    EXPECT_EQ(MessageBoxInput(320, 240, cap, text, click(SDL_BUTTON_LEFT, 2, 2)), 0) << "outside the box";
    // Somewhere below the middle of the window lies the OK button.
    int hits = 0, righthits = 0;
    // The button's exact rows are left open: the scan goes down the middle column and counts the
    // rows that answer. More than 5 must take a left click and none a right one.
    for (int y = 120; y < 240; y++) {
        hits += MessageBoxInput(320, 240, cap, text, click(SDL_BUTTON_LEFT, 160, y));
        righthits += MessageBoxInput(320, 240, cap, text, click(SDL_BUTTON_RIGHT, 160, y));
    }
    EXPECT_GT(hits, 5);
    EXPECT_EQ(righthits, 0);

    // Shown for real: it draws over the window and returns on Enter.
    SDL_Event enter = key(SDLK_RETURN);
    // Queued beforehand, because ShowMessageBox does not return until something closes the box.
    SDL_PushEvent(&enter);
    ShowMessageBox(cap, text);
    // The box has been shown, so it is read from the front buffer; a double-buffered context reads
    // the back one by default.
    glReadBuffer(GL_FRONT);
    unsigned char mid[3], corner[3];
    readpixel(160, 120, mid);
    readpixel(1, 1, corner);
    EXPECT_NE(memcmp(mid, corner, 3), 0) << "a box is drawn in the middle";
}

TEST(MessageBox, FatalWithAWindowOpenShowsTheBoxAndEnds)
{
    NEED_DISPLAY();
    // This style starts the test binary anew for the child instead of only forking, so the child
    // inherits no window or driver threads from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The queued Escape closes the box; without it the child would wait for ever. The pattern is
    // matched against what the child writes to stderr.
    EXPECT_EXIT(
        {
            OpenWindow("Sovrants 3", 320, 240, -1, 1, 1, 0);
            SDL_Event e = {};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
            fatal("the box was shown");
        },
        testing::ExitedWithCode(1), "the box was shown");
}

// Runs the program with its generated data in a scratch directory.
int runsov3(const std::string &env, const std::string &args, std::string &out)
{
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char tmpl[] = "/tmp/sov3run.XXXXXX";
    if (!mkdtemp(tmpl)) return -1;
    // The streams are merged, so out holds errors as well as normal output.
    std::string cmd = "cd " + std::string(tmpl) + " && env " + env + " SOV3_DATA=" + datadir() + " SOV3_CONF=" + tmpl +
                      " " + SOV3_BINARY + " " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out.clear();
    while (fgets(buf, sizeof buf, p)) out += buf;
    // pclose waits for the end, so the directory is removed only after the program is done with
    // it. The status is that of the shell, which passes on the exit code of the command it ran.
    int status = pclose(p);
    system(("rm -rf " + std::string(tmpl)).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, OpensItsWindowAndEndsCleanly)
{
    NEED_DISPLAY();
    // The window waits in the Main Menu until the window is closed.
    std::string script = (std::filesystem::temp_directory_path() / "sov3-quit-XXXXXX").string();
    // mkstemp writes the real name into the string's own buffer, so script names the file from
    // here on.
    int fd = mkstemp(script.data());
    ASSERT_GE(fd, 0);
    // 7 bytes for the first line and 5 for the second, newlines included.
    ASSERT_EQ(write(fd, "wait 1\nquit\n", 12), 12);
    close(fd);
    std::string out;
    EXPECT_EQ(runsov3("SDL_AUDIODRIVER=dummy SOV3_EVENTS=" + script, "-w", out), 0) << out;
    unlink(script.c_str());
    EXPECT_EQ(out.find("Cannot find icon"), std::string::npos) << out;
    EXPECT_EQ(out.find("SDL_"), std::string::npos) << out;
}

TEST(Program, AWindowThatCannotOpenEndsTheStart)
{
    std::string out;
    // SDL's dummy driver has no GL, so the start must fail with code 1. No display is needed.
    EXPECT_EQ(runsov3("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "-w", out), 1) << out;
    EXPECT_NE(out.find("Failed to init OpenGL"), std::string::npos) << out;
}

// Without a display SDL may still give a GL surface, drawn off screen: a
// fatal error there must end the program instead of waiting on a box.
TEST(MessageBox, IsNotShownOnAnInvisibleWindow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (OpenWindow("Sovrants 3", 320, 240, -1, 1, 1, 0)) {
                // This text matches neither alternative of the pattern below, so a window reported
                // as open fails the test.
                if (WindowIsOpen()) fatal("the box would be shown");
                fatal("no box off screen");
            }
            fatal("no offscreen driver");
        },
        testing::ExitedWithCode(1), "no box off screen|no offscreen driver");
}

}  // namespace
