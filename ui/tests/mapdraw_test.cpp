// The world map drawn by the frame function in an 800 x 600 window (virtual
// units are pixels there): the fixture game's picture where the view puts
// it, the level of detail the zoom takes, the background around and behind
// the picture, the fading scene, the fastest graphics' bands; and the view
// panned and zoomed by keys, the middle button and the wheel through the
// script seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/gl/texture.h"
#include "gfx/image/image.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "ui/map/mapdraw.h"
#include "ui/map/mapview.h"
#include "ui/tests/fixturegame.h"
#include "world/maps/bigmap.h"
#include "world/maps/maptiles.h"

namespace {

// A picture read through the program's reader, rows from the bottom.
struct Picture {
    int w = 0, h = 0;
    uint8_t *px = nullptr;
    explicit Picture(const std::string &path) { px = loadimg32(path.c_str(), &w, &h, ALPHA_OPAQUE); }
    ~Picture()
    {
        if (px) myfree(px);
    }
    Rgb at(int x, int y) const
    {
        const uint8_t *p = px + (size_t(y) * w + x) * 4;
        return {double(p[0]), double(p[1]), double(p[2])};
    }
    // The mean of the texels under a screen rectangle where the picture
    // repeats every 512 units (the background's pattern).
    Rgb repeated(int x, int y, int size) const
    {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int j = 0; j < size * h / 512; j++)
            for (int i = 0; i < size * w / 512; i++) {
                Rgb c = at((x * w / 512 + i) % w, (y * h / 512 + j) % h);
                r += c.r, g += c.g, b += c.b, n++;
            }
        return {r / n, g / n, b / n};
    }
};

void expectnear(Rgb got, Rgb want, double tol, const std::string &what)
{
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
}

class MapDraw : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    scenehooksrec kepthooks = scenehooks;
    maptileiorec keptio = maptileio;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        settings.textonly = 0;
        settings.minframems = 0;
        SetMapViewport(0, 0, 800, 600);
        SetSceneMode(4);
    }
    void TearDown() override
    {
        win.reset();
        maptileio = keptio;
        scenehooks = kepthooks;
        FixtureGame::TearDown();
    }
    void open(const std::string &script)
    {
        win = std::make_unique<ScriptedWindow>(script, 800, 600);
        ASSERT_TRUE(win->open);
        // The picture is where the client found it; the data the build's.
        strcpyn(datapath, fixturedata().c_str(), PATHLEN);
    }
    static void view(float cx, float cy, float z) { mapview.cx = cx, mapview.cy = cy, mapview.zoom = z; }
    Shot shot(const std::string &name) { return LoadShot(win->shot(name)); }
    // One frame of the scene, shot.
    Shot frameshot(int mode, const std::string &name)
    {
        SeamScript(("shot " + name).c_str());
        RunScreen(0, mode);
        return shot(name);
    }
    std::string picture() const { return fixturedata() + "/maps/" + gameinfo.mappic; }
};

// Zoomed in on three provinces in turn, the screen's middle shows the
// picture there: the mean of the window's 2 x 2 pixels over the centre's
// texel is that texel and a little of its neighbours (the centre marker
// itself takes the colour before it).
TEST_F(MapDraw, ThePictureLiesWhereTheViewPutsIt)
{
    open("");
    Picture pic(picture());
    ASSERT_EQ(pic.w, 1600);
    auto texel = [&](int x, int y) {
        Rgb c = pic.at(x, y);
        while (c.r == 255 && c.g == 255 && c.b == 255) c = pic.at(--x, y);
        return c;
    };
    const double weight[3] = {0.125, 0.75, 0.125};
    int shown = 0;
    for (int l = 1; l <= nbrlands && shown < 3; l += 37) {
        int x = geo[l].x, y = geo[l].y;
        Rgb want = {0, 0, 0};
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++) {
                Rgb c = texel(x + i, y + j);
                double w = weight[i + 1] * weight[j + 1];
                want.r += w * c.r, want.g += w * c.g, want.b += w * c.b;
            }
        view(x, y, 2);
        Shot s = frameshot(6, "at" + std::to_string(l));
        expectnear(MeanColour(s, 400, 300, 2, 2), want, 8, "province " + std::to_string(l));
        shown++;
    }
    EXPECT_EQ(shown, 3);
}

