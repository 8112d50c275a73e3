// The map screen of the largest game (bench/make-map-game: 1,495 provinces,
// the turn of the nation holding most) with every filter group on, at
// 1024 x 768, in the three views a player takes most: the whole map
// (Delete), the default zoom (End) and zoom 8 on the capital. Each
// iteration runs a block of plain frames and blocks of three frames that
// add one part at a time: the map's tiles alone, the tiles with every
// province's overlays, and the whole screen (panels, tokens, buttons), so
// that every figure sees the same load of a shared machine. Counters:
// "fps" of the whole screen, "plain_fps", and the milliseconds a frame
// each part adds ("tiles_ms", "overlays_ms", "rest_ms").
//   bench/make-map-game build
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/mapviews_bench
#include "bench/framebench.h"
#include "bench/mapgame.h"

#include <chrono>

#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "ui/map/mapdispatch.h"
#include "ui/map/mapscreen.h"
#include "ui/map/mapview.h"
#include "ui/map/overlays.h"
#include "ui/toolkit/areas.h"
#include "ui/toolkit/box.h"

namespace {

int viewer = -2;  // -2 not loaded yet

constexpr int ALLFILTERS = MF_SOVRANT | MF_FLAGS | MF_ARMIES | MF_ARROWS | MF_NEIGHBOURS | MF_MISC | MF_INCOME |
                           MF_FORTS | MF_TEMPLES | MF_NAMES;
constexpr const char *VIEWS[] = {"whole map (Delete)", "default zoom (End)", "zoom 8 on the capital"};

bool ready(benchmark::State &state)
{
    if (!BenchWindow(state)) return false;
    if (viewer == -2) viewer = loadmapgame();
    if (viewer < 0) {
        state.SkipWithError("no game: run bench/make-map-game first");
        return false;
    }
    return true;
}

// The view by the screen's own keys.
void view(int v)
{
    mapscreen.lnr = kingdom[viewer].capital;
    dispatchmap(v == 0 ? ID_WHOLEMAP : ID_DEFAULTZOOM);
    if (v == 2) mapview.zoom = MAXMAPZOOM;
}

// What a block of frames draws: the tiles alone, with the overlays, or the
// whole screen's pass; the overlays are placed for the view set.
void build(int part)
{
    kingdom[viewer].mapfilter = ALLFILTERS;
    if (part == 2) {
        mapscreenpass();
        return;
    }
    NewBox();
    SetMapViewport(0, 0, 800, 600);
    mapfilter = ALLFILTERS;
    int lnr = mapscreen.lnr;
    if (part == 1)
        for (int l = 0; l <= nbrlands; l++) flag(viewer, l, 2, l == lnr);
}

void BM_MapScreenView(benchmark::State &state)
{
    if (!ready(state)) return;
    int v = int(state.range(0));
    // The pass that opens the screen takes its requests (the centring on
    // the capital) before the view is set.
    mapscreenpass();
    SetSceneMode(6);
    RunScreen(0, 0);
    using clock = std::chrono::steady_clock;
    constexpr int BLOCK = 20;
    double plain = 0, part[3] = {0, 0, 0};
    long frames = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        for (int i = 0; i < BLOCK; i++) PlainFrame();
        plain += std::chrono::duration<double>(clock::now() - t0).count();
        for (int p = 0; p < 3; p++) {
            state.PauseTiming();
            view(v);
            build(p);
            RunScreen(0, 6);
            state.ResumeTiming();
            auto t1 = clock::now();
            for (int i = 0; i < BLOCK; i++) RunScreen(0, 6);
            part[p] += std::chrono::duration<double>(clock::now() - t1).count();
        }
        frames += BLOCK;
    }
    if (frames == 0 || plain <= 0) return;
    auto ms = [&](double s) { return 1000 * s / double(frames); };
    state.counters["plain_fps"] = double(frames) / plain;
    state.counters["fps"] = double(frames) / part[2];
    state.counters["tiles_ms"] = ms(part[0] - plain);
    state.counters["overlays_ms"] = ms(part[1] - part[0]);
    state.counters["rest_ms"] = ms(part[2] - part[1]);
    state.counters["areas"] = double(areas + 1);
    state.SetLabel(VIEWS[v]);
}
BENCHMARK(BM_MapScreenView)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(10.0)->UseRealTime();

}  // namespace
