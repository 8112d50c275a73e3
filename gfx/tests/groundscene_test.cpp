// The ground of the 3D scenes as the window shows it: both render paths,
// the grid over the battlefield, the point picked under the mouse, the
// flakes in view, patches rebuilt after an edit, and the menu backdrop.
#include <gtest/gtest.h>

#include <SDL_opengl.h>
#include <GL/glu.h>
#include <cmath>
#include <memory>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/state/btlstate.h"
#include "core/tests/scratchdir.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/views.h"
#include "gfx/image/image.h"
#include "gfx/particles/grums.h"
#include "gfx/particles/particles.h"
#include "gfx/sprites/trs.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/terrain/hfdraw.h"
#include "gfx/terrain/hfpick.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/window.h"

namespace {

std::string datadir()
{
    std::string b = SOV3_BINARY;
    return b.substr(0, b.rfind('/')) + "/data";
}

class GroundScene : public testing::Test {
protected:
    ScratchDir dir;
    settingsrec keep = settings;
    scenehooksrec keephooks = scenehooks;
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        settings.textonly = 0;
        settings.minframems = 0;
        settings.battledetail = 10;
        settings.animbg = 1;
        scenehooks.guihandleinput = nullptr;
        scenehooks.guiinput = nullptr;
        frame.noswap = 0;
        frame.countdown = 0;
        frame.adaptive = 0;
        frame.detailpct = 100;
        strcpyn(datapath, datadir().c_str(), PATHLEN);
        initspr(datapath);
        SetSceneMode(4);
    }
    void TearDown() override
    {
        win.reset();
        scenehooks = keephooks;
        settings = keep;
        bview.grid = 0;
        btlstate.watching = 0;
        clearparts();
        cleargrums();
        frame.adaptive = 1;
    }
    void open(const std::string &script, int w = 640, int h = 480)
    {
        win = std::make_unique<ScriptedWindow>(script, w, h);
        ASSERT_TRUE(win->open);
    }
    // plain0.d3m as a backdrop (drawn, simplified), no sky, no fog; the
    // battle camera at (96, 150) on the ground looking toward smaller z.
    static void battlefield()
    {
        bgsize.w = 60;
        bgsize.h = 30;
        LoadBackdropMap((datadir() + "/battlemaps/plain0.d3m").c_str(), 0, 0);
        skyfog.sky[0] = 0;
        skyfog.fog = 0;
        camera = {};
        camera.x = 96;
        camera.z = 150;
        RunScreen(0, 4);
    }
    // The matrices of the battle camera, as the frame's 3D pass sets them.
    static void cameraview()
    {
        glViewport(0, 0, screenw, screenh);
        Set3D();
        CameraTransform();
    }
    // Where a point of the scene lands in the window, pixels from the
    // bottom left.
    static bool project(float x, float y, float z, double *wx, double *wy)
    {
        GLdouble model[16], proj[16], wz;
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, vp);
        return gluProject(x, y, z, model, proj, vp, wx, wy, &wz) == GL_TRUE && wz > 0 && wz < 1;
    }
    static const uint8_t *pixel(const Shot &s, int x, int y) { return &s.rgba[4 * (size_t(y) * s.w + x)]; }
};

TEST_F(GroundScene, BothRenderPathsDrawTheSameGround)
{
    open("wait 2\nshot lists\nwait 2\nshot arrays\nwait 1\n");
    battlefield();
    settings.renderpath = 1;
    RunScreen(0, 1);
    RunScreen(0, 1);
    settings.renderpath = 0;
    RunScreen(0, 1);
    RunScreen(0, 1);
    Shot a = LoadShot(win->shot("lists")), b = LoadShot(win->shot("arrays"));
    ASSERT_TRUE(a.ok() && b.ok());
    // The lower half is ground in both, in blocks of near the same colour.
    int ground = 0;
    for (int by = 0; by < 4; by++)
        for (int bx = 0; bx < 8; bx++) {
            Rgb ca = MeanColour(a, bx * 100.0f, by * 70.0f, 100, 70), cb = MeanColour(b, bx * 100.0f, by * 70.0f, 100, 70);
            ground += ca.r + ca.g + ca.b > 60;
            EXPECT_NEAR(ca.r, cb.r, 6) << bx << "," << by;
            EXPECT_NEAR(ca.g, cb.g, 6) << bx << "," << by;
            EXPECT_NEAR(ca.b, cb.b, 6) << bx << "," << by;
        }
    EXPECT_EQ(ground, 32) << "ground under the whole lower half";
}

