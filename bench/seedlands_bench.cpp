// Seeding the largest world: 1,495 provinces with 60 victory-point provinces
// (20 of each tier), garrisoned at independents strength 5 and 9. The
// counters give how many of the 100,000 unit slots the garrisons take.
#include <benchmark/benchmark.h>

#include <set>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "world/maps/mapinfo.h"
#include "world/newgame/settings.h"
#include "world/seed/seedlands.h"

namespace {

constexpr int W = 65, H = 23;  // 1,495 provinces

// The terrain shares of a large random map: plains, forest, mountain, farm,
// swamp, waste, sea and deep sea, in a fixed scatter.
uint32_t terrain(int l)
{
    int k = (l * 37) % 100;
    if (k < 40) return k % 7 == 0 ? GEO_LARGE : k % 5 == 0 ? GEO_SMALL : 0;
    if (k < 61) return GEO_FOREST;
    if (k < 78) return k % 3 ? GEO_MOUNTAIN : GEO_BORDERMOUNT | GEO_FOREST;
    if (k < 85) return GEO_FARM | (k % 2 ? GEO_FRESHWATER : 0);
    if (k < 88) return GEO_SWAMP;
    if (k < 90) return GEO_WASTE;
    if (k < 96) return GEO_SEA;
    return GEO_SEA | GEO_DEEPSEA;
}

void makemap()
{
    nbrlands = W * H;
    for (int l = 1; l <= nbrlands; l++) {
        georec &g = geo[l];
        g = georec{};
        g.spec = terrain(l);
        int k = 0, x = (l - 1) % W, y = (l - 1) / W;
        if (x > 0) g.nbor[k++] = int16_t(l - 1);
        if (x < W - 1) g.nbor[k++] = int16_t(l + 1);
        if (y > 0) g.nbor[k++] = int16_t(l - W);
        if (y < H - 1) g.nbor[k++] = int16_t(l + W);
        if (x > 0 && y > 0) g.nbor[k++] = int16_t(l - W - 1);
        if (x < W - 1 && y < H - 1) g.nbor[k++] = int16_t(l + W + 1);
    }
}

void BM_seedlands(benchmark::State &state)
{
    static bool loaded = false;
    if (!loaded) {
        loadcontent();
        loadmonmagic();
        loadextratables();
        loaded = true;
    }
    dbglevel = -1;
    int strength = int(state.range(0));
    long units = 0, coms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cleargame(1);
        clearmapinfo();
        makemap();
        gameinfo.era = int16_t(1 + state.iterations() % 3);
        gameinfo.indepstr = int8_t(strength);
        gameinfo.sitefreq = 40;
        newgame.vpprovinces[0] = newgame.vpprovinces[1] = newgame.vpprovinces[2] = 20;
        seedrnd(int(state.iterations()));
        state.ResumeTiming();
        seedlands();
        units = highestunit + 1;
        coms = highestcom + 1;
    }
    // The independents' squad numbers taken: 5,000 are theirs.
    std::set<int> squads;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].snr >= 0) squads.insert(unit[u].snr);
    state.counters["units"] = double(units);
    state.counters["commanders"] = double(coms);
    state.counters["squads"] = double(squads.size());
}
BENCHMARK(BM_seedlands)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
