// Hosting reads the whole world file at the start of every turn and writes
// it again at the end: the time a mid-game world takes each way, beside the
// time the same number of bytes takes in one buffered write and one read.
// x_plain is the world file's time over that plain time; the round trip
// sets one write and one read of the world against the plain pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/state/cleargame.h"
#include "core/content/content.h"
#include "core/files/fileheader.h"
#include "core/content/monmagic.h"
#include "core/content/nation.h"
#include "core/rules/population.h"
#include "core/files/worldfile.h"

using benchclock = std::chrono::steady_clock;

static double msince(benchclock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(benchclock::now() - t0).count();
}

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

// A copy of the world file's bytes, for the plain write and read of as
// many. It starts on a cache line: the kernel copies into a buffer that
// does not (as a fresh large vector) up to ten times slower on some
// machines, which would flatter the comparison.
struct plainbytes {
    std::vector<unsigned char> store;
    unsigned char *p = nullptr;
    size_t n = 0;
};

static plainbytes copyofworld()
{
    static std::vector<unsigned char> bytes;
    if (bytes.empty()) {
        peoplegame();
        FILE *f = tmpfile();
        putfather(f);
        bytes.resize(size_t(ftell(f)));
        rewind(f);
        if (fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.assign(1, 0);
        fclose(f);
    }
    plainbytes b;
    b.store.resize(bytes.size() + 63);
    b.p = b.store.data() + (64 - reinterpret_cast<uintptr_t>(b.store.data()) % 64) % 64;
    b.n = bytes.size();
    memcpy(b.p, bytes.data(), b.n);
    return b;
}

static double worldsize() { return double(copyofworld().n); }

// The plain write: the file made, the bytes written in one call, closed, as
// the world file is in its benchmark.
static void plainwrite(const plainbytes &b)
{
    FILE *f = tmpfile();
    fwrite(b.p, 1, b.n, f);
    fclose(f);
}

static void plainread(plainbytes &b, FILE *f)
{
    rewind(f);
    benchmark::DoNotOptimize(fread(b.p, 1, b.n, f));
}

static FILE *filewith(const plainbytes &b)
{
    FILE *f = tmpfile();
    fwrite(b.p, 1, b.n, f);
    fflush(f);
    return f;
}

static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The plain times in ms, each the median of several runs, taken once.
static double plainms(bool write)
{
    static double ms[2] = {-1, -1};
    if (ms[write] < 0) {
        plainbytes b = copyofworld();
        FILE *f = filewith(b);
        std::vector<double> runs;
        for (int i = 0; i < 31; i++) {
            auto t0 = benchclock::now();
            if (write) plainwrite(b);
            else plainread(b, f);
            runs.push_back(msince(t0));
        }
        fclose(f);
        ms[write] = median(runs);
    }
    return ms[write];
}

static void plaincounters(benchmark::State &state, double plain, double totalms)
{
    double per = totalms / double(state.iterations());
    state.counters["bytes"] = worldsize();
    state.counters["plain_ms"] = plain;
    state.counters["x_plain"] = per / plain;
}

// Untimed: the game cleared, as hosting does before it reads the world, and
// the file made ready to be read from its start.
static void emptygame(benchmark::State &state, FILE *f)
{
    state.PauseTiming();
    cleargame(1);
    rewind(f);
    setfileversion(FILEVERSION);
    state.ResumeTiming();
}

static void BM_plainwrite(benchmark::State &state)
{
    plainbytes b = copyofworld();
    for (auto _ : state) plainwrite(b);
    state.counters["bytes"] = double(b.n);
}
BENCHMARK(BM_plainwrite)->Unit(benchmark::kMillisecond);

static void BM_plainread(benchmark::State &state)
{
    plainbytes b = copyofworld();
    FILE *f = filewith(b);
    for (auto _ : state) plainread(b, f);
    fclose(f);
    state.counters["bytes"] = double(b.n);
}
BENCHMARK(BM_plainread)->Unit(benchmark::kMillisecond);

static void BM_putfather(benchmark::State &state)
{
    copyofworld();
    peoplegame();
    double total = 0;
    for (auto _ : state) {
        auto t0 = benchclock::now();
        FILE *f = tmpfile();
        putfather(f);
        fclose(f);
        total += msince(t0);
    }
    plaincounters(state, plainms(true), total);
}
BENCHMARK(BM_putfather)->Unit(benchmark::kMillisecond);

static void BM_getfather(benchmark::State &state)
{
    FILE *f = filewith(copyofworld());
    double total = 0;
    for (auto _ : state) {
        emptygame(state, f);
        auto t0 = benchclock::now();
        getfather(f);
        total += msince(t0);
    }
    fclose(f);
    plaincounters(state, plainms(false), total);
}
BENCHMARK(BM_getfather)->Unit(benchmark::kMillisecond);

static void BM_worldroundtrip(benchmark::State &state)
{
    copyofworld();
    peoplegame();
    double total = 0;
    for (auto _ : state) {
        auto t0 = benchclock::now();
        FILE *f = tmpfile();
        putfather(f);
        total += msince(t0);
        emptygame(state, f);
        t0 = benchclock::now();
        getfather(f);
        fclose(f);
        total += msince(t0);
    }
    plaincounters(state, plainms(true) + plainms(false), total);
}
BENCHMARK(BM_worldroundtrip)->Unit(benchmark::kMillisecond);
