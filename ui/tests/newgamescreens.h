// The new-game and designer screens' tests: the fixture game's content and
// directories with the tables cleared as a new game begins, an 800 x 600
// window, and a script's `mark` lines answered by a callback that looks at
// the screen and the state while they are up.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/state/cleargame.h"
#include "core/state/mapallowed.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "ui/tests/fixturegame.h"
#include "ui/tests/toolkitfixture.h"
#include "ui/toolkit/gui.h"

inline std::function<void(const std::string &)> &marks()
{
    static std::function<void(const std::string &)> f;
    return f;
}
inline void markhook(const char *name)
{
    if (marks()) marks()(name);
}

class NewGameScreen : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        openfixturewindow(win);
        if (HasFatalFailure()) return;
        SetBoxFade(0);
        cleargame(1);
        allowedlist = 0;
        seammark = markhook;
    }
    void TearDown() override
    {
        marks() = nullptr;
        seammark = nullptr;
        if (win) RunScreen(0, 0);
        win.reset();
        // The wheel's count outlives the window; the next test starts at 0.
        mouse.wheel = 0;
        guistate.lastwheel = 0;
        FixtureGame::TearDown();
    }
    // The laid-out area of the text, or null.
    static const guiarea *shown(const std::string &text) { return areatext(text.c_str()); }
    // A text shown greyed: there, and answering no click.
    static bool greyed(const std::string &text)
    {
        const guiarea *a = shown(text);
        return a && (a->id == 0 || a->id == ID_HOVERONLY);
    }
    // The tooltip of the text's area, "" none.
    static std::string tipof(const std::string &text)
    {
        const guiarea *a = shown(text);
        return a && a->tooltip >= 0 ? TooltipText(a->tooltip) : "";
    }
    // Runs the script with the callback answering its marks.
    static void script(const std::string &s, std::function<void(const std::string &)> onmark = nullptr)
    {
        marks() = std::move(onmark);
        SeamScript(s.c_str());
    }
};
