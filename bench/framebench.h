// The frame benchmarks' harness: one 1024 x 768 window for the whole run,
// the renderer set up, frames unpaced, and the plain frame the others are
// held against. Run under Xvfb with the software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/frame_bench
#pragma once

#include <benchmark/benchmark.h>

// Opens the window on the first call; false (and the benchmark skipped)
// without a display or when the window cannot open.
bool BenchWindow(benchmark::State &state, int w = 1024, int h = 768);
// A frame that only clears and swaps: what every drawn frame costs at least.
void PlainFrame();
// Reports frames per second as the counter "fps".
void ReportFps(benchmark::State &state);
// Each iteration runs a block of plain frames, then a block of `frame`, so
// that both see the same load of a shared machine; reports "plain_fps",
// "fps" and their "ratio" (fps / plain_fps).
void PairedFrames(benchmark::State &state, void (*frame)(), int block = 40);
