// The computer players' phase of a large game: every computer nation's run
// as the hosting phase makes them, several times from the same world file,
// and the hosted turn around it. Prints the median and worst nation-turn,
// the costliest step of a run and the phase's share of the turn.
//
// The game is the one bench/make-ai-game writes (a 1,500-province game of
// computer players hosted to turn 30) under $SOV3_AIBENCH, by default
// build/aibench; without it the at-capacity synthetic world stands in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ai/aiphase.h"
#include "ai/airun.h"
#include "bench/fullworld.h"
#include "core/base/dbg.h"
#include "core/content/loadall.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/monmagic.h"
#include "core/content/extratables.h"
#include "core/files/fileheader.h"
#include "core/files/worldfile.h"
#include "core/mods/general.h"
#include "core/rules/getters.h"
#include "core/state/cleargame.h"
#include "core/state/guards.h"
#include "core/state/kingdoms.h"
#include "host/driver/host.h"
#include "core/state/progress.h"

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

namespace {

constexpr int RUNS = 5;
constexpr int STEPS = 12;
const char *const GAME = "aibench";

double ms(clk::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The save directory holding the game, and whether it is the made one.
struct source {
    std::string save;
    bool made = false;
};

source findgame()
{
    static source s;
    if (!s.save.empty()) return s;
    const char *env = getenv("SOV3_AIBENCH");
    std::string dir = env && env[0] ? env : "build/aibench";
    if (fs::exists(fs::path(dir) / "save" / GAME / "ftherlnd")) {
        s.save = fs::absolute(fs::path(dir) / "save").string();
        s.made = true;
        // What the program loads at its start.
        loadgamecontent();
        defaultgeneral();
        return s;
    }
    // The stand-in: the synthetic world written once into a scratch
    // directory, as the first turn of a game.
    std::string tmpl = (fs::temp_directory_path() / "sov3aibench-XXXXXX").string();
    s.save = mkdtemp(tmpl.data());
    strcpyn(savepath, s.save.c_str(), PATHLEN);
    fullworld();
    loadcasterspells();
    loadextratables();
    fs::create_directories(fs::path(s.save) / GAME);
    writefather(GAME, 1, 30);
    return s;
}

void loadgame()
{
    source s = findgame();
    strcpyn(savepath, s.save.c_str(), PATHLEN);
    cleargame(1);
    int turn = -1;
    FILE *f = readfileheader(GAME, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    if (!f) {
        fprintf(stderr, "ai_bench: no world file in %s\n", s.save.c_str());
        exit(1);
    }
    getfather(f);
    fclose(f);
    curturn = turn;
}

// What the watcher of the driver records: the time of each step of the
// nation being run.
clk::time_point stepstart;
int laststep = 0;
double steptime[STEPS + 1];
void watch(int, int step)
{
    clk::time_point now = clk::now();
    if (laststep >= 1 && laststep <= STEPS) steptime[laststep] += ms(now - stepstart);
    stepstart = now;
    laststep = step;
}

void BM_aiphase(benchmark::State &state)
{
    settings.textonly = 1;
    dbglevel = 0;
    findgame();  // before the working directory changes
    std::string cwd = fs::current_path().string();
    fs::current_path(fs::temp_directory_path());  // the log, if anything writes one
    std::vector<double> nationturns, phases;
    for (double &t : steptime) t = 0;
    int nations = 0;
    for (auto _ : state) {
        for (int r = 0; r < RUNS; r++) {
            loadgame();
            seedrnd(1234);
            aistepwatch = watch;
            clk::time_point p0 = clk::now();
            {
                aiphasescope phase;
                nations = 0;
                for (int n = 0; n < 80; n++) {
                    if (kingdom[n].controller != 2) continue;
                    progress("AI thinking");
                    laststep = 0;
                    clk::time_point t0 = clk::now();
                    ai_run(n);
                    nationturns.push_back(ms(clk::now() - t0));
                    nations++;
                }
            }
            phases.push_back(ms(clk::now() - p0));
            aistepwatch = nullptr;
        }
    }
    fs::current_path(cwd);
    std::sort(nationturns.begin(), nationturns.end());
    std::sort(phases.begin(), phases.end());
    double median = nationturns[nationturns.size() / 2], worst = nationturns.back();
    int costliest = 1;
    double all = 0;
    for (int k = 1; k <= STEPS; k++) {
        all += steptime[k];
        if (steptime[k] > steptime[costliest]) costliest = k;
    }
    printf("\n%s, turn %d: %d computer nations, %d runs\n", findgame().made ? "made game" : "synthetic world (no made game)",
           curturn, nations, RUNS);
    printf("  nation-turn  median %.3f ms  worst %.3f ms  (targets 50 ms, 250 ms; E1: 10 ms)\n", median, worst);
    printf("  AI phase     median %.3f ms\n", phases[phases.size() / 2]);
    printf("  costliest step %d: %.1f %% of the runs\n", costliest, all > 0 ? 100 * steptime[costliest] / all : 0.0);
    for (int k = 1; k <= STEPS; k++) printf("    step %2d %8.3f ms\n", k, steptime[k] / (RUNS * std::max(nations, 1)));
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["costliest_step"] = costliest;
}
BENCHMARK(BM_aiphase)->Iterations(1)->Unit(benchmark::kMillisecond);

// The hosted turn around the phase, from a copy of the game: the phase's
// share of it. The turn's own progress lines go to /dev/null.
void BM_hostedturn(benchmark::State &state)
{
    settings.textonly = 1;
    settings.superhost = 1;
    dbglevel = 0;
    for (int32_t *g : guardwords) *g = GUARDVALUE;  // as the program's start sets them
    source s = findgame();
    strcpyn(datapath, SOV3_DATA_DIR, PATHLEN);  // the battle maps
    std::string tmpl = (fs::temp_directory_path() / "sov3aiturn-XXXXXX").string();
    std::string copy = mkdtemp(tmpl.data());
    double turn = 0, ai = 0;
    for (auto _ : state) {
        fs::remove_all(fs::path(copy) / GAME);
        fs::copy(fs::path(s.save) / GAME, fs::path(copy) / GAME, fs::copy_options::recursive);
        strcpyn(savepath, copy.c_str(), PATHLEN);
        std::string cwd = fs::current_path().string();
        fs::current_path(copy);
        fflush(stdout);
        int out = dup(1);
        FILE *null = freopen("/dev/null", "w", stdout);
        (void)null;
        static double aitime;
        aitime = 0;
        aistepwatch = [](int, int step) {
            static clk::time_point t0;
            if (step == 1) t0 = clk::now();
            if (step == 13) aitime += ms(clk::now() - t0);
        };
        clk::time_point t0 = clk::now();
        host(GAME, -1);
        turn = ms(clk::now() - t0);
        ai = aitime;
        aistepwatch = nullptr;
        fflush(stdout);
        dup2(out, 1);
        close(out);
        fs::current_path(cwd);
    }
    fs::remove_all(copy);
    printf("\nhosted turn %.1f ms, of which the computer players %.1f ms (%.1f %%)\n", turn, ai,
           turn > 0 ? 100 * ai / turn : 0.0);
    state.counters["turn_ms"] = turn;
    state.counters["ai_share_pct"] = turn > 0 ? 100 * ai / turn : 0;
}
BENCHMARK(BM_hostedturn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
