// The game reset runs before every load and every new game, and hosting
// clears and reloads the whole game once per turn.
#include <benchmark/benchmark.h>

#include "core/state/cleargame.h"
#include "core/state/units.h"

static void BM_cleargame(benchmark::State &state)
{
    int full = (int)state.range(0);
    for (auto _ : state) {
        cleargame(full);
        benchmark::DoNotOptimize(unit[MAXUNITS - 1].hp);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_cleargame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
