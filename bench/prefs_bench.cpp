// The detail screen's "Benchmark": BenchmarkFPS(10000, 0) at 1024 x 768,
// frames shown, on plain0.d3m planted as the first start plants it and on
// the menus' town city.d3m, at each battle detail level.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/prefs_bench
// SOV3_BENCH_MS shortens each measurement (10000 ms).
#include <cstdlib>
#include <string>

#include "battle/setup/battlemap.h"
#include "bench/framebench.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/state/btlstate.h"
#include "core/state/lands.h"
#include "core/state/mapobjects.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/scenery/scenery.h"
#include "gfx/terrain/detail.h"
#include "ui/prefs/prefs.h"

namespace {

std::string mappath(const char *name) { return std::string(SOV3_DATA_DIR) + "/battlemaps/" + name; }

// range(0): 0 plain0.d3m, 1 city.d3m; range(1): the detail level.
void BM_BenchmarkFPS(benchmark::State &state)
{
    if (!BenchWindow(state)) return;
    static int loaded = -1;
    int map = int(state.range(0)), level = int(state.range(1));
    settings.grass = 1;
    settings.treequal = 3;
    if (loaded != map) {
        batland = 0;
        geo[0].spec = 0;
        land[0].scale[2] = land[0].scale[3] = 0;
        if (map == 0) {
            LoadBackdropMap(mappath("plain0.d3m").c_str(), 1, 1);
            strcpyn(skyfog.sky, "skybox1.tga", sizeof skyfog.sky);
        } else {
            LoadBackdropMap(mappath("city.d3m").c_str(), 0, 0);
            markstatobjs(0, 0, 512, 512);
            strcpyn(skyfog.sky, "dustsky1.tga", sizeof skyfog.sky);
        }
        batland = -1;
        skyfog.fog = 0;
        loaded = map;
    }
    settings.battledetail = level;
    SetBattleDetail(level);
    const char *ms = getenv("SOV3_BENCH_MS");
    float fps = 0;
    for (auto _ : state) fps = BenchmarkFPS(ms ? atoi(ms) : 10000, 0);
    state.counters["fps"] = fps;
    state.SetLabel(std::string(map ? "city.d3m" : "plain0.d3m") + " detail " + std::to_string(level));
}
// Each map's levels one after the other: the map is loaded once.
void levels(benchmark::internal::Benchmark *b)
{
    for (int map : {0, 1})
        for (int level : {6, 8, 10, 12, 14, 16}) b->Args({map, level});
}
BENCHMARK(BM_BenchmarkFPS)
    ->Apply(levels)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
