// The province picture's two costs when a map is opened: finding the
// neighbours of a picture without a ".map" file (the map editor), and
// decoding a large run-length SGI picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/state/lands.h"
#include "gfx/image/image.h"
#include "world/maps/bigmap.h"
#include "world/tests/mappics.h"

namespace {

// A scratch directory for the pictures and the log the routines write.
const std::filesystem::path &scratch()
{
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sov3bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::filesystem::current_path(d);
        strcpyn(localmappath, d.c_str(), PATHLEN);
        strcpyn(mappath, d.c_str(), PATHLEN);
        dbglevel = -1;  // the neighbour search logs a line per province
        static char keep[PATHLEN];
        strcpyn(keep, d.c_str(), PATHLEN);
        atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(keep, ec);
        });
        return d;
    }();
    return dir;
}

void BM_FindNbors1503(benchmark::State &state)
{
    scratch();
    static bool made = false;
    if (!made) {
        ProvincePic pp = provincepic(1600, 1200, 46, 33, 5, 1503);
        savesgi32(pp.pic.px.data(), pp.pic.w, pp.pic.h, "nbors.rgb", 1);
        made = true;
    }
    FindCapitals(nullptr, "nbors.rgb");
    if (nbrlands != 1503) state.SkipWithError("the picture lost provinces");
    for (auto _ : state) {
        for (int l = 1; l <= nbrlands; l++) memset(geo[l].nbor, 0, sizeof geo[l].nbor);
        FindNbors();
    }
}
BENCHMARK(BM_FindNbors1503)->Unit(benchmark::kMillisecond)->Iterations(3);

// Decoding against what any reader must do at least: read the file's bytes
// and write the decoded size once.
void BM_LoadSgi6000(benchmark::State &state)
{
    scratch();
    const int side = 6000;
    static bool made = false;
    if (!made) {
        ProvincePic pp = provincepic(1500, 1500, 40, 40, 9);
        std::vector<uint8_t> big(size_t(side) * side * 4);
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++) memcpy(&big[(size_t(y) * side + x) * 4], pp.pic.at(x / 4, y / 4), 4);
        savesgi32(big.data(), side, side, "big.rgb", 1);
        made = true;
    }
    double load = 0, floor = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int w, h;
        uint8_t *img = loadimg32("big.rgb", &w, &h, 0);
        auto t1 = std::chrono::steady_clock::now();
        void *bytes = myloadmalloc("big.rgb");
        uint8_t *copy = static_cast<uint8_t *>(mymalloc(side * side * 4));
        memcpy(copy, img, size_t(side) * side * 4);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(copy[12345]);
        myfree(copy);
        myfree(bytes);
        myfree(img);
        load += std::chrono::duration<double>(t1 - t0).count();
        floor += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["load_s"] = load / double(state.iterations());
    state.counters["bytes+copy_s"] = floor / double(state.iterations());
    state.counters["ratio"] = load / floor;
}
BENCHMARK(BM_LoadSgi6000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
