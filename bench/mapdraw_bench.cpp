// The world map of the largest game (1,495 provinces, bench/make-map-game's
// turn 46 with a turn file for every nation) at 1024 x 768: the map scene's
// frame at zooms 0.3, 1 and 8 held against plain frames run beside it, and
// one pass of the overlays of every province as the map screen makes it.
//   bench/make-map-game build
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/mapdraw_bench
// SOV3_AIBENCH names another folder of the AI games (default: aibench beside
// the program).
#include "bench/framebench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/paths.h"
#include "core/content/loadall.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/mods/general.h"
#include "core/mods/mods.h"
#include "core/rules/visibility.h"
#include "core/state/armies.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "ui/map/mapview.h"
#include "ui/map/overlays.h"
#include "ui/toolkit/areas.h"
#include "ui/toolkit/box.h"
#include "world/maps/bigmap.h"

namespace fs = std::filesystem;

constexpr const char *GAME = "aibench";

static int viewer = -1;

// The nation holding most provinces, its turn loaded as the client loads
// it, with the map screen's caches; -1 when the game is not there.
static int loadgame()
{
    static int tried = 0;
    if (tried) return viewer;
    tried = 1;
    const char *env = getenv("SOV3_AIBENCH");
    // By default beside this program, in the build.
    std::string dir = env && env[0] ? env : (fs::canonical("/proc/self/exe").parent_path() / "aibench").string();
    std::string save = dir + "/mapgame/save";
    if (!fs::exists(save + "/" + GAME + "/ftherlnd")) return -1;
    std::string data = (fs::path(dir).parent_path() / "data").string();
    strcpyn(savepath, save.c_str(), PATHLEN);
    strcpyn(localmappath, (dir + "/local").c_str(), PATHLEN);
    strcpyn(datapath, data.c_str(), PATHLEN);
    strcpyn(mappath, (data + "/maps").c_str(), PATHLEN);
    loadgamecontent();
    defaultgeneral();

    // Every turn file holds the provinces' owners: the first one there is
    // tells who holds most.
    int turn = -1, best = -1;
    for (int pass = 0; pass < 2; pass++) {
        for (int n = pass ? best : 0; n < MAXNATIONS; n++) {
            cleargame(1);
            FILE *f = readfileheader(GAME, 0, -1, 1, n, &turn, nullptr, nullptr, nullptr);
            if (!f) continue;
            gettrndta(n, f);
            fclose(f);
            best = n;
            break;
        }
        if (best < 0) return -1;
        if (pass) break;
        int most = -1;
        for (int n = 0; n < MAXNATIONS; n++) {
            int held = 0;
            for (int l = 1; l <= nbrlands; l++) held += land[l].owner == n;
            if (held > most) most = held, best = n;
        }
    }
    LoadBigMap(GAME, gameinfo.mappic);
    cas(best);
    setinfolevels(best, 1);
    viewer = best;
    return viewer;
}

static bool ready(benchmark::State &state)
{
    if (!BenchWindow(state)) return false;
    if (loadgame() < 0) {
        state.SkipWithError("no game: run bench/make-map-game first");
        return false;
    }
    return true;
}

static void mapscene() { RunScreen(0, 6); }

// The map scene's frame (the picture at the zoom, wrapping as the game
// does, and the view's pan and zoom) against plain frames.
static void BM_MapScene(benchmark::State &state)
{
    if (!ready(state)) return;
    SetMapViewport(0, 0, 800, 600);
    mapview.zoom = float(state.range(0)) / 10;
    mapview.cx = mapview.w / 2.0f, mapview.cy = mapview.h / 2.0f;
    SetSceneMode(6);
    RunScreen(0, 0);
    PairedFrames(state, mapscene);
    state.counters["provinces"] = nbrlands;
}
BENCHMARK(BM_MapScene)->Arg(3)->Arg(10)->Arg(80)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

// The overlays of every province as the map screen asks for them on each
// pass, at the map's own zoom round the viewing nation's capital and at
// the whole-map zoom: worked out alone, and added to the GUI's areas.
static void flagpass(benchmark::State &state, bool add)
{
    if (!ready(state)) return;
    SetMapViewport(0, 0, 800, 600);
    int cap = kingdom[viewer].capital;
    mapview.zoom = state.range(0) ? minmapzoom() : mapdefaultzoom;
    mapview.cx = cap > 0 ? geo[cap].x : mapview.w / 2.0f;
    mapview.cy = cap > 0 ? geo[cap].y : mapview.h / 2.0f;
    mapfilter = 0x7dd;
    long marked = 0;
    for (auto _ : state) {
        marked = 0;
        if (add) NewBox();
        for (int l = 0; l <= nbrlands; l++) {
            if (add) flag(viewer, l, 2, l == cap);
            else marked += long(flagmarks(viewer, l, 2, l == cap).size());
        }
        benchmark::DoNotOptimize(marked);
    }
    state.counters[add ? "areas" : "marks"] = add ? double(areas + 1) : double(marked);
}
static void BM_FlagMarks(benchmark::State &state) { flagpass(state, false); }
static void BM_Flag(benchmark::State &state) { flagpass(state, true); }
BENCHMARK(BM_FlagMarks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Flag)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// A frame of the map scene with the overlays of every province on it: the
// areas of a pass drawn over the map at the map's own zoom.
static void overlaidscene() { RunScreen(0, 6); }
static void BM_MapSceneWithOverlays(benchmark::State &state)
{
    if (!ready(state)) return;
    SetMapViewport(0, 0, 800, 600);
    int cap = kingdom[viewer].capital;
    mapview.zoom = mapdefaultzoom;
    mapview.cx = cap > 0 ? geo[cap].x : mapview.w / 2.0f;
    mapview.cy = cap > 0 ? geo[cap].y : mapview.h / 2.0f;
    mapfilter = 0x7dd;
    NewBox();
    for (int l = 0; l <= nbrlands; l++) flag(viewer, l, 2, l == cap);
    SetSceneMode(6);
    RunScreen(0, 0);
    PairedFrames(state, overlaidscene);
    state.counters["areas"] = double(areas + 1);
}
BENCHMARK(BM_MapSceneWithOverlays)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();
