// The map tools' tests: the starter map and its picture copied into a map
// directory of the test's own, an empty local map directory, an 800 x 600
// window, and a script's `mark` lines answered while the screen is up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "core/tests/scratchdir.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "ui/tests/newgamescreens.h"
#include "ui/toolkit/gui.h"
#include "world/maps/bigmap.h"
#include "world/maps/mapinfo.h"
#include "world/maps/maptiles.h"

// Gives each test a fresh map directory and a scripted window, then puts the shared globals back.
// SetUp fills the directory, points the path globals at it, clears the game and map state, and
// only then opens the window and installs the mark hook. A test passes its lines to script(),
// whose callback answers the marks. TearDown also runs after a skipped SetUp, so it must cope with
// no window and no directory.
class MapToolsTest : public testing::Test {
public:
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<ScriptedWindow> win;
    // Copied when the fixture is constructed, before SetUp changes any setting, so the restore
    // holds even when the test is skipped.
    settingsrec kept = settings;

    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        // Static, so the content tables load once per process and later tests reuse them.
        static bool loaded = false;
        if (!loaded) {
            loadcontent();
            loadmonmagic();
            loadcasterspells();
            loadextratables();
            loaded = true;
        }
        dir = std::make_unique<ScratchDir>();
        namespace fs = std::filesystem;
        std::string data = fixturedata();
        fs::create_directories(dir->path("maps"));
        fs::create_directories(dir->path("local"));
        // The tests work on copies, so edits to the map leave the fixture data alone.
        for (const char *f : {"eye.map", "eye.rgb"}) fs::copy_file(data + "/maps/" + f, dir->path("maps") + "/" + f);
        strcpyn(datapath, data.c_str(), PATHLEN);
        strcpyn(mappath, dir->path("maps").c_str(), PATHLEN);
        strcpyn(localmappath, dir->path("local").c_str(), PATHLEN);
        strcpyn(savepath, dir->path("local").c_str(), PATHLEN);
        settings.textonly = 0;
        settings.minframems = 0;
        settings.edgescroll = 0;
        dbglevel = 1;
        cleargame(1);
        clearmapinfo();
        freebigmap();
        bigmap.name[0] = 0;
        win = std::make_unique<ScriptedWindow>("", 800, 600);
        ASSERT_TRUE(win->open);
        guistate = guistaterec{};
        SetBoxFade(0);
        seammark = markhook;
    }
    void TearDown() override
    {
        // The callback may capture the test's locals, which are gone by now, so it is dropped
        // before RunScreen below.
        marks() = nullptr;
        seammark = nullptr;
        if (win) {
            RunScreen(0, 0);
            // Must come before win.reset(), while the window still exists.
            FreeMapTextures();
        }
        freebigmap();
        win.reset();
        mouse.wheel = 0;
        guistate.lastwheel = 0;
        settings = kept;
        dir.reset();
    }
    std::string local(const std::string &f) const { return dir->path("local") + "/" + f; }
    // Runs the script with the callback answering its marks.
    static void script(const std::string &s, std::function<void(const std::string &)> onmark = nullptr)
    {
        // Replaces the earlier callback; with the default argument no callback is left.
        marks() = std::move(onmark);
        SeamScript(s.c_str());
    }
    // The script lines that select the province through "Goto province number".
    static std::string go(int lnr)
    {
        // go(12) types "12" into the box. The closing newline lets more script lines be appended.
        return "key \"#\"\nwaitbox \"Goto province number\"\ntype \"" + std::to_string(lnr) + "\"\nkey Return\nwait 1\n";
    }
};
