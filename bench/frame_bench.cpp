// The frame function against a plain clear-and-swap frame at 1024 x 768:
// what RunScreen adds of its own to every screen's frame.
#include "bench/framebench.h"

#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/window/seam.h"

static void BM_PlainFrame(benchmark::State &state)
{
    if (!BenchWindow(state)) return;
    for (auto _ : state) PlainFrame();
    ReportFps(state);
}
BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Scene mode 7 (plain) and 4 (black) with no GUI box: the frame function's
// own steps around the clear and the swap.
static void BM_RunScreen(benchmark::State &state)
{
    if (!BenchWindow(state)) return;
    int mode = int(state.range(0));
    SetSceneMode(mode);
    RunScreen(0, 0);
    for (auto _ : state) RunScreen(0, mode);
    ReportFps(state);
}
BENCHMARK(BM_RunScreen)->Arg(7)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The same two frames each held against plain frames run beside them: the
// figure to read on a shared machine (target: a ratio of 0.95 or more).
static void plainscene() { RunScreen(0, 7); }
static void blackscene() { RunScreen(0, 4); }
static void BM_RunScreenVsPlain(benchmark::State &state)
{
    if (!BenchWindow(state)) return;
    int mode = int(state.range(0));
    SetSceneMode(mode);
    RunScreen(0, 0);
    PairedFrames(state, mode == 7 ? plainscene : blackscene);
}
BENCHMARK(BM_RunScreenVsPlain)->Arg(7)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();
