// The phases of a turn that visit every unit, on the at-capacity world,
// against plain passes over the unit table in the same run: a phase should
// cost a few such passes, not one per province and nation.
#include <benchmark/benchmark.h>

#include "bench/fullworld.h"
#include "core/base/rng.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/state/units.h"
#include "host/ageing.h"
#include "host/construction.h"
#include "host/movement.h"
#include "host/preach.h"
#include "host/provfx.h"
#include "host/scales.h"
#include "host/sovspread.h"
#include "host/spying.h"
#include "host/healing.h"
#include "host/starve.h"
#include "host/upkeep.h"

static void world()
{
    static bool made = false;
    if (!made) {
        fullworld();
        keepworld();
        made = true;
    }
    restoreworld();
    seedrnd(777);
}

// The cheapest pass: every living unit's fields read once.
static void BM_plainpass(benchmark::State &state)
{
    world();
    for (auto _ : state) {
        long sum = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0) sum += unit[u].hp + unit[u].type;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_plainpass)->Unit(benchmark::kMillisecond);

// A pass that asks one derived value of every living unit.
static void BM_getterpass(benchmark::State &state)
{
    world();
    for (auto _ : state) {
        long sum = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0) sum += getmaxhp(u);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_getterpass)->Unit(benchmark::kMillisecond);

template <void (*phase)(), int turn>
static void BM_phase(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        world();
        curturn = turn;
        state.ResumeTiming();
        phase();
    }
}
BENCHMARK(BM_phase<host_starve, 3>)->Name("BM_host_starve")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<hallelujah, 3>)->Name("BM_hallelujah")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_age, 3>)->Name("BM_host_age")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_age, 10>)->Name("BM_host_age_month10")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<build, 3>)->Name("BM_build")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_upkeep, 3>)->Name("BM_host_upkeep")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<revertlands, 3>)->Name("BM_revertlands")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_aftermath, 3>)->Name("BM_host_aftermath")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_preach, 3>)->Name("BM_host_preach")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_destealth, 3>)->Name("BM_host_destealth")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_spy, 3>)->Name("BM_host_spy")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_move, 3>)->Name("BM_host_move")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_sovrantfx, 3>)->Name("BM_host_sovrantfx")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<host_featfx, 3>)->Name("BM_host_featfx")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_phase<h_sd, 5>)->Name("BM_h_sd")->Unit(benchmark::kMillisecond);

// The draws the spread of Sovrant makes on the world, counted once.
static long spreaddraws()
{
    static long n = -1;
    if (n >= 0) return n;
    world();
    curturn = 5;
    rngstaterec from = rngstate;
    h_sd();
    rngstaterec to = rngstate;
    rngstate = from;
    for (n = 0; rngstate.index != to.index || rngstate.shift != to.shift || rngstate.xorw != to.xorw; n++) rnd(1);
    return n;
}

// As many bare draws as the spread makes: the floor it is measured by.
static void BM_h_sd_draws(benchmark::State &state)
{
    long n = spreaddraws();
    state.counters["draws"] = double(n);
    for (auto _ : state) {
        long sum = 0;
        for (long i = 0; i < n; i++) sum += rnd(100);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_h_sd_draws)->Unit(benchmark::kMillisecond);
