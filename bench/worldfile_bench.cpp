// Hosting reads the whole world file at the start of every turn and writes
// it again at the end: the time a mid-game world takes each way.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/state/cleargame.h"
#include "core/content/content.h"
#include "core/files/fileheader.h"
#include "core/content/monmagic.h"
#include "core/content/nation.h"
#include "core/rules/population.h"
#include "core/files/worldfile.h"

// Every playable nation with its commanders leading armies of 40, spread
// over a map of 600 provinces.
static void peoplegame()
{
    static bool loaded = false;
    if (!loaded) {
        loadcontent();
        loadmonmagic();
        loaded = true;
    }
    cleargame(1);
    int lnr = 1;
    for (int n = 0; n < NATIONS; n++) {
        if (specialnation(n) || nation[n].inuse == NATIONUNUSED) continue;
        int troop = nation[n].rec[0];
        int i = 0;
        while (nation[n].rec[i] != REC_COMS) i++;
        for (int k = 0; k < 8; k++) {
            popgang(troop, nation[n].rec[i + 1], 40, n, lnr);
            lnr = lnr % 600 + 1;
        }
    }
}

static void BM_putfather(benchmark::State &state)
{
    peoplegame();
    for (auto _ : state) {
        FILE *f = tmpfile();
        putfather(f);
        state.counters["bytes"] = double(ftell(f));
        fclose(f);
    }
}
BENCHMARK(BM_putfather)->Unit(benchmark::kMillisecond);

static void BM_getfather(benchmark::State &state)
{
    peoplegame();
    FILE *f = tmpfile();
    putfather(f);
    for (auto _ : state) {
        state.PauseTiming();
        cleargame(1);
        rewind(f);
        setfileversion(FILEVERSION);
        state.ResumeTiming();
        getfather(f);
    }
    fclose(f);
}
BENCHMARK(BM_getfather)->Unit(benchmark::kMillisecond);
