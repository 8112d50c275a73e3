#include "bench/framebench.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/glsetup.h"
#include "gfx/sprites/trs.h"
#include "gfx/window/window.h"

bool BenchWindow(benchmark::State &state, int w, int h)
{
    static int opened = 0;  // 0 not tried, 1 open, -1 failed
    if (opened == 0) {
        opened = -1;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The renderer's start-up loads the font from the generated data.
        strcpyn(datapath, SOV3_DATA_DIR, PATHLEN);
        initspr(datapath);
        if (getenv("DISPLAY") && OpenWindow("Sovrants 3", w, h, -1, 1, 1, 0)) {
            SetWindowSize(w, h);
            SetFullscreenSize(w, h);
            InitGLStuff();
            opened = 1;
        }
    }
    if (opened != 1) {
        state.SkipWithError("no window (run under xvfb-run)");
        return false;
    }
    // No pacing and no detail steps: the figure is the frame's own cost.
    settings.minframems = 0;
    frame.adaptive = 0;
    return true;
}

void PlainFrame()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
}

void ReportFps(benchmark::State &state)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Seconds of processor time used by every thread of the process.
static double processcpu()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void PairedFrames(benchmark::State &state, void (*frame)(), int block)
{
    using clock = std::chrono::steady_clock;
    double plain = 0, timed = 0, plaincpu = 0, timedcpu = 0;
    long frames = 0;
    for (auto _ : state) {
        double c0 = processcpu();
        auto t0 = clock::now();
        for (int i = 0; i < block; i++) PlainFrame();
        glFinish();
        double c1 = processcpu();
        auto t1 = clock::now();
        for (int i = 0; i < block; i++) frame();
        glFinish();
        double c2 = processcpu();
        auto t2 = clock::now();
        plain += std::chrono::duration<double>(t1 - t0).count();
        timed += std::chrono::duration<double>(t2 - t1).count();
        plaincpu += c1 - c0;
        timedcpu += c2 - c1;
        frames += block;
    }
    if (frames == 0 || plain <= 0 || timed <= 0) return;
    state.counters["plain_fps"] = double(frames) / plain;
    state.counters["fps"] = double(frames) / timed;
    state.counters["ratio"] = plain / timed;
    // The processor time of every thread (the renderer's included) a frame,
    // which a loaded machine stretches less than the wall clock.
    state.counters["plain_cpu_ms"] = 1000 * plaincpu / double(frames);
    state.counters["cpu_ms"] = 1000 * timedcpu / double(frames);
}
