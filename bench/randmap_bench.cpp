// The random map generator, stage by stage: each stage's time runs from its
// status line to the next one (the last to the end of the map file).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "gfx/sprites/trs.h"
#include "core/base/mem.h"
#include "world/randmap/decor.h"
#include "world/randmap/picture.h"
#include "world/randmap/provinces.h"
#include "world/randmap/randboard.h"
#include "world/randmap/randmap.h"
#include "world/randmap/rmapstate.h"

namespace {

using clk = std::chrono::steady_clock;

struct Stage {
    std::string name;
    clk::time_point at;
};
std::vector<Stage> stages;

void mark(const char *line)
{
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    stages.push_back({s, clk::now()});
}

const std::string &scratch()
{
    static std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sov3randmap-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::filesystem::current_path(d);
        // The decoration's sprites, from the data the build made.
        initspr(SOV3_DATA_DIR);
        static char keep[PATHLEN];
        strcpyn(keep, d.c_str(), PATHLEN);
        atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(keep, ec);
        });
        return d.string();
    }();
    return dir;
}

// One whole map; the seconds of each stage, and of the run under "total".
std::map<std::string, double> onemap(int w, int h, int n, int aa)
{
    scratch();
    settings.textonly = 0;
    dbglevel = 0;
    seedrnd(1234);
    vsrand(1234);
    stages.clear();
    rmstatushook = mark;
    auto t0 = clk::now();
    stages.push_back({"Generating height data", t0});
    CreateRandomMap("bench", scratch().c_str(), w, h, n, 0.3f, 0.3f, 0.2f, 0, aa, 0);
    mark(" Create Map File");
    std::string path = scratch() + "/bench.map";
    CreateMapFile(path.c_str(), "bench", 0);
    auto t1 = clk::now();
    rmstatushook = nullptr;
    std::map<std::string, double> out;
    for (size_t i = 0; i < stages.size(); i++) {
        auto end = i + 1 < stages.size() ? stages[i + 1].at : t1;
        out[stages[i].name] += std::chrono::duration<double>(end - stages[i].at).count();
    }
    out["total"] = std::chrono::duration<double>(t1 - t0).count();
    freermap();
    return out;
}

void report(benchmark::State &state, const std::map<std::string, double> &t)
{
    for (auto &[name, s] : t) state.counters[name] = s;
    double total = t.at("total");
    auto nb = t.find("Finding neighbors");
    if (nb != t.end()) state.counters["neighbours_share"] = nb->second / total;
}

// The stuff list's sort on the list as the decoration leaves it, against
// the whole run: the stages up to the sort made by hand.
void BM_SortStuff(benchmark::State &state)
{
    scratch();
    std::map<std::string, double> whole = onemap(1600, 1200, 1495, 0);
    // The driver's stages up to the decoration, as it runs them.
    seedrnd(1234);
    vsrand(1234);
    freermap();
    rmap.w = 1600;
    rmap.h = 1200;
    InitRandboard(1600, 1200, 150, 0.3f * 0.2f);
    RandomBumps(0.3f);
    rmap.heights = randboard.h;
    randboard.h = nullptr;
    SamplePartBelow();
    FindSeaLevel(0.3f, 0);
    FindMountainLevel(0.3f, 0.2f, 0);
    FreePartBelow();
    rmap.nbmount = int(1495 * 0.2f * 0.5f);
    PlaceCapitals(0, 1495, 0);
    SortProvinces();
    DivideWorld(0, 1);
    CenterCapitals(0);
    DivideWorld(0, 0);
    PrettifyBorders(3, 0);
    rmap.pic = static_cast<uint8_t *>(mymalloc(1600 * 1200 * 4));
    ColorMap();
    GroundNoise();
    FindAllNbors(0);
    PlantTrees(0);
    std::vector<stuffrec> list(rmap.stuff, rmap.stuff + rmap.nstuff);
    double sorted = 0;
    for (auto _ : state) {
        std::copy(list.begin(), list.end(), rmap.stuff);
        auto t0 = clk::now();
        SortStuff();
        sorted = std::chrono::duration<double>(clk::now() - t0).count();
    }
    state.counters["items"] = double(list.size());
    state.counters["sort_s"] = sorted;
    state.counters["share_of_run"] = sorted / whole.at("total");
    freermap();
}
BENCHMARK(BM_SortStuff)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RandomMap(benchmark::State &state)
{
    int w = int(state.range(0)), h = int(state.range(1)), n = int(state.range(2)), aa = int(state.range(3));
    std::map<std::string, double> t;
    for (auto _ : state) t = onemap(w, h, n, aa);
    report(state, t);
}
// The counts of the switch's range on the two pictures of the new-game
// screens; the fewest provinces have the longest walks and fills.
BENCHMARK(BM_RandomMap)
    ->Args({1600, 1200, 10, 0})
    ->Args({1600, 1200, 150, 0})
    ->Args({1600, 1200, 500, 0})
    ->Args({1600, 1200, 1495, 0})
    ->Args({1920, 1440, 150, 0})
    ->Args({1920, 1440, 500, 0})
    ->Args({1920, 1440, 1495, 0})
    ->Args({1600, 1200, 150, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The largest map, in a child process of its own so that its peak memory
// is its own.
void BM_LargestMap(benchmark::State &state)
{
    for (auto _ : state) {
        int fd[2];
        if (pipe(fd) != 0) state.SkipWithError("no pipe");
        pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            std::map<std::string, double> t = onemap(11000, 11000, 1495, 0);
            std::string s;
            for (auto &[name, v] : t) s += name + "=" + std::to_string(v) + "\n";
            if (write(fd[1], s.data(), s.size()) < 0) _exit(2);
            _exit(0);
        }
        close(fd[1]);
        std::string s;
        char buf[4096];
        for (ssize_t k; (k = read(fd[0], buf, sizeof buf)) > 0;) s.append(buf, size_t(k));
        close(fd[0]);
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        std::map<std::string, double> t;
        size_t at = 0;
        while (at < s.size()) {
            size_t eq = s.find('=', at), nl = s.find('\n', at);
            t[s.substr(at, eq - at)] = std::stod(s.substr(eq + 1, nl - eq - 1));
            at = nl + 1;
        }
        if (!t.count("total")) state.SkipWithError("the child failed");
        else report(state, t);
        state.counters["peak_MB"] = double(ru.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(BM_LargestMap)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