TEST_F(GroundScene, TheGridLiesOnTheGroundAtItsCorners)
{
    open("wait 2\nshot bare\nwait 2\nshot grid\nwait 1\n");
    battlefield();
    camera.z = bgoriginz + 20;
    camera.x = bgoriginx + 15;
    RunScreen(0, 1);
    // Looking down on the grid from 8 above.
    camera.eyeheight = 8;
    camera.pitch = 55;
    RunScreen(0, 1);
    bview.grid = 1;
    RunScreen(0, 1);
    RunScreen(0, 1);
    Shot bare = LoadShot(win->shot("bare")), grid = LoadShot(win->shot("grid"));
    ASSERT_TRUE(bare.ok() && grid.ok());
    cameraview();
    // Corners one unit inside the origin, less a quarter; cells half a unit.
    float x0 = bgoriginx + 1 - 0.25f, z0 = bgoriginz + 1 - 0.25f;
    auto brighter = [&](float x, float z) {
        double wx, wy;
        if (!project(x, HfHeight(x, z) + 0.05f, z, &wx, &wy)) return -999;
        int px = int(std::lround(wx)), py = int(std::lround(wy)), most = -999;
        if (px < 1 || py < 1 || px >= grid.w - 1 || py >= grid.h - 1) return -999;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const uint8_t *a = pixel(grid, px + dx, py + dy), *b = pixel(bare, px + dx, py + dy);
                most = std::max(most, (a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2]));
            }
        return most;
    };
    int lit = 0, dark = 0, n = 0;
    for (int j = 8; j <= 28; j += 4)
        for (int i = 10; i <= 50; i += 8) {
            int corner = brighter(x0 + i * 0.5f, z0 + j * 0.5f);
            if (corner == -999) continue;  // out of the view
            n++;
            lit += corner > 40;
            dark += brighter(x0 + (i + 0.5f) * 0.5f, z0 + (j + 0.5f) * 0.5f) > 40;
        }
    EXPECT_GE(n, 12);
    EXPECT_EQ(lit, n) << "every corner shows a line";
    EXPECT_EQ(dark, 0) << "no cell's middle does";
}

TEST_F(GroundScene, ThePointUnderTheMouseIsTheGroundThere)
{
    open("wait 2\nmove 320 5\nmove 320 300\nwait 1\n");
    battlefield();
    RunScreen(0, 1);  // the battle camera takes its place
    cameraview();
    struct Case {
        float x, z;
    } vertices[] = {{96, 140}, {90, 135}, {103, 128}, {96, 110}};
    for (const Case &v : vertices) {
        double wx, wy;
        ASSERT_TRUE(project(v.x, HfHeight(v.x, v.z), v.z, &wx, &wy)) << v.x << "," << v.z;
        float x, z;
        EXPECT_EQ(PickGround(camera.x, camera.z, float(wx * 800 / screenw), float(wy * 600 / screenh), 0.5f, &x, &z),
                  1);
        EXPECT_NEAR(x, v.x, 0.5f) << v.x << "," << v.z;
        EXPECT_NEAR(z, v.z, 0.5f) << v.x << "," << v.z;
    }
    float x, z;
    EXPECT_EQ(PickGround(camera.x, camera.z, 400, 590, 0.5f, &x, &z), 0) << "the sky";
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(z, -1.0f);

    // Through the frame: the mouse on the sky, then on the ground.
    RunScreen(0, 1);
    EXPECT_EQ(groundpick[0], -1.0f);
    EXPECT_EQ(groundpick[1], -1.0f);
    RunScreen(0, 1);
    cameraview();
    float want[2];
    ASSERT_EQ(PickGround(camera.x, camera.z, 400, 600 - 300 * 600.0f / 480, 0.5f, &want[0], &want[1]), 1);
    EXPECT_NEAR(groundpick[0], want[0], 0.5f);
    EXPECT_NEAR(groundpick[1], want[1], 0.5f);
    EXPECT_LT(groundpick[1], camera.z);
}

