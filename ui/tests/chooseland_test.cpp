// The province picker on the fixture game in an 800 x 600 window, driven
// through the script seam: a click on the map chooses the province under
// the mouse, Ok returns it, Cancel 0; the map shows the nation's flags,
// names and armies. And the overlays' areas, which leave the screen room
// for its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/files/worldfile.h"
#include "core/rules/visibility.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "ui/map/chooseland.h"
#include "ui/map/mapview.h"
#include "ui/map/overlays.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/areas.h"
#include "ui/toolkit/box.h"
#include "ui/toolkit/gui.h"

namespace {

class ChooseLand : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    int cap = 0;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        openfixturewindow(win);
        if (HasFatalFailure()) return;
        SetSceneMode(4);
        cap = capital();
        mapview.zoom = mapdefaultzoom;
        mapview.cx = geo[cap].x, mapview.cy = geo[cap].y;
        mapfilter = 0x7dd;
    }
    void TearDown() override
    {
        settle();
        win.reset();
        mapfilter = 861;
        FixtureGame::TearDown();
    }
    // A picker returns on the press of the click that ends it: a frame
    // lets the button go again.
    static void settle() { RunScreen(0, 6); }
    // The window pixel (top-left origin) of a province's centre.
    static std::string pixel(int l)
    {
        return std::to_string(int(L2Sx(l) + 0.5f)) + " " + std::to_string(600 - int(L2Sy(l) + 0.5f));
    }
    static std::string shown(int l)
    {
        char t[80];
        if (infolevel(l, FIXHUMAN, 1) & SEE_NAME) snprintf(t, sizeof t, "%s (%d)", land[l].name, l);
        else snprintf(t, sizeof t, "??? (%d)", l);
        return t;
    }
    // A province on the screen whose centre is more than 30 units from
    // every other, so that its pixel is its own.
    static int onscreen(bool named)
    {
        for (int l = 1; l <= nbrlands; l++) {
            float x = L2Sx(l), y = L2Sy(l);
            if (x < 50 || x > 750 || y < 50 || y > 450 || l == 0) continue;
            if (bool(infolevel(l, FIXHUMAN, 1) & SEE_NAME) != named) continue;
            bool alone = true;
            for (int o = 1; o <= nbrlands && alone; o++)
                if (o != l && std::fabs(L2Sx(o) - x) + std::fabs(L2Sy(o) - y) < 30) alone = false;
            if (alone) return l;
        }
        return 0;
    }
};

TEST_F(ChooseLand, AClickChoosesAndOkReturnsIt)
{
    int k = onscreen(true);
    ASSERT_GT(k, 0);
    // A dump is of the next frame drawn: the wait draws it before the click.
    std::string script = "waittext \"Cancel\"\ndump start\nwait 1\nclick " + pixel(k) + "\nwaittext \"" + shown(k) +
                         "\"\ndump chosen\nwait 1\nclickon \"Ok\"\n";
    SeamScript(script.c_str());
    EXPECT_EQ(chooseland(FIXHUMAN, 0, "Where shall %s go?", "the army"), k);
    Dump start = ReadDumps(win->dump("start")).at(0);
    EXPECT_NE(start.find("Where shall the army go?"), nullptr);
    EXPECT_NE(start.find("Cancel"), nullptr);
    EXPECT_EQ(start.find("Ok"), nullptr) << "nothing chosen yet";
    Dump chosen = ReadDumps(win->dump("chosen")).at(0);
    ASSERT_NE(chosen.find("Ok"), nullptr);
    EXPECT_GT(chosen.find("Ok")->y, 450) << "the box at the top";

    // The map as the nation sees it: its flags, names and armies.
    int flags = 0, figures = 0;
    for (int i = 0; i <= areas; i++) {
        if (area[i].h <= 0) continue;
        flags += area[i].sprfile == SPR_FLAGS;
        figures += area[i].sprfile == SPR_UNITS;
    }
    EXPECT_GT(flags, 3);
    EXPECT_GT(figures, 0);
    EXPECT_NE(chosen.find(land[cap].name), nullptr);
}