// Each level of a tile drawn in a colour of its own: the zoom picks the
// smallest level that still covers the tile's size on the screen.
TEST_F(MapDraw, TheZoomPicksTheLevelOfDetail)
{
    static const uint8_t colours[9][3] = {{250, 0, 0},   {0, 250, 0},   {0, 0, 250},   {250, 250, 0}, {0, 250, 250},
                                          {250, 0, 250}, {120, 60, 0},  {0, 120, 60},  {60, 0, 120}};
    maptileio.make = [](int w, int h, uint8_t *, int) -> unsigned {
        int level = 0;
        while ((512 >> level) > w) level++;
        std::vector<uint8_t> px(size_t(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4)
            px[i] = colours[level][0], px[i + 1] = colours[level][1], px[i + 2] = colours[level][2], px[i + 3] = 255;
        uint8_t *block = static_cast<uint8_t *>(mymalloc(px.size()));
        memcpy(block, px.data(), px.size());
        unsigned t = RGBA2Tex(w, h, block, 0, 0);
        myfree(block);
        return t;
    };
    open("");
    gameinfo.wraparound = 0;
    struct Case {
        float z;
        const char *name;
        int level;
    } cases[] = {{1, "z1", 0}, {0.25f, "z025", 1}, {0.01f, "z001", 6}};
    for (const Case &c : cases) {
        view(800, 600, c.z);
        Shot s = frameshot(6, c.name);
        const uint8_t *want = colours[c.level];
        expectnear(MeanColour(s, 399, 299, 2, 2), {double(want[0]), double(want[1]), double(want[2])}, 8,
                   c.name);
    }
}

// Where the picture is transparent the background shows through; a map
// that does not wrap has it around the picture.
TEST_F(MapDraw, TheBackgroundAroundAndBehindThePicture)
{
    // 1536 x 1024, transparent left of x 900, opaque red from there.
    int w = 1536, h = 1024;
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; y++)
        for (int x = 900; x < w; x++) {
            uint8_t *p = &px[(size_t(y) * w + x) * 4];
            p[0] = 200, p[3] = 255;
        }
    ASSERT_EQ(savetga32(px.data(), w, h, (std::string(localmappath) + "/clear.tga").c_str()), 1);
    open("");
    Picture bg(fixturedata() + "/mapbg.tga");
    ASSERT_GT(bg.w, 0);

    freebigmap();
    LoadBigMap("", "clear.tga");
    gameinfo.wraparound = 0;
    view(768, 512, 1);
    Shot s = frameshot(6, "clear");
    EXPECT_EQ(bigmap.transparent, 1);
    expectnear(MeanColour(s, 0, 0, 512, 512), bg.repeated(0, 0, 512), 6, "the transparent part");
    expectnear(MeanColour(s, 650, 100, 100, 100), {200, 0, 0}, 8, "the opaque part");

    // The fixture's picture far off: the background from the left edge to
    // the picture.
    freebigmap();
    LoadBigMap(FIXTUREGAME, gameinfo.mappic);
    freebigmap();
    view(-300, 600, 1);  // the picture from x 700 on
    s = frameshot(6, "beside");
    expectnear(MeanColour(s, 0, 0, 256, 256), bg.repeated(0, 0, 256), 6, "beside the picture");
    expectnear(MeanColour(s, 256, 256, 256, 256), bg.repeated(256, 256, 256), 6, "beside the picture, higher up");
}

// The fading scene dims the map to 0.6 of its brightness within a second
// or so; the fastest graphics draw it in five bands that make the same
// picture.
TEST_F(MapDraw, FadedAndInBands)
{
    open("");
    int cap = capital();
    view(geo[cap].x, geo[cap].y, 1.5f);
    Shot whole = frameshot(6, "bright");
    Rgb bright = MeanColour(whole, 0, 0, 800, 600);
    ASSERT_GT(bright.r + bright.g + bright.b, 60);
    int ms = 0;
    while (ms < 1500) {
        RunScreen(0, 8);
        ms += frame.framems;
    }
    Rgb faded = MeanColour(frameshot(8, "faded"), 0, 0, 800, 600);
    EXPECT_LE(faded.r + faded.g + faded.b, 0.65 * (bright.r + bright.g + bright.b));
    EXPECT_FLOAT_EQ(frame.mapbright, 0.6f);

    // Each frame draws the next band, where the whole view has it.
    settings.fastgrx = 2;
    frame.strip = 0;
    for (int b = 0; b < 5; b++) {
        Shot band = frameshot(6, "band" + std::to_string(b));
        for (int x = 0; x < 800; x += 200)
            expectnear(MeanColour(band, x, b * 120, 200, 120), MeanColour(whole, x, b * 120, 200, 120), 3,
                       "band " + std::to_string(b) + " at x " + std::to_string(x));
    }
    settings.fastgrx = 0;
}

// The view moves with held keys, a middle-button drag and the wheel; the
// wheel and a drag end a waiting call.
TEST_F(MapDraw, PannedAndZoomedThroughTheSeam)
{
    open("down Right\nwait 9\nup Right\npress 400 300 middle\nmove 450 300\nrelease\nwait 1\nwheel 1");
    gameinfo.wraparound = 0;
    view(800, 600, 1.5f);
    float expect = mapview.cx;
    for (int i = 0; i < 10; i++) {
        RunScreen(0, 6);
        expect += std::min(frame.framems / 1000.0f, 0.5f) * 750 / (1.5f + 0.5f);
        EXPECT_NEAR(mapview.cx, expect, 0.01) << "frame " << i;
    }
    EXPECT_GT(mapview.cx, 800);
    RunScreen(0, 6);  // Right up
    float before = mapview.cx;
    RunScreen(0, 6);  // pressed
    RunScreen(0, 6);  // 50 pixels to the right
    EXPECT_NEAR(mapview.cx, before - 50 / 1.5f, 0.01) << "the picture follows the pointer";
    RunScreen(0, 6);  // released
    float z = mapview.zoom;
    EXPECT_EQ(RunScreen(1, 6), 0);
    EXPECT_FLOAT_EQ(mapview.zoom, z * 1.1f);
}

}  // namespace
