// Battles fought unwatched: armies of 500, 2,000 (the reference battle),
// 8,000 and 20,000 units on the plain, the reference armies storming a
// hill fort and in the plain form of the speed-ups. Each is one battle a
// repetition, reported by the median of the repetitions with its turns, the
// spell scores it asked for and the peak memory; the reference battle is
// also refought from its record and must give the same winner and
// checksums.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>
#include <vector>

#include "battle/setup/battlemap.h"
#include "bench/refbattle.h"
#include "core/state/btlstate.h"
#include "battle/setup/driver.h"
#include "battle/round/missiles.h"
#include "battle/spells/spellscore.h"
#include "battle/round/targeting.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/content.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/rules/create.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

namespace {

using refbattle::ATT;
using refbattle::DEF;
using refbattle::FIELD;
using refbattle::world;

struct fought {
    int winner, turns;
    std::vector<int32_t> checks;
};

fought fight(int fort, int seed)
{
    memset(btlchecks, 0, sizeof btlchecks);
    seedrnd(seed);
    initbtl(FIELD, DEF, ATT, fort ? 1 : 0, 0, 0);
    fought f;
    f.winner = dobatl(DEF, ATT, 1, 1, 0, FIELD);
    f.turns = btlstate.turn;
    for (int i = 0; i < NBTLCHECKS && btlchecks[i] != 0; i++) f.checks.push_back(btlchecks[i]);
    return f;
}

void setup()
{
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    dbglevel = 0;
    setpaths();
    strcpyn(datapath, SOV3_DATA_DIR, PATHLEN);
    loadcontent();
}

long peakrss()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

void run(benchmark::State &state, int perside, int fort)
{
    setup();
    long calls = 0, battles = 0, turns = 0, targets = 0, ticks = 0;
    int winner = -9;
    uint32_t checks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world(perside, fort);
        long before = spellunitscores, t0 = gettargets, k0 = ticksprs;
        state.ResumeTiming();
        fought f = fight(fort, 4242);
        state.PauseTiming();
        calls += spellunitscores - before;
        targets += gettargets - t0;
        ticks += ticksprs - k0;
        turns += f.turns;
        battles++;
        winner = f.winner;
        checks = 0;
        for (int32_t c : f.checks) checks = checks * 31u + uint32_t(c);
        state.ResumeTiming();
    }
    state.counters["turns"] = double(turns) / double(battles);
    state.counters["spellunitscores"] = double(calls) / double(battles);
    state.counters["gettargets"] = double(targets) / double(battles);
    state.counters["ticksprs"] = double(ticks) / double(battles);
    state.counters["winner"] = winner;
    // The battle's turn checksums folded into one number: a build that fights
    // the same battle shows the same.
    state.counters["checks"] = double(checks & 0x7fffffffu);
    state.counters["batteries"] = hghwalldef + 1;
    state.counters["peakRSS_kB"] = double(peakrss());
    state.counters["ms_per_turn"] =
        benchmark::Counter(double(turns), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A battle of state.range(0) units, half a side.
void BM_battle(benchmark::State &state) { run(state, int(state.range(0) / 2), 0); }
// The reference battle in the plain form of the speed-ups, for their ratio.
void BM_referenceplain(benchmark::State &state)
{
    spellmemo = missilejump = false;
    run(state, 1000, 0);
    spellmemo = missilejump = true;
}
void BM_fortstorm(benchmark::State &state) { run(state, 1000, 1); }

// The reference battle refought from the same state and seed: the same
// winner and checksums (reported as replay_ok 1).
void BM_referencereplay(benchmark::State &state)
{
    setup();
    int ok = 1;
    for (auto _ : state) {
        world(1000, 0);
        fought a = fight(0, 99);
        world(1000, 0);
        std::vector<int32_t> want = a.checks;
        memcpy(btlchecks, want.data(), want.size() * sizeof(int32_t));
        seedrnd(99);
        initbtl(FIELD, DEF, ATT, 0, 0, 0);
        int w = dobatl(DEF, ATT, 1, 1, 1, FIELD);
        if (w != a.winner || btlcompare.matched != int(want.size()) || btlcompare.compared != int(want.size())) ok = 0;
    }
    state.counters["replay_ok"] = ok;
}

}  // namespace

// One battle an iteration: each repetition is a battle from the same armies
// and seed, so the median of the repetitions is the battle's time.
BENCHMARK(BM_battle)->ArgName("units")->Arg(500)->Arg(2000)->Arg(8000)->Iterations(1)->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_battle)->ArgName("units")->Arg(20000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_referenceplain)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_fortstorm)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_referencereplay)->Unit(benchmark::kMillisecond)->Iterations(1);
