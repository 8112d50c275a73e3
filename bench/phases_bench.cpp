// The phases of a turn that visit every unit, on the at-capacity world,
// against plain passes over the unit table in the same run: a phase should
// cost a few such passes, not one per province and nation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "bench/fullworld.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/event.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/guards.h"
#include "core/state/units.h"
#include "host/bodies/ageing.h"
#include "host/magic/comstuff.h"
#include "host/economy/construction.h"
#include "host/events/events.h"
#include "host/magic/globalench.h"
#include "host/events/horrors.h"
#include "host/orders/movement.h"
#include "host/economy/preach.h"
#include "host/economy/provfx.h"
#include "host/economy/scales.h"
#include "host/magic/sites.h"
#include "host/economy/sovspread.h"
#include "host/events/spying.h"
#include "host/bodies/healing.h"
#include "host/bodies/starve.h"
#include "host/economy/upkeep.h"
#include "core/state/messages.h"

static void world()
{
    static bool made = false;
    if (!made) {
        fullworld();
        loadevents();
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

// The time of one plain pass over the unit table, the yardstick of the
// phases below: the best of many, measured in the same run.
static double plainpassseconds()
{
    static double best = -1;
    if (best >= 0) return best;
    world();
    for (int i = 0; i < 50; i++) {
        auto t0 = std::chrono::steady_clock::now();
        long sum = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0) sum += unit[u].hp + unit[u].type;
        benchmark::DoNotOptimize(sum);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (best < 0 || s < best) best = s;
    }
    return best;
}

// The events the phase processed: the reports they gave their owners.
static int eventsprocessed()
{
    int n = 0;
    for (int m = 0; m <= highestmsg && m < MAXMSG; m++)
        n += strncmp(mess[m].text, "An unexpected event has occured in ", 35) == 0 &&
             strstr(mess[m].text, "immigrated") == nullptr;
    return n;
}

// The random events of a turn late enough for every nation's four rolls,
// in passes over the unit table: the budget is two per event processed
// and two besides.
static void BM_luck(benchmark::State &state)
{
    double pass = plainpassseconds(), spent = 0;
    int events = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world();
        clearmsgs();
        curturn = 10;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        luck();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        events += eventsprocessed();
        runs++;
        state.ResumeTiming();
    }
    double e = double(events) / runs;
    state.counters["events"] = e;
    state.counters["passes"] = spent / runs / pass;
    state.counters["budget"] = 2 * (e + 1);
}
BENCHMARK(BM_luck)->Unit(benchmark::kMillisecond);

// The horror attacks and the agents of a turn, one commander in fifty a spy
// stirring up unrest, none horror-marked (no staged fight): at most three
// passes over the unit table.
static void BM_horrors_assassin(benchmark::State &state)
{
    double pass = plainpassseconds(), spent = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world();
        clearmsgs();
        curturn = 10;
        for (int c = 0; c <= highestcom; c += 50) com[c].hostord = 34;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        host_horrors();
        host_assassin();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runs++;
    }
    state.counters["passes"] = spent / runs / pass;
}
BENCHMARK(BM_horrors_assassin)->Unit(benchmark::kMillisecond);

// The commanders' orders of magic: one commander in ten healing, raising,
// calling or entering a site, or one in twenty hunting blood; or every one
// of them. A kept count of free slots and the hunters gathered by province
// keep the phases to a few passes over the unit table, not one per
// commander or province; with every commander ordered the cost is the
// dozen attributes the orders ask of each of them.
template <int every, bool healing = true> static void comorders()
{
    static constexpr int orders[] = {16, 21, 22, 23, 24, 54, 55, 56, 50, 17, 51};
    for (int c = 0; c <= highestcom; c++) {
        int o = orders[(c / every) % 11];
        if (!healing && o == 16) o = 21;
        com[c].hostord = int8_t(c % every == 0 ? o : 0);
        com[c].hosta1 = c % 4;
        com[c].paths[8] = int8_t(1 + c % 3);
    }
}

template <int every> static void hunters()
{
    for (int c = 0; c <= highestcom; c++) {
        com[c].hostord = int8_t(c % every == 0 ? 8 : 0);
        com[c].paths[7] = int8_t(1 + c % 3);
    }
}

// Log level 0 writes each order's line to the log file as hosting does;
// -1 measures the orders alone.
template <void (*phase)(), void (*orders)(), int level>
static void BM_orders(benchmark::State &state)
{
    double pass = plainpassseconds(), spent = 0;
    int runs = 0;
    dbglevel = level;
    for (auto _ : state) {
        state.PauseTiming();
        world();
        clearmsgs();
        curturn = 3;
        orders();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        phase();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runs++;
    }
    dbglevel = 0;
    state.counters["passes"] = spent / runs / pass;
}
BENCHMARK(BM_orders<comstuff, comorders<10>, -1>)->Name("BM_comstuff")->Unit(benchmark::kMillisecond);
// The healers' work is healaff's on every unit of their provinces.
static void comordersnoheal() { comorders<10, false>(); }
BENCHMARK(BM_orders<comstuff, comordersnoheal, -1>)->Name("BM_comstuff_noheal")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_orders<comstuff, comorders<1>, -1>)->Name("BM_comstuff_everyone")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_orders<comstuff, comorders<1>, 0>)->Name("BM_comstuff_everyone_logged")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_orders<host_b, hunters<20>, -1>)->Name("BM_host_b")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_orders<host_b, hunters<1>, -1>)->Name("BM_host_b_everyone")->Unit(benchmark::kMillisecond);

// One global enchantment of the phase that walks every nation's units, laid
// by the first commander's nation, over a turn that schedules no match: in
// plain passes over the unit table, and in passes that ask one derived
// value of every unit (what striking or ageing a unit costs at the least).
template <int id>
static void BM_ench(benchmark::State &state)
{
    double pass = plainpassseconds(), spent = 0;
    static double getter = -1;
    if (getter < 0) {
        world();
        auto t0 = std::chrono::steady_clock::now();
        long sum = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0) sum += getmaxhp(u);
        benchmark::DoNotOptimize(sum);
        getter = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world();
        clearmsgs();
        memset(ench, 0, sizeof ench);
        highestench = -1;
        ench[addench(id, -1, com[0].unr, 1000)].xid = 1;
        for (int32_t *g : guardwords) *g = GUARDVALUE;  // the death match checks the tables
        curturn = 3;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        host_ench(3);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runs++;
    }
    state.counters["passes"] = spent / runs / pass;
    state.counters["getterpasses"] = spent / runs / getter;
}
BENCHMARK(BM_ench<14>)->Name("BM_ench_wrath")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ench<50>)->Name("BM_ench_lure")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ench<26>)->Name("BM_ench_purgatory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ench<29>)->Name("BM_ench_burden")->Unit(benchmark::kMillisecond);