TEST_F(GroundScene, FlakesAreDrawnOnlyNearTheCamera)
{
    open("wait 2\nshot none\nwait 2\nshot near\nwait 2\nshot far\nwait 1\n");
    battlefield();
    skyfog.fogend = 20;
    RunScreen(0, 1);
    RunScreen(0, 1);
    setgrums(24, 74, 0, 0, 0, 1000);
    float eye = camera.y + camera.eyeheight;
    // A sheet of flakes across the view, 3 in front (within half the fog
    // distance), then 12 in front (beyond it).
    auto sheet = [&](float dz) {
        cleargrums();
        for (int i = 0; i < 40; i++)
            for (int j = 0; j < 12; j++) addgrum(camera.x - 2 + 0.1f * i, eye - 1.5f + 0.1f * j, camera.z - dz);
    };
    sheet(3);
    RunScreen(0, 1);
    RunScreen(0, 1);
    sheet(12);
    RunScreen(0, 1);
    RunScreen(0, 1);
    Shot none = LoadShot(win->shot("none")), nearby = LoadShot(win->shot("near")), far = LoadShot(win->shot("far"));
    ASSERT_TRUE(none.ok() && nearby.ok() && far.ok());
    auto differ = [&](const Shot &a) {
        int n = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4)
            n += std::abs(a.rgba[i] - none.rgba[i]) + std::abs(a.rgba[i + 1] - none.rgba[i + 1]) > 30;
        return n;
    };
    EXPECT_GT(differ(nearby), 1000);
    EXPECT_EQ(differ(far), 0);
}

TEST_F(GroundScene, AnEditedPatchIsDrawnAsANewOne)
{
    open("wait 2\nshot before\nwait 2\nshot edited\nwait 2\nshot rebuilt\nwait 1\n");
    battlefield();
    settings.renderpath = 1;
    RunScreen(0, 1);
    RunScreen(0, 1);
    // A mound in front of the camera, made seen by UpdateRect alone.
    for (int x = 92; x < 100; x++)
        for (int z = 133; z < 139; z++) SetHeight(x, z, hfield.height[x][z] + 1.5f);
    UpdateRect(92, 133, 8, 6);
    RunScreen(0, 1);
    RunScreen(0, 1);
    FreeAllPatchLists();
    RunScreen(0, 1);
    RunScreen(0, 1);
    Shot before = LoadShot(win->shot("before")), edited = LoadShot(win->shot("edited")),
         rebuilt = LoadShot(win->shot("rebuilt"));
    ASSERT_TRUE(before.ok() && edited.ok() && rebuilt.ok());
    EXPECT_NE(before.rgba, edited.rgba) << "the mound shows";
    EXPECT_EQ(edited.rgba, rebuilt.rgba) << "the lists kept are those the edit did not touch";
}

// A picture's mean colour over a part of it (u, v from 0 to 1, v up).
Rgb picturemean(const std::string &name, float u0, float v0, float u1, float v1)
{
    int w, h;
    uint8_t *img = loadimg32((datadir() + "/" + name).c_str(), &w, &h, ALPHA_OPAQUE);
    Rgb m = {0, 0, 0};
    if (!img) return m;
    long n = 0;
    for (int y = int(v0 * h); y < int(v1 * h); y++)
        for (int x = int(u0 * w); x < int(u1 * w); x++, n++) {
            const uint8_t *p = img + (size_t(y) * w + x) * 4;
            m.r += p[0], m.g += p[1], m.b += p[2];
        }
    myfree(img);
    return {m.r / double(n), m.g / double(n), m.b / double(n)};
}

// The menu's backdrop: the city map from its camera path under its sky, its
// near ground in its own colours and its far ground lost in the
// dust-coloured fog.
TEST_F(GroundScene, TheMenuBackdropFadesIntoItsFog)
{
    open("wait 6\nshot city\nwait 1\n");
    backdropvariant = 3;
    // The ground alone: the town's houses, trees and grass stand in the
    // rows measured (the scenery's own tests look at them).
    auto scenery = scenehooks.scenery, grass = scenehooks.grass;
    scenehooks.scenery = scenehooks.grass = nullptr;
    RunScreen(0, 4);
    for (int i = 0; i < 6; i++) RunScreen(0, 9);
    scenehooks.scenery = scenery, scenehooks.grass = grass;
    Shot s = LoadShot(win->shot("city"));
    ASSERT_TRUE(s.ok());
    Rgb fog = {skyfog.fogcol[0] * 255, skyfog.fogcol[1] * 255, skyfog.fogcol[2] * 255};
    // Rows of the middle of the view, from the bottom up to the horizon at
    // the view's middle: the streets lie 5 below the eye, so the fog, which
    // starts 67 away, takes the ground in the last rows below the horizon.
    auto away = [&](float y) {
        Rgb c = MeanColour(s, 300, y, 200, 20);
        return std::abs(c.r - fog.r) + std::abs(c.g - fog.g) + std::abs(c.b - fog.b);
    };
    Rgb nearby = MeanColour(s, 0, 0, 800, 40);
    EXPECT_GT(nearby.r, nearby.g) << "the city's sandy ground";
    EXPECT_GT(nearby.g, nearby.b);
    EXPECT_GT(away(0), 60) << "the near ground is the map's, not the fog's";
    // Rows climbing toward the horizon come ever nearer the fog colour.
    EXPECT_LT(away(262), away(0));
    EXPECT_LT(away(282), away(262) * 0.75);
    // Near the top of the view the picture's upper rows.
    Rgb top = MeanColour(s, 0, 500, 800, 100), want = picturemean("dustsky1.tga", 0.15f, 0.8f, 0.85f, 1.0f);
    EXPECT_NEAR(top.r, want.r, 20);
    EXPECT_NEAR(top.g, want.g, 20);
    EXPECT_NEAR(top.b, want.b, 20);
    EXPECT_EQ(frame.lastdrawnmode, 9);
}

