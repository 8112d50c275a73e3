// The map screen on a world at capacity (1,500 provinces, every one held,
// armies in all of them) at the whole-map zoom: the overlays of every
// province leave the screen room for its own areas, and "End turn" is laid
// out and drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/fullworld.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/worldfile.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/tests/scratchdir.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "ui/map/mapscreen.h"
#include "ui/map/mapview.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/gui.h"

namespace {

TEST(MapScreenFull, EndTurnIsLaidOutAndDrawnOverAWorldAtCapacity)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDir dir;
    fullworld();
    settings.textonly = 0;
    settings.minframems = 0;
    auto win = std::make_unique<ScriptedWindow>("shot full\n", 800, 600);
    ASSERT_TRUE(win->open);
    strcpyn(datapath, fixturedata().c_str(), PATHLEN);
    guistate = guistaterec{};
    // A plain picture of the grid's size.
    mapview.w = 1660, mapview.h = 1350;
    mapdefaultzoom = 1;
    mapscreenenter(kingdom[0].capital, 0, 0, "full", 45, 0, 0, 0);
    mapview.zoom = std::min(800.0f / mapview.w, 600.0f / mapview.h);
    mapview.cx = mapview.w / 2.0f, mapview.cy = mapview.h / 2.0f;
    mapscreenpass();
    int end = FindArea(ID_ENDTURN);
    ASSERT_GE(end, 0) << "End turn is not laid out";
    guiarea e = area[end];
    SetSceneMode(0);
    RunScreen(0, 0);
    Shot s = LoadShot(win->shot("full"));
    ASSERT_FALSE(s.rgba.empty());
    // The button's text is drawn over the column's frame.
    EXPECT_GT(InkShare(s, e.x, e.y, e.w, e.h, MeanColour(s, e.x + e.w + 2, e.y, 3, e.h)), 0.05);
    win.reset();
    defaultsettings();
}

}  // namespace
