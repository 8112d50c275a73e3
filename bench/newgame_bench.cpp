// A new game of every nation of the early era as computer players, stage
// by stage: the map (chosen and read, or generated), the seeding of the
// provinces, the start search, the random gods, the rest of the nations'
// set-up, the map's scenario and the files. The world on a random map of
// the most provinces a game's random map has, and on a listed map of 1,495
// provinces made as --makemap makes one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "core/base/dbg.h"
#include "core/content/loadall.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"
#include "core/content/nation.h"
#include "core/mods/general.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "gfx/sprites/trs.h"
#include "world/newgame/cng.h"
#include "world/randmap/randmap.h"
#include "world/randmap/rmapstate.h"

namespace {

using clk = std::chrono::steady_clock;

std::map<std::string, double> spent;
std::string current;
clk::time_point since;

void stage(const char *name)
{
    auto now = clk::now();
    if (!current.empty()) spent[current] += std::chrono::duration<double>(now - since).count();
    current = name;
    since = now;
}

const std::string &scratch()
{
    static std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sov3newgame-" + std::to_string(getpid()));
        for (const char *s : {"save", "maps", "local"}) std::filesystem::create_directories(d / s);
        std::filesystem::current_path(d);
        static char keep[PATHLEN];
        strcpyn(keep, d.c_str(), PATHLEN);
        atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(keep, ec);
        });
        initspr(SOV3_DATA_DIR);
        loadgamecontent();
        strcpyn(savepath, (d / "save").c_str(), PATHLEN);
        strcpyn(mappath, (d / "maps").c_str(), PATHLEN);
        strcpyn(localmappath, (d / "local").c_str(), PATHLEN);
        return d.string();
    }();
    return dir;
}

// Every early nation a computer player, as --allai --era 1 has it; then the
// game, with the stages timed.
std::map<std::string, double> onegame(const char *gname, int seed)
{
    scratch();
    defaultgeneral();
    settings.textonly = 1;
    settings.comptrn = 1;
    dbglevel = 0;
    cleargame(1);
    gameinfo.era = 1;
    for (int n = 0; n < MAXNATION; n++)
        if (nation[n].inuse != NATIONUNUSED && nation[n].era == 1) {
            kingdom[n].controller = 2;
            kingdom[n].ailevel = 2;
        }
    seedrnd(seed);
    vsrand(seed);
    spent.clear();
    current.clear();
    newgamestagehook = stage;
    auto t0 = clk::now();
    cng(gname, 0, nullptr);
    auto t1 = clk::now();
    newgamestagehook = nullptr;
    std::map<std::string, double> out = spent;
    out["total"] = std::chrono::duration<double>(t1 - t0).count();
    out["without_map"] = out["total"] - out["map"];
    out["ratio"] = out["without_map"] / out["map"];
    out["provinces"] = nbrlands;
    return out;
}

void report(benchmark::State &state, const std::map<std::string, double> &t)
{
    for (auto &[name, s] : t) state.counters[name] = s;
}

// A random map of 500 provinces: the seed whose first visual fraction after
// the game number gives the most a random map of 24 nations may have.
int fullseed()
{
    for (int s = 1;; s++) {
        vsrand(s);
        vrand();
        if (randmapprovinces("__largerandommap", 24, vfrnd()) == 500) return s;
    }
}

void BM_NewGameRandomMap(benchmark::State &state)
{
    settings = settingsrec{};
    settings.randmap = 20;
    int seed = fullseed();
    std::map<std::string, double> t;
    int run = 0;
    for (auto _ : state) t = onegame(("R" + std::to_string(run++)).c_str(), seed);
    report(state, t);
}
BENCHMARK(BM_NewGameRandomMap)->Unit(benchmark::kSecond)->Iterations(1);

void BM_NewGameListedMap(benchmark::State &state)
{
    settings = settingsrec{};
    scratch();
    // The map as --makemap leaves it in the local map directory.
    seedrnd(77);
    vsrand(77);
    dbglevel = 0;
    settings.textonly = 1;
    auto t0 = clk::now();
    CreateRandomMap("big", localmappath, -1, -1, 1495, 0.3f, 0.3f, 0.2f, 0, 0, 0);
    std::string path = std::string(localmappath) + "/big.map";
    CreateMapFile(path.c_str(), "big", 0);
    double makemap = std::chrono::duration<double>(clk::now() - t0).count();
    freermap();
    strcpyn(settings.mapfile, "big.map", sizeof settings.mapfile);
    std::map<std::string, double> t;
    int run = 0;
    for (auto _ : state) t = onegame(("L" + std::to_string(run++)).c_str(), 5);
    // The map of this run is the one made for it, and then read.
    t["makemap"] = makemap;
    t["ratio"] = t["without_map"] / (makemap + t["map"]);
    report(state, t);
}
BENCHMARK(BM_NewGameListedMap)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
