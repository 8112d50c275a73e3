// The toolkit's tests: a window with the renderer, the font and the GUI's
// textures set up (and, when given, a script), in a scratch directory of its
// own so that the log can be read.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/tests/scratchdir.h"
#include "gfx/tests/support/screentest.h"
#include "ui/toolkit/gui.h"

inline std::string builddata()
{
    std::string b = SOV3_BINARY;
    return b.substr(0, b.rfind('/')) + "/data";
}

class ToolkitTest : public ::testing::Test {
protected:
    settingsrec keep = settings;
    guistartrec keepstart = guistart;
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        dir = std::make_unique<ScratchDir>();
        strcpyn(datapath, builddata().c_str(), PATHLEN);
        settings.textonly = 0;
        settings.minframems = 0;
        dbglevel = 0;
        open("");
    }
    void TearDown() override
    {
        win.reset();
        settings = keep;
        guistart = keepstart;
        dir.reset();
    }
    // Opens the window again with the script (the old one is closed first).
    void open(const std::string &script, int w = 320, int h = 240)
    {
        win.reset();
        win = std::make_unique<ScriptedWindow>(script, w, h);
        ASSERT_TRUE(win->open);
        // What a test leaves in the box's lasting state goes.
        guistate = guistaterec{};
        SetBoxFade(0);
        for (int i = 0; i < 3; i++) ResetListScroll(i);
        NewBox();
    }
    std::string log() { return slurp("log.txt"); }
};

// The first live area with that text, or null.
inline const guiarea *areatext(const char *text, int from = 0)
{
    for (int i = from; i <= areas; i++)
        if (area[i].h > 0 && strcmp(area[i].text, text) == 0) return &area[i];
    return nullptr;
}

// The live areas of a kind, in index order.
inline std::vector<const guiarea *> areasof(int kind)
{
    std::vector<const guiarea *> v;
    for (int i = 0; i <= areas; i++)
        if (area[i].h > 0 && area[i].kind == kind) v.push_back(&area[i]);
    return v;
}
