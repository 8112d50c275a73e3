// The frame function at 320 x 240 under a script, the camera and its path,
// and the views' unprojection.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/tests/scratchdir.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/views.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/window/input.h"
#include "gfx/frame/scene.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/window.h"
#include "gfx/window/seam.h"

namespace {

// Cuts SOV3_BINARY at its last slash and puts "/data" in its place. With no slash, rfind gives
// npos and the whole string is kept.
std::string datadir()
{
    std::string b = SOV3_BINARY;
    return b.substr(0, b.rfind('/')) + "/data";
}

// At namespace scope, so that the hook lambdas, which capture nothing, can count in them. SetUp
// zeroes both for each test.
int guicalls = 0, guidraws = 0;

class Frame : public ::testing::Test {
protected:
    // Copied when the fixture is built, before SetUp or a test changes anything, so TearDown can
    // put the globals back even after a skip. Other globals a test changes, such as
    // backdropvariant or the detail state, are its own to reset.
    settingsrec keep = settings;
    scenehooksrec keephooks = scenehooks;
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        settings.textonly = 0;
        guicalls = guidraws = 0;
        // The comma counts the call and then answers 0, which means the GUI took nothing and
        // RunScreen goes on to draw. Any test that wants the call to end replaces this hook.
        scenehooks.guihandleinput = [](float, int, int, int, int, int) { return ++guicalls, 0; };
        scenehooks.guiinput = [] { guidraws++; };
        frame.noswap = 0;
        frame.countdown = 0;
        SetSceneMode(4);
    }
    void TearDown() override
    {
        win.reset();
        scenehooks = keephooks;
        settings = keep;
    }
    // The script feeds input and screenshots to the window; an empty one opens it with nothing to
    // play. Tests set their hooks and settings before or after this call, but before the RunScreen
    // that needs them.
    void open(const std::string &script = "")
    {
        win = std::make_unique<ScriptedWindow>(script);
        ASSERT_TRUE(win->open);
    }
    // Fills the back buffer with red, so that a frame that clears shows.
    static void red()
    {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(Frame, KeepingTheSceneAfterSetSceneModeDrawsOneBlackFrame)
{
    open("shot first");
    red();
    // The count runs on across frames and tests, so tests compare it with its value before the
    // call.
    int drawn = frame.drawn;
    EXPECT_EQ(RunScreen(0, 0), 0);
    EXPECT_EQ(frame.drawn, drawn + 1);
    EXPECT_EQ(guicalls, 1);
    EXPECT_EQ(scenemode.last, 4);
    Shot s = LoadShot(win->shot("first"));
    ASSERT_TRUE(s.ok());
    Rgb c = MeanColour(s, 0, 0, 800, 600);
    EXPECT_LT(c.r + c.g + c.b, 3) << "black, not the red left behind";
}

TEST_F(Frame, ScenesOfEachModeAtTheirEntry)
{
    // Mode -> the mode drawn and the colour shown, animated backgrounds off
    // or the fastest setting; red shows a frame that did not clear.
    struct {
        // Seven of the eight cases fall back to mode 4 and a black screen. Only mode 7 with animbg
        // 1 and fastgrx 0 is drawn as itself; it does not clear, so the red stays and its mean is
        // not below 3.
        int mode, animbg, fastgrx, drawn;
        bool black;
    } cases[] = {
        {2, 0, 0, 4, true}, {9, 0, 0, 4, true}, {10, 0, 0, 4, true}, {5, 0, 0, 4, true},
        {9, 1, 1, 4, true}, {7, 1, 1, 4, true}, {8, 1, 1, 4, true}, {7, 1, 0, 7, false},
    };
    open();
    for (const auto &c : cases) {
        settings.animbg = c.animbg;
        settings.fastgrx = c.fastgrx;
        SetSceneMode(3);
        RunScreen(0, 6);  // leave mode 4, so that each case enters its mode anew
        // Both this and the red fill come after the frame in mode 6: earlier, the shot would be
        // taken of that frame and the red drawn over.
        SeamScript("shot m");
        red();
        EXPECT_EQ(RunScreen(0, c.mode), 0);
        EXPECT_EQ(frame.lastdrawnmode, c.drawn) << "mode " << c.mode;
        Shot s = LoadShot(win->shot("m"));
        ASSERT_TRUE(s.ok());
        Rgb col = MeanColour(s, 0, 0, 800, 600);
        EXPECT_EQ(col.r < 3, c.black) << "mode " << c.mode << " animbg " << c.animbg << " fastgrx " << c.fastgrx;
        EXPECT_EQ(frame.countdown, 0) << "no pre-run without animation";
    }
}

TEST_F(Frame, ModeTwoRunsItsSilentPreRunAndTakesNoLine)
{
    open("key a");
    settings.animbg = 1;
    static int bursts;
    // The static's initialiser runs once per process, so the count is set again here in case the
    // test is repeated.
    bursts = 0;
    scenehooks.burst = [](float, float, float, float, float, float, float, int, float) { bursts++; };
    int drawn = frame.drawn;
    EXPECT_EQ(RunScreen(0, 2), 0);
    EXPECT_EQ(frame.drawn, drawn + 1) << "a thousand frames, one drawn";
    EXPECT_EQ(guicalls, 0) << "the GUI is not asked during the pre-run";
    EXPECT_FALSE(SeamDone()) << "the script waits for the first real frame";
    // -1 is the empty queue: the scripted key has not been played yet.
    EXPECT_EQ(PopKey(), -1);
    // 999 frames of 20 ms: the camera drifted 10 units and bursts came every
    // 550 ms after the first second.
    EXPECT_NEAR(camera.z, -999 * 20 * 0.0005f, 0.3f);
    // 1 + 18980 / 550 is 35 in whole numbers, so 33 to 37 bursts pass.
    EXPECT_NEAR(bursts, 1 + (19980 - 1000) / 550, 2);
    EXPECT_EQ(camera.y, 100);

    // Only now does the script advance, which is why the key shows up after this call and not
    // after the first.
    EXPECT_EQ(RunScreen(0, 2), 0);
    EXPECT_EQ(frame.drawn, drawn + 2) << "the same mode again: no pre-run";
    EXPECT_EQ(PopKey(), 'a');
}

TEST_F(Frame, ALongFrameMovesThingsOnByHalfASecondAtMost)
{
    open();
    // The hook runs inside the frame, so its 700 ms count towards the frame's time, which is then
    // cut to 500.
    scenehooks.guiinput = [] { sleepms(700); };
    RunScreen(0, 7);
    EXPECT_EQ(frame.framems, 500);
    scenehooks.guiinput = nullptr;
    RunScreen(0, 7);
    EXPECT_LT(frame.framems, 500);
    EXPECT_GE(frame.framems, settings.minframems);
}

TEST_F(Frame, FramesArePacedToTheFrameTime)
{
    open();
    settings.minframems = 20;
    // One frame outside the measurement, so that the first timed frame already has a predecessor
    // to be paced against.
    RunScreen(0, 7);
    uint32_t t0 = getticks();
    for (int i = 0; i < 50; i++) RunScreen(0, 7);
    // 50 frames of 20 ms are 1000 ms, less 2 for clock rounding. There is no upper limit, as a
    // busy machine may take longer.
    EXPECT_GE(getticks() - t0, 50u * 20 - 2);
}

TEST_F(Frame, AGUIAnswerEndsTheCallWithoutAFrame)
{
    open();
    // The counter is compared before it goes up, so the calls see 0, 1 and 2: the first two answer
    // 0 and draw a frame each, the third answers -5 and ends the waiting call before its frame.
    scenehooks.guihandleinput = [](float, int, int, int, int, int) { return guicalls++ == 2 ? -5 : 0; };
    int drawn = frame.drawn;
    EXPECT_EQ(RunScreen(1, 7), -5) << "a right click's id";
    EXPECT_EQ(frame.drawn, drawn + 2);
    EXPECT_EQ(frame.framems, 0);
}

TEST_F(Frame, AltEnterReloadsTheGLObjectsAndEndsTheCall)
{
    // Made before the window opens; the log read back below lies in this directory.
    ScratchDir dir;
    open("key Return alt");
    static int released, reloaded;
    released = reloaded = 0;
    globjrec keepfont = globj[GLO_FONT], keepsprites = globj[GLO_SPRITES];
    // One owner has only a release callback and the other only a reload callback, so each count of
    // 1 stands for one step of the reload alone.
    SetGLOwner(GLO_SPRITES, nullptr, [] { released++; }, nullptr);
    SetGLOwner(GLO_FONT, nullptr, nullptr, [] { reloaded++; });
    int level = dbglevel;
    dbglevel = 2;
    EXPECT_EQ(RunScreen(1, 7), 0);
    dbglevel = level;
    // The log must be flushed before slurp reads it from disk.
    dbgflush();
    EXPECT_EQ(displaystate, DISP_FULLSCREEN);
    EXPECT_EQ(glreloaded, 0) << "cleared by the call it ended";
    EXPECT_EQ(released, 1);
    EXPECT_EQ(reloaded, 1);
    std::string log = slurp(dir.path("log.txt"));
    size_t f = log.find("flushopengl\n"), m = log.find("  mem ok\n"), r = log.find("reloadopengl\n"),
           done = log.find("  opengl reloaded\n");
    ASSERT_NE(f, std::string::npos) << log;
    EXPECT_LT(f, m);
    EXPECT_LT(m, r);
    EXPECT_LT(r, done);
    globj[GLO_FONT] = keepfont;
    globj[GLO_SPRITES] = keepsprites;
}

TEST_F(Frame, AnIconifiedWindowDrawsNothing)
{
    open();
    // Set directly, with no window event, and put back before the checks, since TearDown does not
    // restore it.
    windowactive = 0;
    int drawn = frame.drawn;
    for (int i = 0; i < 3; i++) RunScreen(0, 7);
    windowactive = 1;
    EXPECT_EQ(frame.drawn, drawn);
    EXPECT_EQ(guidraws, 0);
    EXPECT_EQ(guicalls, 3) << "the GUI still hears the player";
}

TEST_F(Frame, AnimatedScenesDrawOnlyFromTheVisualGenerator)
{
    open();
    strcpyn(datapath, datadir().c_str(), PATHLEN);
    settings.animbg = 1;
    // No pacing: the loops below run 2 variants x 3 modes x 200 frames.
    settings.minframems = 0;
    for (int variant : {3, 4}) {
        backdropvariant = variant;
        for (int mode : {2, 9, 10}) {
            seedrnd(1234);
            // A byte copy of the game's generator just after seeding. One draw from it during the
            // 200 frames would change the state and fail the memcmp, so backdrops must take their
            // chance from elsewhere.
            rngstaterec before = rngstate;
            SetSceneMode(4);
            // Leaves the previous animated mode, so that the next one is entered anew, with
            // whatever it does on entry covered by the comparison too.
            RunScreen(0, 4);
            for (int i = 0; i < 200; i++) RunScreen(0, mode);
            EXPECT_EQ(memcmp(&before, &rngstate, sizeof before), 0) << "mode " << mode << " variant " << variant;
        }
    }
    // Without the map the scenes would have little to draw, and the unchanged generator would
    // prove nothing.
    EXPECT_GT(hfield.width, 0) << "the backdrop's battle map was loaded";
    backdropvariant = 3;
}

TEST_F(Frame, TheMenuBackdropFliesItsPathInFog)
{
    open();
    strcpyn(datapath, datadir().c_str(), PATHLEN);
    settings.animbg = 1;
    backdropvariant = 3;
    SetSceneMode(4);
    RunScreen(0, 4);
    RunScreen(0, 9);
    EXPECT_EQ(frame.lastdrawnmode, 9);
    EXPECT_STREQ(skyfog.sky, "dustsky1.tga");
    EXPECT_EQ(skyfog.fog, 1);
    // The nearer of two limits: a view distance of 400 gives 220, one of 500 would give 320 and is
    // held at 280.
    EXPECT_FLOAT_EQ(skyfog.fogend, std::fmin(viewdistance - 180, 280));
    EXPECT_NEAR(camera.x, 169, 0.5f) << "at the start of the path";
    EXPECT_GE(camera.y, HfHeight(camera.x, camera.z) + 1);
    RunScreen(0, 7);
    EXPECT_EQ(skyfog.fog, 0) << "a plain mode turns the fog off";
}

TEST_F(Frame, TheWorldMapEndsTheCallOnAWheelTurnAndDrawsInBands)
{
    open("wait 3\nwheel 1");
    static std::vector<int> bands;
    bands.clear();
    scenehooks.worldmap = [](float, int band) { bands.push_back(band); };
    settings.minframems = 0;
    EXPECT_EQ(RunScreen(1, 6), 0) << "the wheel ends a waiting call";
    // Three frames for the script's wait and one for the wheel turn, each asking for band -1.
    EXPECT_EQ(bands, std::vector<int>(4, -1)) << "the whole map, every frame";
    settings.fastgrx = 2;
    bands.clear();
    for (int i = 0; i < 6; i++) RunScreen(0, 6);
    // Six calls for five bands, so that the sixth shows the count going back to 0.
    EXPECT_EQ(bands, (std::vector<int>{0, 1, 2, 3, 4, 0})) << "one band of five a frame";
}

TEST_F(Frame, DetailStepsAndHoldsWithTheFrameRate)
{
    open();
    settings.minframems = 0;
    settings.fps = 20;  // a frame of 50 ms is the target: above 75 ms is slow
    frame.adaptive = 1;
    // Detail moves in steps of 2, and with no hold pending the first fast frame takes it from 118
    // to its limit of 120.
    frame.detailpct = 118;
    frame.hold = 0;
    static int slow;
    scenehooks.guiinput = [] {
        // 90 ms is past the 75 ms limit, and the sleep counts as part of the frame.
        if (slow) sleepms(90);
    };
    struct {
        int slow, pct;
    } frames[] = {
        {0, 120}, {0, 120},           // up, at most 120
        {1, 120}, {1, 120}, {1, 120}, // a slow frame within 250 ms of a step up holds
        {1, 118}, {1, 116},           // then it steps down, frame after frame
        {0, 116},                     // and a fast frame waits 2 s to step up again
    };
    int i = 0;
    for (const auto &f : frames) {
        slow = f.slow;
        RunScreen(0, 7);
        EXPECT_EQ(frame.detailpct, f.pct) << "frame " << i++;
    }
    // The static and the frame's detail state outlive the test, so they are set back by hand.
    slow = 0;
    frame.detailpct = 100;
    frame.hold = 0;
}

// ---- The camera.

struct CameraField : ::testing::Test {
    // Only the width and depth are kept here and restored; the heights stay as the test left them.
    hfieldrec keepsize = {};
    void SetUp() override
    {
        keepsize.width = hfield.width;
        keepsize.depth = hfield.depth;
        hfield.width = 400;
        hfield.depth = 400;
        // Flat ground at height 0, so a test that needs a hill raises just the squares it uses.
        for (int x = 0; x < 400; x++) memset(hfield.height[x], 0, sizeof(float) * 400);
        camerafieldkeep = camerafield;
        camerafield = [] { return camfieldrec{100, 50, 60, 80}; };
        camera = {};
        bgd3d_freemove = 0;
    }
    void TearDown() override
    {
        hfield.width = keepsize.width;
        hfield.depth = keepsize.depth;
        camerafield = camerafieldkeep;
        bgd3d_freemove = 0;
        memset(keydown, 0, sizeof keydown);
    }
    camfieldrec (*camerafieldkeep)() = nullptr;
};

TEST_F(CameraField, ThePathWrapsAfterBothSegments)
{
    SetCamPath(3);
    ResetCamPath();
    // A step of no time puts the camera on the path's start without moving along it.
    FollowCamPath(0);
    struct {
        float seconds;  // since the start
        int at;
        float x;
    } cases[] = {
        {0, 0, 169}, {72.5f, 0, 150}, {146, 2, 359}, {290, 2, 300.4f}, {292, 0, 169},
    };
    float t = 0;
    for (const auto &c : cases) {
        // Time carries over from case to case, so the cases must be in rising order. Steps of 0.5
        // add up exactly in a float, so t meets each listed time: 72.5 s is 145 steps. At 146 s
        // the second segment is under way with at 2, and at 292 s the path is back at 0 and x 169.
        while (t < c.seconds) {
            FollowCamPath(0.5f);
            t += 0.5f;
        }
        EXPECT_EQ(campath.at, c.at) << c.seconds << " s";
        EXPECT_NEAR(camera.x, c.x, 0.6f) << c.seconds << " s";
    }
    EXPECT_EQ(camera.eyeheight, 0);
}

TEST_F(CameraField, TheBattleCameraStaysOverTheField)
{
    // Field: origin (100, 50), 60 x 80 squares: far line at 50 + 80 + 10.
    struct {
        // At 0 the near edge holds the camera 5 inside the origin: 60 - 20 would be 40, and 50 + 5
        // = 55 is kept. At 1 the 40 stands.
        int freemove;
        float x, z, dx, dz;
        // The sides are held at 100 and at 100 + 60 / 2 = 130. At z 170 the right edge has moved
        // out by 10, to 140. The far bound is the map's depth less 5: 390 + 20 would be 410 and
        // becomes 395.
        float wantx, wantz;
    } cases[] = {
        {0, 110, 60, 0, -20, 110, 55},      // the near edge holds
        {1, 110, 60, 0, -20, 110, 40},      // free flight passes it
        {0, 110, 60, -40, 0, 100, 60},      // left edge at the origin
        {0, 110, 60, 40, 0, 130, 60},       // right edge at half the width
        {0, 110, 170, 60, 0, 140, 170},     // farther out the edges widen by e / 8
        {0, 110, 390, 0, 20, 110, 395},     // the field's far bound
    };
    for (const auto &c : cases) {
        bgd3d_freemove = c.freemove;
        // A fresh camera for each case, so no height or pitch carries over from the last.
        camera = {};
        camera.x = c.x;
        camera.z = c.z;
        camera.eyeheight = 3;
        MoveCamera(c.dx, 0, c.dz);
        EXPECT_FLOAT_EQ(camera.x, c.wantx) << c.x << "," << c.z << " by " << c.dx << "," << c.dz;
        EXPECT_FLOAT_EQ(camera.z, c.wantz) << c.x << "," << c.z << " by " << c.dx << "," << c.dz;
        EXPECT_GE(camera.eyeheight, 1);
    }
    // Before any battle map is loaded there is no far bound to keep.
    hfield.depth = 0;
    camera = {};
    camera.z = 60;
    // With a depth of 0, the bound of depth less 5 would be -5 and drag the camera back; instead
    // the full step to 80 goes through.
    MoveCamera(0, 0, 20);
    EXPECT_FLOAT_EQ(camera.z, 80);
    hfield.depth = 400;
    // Beyond the far line the camera rises and looks down.
    bgd3d_freemove = 0;
    camera = {};
    camera.x = 110;
    camera.z = 150;
    MoveCamera(0, 0, 10);
    // The step ends at z 160, 20 beyond the far line at 140: the eye is at 20 x 0.25 + 3 = 8 and
    // the pitch is 20 x 0.1 + 21 = 23.
    EXPECT_FLOAT_EQ(camera.eyeheight, (160 - 140) * 0.25f + 3);
    EXPECT_FLOAT_EQ(camera.pitch, (160 - 140) * 0.1f + 21);
    // A hill under the camera lifts the eye above it.
    hfield.height[110][100] = hfield.height[111][100] = hfield.height[110][101] = hfield.height[111][101] = 20;
    camera = {};
    camera.x = 110.5f;
    camera.z = 100;
    MoveCamera(0, 0, 0.01f);
    EXPECT_GE(camera.y + camera.eyeheight, HfHeight(110.5f, 100.5f) + 1);
}

TEST_F(CameraField, KeysMoveTheCameraFromTheKeyTableNotTheQueue)
{
    bgd3d_freemove = 1;
    camera.x = 200;
    camera.z = 200;
    camera.eyeheight = 3;
    SetKeyNames();
    HandleKey(SDLK_UP, 0, 0);  // queued and held
    // Clears the held state but leaves the key in the queue, which separates the two sources.
    memset(keydown, 0, sizeof keydown);
    KeyCamera(0.25f);
    EXPECT_FLOAT_EQ(camera.z, 200) << "a queued key alone does not move it";
    keydown[key_up] = 1;
    KeyCamera(2.0f);  // steps are capped at half a second
    // Half a second at 10 units a second, towards lower z; uncapped, two seconds would give 180.
    EXPECT_FLOAT_EQ(camera.z, 195);
    keydown[key_up] = 0;
    keydown[key_kp[9]] = 1;
    KeyCamera(0.5f);
    EXPECT_FLOAT_EQ(camera.heading, 10);
    keydown[key_kp[9]] = 0;
    keydown[key_left] = 1;
    // Ten degrees in radians. A tenth of a second sideways is one unit, split by the heading into
    // cos h along x and sin h along z.
    float h = 10 * 0.0174527777f;
    KeyCamera(0.1f);
    EXPECT_NEAR(camera.x, 200 - std::cos(h), 1e-4);
    EXPECT_NEAR(camera.z, 195 - std::sin(h), 1e-4);
    // The up key queued at the start is still there; emptying the queue keeps it from a later
    // test's PopKey.
    while (PopKey() != -1) {
    }
}

TEST_F(CameraField, ViewsUnprojectOntoTheGroundTheCameraLooksAt)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScriptedWindow w("");
    ASSERT_TRUE(w.open);
    // The renderer's start-up empties the field: the tiles need one.
    hfield.width = hfield.depth = 256;
    // Straight down from 10 above (100, 100): 60 degrees of view, 4:3.
    camera = {};
    camera.x = 100;
    camera.z = 100;
    camera.y = 10;
    camera.pitch = 90;
    glViewport(0, 0, screenw, screenh);
    Set3D();
    // Unprojection works from the matrices set here, so both calls are repeated after every change
    // to the camera below.
    CameraTransform();
    // Half the visible ground: 10 x tan 30 is about 5.77 in z, and 4 / 3 of that, about 7.70, in
    // x. The screen's top left corner, where y is 0, therefore lands at about (92.30, 105.77).
    float half = 10 * std::tan(30 * 3.14159265f / 180), halfw = half * 320 / 240;
    struct {
        float sx, sy, height;
        float x, z;
    } cases[] = {
        {160, 120, 0, 100, 100},
        {0, 0, 0, 100 - halfw, 100 + half},
        {320, 240, 0, 100 + halfw, 100 - half},
        {160, 120, 5, 100, 100},
        {0, 0, 5, 100 - halfw / 2, 100 + half / 2},   // a raised plane is nearer
        {0, 0, 50, 100 - halfw * 0.1f, 100 + half * 0.1f},  // above the eye: the near point
    };
    for (const auto &c : cases) {
        float x, z;
        UnprojectGround(c.sx, c.sy, c.height, &x, &z);
        EXPECT_NEAR(x, c.x, 0.05f) << c.sx << "," << c.sy << " at " << c.height;
        EXPECT_NEAR(z, c.z, 0.05f) << c.sx << "," << c.sy << " at " << c.height;
    }
    VisibleTiles(0, 0);
    // One square of margin on each side, then cut to whole numbers: x runs from 91 to 108 and z
    // from 93 to 106.
    EXPECT_EQ(visibletiles.minx, int(100 - halfw - 1));
    EXPECT_EQ(visibletiles.maxx, int(100 + halfw + 1));
    EXPECT_EQ(visibletiles.minz, int(100 - half - 1));
    EXPECT_EQ(visibletiles.maxz, int(100 + half + 1));
    // 2 - 7.70 - 1 is below 0, so the left edge would fall outside the field.
    camera.x = 2;
    Set3D();
    CameraTransform();
    VisibleTiles(0, 0);
    EXPECT_EQ(visibletiles.minx, 0) << "clamped to the field";

    // Looking level from the eye's height, the middle ray runs in the plane
    // of the eye: a point, never 0 / 0.
    camera.pitch = 0;
    camera.y = 0;
    Set3D();
    CameraTransform();
    float x = -1, z = -1;
    UnprojectGround(160, 120, 0, &x, &z);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(z)) << x << "," << z;
    hfield.width = hfield.depth = 0;
}

}  // namespace
