// The order tests' game in an 800 x 600 window driven by the script seam:
// a pixel is a virtual unit, the world map behind the boxes dimmed as the
// map screen leaves it for its sub-screens.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/worldfile.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "ui/map/mapview.h"
#include "ui/tests/orderfixture.h"
#include "ui/toolkit/gui.h"

class OrderScreen : public OrderGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        OrderGame::SetUp();
        if (HasFatalFailure()) return;
        openfixturewindow(win);
        if (HasFatalFailure()) return;
        SetSceneMode(8);
        mapview.zoom = mapdefaultzoom;
        mapview.cx = geo[home].x, mapview.cy = geo[home].y;
        dbglevel = 1;
    }
    void TearDown() override
    {
        if (win) settle();
        win.reset();
        dbglevel = 0;
        OrderGame::TearDown();
    }
    // A box returns on the press of the click that ends it: a frame lets
    // the button go again.
    static void settle() { RunScreen(0, 0); }
    static std::string quoted(const std::string &s) { return "\"" + s + "\""; }
    std::string menu(int cnr) const { return "waitbox " + quoted(com[cnr].name) + "\n"; }
    static void mage(int c) { com[c].paths[0] = 1; }
    static void priest(int c) { com[c].paths[8] = 1; }
    // The window pixel (top-left origin) of a province's centre.
    static std::string pixel(int l)
    {
        return std::to_string(int(L2Sx(l) + 0.5f)) + " " + std::to_string(600 - int(L2Sy(l) + 0.5f));
    }
};
