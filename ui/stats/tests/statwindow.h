// The statistics screens' tests: the fixture game with an 800 x 600 window
// open, a screen run under a script, and what it laid out read back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/gui.h"

class StatWindow : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        settings.textonly = 0;
        settings.minframems = 0;
        win = std::make_unique<ScriptedWindow>("", 800, 600);
        ASSERT_TRUE(win->open);
        fresh();
    }
    void TearDown() override
    {
        seammark = nullptr;
        win.reset();
        settings.textonly = 1;
        dbglevel = 0;
        FixtureGame::TearDown();
    }
    // What a script before left in the box's lasting state goes.
    static void fresh()
    {
        mouse.held = 0;
        guistate = guistaterec{};
        SetBoxFade(0);
        for (int i = 0; i < 3; i++) ResetListScroll(i);
    }
    // Runs the screen under the script; the last dump of that name. A shot
    // or a dump is taken at the next frame drawn: a frame waits after each,
    // so that the key after it does not end the screen first.
    Dump run(const std::string &script, const std::function<void()> &screen, const char *dumpname = "d")
    {
        fresh();
        std::string lines;
        for (size_t at = 0; at < script.size();) {
            size_t end = script.find('\n', at);
            std::string line = script.substr(at, end == std::string::npos ? std::string::npos : end - at);
            lines += line + "\n";
            if (line.rfind("dump ", 0) == 0 || line.rfind("shot ", 0) == 0) lines += "wait 1\n";
            at = end == std::string::npos ? script.size() : end + 1;
        }
        SeamScript(lines.c_str());
        screen();
        SeamScript(nullptr);
        std::vector<Dump> d = ReadDumps(win->dump(dumpname));
        return d.empty() ? Dump{} : d.back();
    }
    std::string log() const { return slurp("log.txt"); }
};

// The tooltip of the live area with that text, from the box laid out last.
inline std::string tipoftext(const std::string &text)
{
    for (int i = 0; i <= areas; i++)
        if (area[i].h > 0 && text == area[i].text && area[i].tooltip >= 0) return TooltipText(area[i].tooltip);
    return "";
}

inline std::vector<const DumpArea *> areasofkind(const Dump &d, int kind)
{
    std::vector<const DumpArea *> v;
    for (const DumpArea &a : d.areas)
        if (a.kind == kind) v.push_back(&a);
    return v;
}

// A pixel of a window-sized shot, at virtual (x, y) (y up).
inline Rgb pixel(const Shot &s, float x, float y)
{
    int px = int(std::lround(x * float(s.w) / 800)), py = int(std::lround(y * float(s.h) / 600));
    if (px < 0 || py < 0 || px >= s.w || py >= s.h) return {-1, -1, -1};
    const uint8_t *p = &s.rgba[(size_t(py) * size_t(s.w) + size_t(px)) * 4];
    return {double(p[0]), double(p[1]), double(p[2])};
}

inline double distance(Rgb a, Rgb b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// Whether a pixel within r of (x, y) is that colour (0..255), within tol.
inline bool colournear(const Shot &s, float x, float y, Rgb c, float r = 2, double tol = 40)
{
    for (float dy = -r; dy <= r; dy++)
        for (float dx = -r; dx <= r; dx++) {
            Rgb p = pixel(s, x + dx, y + dy);
            if (p.r >= 0 && distance(p, c) <= tol) return true;
        }
    return false;
}
