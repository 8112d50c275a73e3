// What the frame draws behind the screens of its own: the sky box over the
// menu backdrop's fog (mode 9) and the background picture (mode 10).
#include <gtest/gtest.h>

#include <SDL_opengl.h>
#include <cmath>
#include <string>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/tests/scratchdir.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/sky.h"
#include "gfx/image/image.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"

namespace {

int count(const std::string &log, const std::string &what)
{
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
    return n;
}

// A picture's mean colour over a part of it (u, v from 0 to 1, v up).
Rgb picturemean(const std::string &name, float u0, float v0, float u1, float v1)
{
    int w, h;
    uint8_t *img = loadimg32((std::string(datapath) + "/" + name).c_str(), &w, &h, ALPHA_OPAQUE);
    Rgb m = {0, 0, 0};
    if (!img) return m;
    long n = 0;
    for (int y = int(v0 * h); y < int(v1 * h); y++)
        for (int x = int(u0 * w); x < int(u1 * w); x++, n++) {
            const uint8_t *p = img + (size_t(y) * w + x) * 4;
            m.r += p[0], m.g += p[1], m.b += p[2];
        }
    myfree(img);
    return {m.r / n, m.g / n, m.b / n};
}

double brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

class Backdrops : public ::testing::Test {
protected:
    settingsrec keep = settings;
    scenehooksrec keephooks = scenehooks;
    int keepvariant = backdropvariant;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        settings.animbg = 1;
        settings.fastgrx = 0;
        settings.minframems = 0;
    }
    void TearDown() override
    {
        scenehooks = keephooks;
        settings = keep;
        backdropvariant = keepvariant;
        dbglevel = 0;
    }
};

}  // namespace

// The plain backdrop: its sky above the horizon, loaded once however often
// it is drawn and again after a video-mode change. Below it nothing is
// drawn yet (the ground comes with the battle view), so one flat colour.
TEST_F(Backdrops, TheMenuBackdropShowsItsSkyAboveTheFog)
{
    ScratchDir dir;
    dbglevel = 1;
    ScriptedWindow win("wait 4\nshot sky\nwait 6\nkey Return alt\nwait 2\nshot again", 320, 240);
    ASSERT_TRUE(win.open);
    backdropvariant = 5;
    SetSceneMode(4);
    RunScreen(0, 4);
    for (int i = 0; i < 6; i++) RunScreen(0, 9);
    EXPECT_STREQ(skyfog.sky, "skybox1.tga");
    dbgflush();
    EXPECT_EQ(count(slurp(dir.path("log.txt")), "skybox1.tga alpha 0"), 1) << "drawn seven times, loaded once";
    for (int i = 0; i < 8; i++) RunScreen(0, 9);
    dbgflush();
    EXPECT_EQ(count(slurp(dir.path("log.txt")), "skybox1.tga alpha 0"), 2) << "loaded again after the reload";
    ASSERT_TRUE(SeamDone());

    const Rgb fog = {0.55 * 255, 0.64 * 255, 0.69 * 255};
    for (const char *name : {"sky", "again"}) {
        Shot s = LoadShot(win.shot(name));
        ASSERT_TRUE(s.ok()) << name;
        EXPECT_LT(InkShare(s, 0, 0, 800, 280, MeanColour(s, 0, 0, 800, 280), 3), 0.01) << name << ": nothing below";
        // Near the top of the view the upper rows of the picture, in their
        // own colours: no fog falls on the sky.
        Rgb top = MeanColour(s, 0, 500, 800, 100), want = picturemean("skybox1.tga", 0.15f, 0.8f, 0.85f, 1.0f);
        EXPECT_NEAR(top.r, want.r, 20) << name;
        EXPECT_NEAR(top.g, want.g, 20) << name;
        EXPECT_NEAR(top.b, want.b, 20) << name;
        EXPECT_GT(InkShare(s, 0, 340, 800, 260, fog, 3), 0.9) << name << ": no fog on the sky";
    }
}

// Looking up: with the horizon put where the picture's v reaches 1 no wall
// is drawn, only the roof, and the lower half keeps the clear colour. (The
// sky covers the view, so the frame clears only depth between frames: each
// frame here starts from black to show what it drew itself.)
TEST_F(Backdrops, AHorizonAboveThePictureLeavesOnlyTheRoof)
{
    ScriptedWindow win("wait 3\nshot walls\nwait 3\nshot roof", 320, 240);
    ASSERT_TRUE(win.open);
    scenehooks.lightning = [](float) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    backdropvariant = 5;
    SetSceneMode(4);
    RunScreen(0, 4);
    RunScreen(0, 9);
    for (auto &key : campath.key) key[3] = -30;  // pitch: looking 30 degrees up
    for (int i = 0; i < 4; i++) RunScreen(0, 9);
    skyfog.skyoffset = 1.0f;
    for (int i = 0; i < 4; i++) RunScreen(0, 9);
    skyfog.skyoffset = 0;
    ASSERT_TRUE(SeamDone());

    const Rgb black = {0, 0, 0};
    Shot walls = LoadShot(win.shot("walls")), roof = LoadShot(win.shot("roof"));
    ASSERT_TRUE(walls.ok());
    ASSERT_TRUE(roof.ok());
    EXPECT_GT(InkShare(walls, 0, 40, 800, 250, black, 3), 0.9) << "the walls fill the view";
    EXPECT_LT(InkShare(roof, 0, 0, 800, 290, black, 3), 0.01) << "no wall";
    EXPECT_GT(InkShare(roof, 0, 450, 800, 150, black, 3), 0.9) << "the roof above";
}

TEST_F(Backdrops, ANullSkyNameEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawSkybox(nullptr, 0.54f), testing::ExitedWithCode(1), "DrawSkybox, bad pic");
}

// Mode 10: the background picture at 30 to 45 % of its brightness, loaded
// once, and again after a video-mode change.
TEST_F(Backdrops, TheBackgroundPictureOfModeTen)
{
    ScratchDir dir;
    dbglevel = 1;
    ScriptedWindow win("wait 3\nshot picture\nwait 4\nkey Return alt\nwait 2\nshot again", 320, 240);
    ASSERT_TRUE(win.open);
    // The drift goes on over every earlier test's frames: start it afresh,
    // so that the part shown is the one the bounds below were set for.
    frame.phase = 0;
    SetSceneMode(4);
    RunScreen(0, 4);
    for (int i = 0; i < 6; i++) RunScreen(0, 10);
    dbgflush();
    EXPECT_EQ(count(slurp(dir.path("log.txt")), "background1.tga alpha 0"), 1);
    for (int i = 0; i < 6; i++) RunScreen(0, 10);
    dbgflush();
    EXPECT_EQ(count(slurp(dir.path("log.txt")), "background1.tga alpha 0"), 2);
    ASSERT_TRUE(SeamDone());

    // The part of the picture shown for any drift.
    double picture = brightness(picturemean("background1.tga", 0.1f, 0.06f, 0.8f, 0.88f));
    ASSERT_GT(picture, 10);
    for (const char *name : {"picture", "again"}) {
        Shot s = LoadShot(win.shot(name));
        ASSERT_TRUE(s.ok()) << name;
        double shown = brightness(MeanColour(s, 0, 0, 800, 600));
        EXPECT_GE(shown, 0.3 * picture * 0.9) << name;
        EXPECT_LE(shown, 0.45 * picture * 1.1) << name;
        // A picture, not a flat colour.
        EXPECT_GT(InkShare(s, 0, 0, 800, 600, MeanColour(s, 0, 0, 800, 600), 4), 0.2) << name;
    }
}
