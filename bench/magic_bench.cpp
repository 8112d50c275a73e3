// The commanders' orders of magic on the at-capacity world, every
// commander given one, against a plain pass over the unit table in the
// same run: comstuff and the blood hunt should cost a few such passes (a
// kept count of free slots, the hunters gathered by province), not one per
// commander or province.
#include <benchmark/benchmark.h>

#include "bench/fullworld.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/state/units.h"
#include "host/comstuff.h"
#include "host/sites.h"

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

// A pass that asks one derived value of every living unit: what a phase
// that asks a few of every commander compares with.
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

// Healing, raising, calling and entering sites, in turn.
static void comorders()
{
    static constexpr int orders[] = {16, 21, 22, 23, 24, 54, 55, 56, 50, 17, 51, 0};
    for (int c = 0; c <= highestcom; c++) {
        com[c].hostord = int8_t(orders[c % 12]);
        com[c].hosta1 = c % 4;
        com[c].paths[8] = int8_t(1 + c % 3);
    }
}

static void hunters()
{
    for (int c = 0; c <= highestcom; c++) {
        com[c].hostord = 8;
        com[c].paths[7] = int8_t(1 + c % 3);
    }
}

// Log level 0 writes each order's line to the log file as hosting does;
// -1 measures the orders alone.
template <void (*phase)(), void (*orders)(), int level>
static void BM_orders(benchmark::State &state)
{
    dbglevel = level;
    for (auto _ : state) {
        state.PauseTiming();
        world();
        curturn = 3;
        orders();
        state.ResumeTiming();
        phase();
    }
}
BENCHMARK(BM_orders<comstuff, comorders, 0>)->Name("BM_comstuff_logged")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_orders<comstuff, comorders, -1>)->Name("BM_comstuff")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_orders<host_b, hunters, -1>)->Name("BM_host_b")->Unit(benchmark::kMillisecond);
