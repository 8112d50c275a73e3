// What a watched battle costs to draw: the reference battle of 2,000 units
// on plain0.d3m fought unwatched to turn 5, then watched and held paused
// while the viewer draws it at 1024 x 768, unpaced. Blocks of the viewer's
// frames alternate with blocks of plain clear-and-swap frames for 10 s of
// the viewer's, so both see the same load of a shared machine; then frames
// with a glFinish around each pass give the pass's share (terrain, the
// units' overlays, grass, scenery, particles, GUI; the rest is the sky,
// the grid, the clear and the swap). At battle detail 10 and 16, grass on
// and off. With effects: about 200 missiles in flight (fireballs of
// particles and arrows) and 20 lingering clouds, the ground lit under them,
// each frame a scene update and a step of the missiles, held where they
// are; the light sum's share of the frame is reported.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/battleview_bench
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "battle/damage/battlespr.h"
#include "battle/round/missiles.h"
#include "battle/setup/driver.h"
#include "battle/view/btlview.h"
#include "bench/framebench.h"
#include "bench/refbattle.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/content.h"
#include "core/content/visfx.h"
#include "core/state/btlstate.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/overlays.h"
#include "gfx/window/window.h"
#include "gfx/terrain/detail.h"
#include "gfx/particles/particles.h"
#include "ui/battle/effects.h"
#include "ui/battle/viewer.h"

