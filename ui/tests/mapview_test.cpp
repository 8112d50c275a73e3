// The world map's conversions between provinces and screen points, and the
// view's pan and zoom by wheel and keys, on a 1600 x 1200 picture with a
// few provinces placed by hand.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/settings.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "gfx/window/input.h"
#include "ui/map/mapview.h"

namespace {

class MapView : public testing::Test {
public:
    georec keptgeo[8];
    int keptlands = 0;
    void SetUp() override
    {
        memcpy(keptgeo, geo, sizeof keptgeo);
        keptlands = nbrlands;
        mapview = mapviewrec{};
        mapview.w = 1600, mapview.h = 1200;
        SetMapViewport(0, 0, 800, 600);
        gameinfo.wraparound = 0;
        settings.wheelzoom = 1;
        settings.edgescroll = 0;
        memset(keydown, 0, sizeof keydown);
        SetKeyNames();
    }
    void TearDown() override
    {
        memcpy(geo, keptgeo, sizeof keptgeo);
        nbrlands = keptlands;
        memset(keydown, 0, sizeof keydown);
        gameinfo.wraparound = 0;
        mapview = mapviewrec{};
        defaultsettings();
    }
    static void place(std::initializer_list<std::pair<int, int>> centres)
    {
        int l = 0;
        for (auto [x, y] : centres) {
            ++l;
            geo[l] = georec{};
            geo[l].x = int16_t(x), geo[l].y = int16_t(y);
        }
        nbrlands = l;
    }
    static void view(float cx, float cy, float z) { mapview.cx = cx, mapview.cy = cy, mapview.zoom = z; }
};

// At zoom 1 and centre (400, 300) a picture point is its own screen point.
// At zoom 0.4 and centre (800, 600) a picture x lies at 0.4 x + 80 on the
// screen and y at 0.4 y + 60: the picture spans 80..720 and its copies
// repeat 639 units apart across and 479 up.
TEST_F(MapView, TheProvinceUnderAPoint)
{
    struct Case {
        const char *what;
        std::initializer_list<std::pair<int, int>> centres;
        float cx, cy, z;
        int wrap;
        float sx, sy;
        int expect;
    } cases[] = {
        {"halfway between two centres: the lower number", {{100, 300}, {200, 300}}, 400, 300, 1, 0, 150, 300, 1},
        {"halfway, the numbers the other way round", {{200, 300}, {100, 300}}, 400, 300, 1, 0, 150, 300, 1},
        // 50.8 and 50.2 units away are both 50 in whole units.
        {"whole units: the farther lower number wins", {{201, 300}, {100, 300}}, 400, 300, 1, 0, 150.2f, 300, 1},
        {"a unit nearer wins", {{201, 300}, {100, 300}}, 400, 300, 1, 0, 149.2f, 300, 2},
        {"past the right edge without wraparound: the right-hand province", {{10, 600}, {1500, 600}}, 800, 600,
         0.4f, 0, 725, 300, 2},
        {"past the right edge with wraparound: the left edge's copy", {{10, 600}, {1500, 600}}, 800, 600, 0.4f, 1,
         725, 300, 1},
        {"above the top with wraparound: the bottom's copy", {{800, 5}, {800, 1150}}, 800, 600, 0.4f, 1, 400, 560,
         1},
        {"zoom 8, far from every centre: none", {{1, 1}}, 15000, 11000, 8, 0, 790, 590, -1},
    };
    for (const Case &c : cases) {
        place(c.centres);
        view(c.cx, c.cy, c.z);
        gameinfo.wraparound = int8_t(c.wrap);
        EXPECT_EQ(S2L(c.sx, c.sy, c.wrap), c.expect) << c.what;
    }
    nbrlands = 0;
    EXPECT_EQ(S2L(400, 300, 0), -1) << "no provinces";
}

// The centre's screen point, plain and the wraparound copy nearest to a
// point; the map viewport moves y but not x.
TEST_F(MapView, ACentreOnTheScreen)
{
    struct Case {
        const char *what;
        int wrap;
        float vx, vy, vw, vh;
        float px, py;
        float x, y, nearx, neary;
    } cases[] = {
        {"plain", 0, 0, 0, 800, 600, 700, 300, 84, 100, 84, 100},
        {"wraparound: the copy across the right edge", 1, 0, 0, 800, 600, 700, 300, 84, 100, 723, 100},
        {"wraparound: the copy across the top", 1, 0, 0, 800, 600, 84, 590, 84, 100, 84, 579},
        {"wraparound, a point near the picture itself", 1, 0, 0, 800, 600, 100, 100, 84, 100, 84, 100},
        {"a viewport: y from its middle, x from the screen's", 0, 100, 50, 300, 200, 0, 0, 84, -50, 84, -50},
    };
    place({{10, 100}});
    for (const Case &c : cases) {
        view(800, 600, 0.4f);
        gameinfo.wraparound = int8_t(c.wrap);
        SetMapViewport(c.vx, c.vy, c.vw, c.vh);
        EXPECT_FLOAT_EQ(L2Sx(1), c.x) << c.what;
        EXPECT_FLOAT_EQ(L2Sy(1), c.y) << c.what;
        EXPECT_FLOAT_EQ(L2SxNear(1, c.px, c.py), c.nearx) << c.what;
        EXPECT_FLOAT_EQ(L2SyNear(1, c.px, c.py), c.neary) << c.what;
    }
    EXPECT_EXIT(L2Sx(1504), testing::ExitedWithCode(1), "L2Sx: bad lnr");
    EXPECT_EXIT(L2Sy(-1), testing::ExitedWithCode(1), "L2Sy: bad lnr");
}

TEST_F(MapView, TheWheelZoomsBetweenTheWholePictureAndEight)
{
    EXPECT_FLOAT_EQ(minmapzoom(), 0.3f);
    mouse.wheel = 0;
    mapmousepan(0, 1);
    view(800, 600, 1);
    mouse.wheel = -1;
    EXPECT_TRUE(mapmousepan(0.02f, 0).changed);
    EXPECT_FLOAT_EQ(mapview.zoom, 0.9f);
    for (int i = 0; i < 30; i++) {
        mouse.wheel -= 1;
        mapmousepan(0.02f, 0);
    }
    EXPECT_FLOAT_EQ(mapview.zoom, 0.3f) << "out";
    mouse.wheel -= 1;
    EXPECT_FALSE(mapmousepan(0.02f, 0).changed) << "no further";
    for (int i = 0; i < 40; i++) {
        mouse.wheel += 1;
        mapmousepan(0.02f, 0);
    }
    EXPECT_FLOAT_EQ(mapview.zoom, 8) << "in";

    // Steps taken while the scene was away are forgotten on its return.
    mouse.wheel -= 5;
    mapmousepan(0, 1);
    EXPECT_FALSE(mapmousepan(0.02f, 0).changed);
    EXPECT_FLOAT_EQ(mapview.zoom, 8);
    settings.wheelzoom = 0;
    mouse.wheel -= 1;
    EXPECT_FALSE(mapmousepan(0.02f, 0).changed) << "the preference off";
    settings.wheelzoom = 1;

    // A zoom the map screen set below the floor stays put when zoomed out.
    view(800, 600, 0.1f);
    mouse.wheel -= 1;
    mapmousepan(0.02f, 0);
    EXPECT_FLOAT_EQ(mapview.zoom, 0.1f);
}

TEST_F(MapView, TheCentreStaysOnThePictureOrWraps)
{
    struct Case {
        int wrap;
        float cx, cy, x, y;
    } cases[] = {
        {0, -50, 1300, 0, 1200}, {0, 1700, -1, 1600, 0}, {0, 1600, 1200, 1600, 1200},
        {1, -50, 1250, 1550, 50}, {1, 1600, 1200, 0, 0}, {1, 3250, -2450, 50, 1150},
    };
    for (const Case &c : cases) {
        gameinfo.wraparound = int8_t(c.wrap);
        view(c.cx, c.cy, 1);
        fitmapview();
        EXPECT_FLOAT_EQ(mapview.cx, c.x) << c.wrap << " " << c.cx;
        EXPECT_FLOAT_EQ(mapview.cy, c.y) << c.wrap << " " << c.cy;
    }
}

// Half a second of keys is the most a frame moves, so a stall does not
// throw the view across the map.
TEST_F(MapView, KeysPanAndZoomForAtMostHalfASecond)
{
    struct Case {
        int *key;
        float dt;
        float cx, cy, z;
    } cases[] = {
        {&key_left, 0.5f, 550, 600, 1},  {&key_left, 2, 550, 600, 1},   {&key_left, 0.1f, 750, 600, 1},
        {&key_right, 2, 1050, 600, 1},   {&key_up, 2, 800, 850, 1},     {&key_down, 2, 800, 350, 1},
        {&key_pagedown, 2, 800, 600, 0.68716f}, {&key_pageup, 2, 800, 600, 1.45474f},
    };
    for (const Case &c : cases) {
        view(800, 600, 1);
        keydown[*c.key] = 1;
        EXPECT_EQ(mapkeypan(c.dt), 1);
        keydown[*c.key] = 0;
        EXPECT_FLOAT_EQ(mapview.cx, c.cx) << *c.key << " " << c.dt;
        EXPECT_FLOAT_EQ(mapview.cy, c.cy) << *c.key << " " << c.dt;
        EXPECT_NEAR(mapview.zoom, c.z, 1e-4) << *c.key << " " << c.dt;
    }
    view(0, 600, 1);
    keydown[key_left] = 1;
    EXPECT_EQ(mapkeypan(0.5f), 0) << "held at the left edge: nothing changed";
    keydown[key_left] = 0;
    view(800, 600, 0.3f);
    keydown[key_pagedown] = 1;
    mapkeypan(0.5f);
    EXPECT_FLOAT_EQ(mapview.zoom, 0.3f);
}

}  // namespace
