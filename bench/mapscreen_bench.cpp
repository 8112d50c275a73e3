// The map screen's rebuild pass (NewBox to PlaceBox: the overlays of every
// province, the panels, the tokens and the button column) on the largest
// game (bench/make-map-game's turn 46, the nation holding most provinces)
// and on the hosting benchmarks' at-capacity world (1,500 provinces,
// armies everywhere), at the map's own zoom and at the whole-map zoom; and
// the screen's frame on the largest game held against plain frames.
//   bench/make-map-game build
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/mapscreen_bench
// SOV3_AIBENCH names another folder of the AI games (default: aibench beside
// the program).
#include "bench/framebench.h"
#include "bench/fullworld.h"
#include "bench/mapgame.h"

#include <algorithm>

#include "core/files/worldfile.h"
#include "core/rules/visibility.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "ui/map/mapscreen.h"
#include "ui/map/mapview.h"
#include "ui/toolkit/areas.h"

constexpr const char *GAME = "aibench";

namespace {

int loaded = -1;  // which world is in the tables: 0 the largest game, 1 the full world
int viewer = -1;

// The full world seen by its first nation, on a plain picture of its size.
int fullgame()
{
    fullworld();
    mapview.w = 1660, mapview.h = 1350;
    mapdefaultzoom = 1;
    setinfolevels(0, 1);
    mapscreenenter(kingdom[0].capital, 0, 0, GAME, 45, 0, 0, 0);
    return 0;
}

bool ready(benchmark::State &state, int world)
{
    if (!BenchWindow(state)) return false;
    if (loaded != world) {
        viewer = world == 0 ? loadmapgame() : fullgame();
        loaded = world;
    }
    if (viewer < 0) {
        state.SkipWithError("no game: run bench/make-map-game first");
        return false;
    }
    return true;
}

// The view of the case: 0 the map's own zoom round the current province,
// 1 the whole map.
void view(int whole)
{
    int lnr = mapscreen.lnr;
    if (whole) {
        mapview.zoom = std::min(800.0f / mapview.w, 600.0f / mapview.h);
        mapview.cx = mapview.w / 2.0f, mapview.cy = mapview.h / 2.0f;
    } else {
        mapview.zoom = mapdefaultzoom;
        mapview.cx = geo[lnr].x, mapview.cy = geo[lnr].y;
    }
}

// The commanders of the viewer in the current province, and the areas a
// pass leaves.
void counters(benchmark::State &state)
{
    state.counters["provinces"] = nbrlands;
    state.counters["commanders_here"] = mapscreen.count;
    state.counters["areas"] = double(areas + 1);
}

// Arguments: the world (0 the largest game, 1 the full world), the view
// (0 own zoom, 1 whole map).
void BM_MapScreenPass(benchmark::State &state)
{
    if (!ready(state, int(state.range(0)))) return;
    view(int(state.range(1)));
    for (auto _ : state) mapscreenpass();
    counters(state);
}
BENCHMARK(BM_MapScreenPass)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

void screenframe() { RunScreen(0, 6); }

// The screen's frame on the largest game: the map drawn, then every area of
// one pass (overlays, panels, tokens, buttons) drawn over it.
void BM_MapScreenFrame(benchmark::State &state)
{
    if (!ready(state, 0)) return;
    view(int(state.range(0)));
    mapscreenpass();
    SetSceneMode(6);
    RunScreen(0, 0);
    PairedFrames(state, screenframe);
    counters(state);
}
BENCHMARK(BM_MapScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

}  // namespace
