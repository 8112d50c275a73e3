// The battle graphics detail: the levels with a running frame-rate estimate
// over the animated battlefield, the grass, and the benchmark of the battle
// scene.
#include <SDL_opengl.h>

#include <cstdint>

#include "battle/setup/mapcolour.h"
#include "core/base/clock.h"
#include "core/base/okmsg.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/terrain/detail.h"
#include "gfx/terrain/heightfield.h"
#include "ui/prefs/prefs.h"
#include "ui/prefs/prefsbox.h"

using namespace prefs;

enum { ID_BENCHMARK = 1, ID_GRASS = 20 };

// The estimate's weight after a change: the new rate shows at once.
constexpr float RESTARTWEIGHT = 0.1f;

// Camera path 3 flies over the 512 x 512 menu town, its eye a few units
// above the streets. A smaller field (the battle maps) would leave the camera
// beyond its edge, timing frames of empty sky: the path is laid over the
// field instead, at the same heights above its ground.
constexpr int PATHFIELD = 512;
static void fitcampath()
{
    if (hfield.width >= PATHFIELD && hfield.depth >= PATHFIELD) return;
    if (hfield.width < 2 || hfield.depth < 2) return;
    float lowest = campath.key[0][1];
    for (int k = 1; k < 2 * campath.segments; k++)
        if (campath.key[k][1] < lowest) lowest = campath.key[k][1];
    for (int k = 0; k < 2 * campath.segments; k++) {
        float *key = campath.key[k];
        key[0] *= float(hfield.width) / PATHFIELD;
        key[2] *= float(hfield.depth) / PATHFIELD;
        key[1] = HfHeight(key[0], key[2]) + 3 + key[1] - lowest;
    }
}

float BenchmarkFPS(int ms, int hidden)
{
    int noswap = frame.noswap, framems = settings.minframems, animbg = settings.animbg, pct = frame.detailpct;
    frame.noswap = hidden;
    ResetCamPath();
    SetCamPath(3);
    fitcampath();
    NewBox();
    RunScreen(0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    settings.minframems = 0;
    settings.animbg = 1;
    // The first frame builds what the scene draws for the first time; the
    // clock starts when it has ended.
    uint32_t start = 0, now = 0;
    int frames = -1;
    for (;;) {
        frame.detailpct = 100;
        RunScreen(0, 3);
        now = getticks();
        if (frames < 0) {
            start = now;
            frames = 0;
            continue;
        }
        frames++;
        if (now - start >= uint32_t(ms > 0 ? ms : 0)) break;
    }
    settings.minframems = framems;
    settings.animbg = animbg;
    frame.noswap = noswap;
    frame.detailpct = pct;
    uint32_t elapsed = now - start;
    return float(frames) * 1000.0f / float(elapsed > 0 ? elapsed : 1);
}

static void buildbattlegfx(float estimate, int *grass)
{
    static const struct {
        int level;
        const char *text;
    } levels[] = {{16, "Too High"}, {14, "Very High"}, {12, "High"}, {10, "Normal"}, {8, "Low"}, {6, "Very Low"}};
    keptgui kept = keepgui();
    NewBox();
    SetBoxTitle("Battle Graphics Quality");
    SetTextScale(0.75f);
    AddBoxText(0, "%.1f frames per second", estimate > 0 ? estimate : 0);
    AddGap(4);
    SetTextScale(0.85f);
    for (const auto &l : levels) {
        int level = settings.battledetail == -1 ? 10 : settings.battledetail;
        AddListRow(l.level, level == l.level, "%s", l.text);
        if (l.level == 16)
            AddTooltip("Warning, this setting really is too high and will be extremly slow on some battlefields");
    }
    AddGap(2);
    AddToggle(ID_GRASS, grass, "Draw grass");
    AddGap(4);
    AddBoxText(ID_BENCHMARK, "Benchmark");
    AddGap(4);
    SetTextScale(1);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, KEY_ESCAPE);
    PlaceBox(-1, -1);
    restoregui(kept);
}

void battlegfxprefs()
{
    int grass = settings.grass;
    int adaptive = frame.adaptive, animbg = settings.animbg;
    frame.adaptive = 0;
    frame.detailpct = 100;
    settings.animbg = 1;
    float estimate = 0, weight = 0;
    uint32_t last = getticks();
    for (;;) {
        udb(0);
        buildbattlegfx(estimate, &grass);
        int r = RunScreen(0, 3);

        uint32_t now = getticks();
        float dt = float(now - last);
        last = now;
        if (dt == 0) dt = 1;
        estimate = 1000 / dt * (1 - weight) + weight * estimate;
        if (weight < 0.95f) weight += 0.05f;
        settings.grass = grass;

        if (r == ID_BENCHMARK) {
            OkMsg("%.3f frames per second", BenchmarkFPS(10000, 0));
            last = getticks();
        } else if (r >= 6 && r <= 16 && r % 2 == 0) {
            settings.battledetail = r;
            SetBattleDetail(r);
            frame.detailpct = 100;
            weight = RESTARTWEIGHT;
        } else if (r == ID_GRASS) {
            weight = RESTARTWEIGHT;
        } else if (r == ID_EXIT) {
            frame.adaptive = adaptive;
            settings.animbg = animbg;
            return;
        }
    }
}
