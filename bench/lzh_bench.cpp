// Compressing and unpacking the two big transfers of network play, a turn
// file and a map picture, against copying the same bytes. The server
// compresses on its one thread, so a whole map picture must take well
// under a second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "net/lzh/lzhuf.h"
#include "net/tests/corpus.h"

// A map picture of 2,048 x 1,638 pixels, 3 bytes each (10 MB): provinces
// of flat colour around jittered grid points, borders of black, and the
// painted texture of a real map as small noise on every pixel.
static const bytes &mappicture()
{
    static bytes pic;
    if (!pic.empty()) return pic;
    constexpr int W = 2048, H = 1638, CELL = 64;
    // The grid is 34 x 27 cells, two more each way than the whole cells in the picture. The last
    // pixel, x 2047 and y 1637, lies in cell 31, 25, so its right and lower neighbours still have
    // points.
    constexpr int GW = W / CELL + 2, GH = H / CELL + 2;
    // The fixed seed gives the same picture on every run, so timings and packed sizes can be
    // compared.
    std::mt19937 gen(5);
    std::vector<int> sx(GW * GH), sy(GW * GH);
    std::vector<unsigned char> col(GW * GH * 3);
    for (int i = 0; i < GW * GH; i++) {
        // Cells are numbered row by row: i = 35 is column 1, row 1, so its point falls in 64 to
        // 127 both ways.
        sx[i] = (i % GW) * CELL + int(gen() % CELL);
        sy[i] = (i / GW) * CELL + int(gen() % CELL);
        for (int k = 0; k < 3; k++) col[i * 3 + k] = (unsigned char)(40 + gen() % 180);
    }
    pic.resize(size_t(W) * H * 3);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            int gx = x / CELL, gy = y / CELL, best = -1;
            long bd = 0, second = 0;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    int cx = gx + dx, cy = gy + dy;
                    if (cx < 0 || cy < 0 || cx >= GW || cy >= GH) continue;
                    int i = cy * GW + cx;
                    long d = long(sx[i] - x) * (sx[i] - x) + long(sy[i] - y) * (sy[i] - y);
                    if (best < 0 || d < bd) {
                        second = best < 0 ? d + 100000 : bd;
                        bd = d;
                        best = i;
                    } else if (d < second) {
                        second = d;
                    }
                }
            unsigned char *p = &pic[(size_t(y) * W + x) * 3];
            // The gap between squared distances grows with the distance between the two points: 64
            // pixels apart, a gap of 128 is one pixel from the midline.
            bool border = second - bd < 2 * CELL;
            unsigned noise = gen();
            for (int k = 0; k < 3; k++) {
                // Three bits of noise per channel add -3 to 4. Colours start at 40 to 219, so the
                // sum stays within 37 to 223 and fits a byte.
                int v = border ? 0 : col[best * 3 + k] + int((noise >> (8 * k)) & 7) - 3;
                p[k] = (unsigned char)v;
            }
        }
    return pic;
}

static const bytes &turnfile()
{
    static bytes trn = turnfilebytes(1500000);
    return trn;
}

static void encode(benchmark::State &state, const bytes &in)
{
    bytebuf out = {nullptr, 0, 0};
    for (auto _ : state) {
        out.len = 0;
        lzhenc(in.data(), int(in.size()), out);
    }
    // Plain bytes are counted, here and in decode, so both rates compare directly with copy.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["plain"] = double(in.size());
    state.counters["packed%"] = 100.0 * out.len / double(in.size());
    bbfree(out);
}

static void decode(benchmark::State &state, const bytes &in)
{
    bytebuf z = {nullptr, 0, 0};
    // Packed once before the timed loop, so only unpacking is measured.
    lzhenc(in.data(), int(in.size()), z);
    bytes out(in.size());
    for (auto _ : state) benchmark::DoNotOptimize(lzhdec(z.data, z.len, out.data(), int(out.size()), true));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    // Compared after timing, so the check costs nothing in the result; it sees the last round's
    // output.
    if (out != in) state.SkipWithError("the bytes did not come back");
    bbfree(z);
}

static void copy(benchmark::State &state, const bytes &in)
{
    // The vector is zero-filled here, before timing starts.
    bytes out(in.size());
    for (auto _ : state) {
        memcpy(out.data(), in.data(), in.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

// The input is built while the argument is evaluated, outside the timed loop.
static void BM_lzhenc_turnfile(benchmark::State &s) { encode(s, turnfile()); }
static void BM_lzhdec_turnfile(benchmark::State &s) { decode(s, turnfile()); }
static void BM_copy_turnfile(benchmark::State &s) { copy(s, turnfile()); }
static void BM_lzhenc_mappicture(benchmark::State &s) { encode(s, mappicture()); }
static void BM_lzhdec_mappicture(benchmark::State &s) { decode(s, mappicture()); }
static void BM_copy_mappicture(benchmark::State &s) { copy(s, mappicture()); }
BENCHMARK(BM_lzhenc_turnfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lzhdec_turnfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_copy_turnfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lzhenc_mappicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lzhdec_mappicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_copy_mappicture)->Unit(benchmark::kMillisecond);
