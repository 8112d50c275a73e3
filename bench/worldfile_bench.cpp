// Hosting reads the whole world file at the start of every turn and writes
// it again at the end: the time a mid-game world takes each way, beside the
// time the same number of bytes takes in one buffered write and one read.
// BM_plainwrite and BM_plainread time those alone; in the world benchmarks
// each iteration also does the plain one under the same conditions (the
// game just cleared, the machine's load of the moment), and x_plain is the
// world's time over it; the round trip sets one write and one read of the
// world against the plain pair.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/paths.h"
#include "core/content/loadall.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/extratables.h"
#include "core/mods/general.h"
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

// The world in the tables as its file holds it.
static std::vector<unsigned char> worldbytes()
{
    std::vector<unsigned char> bytes;
    FILE *f = tmpfile();
    putfather(f);
    bytes.resize(size_t(ftell(f)));
    rewind(f);
    if (fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.assign(1, 0);
    fclose(f);
    return bytes;
}

static const std::vector<unsigned char> &peoplebytes()
{
    static std::vector<unsigned char> bytes;
    if (bytes.empty()) {
        peoplegame();
        bytes = worldbytes();
    }
    return bytes;
}

static plainbytes copyofworld(const std::vector<unsigned char> &bytes = peoplebytes())
{
    plainbytes b;
    b.store.resize(bytes.size() + 63);
    b.p = b.store.data() + (64 - reinterpret_cast<uintptr_t>(b.store.data()) % 64) % 64;
    b.n = bytes.size();
    memcpy(b.p, bytes.data(), b.n);
    return b;
}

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

// The plain write and read beside a world benchmark: each iteration also
// does the plain one, untimed by the benchmark but clocked here, so that
// both meet the same load on a shared machine.
struct plainpair {
    plainbytes b;
    FILE *f;
    explicit plainpair(const std::vector<unsigned char> &bytes = peoplebytes()) : b(copyofworld(bytes)), f(filewith(b)) {}
    double worldms = 0, plainms = 0;
    ~plainpair() { fclose(f); }

    void plain(benchmark::State &state, bool write, bool read)
    {
        state.PauseTiming();
        auto t0 = benchclock::now();
        if (write) plainwrite(b);
        if (read) plainread(b, f);
        plainms += msince(t0);
        state.ResumeTiming();
    }

    void counters(benchmark::State &state) const
    {
        double n = double(state.iterations());
        state.counters["bytes"] = double(b.n);
        state.counters["plain_ms"] = plainms / n;
        state.counters["x_plain"] = worldms / plainms;
    }
};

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
    plainpair pp;
    peoplegame();
    for (auto _ : state) {
        auto t0 = benchclock::now();
        FILE *f = tmpfile();
        putfather(f);
        fclose(f);
        pp.worldms += msince(t0);
        pp.plain(state, true, false);
    }
    pp.counters(state);
}
BENCHMARK(BM_putfather)->Unit(benchmark::kMillisecond);

static void BM_getfather(benchmark::State &state)
{
    plainpair pp;
    FILE *f = filewith(pp.b);
    for (auto _ : state) {
        emptygame(state, f);
        auto t0 = benchclock::now();
        getfather(f);
        pp.worldms += msince(t0);
        pp.plain(state, false, true);
    }
    fclose(f);
    pp.counters(state);
}
BENCHMARK(BM_getfather)->Unit(benchmark::kMillisecond);

// The world in the tables written and read back, each iteration, beside
// the plain pair.
static void roundtrips(benchmark::State &state, plainpair &pp)
{
    for (auto _ : state) {
        auto t0 = benchclock::now();
        FILE *f = tmpfile();
        putfather(f);
        pp.worldms += msince(t0);
        emptygame(state, f);
        t0 = benchclock::now();
        getfather(f);
        fclose(f);
        pp.worldms += msince(t0);
        pp.plain(state, true, true);
    }
    pp.counters(state);
}

static void BM_worldroundtrip(benchmark::State &state)
{
    plainpair pp;
    peoplegame();
    roundtrips(state, pp);
}
BENCHMARK(BM_worldroundtrip)->Unit(benchmark::kMillisecond);

// The world of the largest game of computer players at turn 45, as
// bench/make-ai-game makes it under $SOV3_AIBENCH (by default
// build/aibench): loaded into the tables, or false when it is not there.
static bool largestgame()
{
    const char *env = getenv("SOV3_AIBENCH");
    std::string save = std::string(env && env[0] ? env : "build/aibench") + "/turn45/save";
    if (!std::filesystem::exists(save + "/aibench/ftherlnd")) return false;
    static bool loaded = false;
    if (!loaded) {
        loadgamecontent();
        defaultgeneral();
        loaded = true;
    }
    strcpyn(savepath, std::filesystem::absolute(save).c_str(), PATHLEN);
    cleargame(1);
    int turn = -1;
    FILE *f = readfileheader("aibench", 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    if (!f) return false;
    getfather(f);
    fclose(f);
    return true;
}

// That world written and read back, against one plain write and read of as
// many bytes.
static void BM_largestgameroundtrip(benchmark::State &state)
{
    if (!largestgame()) {
        state.SkipWithError("no largest game: run bench/make-ai-game first");
        return;
    }
    plainpair pp(worldbytes());
    roundtrips(state, pp);
}
BENCHMARK(BM_largestgameroundtrip)->Unit(benchmark::kMillisecond);