// The snowy backdrop: grey fog, no sky box, and flakes falling before the
// camera.
TEST_F(GroundScene, SnowFallsOverTheSnowyBackdrop)
{
    // Flakes come every frame once the spawn timer has run down, as many as
    // the frame's milliseconds, above the eye; four seconds later they fall
    // before it.
    open("wait 22\nshot snow\nwait 1\nshot clear\nwait 1\n");
    settings.minframems = 20;
    backdropvariant = 4;
    RunScreen(0, 4);
    frame.spawn = 0;
    for (int i = 0; i < 21; i++) RunScreen(0, 9);
    movegrums(4);
    RunScreen(0, 9);
    EXPECT_STREQ(skyfog.sky, "");
    EXPECT_GE(hghgrum, 0);
    int inview = 0;
    for (int i = 0; i <= hghgrum; i++)
        inview += grum[i].life > 0 && grum[i].z <= camera.z && grum[i].z >= camera.z - skyfog.fogend / 2;
    EXPECT_GT(inview, 20);
    cleargrums();
    RunScreen(0, 9);
    Shot snow = LoadShot(win->shot("snow")), clear = LoadShot(win->shot("clear"));
    ASSERT_TRUE(snow.ok() && clear.ok());
    Rgb fog = {skyfog.fogcol[0] * 255, skyfog.fogcol[1] * 255, skyfog.fogcol[2] * 255};
    EXPECT_LT(InkShare(clear, 0, 420, 800, 180, fog, 8), 0.001) << "the sky is the fog's colour";
    EXPECT_GT(InkShare(snow, 0, 0, 800, 600, fog, 8), 0.00005) << "flakes against it";
    backdropvariant = 3;
}

// The drifting scene: faint particles in bursts ahead of the camera, drawn
// with the particle texture, filling the view after the silent pre-run.
TEST_F(GroundScene, TheDriftingSceneShowsFaintParticles)
{
    open("shot drift\nwait 1\n");
    RunScreen(0, 2);  // the pre-run takes no line of the script
    RunScreen(0, 2);
    Shot s = LoadShot(win->shot("drift"));
    ASSERT_TRUE(s.ok());
    EXPECT_GT(hghpart, 100);
    const Rgb black = {0, 0, 0};
    EXPECT_GT(InkShare(s, 0, 0, 800, 600, black, 4), 0.05) << "particles in view";
    Rgb mean = MeanColour(s, 0, 0, 800, 600);
    EXPECT_LT(mean.r + mean.g + mean.b, 150) << "faint";
    // Each burst's red and blue are drawn from 0.4-0.65, its green from
    // 0.5-0.55: grey-green, no channel far from the others whatever the
    // draws (which the wind's share of the drawing stream moves).
    EXPECT_NEAR(mean.g, mean.r, 0.15 * mean.g) << "the bursts' grey-green tone";
    EXPECT_NEAR(mean.g, mean.b, 0.15 * mean.g);
}

// After a video-mode change the ground is drawn as before: its lists, tile
// and particle textures were released and made again.
TEST_F(GroundScene, TheGroundComesBackAfterAModeChange)
{
    open("wait 2\nshot before\nwait 1\nkey Return alt\nwait 3\nshot after\nwait 1\n", 320, 240);
    battlefield();
    settings.renderpath = 1;
    for (int i = 0; i < 8; i++) RunScreen(0, 1);
    Shot before = LoadShot(win->shot("before")), after = LoadShot(win->shot("after"));
    ASSERT_TRUE(before.ok() && after.ok());
    for (int by = 0; by < 4; by++)
        for (int bx = 0; bx < 4; bx++) {
            Rgb a = MeanColour(before, bx * 200.0f, by * 60.0f, 200, 60), b = MeanColour(after, bx * 200.0f, by * 60.0f, 200, 60);
            EXPECT_GT(b.r + b.g + b.b, 60) << bx << "," << by << ": ground drawn";
            EXPECT_NEAR(a.g, b.g, 6) << bx << "," << by;
        }
}

}  // namespace
