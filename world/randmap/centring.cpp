// Centring the provinces of a random map and smoothing their borders.
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/fatal.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/base/progressbox.h"
#include "world/randmap/provinces.h"
#include "world/randmap/rmalloc.h"
#include "world/randmap/rmapstate.h"

static inline size_t at(int x, int y) { return size_t(y) * size_t(rmap.w) + size_t(x); }
static inline bool issea(int p) { return (geo[p].spec & GEO_SEA) != 0; }

static int16_t *rastercopy()
{
    int64_t n = int64_t(rmap.w) * rmap.h;
    int16_t *c = static_cast<int16_t *>(rmalloc(n * 2, "a copy of the province raster"));
    memcpy(c, rmap.raster, size_t(n) * 2);
    return c;
}

// The window a province's centre is taken from.
static bool inwindow(int l, int x, int y)
{
    int dx = x - geo[l].x, dy = y - geo[l].y;
    return dx >= -rmap.w / 3 && dx <= rmap.w / 3 && dy >= -rmap.h / 3 && dy <= rmap.h / 3;
}

void FC(int lnr, int *ox, int *oy)
{
    fatalif(lnr < 1, "FC: bad lnr");
    int64_t sx = 0, sy = 0, n = 0;
    int x0 = geo[lnr].x - rmap.w / 3, x1 = geo[lnr].x + rmap.w / 3;
    int y0 = geo[lnr].y - rmap.h / 3, y1 = geo[lnr].y + rmap.h / 3;
    for (int y = y0 < 0 ? 0 : y0; y <= y1 && y < rmap.h; y++)
        for (int x = x0 < 0 ? 0 : x0; x <= x1 && x < rmap.w; x++)
            if (rmap.raster[at(x, y)] == lnr) {
                sx += x;
                sy += y;
                n++;
            }
    *ox = n ? int(sx / n) : geo[lnr].x;
    *oy = n ? int(sy / n) : geo[lnr].y;
}

void CenterCapitals(int progress)
{
    // Every province's window summed in one pass over the raster: what FC
    // gives one province at a time.
    int n = nbrlands;
    int64_t *sum = static_cast<int64_t *>(rmalloc(int64_t(n + 1) * 3 * 8, "the province centres"));
    memset(sum, 0, size_t(n + 1) * 3 * 8);
    for (int y = 0; y < rmap.h; y++)
        for (int x = 0; x < rmap.w; x++) {
            int p = rmap.raster[at(x, y)];
            if (p < 1 || p > n || !inwindow(p, x, y)) continue;
            sum[p * 3] += x;
            sum[p * 3 + 1] += y;
            sum[p * 3 + 2]++;
        }
    for (int l = 1; l <= n; l++) {
        if (progress) progressbox("Random Map Generation", 100 * l / n, "Center capitals");
        int64_t cnt = sum[l * 3 + 2];
        if (!cnt) continue;
        int x = int(sum[l * 3] / cnt), y = int(sum[l * 3 + 1] / cnt);
        // A centre moves only onto its own province: a crescent's mean may
        // lie in a neighbour's land.
        if (rmap.raster[at(x, y)] != l) continue;
        bool below = rmap.heights[at(x, y)] < rmap.sealevel;
        if (issea(l) == below) {
            geo[l].x = int16_t(x);
            geo[l].y = int16_t(y);
        }
    }
    myfree(sum);
    SortProvinces();
}

void PrettifyBorders(int passes, int progress)
{
    int w = rmap.w;
    for (int pass = 0; pass < passes; pass++) {
        int16_t *copy = rastercopy();
        for (int y = 1; y < rmap.h - 1; y++) {
            if (progress) progressbox("Random Map Generation", 100 * y / rmap.h, "Prettifying borders");
            const int16_t *up = copy + at(0, y - 1), *row = copy + at(0, y), *down = copy + at(0, y + 1);
            // The pixel takes the last other number of its block when 4 or
            // fewer of the block's pixels carry its own.
            auto smooth = [&](int x) {
                int p = row[x], same = 0, other = p;
                for (const int16_t *r : {up, row, down})
                    for (int xx = x - 1; xx <= x + 1; xx++) {
                        int q = r[xx];
                        if (q == p) same++;
                        else other = q;
                    }
                if (same <= 4) rmap.raster[at(x, y)] = int16_t(other);
            };
            int x = 1;
#if defined(__SSE2__)
            // Eight pixels at a time: the count of each one's neighbours
            // that carry its number; only those with 3 or fewer change.
            auto at8 = [](const int16_t *r) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(r)); };
            const __m128i four = _mm_set1_epi16(-4);
            for (; x + 8 < w; x += 8) {
                __m128i p = at8(row + x);
                __m128i n = _mm_add_epi16(_mm_cmpeq_epi16(p, at8(row + x - 1)), _mm_cmpeq_epi16(p, at8(row + x + 1)));
                for (const int16_t *r : {up, down})
                    for (int d = -1; d <= 1; d++) n = _mm_add_epi16(n, _mm_cmpeq_epi16(p, at8(r + x + d)));
                // n is minus the count of neighbours alike.
                int change = _mm_movemask_epi8(_mm_cmpgt_epi16(n, four));
                for (; change; change &= change - 1) {
                    int lane = __builtin_ctz(unsigned(change)) / 2;
                    change &= ~(2 << (2 * lane));
                    smooth(x + lane);
                }
            }
#endif
            for (; x < w - 1; x++) smooth(x);
        }
        myfree(copy);
    }
}
