/*
 * Levels blocks of ground that are already nearly flat and evenly coloured. OptimizeWorld asks
 * HeightDev and then MaxColDev about each block, and MergeBlock writes into hfield.height in
 * place, so later blocks measure heights that earlier ones changed. The coarse passes come first
 * because the finer ones then never move the points they set.
 */
#include "gfx/terrain/hfoptimize.h"

#include <cmath>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "gfx/terrain/heightfield.h"

float HeightDev(int x, int z, int w, int d, int step)
{
    // At most 17 x 17 samples (a block of 16 at step 1).
    float sample[17 * 17];
    int ni = w / step, nj = d / step, n = 0;
    // Sixteen steps a side give 17 samples, the most the array holds; a larger block gets a
    // deviation above every pass limit.
    if (ni > 16 || nj > 16 || ni < 0 || nj < 0) return 99999;
    double sum = 0;
    for (int j = 0; j <= nj; j++)
        for (int i = 0; i <= ni; i++) {
            float h = HfHeight(float(x + i * step), float(z + j * step));
            sample[n++] = h;
            sum += h;
        }
    float mean = float(sum / n);
    float dev = 0;
    for (int k = 0; k < n; k++) {
        float e = std::fabs(mean - sample[k]);
        if (e > dev) dev = e;
    }
    return dev;
}

int MaxColDev(int x, int z, int w, int d)
{
    fatalif(!hfield.col, "MaxColDev: color array not inititated");
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int vz = z; vz <= z + d; vz++)
        for (int vx = x; vx <= x + w; vx++) {
            // With no vertex inside the field, lo stays 255 and hi 0, so the result is 0.
            if (vx < 0 || vz < 0 || vx >= hfield.width || vz >= hfield.depth) continue;
            const uint8_t *c = hfield.col + 4 * (vx + vz * hfield.width);
            for (int k = 0; k < 3; k++) {
                if (c[k] < lo[k]) lo[k] = c[k];
                if (c[k] > hi[k]) hi[k] = c[k];
            }
        }
    int dev = 0;
    for (int k = 0; k < 3; k++)
        if (hi[k] - lo[k] > dev) dev = hi[k] - lo[k];
    return dev;
}

void MergeBlock(int x, int z, int w, int d, int step)
{
    float h00 = HfHeight(float(x), float(z)), h10 = HfHeight(float(x + w), float(z));
    float h01 = HfHeight(float(x), float(z + d)), h11 = HfHeight(float(x + w), float(z + d));
    for (int j = 0; j <= d; j += step)
        for (int i = 0; i <= w; i += step) {
            bool corner = (i == 0 || i == w) && (j == 0 || j == d);
            int vx = x + i, vz = z + j;
            if (corner || vx < 0 || vz < 0 || vx >= hfield.width || vz >= hfield.depth) continue;
            float fx = float(i) / float(w), fz = float(j) / float(d);
            // On an edge only its two corners count, so the neighbour sharing it gets the same
            // height: i = 4 of w = 8 at j = 0 gives half h00 plus half h10.
            hfield.height[vx][vz] =
                (1 - fx) * (1 - fz) * h00 + fx * (1 - fz) * h10 + (1 - fx) * fz * h01 + fx * fz * h11;
        }
}

optimizecount OptimizeWorld()
{
    static const struct {
        int size;
        float limit;
    } passes[] = {{8, 0.25f}, {4, 0.125f}, {2, 0.0625f}};
    optimizecount n = {0, 0};
    for (const auto &p : passes) {
        int s = p.size;
        // The far corner must be a vertex of the field: at depth 129 the last block of 8 runs from
        // 120 to 128, at depth 128 from 112 to 120.
        for (int z = 0; z < hfield.depth - s; z += s)
            for (int x = 0; x < hfield.width - s; x += s) {
                if (!(HeightDev(x, z, s, s, s / 2) < p.limit)) continue;
                if (MaxColDev(x, z, s, s) < 16) {
                    MergeBlock(x, z, s, s, s / 2);
                    n.flattened++;
                } else {
                    n.rejected++;
                }
            }
    }
    dbgprint1("OptimizeWorld, %d points (%d rejected due to color)\n", n.flattened, n.rejected);
    return n;
}