// A right click chooses too; a province the nation knows nothing of is
// shown by number; Cancel (or Escape) gives 0 whatever was chosen.
TEST_F(ChooseLand, RightClicksUnknownProvincesAndCancel)
{
    int k = onscreen(false);
    ASSERT_GT(k, 0);
    ASSERT_EQ(shown(k).substr(0, 3), "???");
    std::string script = "waittext \"Cancel\"\nclick " + pixel(k) + " right\nwaittext \"" + shown(k) +
                         "\"\nclickon \"Cancel\"\n";
    SeamScript(script.c_str());
    EXPECT_EQ(chooseland(FIXHUMAN, 0, "Choose"), 0);
    settle();

    SeamScript(("waittext \"" + shown(cap) + "\"\nkey Escape\n").c_str());
    EXPECT_EQ(chooseland(FIXHUMAN, cap, "Choose"), 0);
    settle();
    SeamScript(("waittext \"" + shown(cap) + "\"\nkey Return\n").c_str());
    EXPECT_EQ(chooseland(FIXHUMAN, cap, "Choose"), cap) << "the first province is chosen from the start";
}

// Where no province is found under the click (a map without provinces
// here; a far zoom on a large map does the same) nothing is chosen.
TEST_F(ChooseLand, AClickWithNoProvinceToFindChoosesNothing)
{
    int kept = nbrlands;
    nbrlands = 0;
    SeamScript("waittext \"Cancel\"\nclick 400 300\nwait 2\ndump after\nwait 1\nclickon \"Cancel\"\n");
    EXPECT_EQ(chooseland(FIXHUMAN, 0, "Choose"), 0);
    nbrlands = kept;
    EXPECT_EQ(ReadDumps(win->dump("after")).at(0).find("Ok"), nullptr);
}

// Each mark becomes its area: sprites by their sprite's own proportions
// (a candle is half as wide as high), names centred on the province.
TEST_F(ChooseLand, TheOverlaysAreLaidOutAsAreas)
{
    gameinfo.wraparound = 0;
    land[cap].sovstr = 2;
    land[cap].sovnation = FIXHUMAN;
    mapfilter = MF_FLAGS | MF_FORTS | MF_SOVRANT | MF_NAMES | MF_ARMIES;
    NewBox();
    auto worked = flagmarks(FIXHUMAN, cap, 2, 1);
    std::vector<mapmark> m(worked.begin(), worked.end());
    NewBox();
    flag(FIXHUMAN, cap, 2, 1);
    int live = 0;
    for (int i = 0; i <= areas; i++) live += area[i].h > 0;
    EXPECT_EQ(live, int(m.size())) << "one area a mark";
    int candles = 0, pulsing = 0, named = 0;
    for (int i = 0; i <= areas; i++) {
        const guiarea &a = area[i];
        if (a.h <= 0) continue;
        if (a.sprfile == SPR_ICONS && a.sprnr == ICON_OWNSOV) {
            candles++;
            EXPECT_FLOAT_EQ(a.w * 2, a.h);
        }
        pulsing += a.kind == GA_PULSE && a.sprfile == SPR_FLAGS;
        if (!strcmp(a.text, land[cap].name)) {
            named++;
            EXPECT_NEAR(a.x + a.w / 2, 400, 0.01);
        }
    }
    EXPECT_EQ(candles, 2);
    EXPECT_EQ(pulsing, 1) << "the highlighted province's flag blinks";
    EXPECT_EQ(named, 1);
}

// The overlays stop while fewer than 2,000 areas are left, with one line
// in the log a pass, so that a screen's buttons after them still fit.
TEST_F(ChooseLand, TheOverlaysLeaveRoomForTheScreen)
{
    dbglevel = 1;
    for (int pass = 0; pass < 2; pass++) {
        NewBox();
        while (areas < MAXAREAS - 2100) AGR(0, 0, 0, 1, 1, 0, 0, 0, 1);
        mapview.zoom = minmapzoom();
        for (int l = 1; l <= nbrlands; l++) flag(FIXHUMAN, l, 2, 0);
        // An outline is four areas: the last mark may take up to four.
        EXPECT_GE(MAXAREAS - 1 - areas, 1996) << "room for the screen's own";
        EXPECT_LT(MAXAREAS - 1 - areas, 2000) << "the overlays went on while there was room";
        AddBoxText(99, "End turn");
        PlaceBox(-1, -1);
        bool placed = false;
        for (int i = 0; i <= areas; i++) placed |= area[i].h > 0 && area[i].id == 99 && !strcmp(area[i].text, "End turn");
        EXPECT_TRUE(placed) << "the screen's button after the map";
    }
    std::string log = slurp("log.txt");
    size_t lines = 0;
    for (size_t at = 0; (at = log.find("Warning: out of guiareas", at)) != std::string::npos; at++) lines++;
    EXPECT_EQ(lines, 2u) << "one a pass";
}

}  // namespace
