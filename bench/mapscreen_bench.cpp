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

#include <cstdio>
#include <algorithm>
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
#include "core/rules/visibility.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "ui/map/mapscreen.h"
#include "ui/map/mapview.h"
#include "ui/toolkit/areas.h"
#include "ui/toolkit/box.h"
#include "world/maps/bigmap.h"

namespace fs = std::filesystem;

constexpr const char *GAME = "aibench";

namespace {

int loaded = -1;  // which world is in the tables: 0 the largest game, 1 the full world
int viewer = -1;

std::string aibench()
{
    const char *env = getenv("SOV3_AIBENCH");
    return env && env[0] ? env : (fs::canonical("/proc/self/exe").parent_path() / "aibench").string();
}

void paths(const std::string &dir)
{
    std::string data = (fs::path(dir).parent_path() / "data").string();
    strcpyn(savepath, (dir + "/mapgame/save").c_str(), PATHLEN);
    strcpyn(localmappath, (dir + "/local").c_str(), PATHLEN);
    // The screen's art is this build's; the game's maps are the games'.
    strcpyn(datapath, SOV3_DATA_DIR, PATHLEN);
    strcpyn(mappath, (data + "/maps").c_str(), PATHLEN);
}

// The nation holding most provinces, its turn loaded as the client loads
// it; -1 when the game is not there.
int largestgame()
{
    std::string dir = aibench();
    if (!fs::exists(dir + "/mapgame/save/" + GAME + "/ftherlnd")) return -1;
    paths(dir);
    loadgamecontent();
    defaultgeneral();
    int turn = -1, best = -1, most = -1;
    for (int n = 0; n < MAXNATIONS; n++) {
        cleargame(1);
        FILE *f = readfileheader(GAME, 0, -1, 1, n, &turn, nullptr, nullptr, nullptr);
        if (!f) continue;
        gettrndta(n, f);
        fclose(f);
        if (best < 0) {
            for (int m = 0; m < MAXNATIONS; m++) {
                if (kingdom[m].controller != 1 && kingdom[m].controller != 2) continue;
                int held = 0;
                for (int l = 1; l <= nbrlands; l++) held += land[l].owner == m;
                if (held > most) most = held, best = m;
            }
        }
        break;
    }
    if (best < 0) return -1;
    cleargame(1);
    FILE *f = readfileheader(GAME, 0, -1, 1, best, &turn, nullptr, nullptr, nullptr);
    if (!f) return -1;
    gettrndta(best, f);
    fclose(f);
    LoadBigMap(GAME, gameinfo.mappic);
    mapscreenenter(kingdom[best].capital, best, 0, GAME, turn, 0, 0, 0);
    return best;
}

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
        viewer = world == 0 ? largestgame() : fullgame();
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