namespace {

using clk = std::chrono::steady_clock;
constexpr int HELDTURN = 5;

double since(clk::time_point t0) { return std::chrono::duration<double>(clk::now() - t0).count(); }

// Processor seconds of the whole process: the renderer's threads included.
double cpunow()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The passes timed, each between two glFinish calls.
enum { TERRAIN, OVERLAYS, GRASS, SCENERY, PARTICLES, GUI, NPASSES };
const char *const PASSNAMES[NPASSES] = {"terrain", "overlays", "grass", "scenery", "particles", "gui"};
double passtime[NPASSES], passcpu[NPASSES];
scenehooksrec kept;

template <int P, typename F, typename... A> void timed(F f, A... a)
{
    if (!f) return;
    glFinish();
    auto t0 = clk::now();
    double c0 = cpunow();
    f(a...);
    glFinish();
    passtime[P] += since(t0);
    passcpu[P] += cpunow() - c0;
}
void tterrain(int path) { timed<TERRAIN>(kept.terrain, path); }
void toverlays() { timed<OVERLAYS>(kept.overlays); }
void tgrass() { timed<GRASS>(kept.grass); }
void tscenery() { timed<SCENERY>(kept.scenery); }
void tparticles() { timed<PARTICLES>(kept.particles); }
void tgrums() { timed<PARTICLES>(kept.grums); }
void tgui() { timed<GUI>(kept.guiinput); }

void splitpasses(bool on)
{
    if (on) {
        kept = scenehooks;
        scenehooks.terrain = tterrain;
        scenehooks.overlays = toverlays;
        scenehooks.grass = tgrass;
        scenehooks.scenery = tscenery;
        scenehooks.particles = tparticles;
        scenehooks.grums = tgrums;
        scenehooks.guiinput = tgui;
    } else {
        scenehooks.terrain = kept.terrain;
        scenehooks.overlays = kept.overlays;
        scenehooks.grass = kept.grass;
        scenehooks.scenery = kept.scenery;
        scenehooks.particles = kept.particles;
        scenehooks.grums = kept.grums;
        scenehooks.guiinput = kept.guiinput;
    }
}

// One frame of the paused view: the units' billboards stay in the overlay
// list from the scene update, and the frame moves nothing on.
bool witheffects = false;
void effectsframe()
{
    ClearOverlays();
    battleclock();
    drawbattlescene();
    for (int m = 0; m <= hghmissile; m++) {
        int at = missile[m].state;
        tickspr(m, 1, 1, 1);
        missile[m].state = at;  // held in flight: nothing lands
    }
    bviewframe();
}
void viewframe()
{
    if (witheffects) effectsframe();
    else bviewframe();
}

// About 200 missiles over the field, half fireballs, half arrows, part of
// the way to their targets, and 20 clouds on squares.
void addeffects()
{
    loadvisfx();
    clearmissiles();
    for (int i = 0; i < 200; i++) {
        int sy = 2 + (i * 7) % 30, sx = 3 + i % 5;
        int m = addms(sx, sy, sx + 20, sy, i % 2, i % 2 ? 111 : 10000 + 73, 1, -1, 0, 1);
        if (m >= 0) missile[m].state = 32 * 20 * (10 + i % 80) / 100;
    }
    for (int i = 0; i < 20; i++) addbattlespr(10 + i, 8 + (i * 3) % 20, 10000 + 55, 1, 1);
}

// The frame's picture is read after its last pass, before the swap.
std::vector<unsigned char> picture;
void readpicture()
{
    if (kept.guiinput) kept.guiinput();
    picture.assign(size_t(screenw) * size_t(screenh) * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, screenw, screenh, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
}

void writeppm(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", screenw, screenh);
    // The rows bottom up as read, top down as written.
    for (int y = screenh - 1; y >= 0; y--) fwrite(&picture[size_t(y) * size_t(screenw) * 3], 1, size_t(screenw) * 3, f);
    fclose(f);
}

// The views: the start camera, then free ones low over the field turned
// along and across it, each drawn for 5 s first so that the scenery's
// fades have settled.
void shots(const char *dir)
{
    struct view {
        float dx, dz, eye, pitch, heading;
    };
    const view views[] = {{0, 0, 0, 0, 0}, {0, -40, 1.5f, 12, 0}, {-20, -60, 2.5f, 15, 90}, {20, -70, 2, 10, 215}};
    camerarec start = camera;
    int freemove = bgd3d_freemove;
    for (int k = 0; k < int(sizeof views / sizeof views[0]); k++) {
        const view &v = views[k];
        if (k > 0) {
            bgd3d_freemove = 1;
            camera.x = start.x + v.dx, camera.z = start.z + v.dz;
            camera.eyeheight = v.eye, camera.pitch = v.pitch, camera.heading = v.heading;
            auto t0 = clk::now();
            while (since(t0) < 5) viewframe();
        }
        kept = scenehooks;
        scenehooks.guiinput = readpicture;
        viewframe();
        scenehooks.guiinput = kept.guiinput;
        char name[64];
        snprintf(name, sizeof name, "/battleview-%d-%d-%d.ppm", settings.battledetail, settings.grass, k);
        writeppm(dir + std::string(name));
    }
    camera = start;
    bgd3d_freemove = freemove;
}

struct measured {
    double fps = 0, plainfps = 0, frames = 0, split = 0, cpu = 0;
    double pass[NPASSES] = {}, cpupass[NPASSES] = {};
    int units = 0, turn = 0;
    double light = 0, particles = 0;
};
measured result;
benchmark::State *running = nullptr;
btlviewhooks engine;

void measure()
{
    benchmark::State &state = *running;
    measured &m = result;
    auto keeppaused = scenehooks.paused;
    // Held still, unless the effects run: their particles must move on
    // and die as they do in a watched battle.
    if (!witheffects) scenehooks.paused = [] { return 1; };
    else addeffects();
    lightseconds = 0;
    m.turn = btlstate.turn;
    battleclock();
    ClearOverlays();
    drawbattlescene();
    m.units = overlays.highest + 1;
    for (int i = 0; i < 3; i++) viewframe();  // the textures and lists made

    const int block = 10;
    double plain = 0, drawn = 0, cpu = 0;
    long frames = 0;
    for (auto _ : state) {
        while (drawn < 10) {
            auto t0 = clk::now();
            for (int i = 0; i < block; i++) PlainFrame();
            plain += since(t0);
            glFinish();
            t0 = clk::now();
            double c0 = cpunow();
            for (int i = 0; i < block; i++) viewframe();
            glFinish();
            drawn += since(t0);
            cpu += cpunow() - c0;
            frames += block;
        }
    }
    m.frames = double(frames);
    m.fps = double(frames) / drawn;
    m.plainfps = double(frames) / plain;
    m.light = lightseconds / drawn;
    m.particles = hghpart + 1;
    m.cpu = cpu / double(frames);

    memset(passtime, 0, sizeof passtime);
    memset(passcpu, 0, sizeof passcpu);
    splitpasses(true);
    const int splitframes = 20;
    auto t0 = clk::now();
    for (int i = 0; i < splitframes; i++) viewframe();
    double all = since(t0);
    splitpasses(false);
    m.split = all / splitframes;
    for (int p = 0; p < NPASSES; p++) m.pass[p] = passtime[p] / all;
    for (int p = 0; p < NPASSES; p++) m.cpupass[p] = passcpu[p] / splitframes;
    if (const char *dir = getenv("SOV3_BENCH_SHOTS")) shots(dir);
    scenehooks.paused = keeppaused;
}

// Until the held turn the battle is fought unseen; then it is measured and
// broken off.
int getready(int, int, int)
{
    btlstate.watching = 0;
    btlstate.watchfrom = HELDTURN;
    return 1;
}
int draw()
{
    if (btlstate.watching && btlstate.turn >= HELDTURN && running) {
        measure();
        running = nullptr;
        btlstate.watching = 0;
        btlstate.abortreq = 1;
        return 0;
    }
    return engine.draw();
}

void BM_BattleView(benchmark::State &state)
{
    if (!BenchWindow(state)) return;
    static bool loaded = false;
    if (!loaded) {
        dbglevel = 0;
        setpaths();
        strcpyn(datapath, SOV3_DATA_DIR, PATHLEN);
        loadcontent();
        loaded = true;
    }
    int level = int(state.range(0));
    settings.battledetail = level;
    settings.grass = int(state.range(1));
    witheffects = state.range(2) != 0;
    settings.lights = 1;
    settings.treequal = 3;
    settings.animbg = 1;
    settings.arcade = 1;
    // The detail holds at 100 %: adapting it to the frame rate would make
    // the work drawn follow the machine's load.
    int adaptive = frame.adaptive;
    frame.adaptive = 0;
    frame.detailpct = 100;
    SetBattleDetail(level);

    refbattle::world(1000, 0);
    engine = btlview;
    btlview.getready = getready;
    btlview.draw = draw;
    result = measured();
    running = &state;
    seedrnd(4242);
    initbtl(refbattle::FIELD, refbattle::DEF, refbattle::ATT, 0, 0, 0);
    dobatl(refbattle::DEF, refbattle::ATT, 1, 0, 1, refbattle::FIELD);
    btlview = engine;
    frame.adaptive = adaptive;
    if (running) {
        running = nullptr;
        state.SkipWithError("the battle ended before the held turn");
        return;
    }
    const measured &m = result;
    state.counters["fps"] = m.fps;
    state.counters["plain_fps"] = m.plainfps;
    state.counters["frames"] = m.frames;
    state.counters["units"] = m.units;
    state.counters["turn"] = m.turn;
    state.counters["split_ms"] = m.split * 1000;
    state.counters["cpu_ms"] = m.cpu * 1000;
    for (int p = 0; p < NPASSES; p++) state.counters[PASSNAMES[p]] = m.pass[p];
    for (int p = 0; p < NPASSES; p++) state.counters[std::string(PASSNAMES[p]) + "_cpu_ms"] = m.cpupass[p] * 1000;
    if (witheffects) {
        state.counters["light"] = m.light;
        state.counters["live_particles"] = m.particles;
    }
    clearmissiles();
    clearbattlespr();
    clearparts();
    state.SetLabel(std::string("detail ") + std::to_string(level) + (settings.grass ? ", grass" : ", no grass") +
                   (witheffects ? ", effects" : ""));
}
BENCHMARK(BM_BattleView)
    ->ArgsProduct({{10, 16}, {1, 0}, {0}})
    ->Args({10, 1, 1})
    ->Args({10, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
