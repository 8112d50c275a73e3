/*
 * Builds and edits one global field of heights, randboard. InitRandboard allocates and seeds it,
 * RandomBumps piles up ever smaller and more numerous bumps through AddBump, and CRH runs the
 * whole sequence and copies the result out. GetLevel and PutLevel give bounded access to single
 * cells, which LevelArea uses to flatten a rectangle. A field must exist before those two are
 * called, and a new one replaces the old.
 */
#include "world/randmap/randboard.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "world/randmap/rmalloc.h"

randboardrec randboard = {nullptr, 0, 0, 0};

void FreeRandboard()
{
    if (randboard.h) myfree(randboard.h);
    // Cleared so that a second call, or the next InitRandboard, does not free the block again.
    randboard.h = nullptr;
}

void InitRandboard(int w, int h, float base, float noise)
{
    dbgprint("InitRandboard %d %d\n", w, h);
    fatalif(w < 1 || h < 1, "InitRandboard, bad!\n");
    FreeRandboard();
    randboard.w = w;
    randboard.hgt = h;
    randboard.base = base;
    randboard.h = static_cast<float *>(rmalloc(int64_t(w) * h * int64_t(sizeof(float)), "the height field"));
    // With base -1 no cell is written and no random number drawn; the caller fills the field.
    if (base == -1.0f) return;
    size_t n = size_t(w) * size_t(h);
    for (size_t i = 0; i < n; i++) {
        float r = vfrnd();
        randboard.h[i] = base + noise * (r - 0.5f);
    }
}

float GetLevel(int x, int y)
{
    fatalif(!randboard.h, "GetLevel: init randboard first");
    if (x < 0 || y < 0 || x >= randboard.w || y >= randboard.hgt) return randboard.base;
    return randboard.h[size_t(x) + size_t(y) * size_t(randboard.w)];
}

void PutLevel(int x, int y, float v)
{
    fatalif(!randboard.h, "PutLevel: init randboard first");
    if (x < 0 || y < 0 || x >= randboard.w || y >= randboard.hgt) return;
    randboard.h[size_t(x) + size_t(y) * size_t(randboard.w)] = v;
}

void AddBump(int cx, int cy, int r, float v)
{
    // Without a field this does nothing, unlike GetLevel and PutLevel, which are fatal.
    if (!randboard.h) return;
    int r2 = r * r;
    int y0 = cy - r < 0 ? 0 : cy - r, y1 = cy + r > randboard.hgt ? randboard.hgt : cy + r;
    int x0 = cx - r < 0 ? 0 : cx - r, x1 = cx + r > randboard.w ? randboard.w : cx + r;
    // Radius 0 also ends here, before anything is divided by r2.
    if (y0 >= y1 || x0 >= x1) return;
    // Below 2^24 every squared distance is a float exactly, so the
    // distances and the bump's height can be worked out in floats four
    // cells at a time, with the same operations and so the same values.
    bool exact = int64_t(r2) * 2 < (1 << 24);
    // Otherwise the bump's height at each squared distance, computed as
    // each cell would compute it: a large bump has few distinct distances
    // per cell.
    static std::vector<float> at;
    // The table pays only when it is shorter than the cells covered. Radius 2896 is still exact;
    // radius 3000 is not, and needs 9 million entries for up to 36 million cells.
    bool table = !exact && int64_t(r2) < int64_t(y1 - y0) * (x1 - x0);
    if (table) {
        at.resize(size_t(r2) + 1);
        for (int f = 0; f <= r2; f++) at[size_t(f)] = v * float(r2 - f) / float(r2);
    }
    for (int y = y0; y < y1; y++) {
        float *row = randboard.h + size_t(y) * size_t(randboard.w);
        int dy2 = (cy - y) * (cy - y);
        int x = x0;
#if defined(__SSE2__)
        if (exact) {
            const __m128 fr2 = _mm_set1_ps(float(r2)), fv = _mm_set1_ps(v), fdy2 = _mm_set1_ps(float(dy2));
            const __m128 step = _mm_set1_ps(4.0f);
            __m128 dx = _mm_setr_ps(float(cx - x), float(cx - x - 1), float(cx - x - 2), float(cx - x - 3));
            for (; x + 4 <= x1; x += 4) {
                // Capped at r2, so the corners outside the circle get a height of 0 added.
                __m128 f = _mm_min_ps(_mm_add_ps(fdy2, _mm_mul_ps(dx, dx)), fr2);
                __m128 h = _mm_div_ps(_mm_mul_ps(fv, _mm_sub_ps(fr2, f)), fr2);
                _mm_storeu_ps(row + x, _mm_add_ps(_mm_loadu_ps(row + x), h));
                dx = _mm_sub_ps(dx, step);
            }
        }
#endif
        // Takes the columns left over from the groups of four, or the whole row when the distances
        // are not exact.
        for (; x < x1; x++) {
            int f = dy2 + (cx - x) * (cx - x);
            if (f > r2) f = r2;
            row[x] += table ? at[size_t(f)] : v * float(r2 - f) / float(r2);
        }
    }
}

void RandomBumps(float roughness)
{
    // Each round halves the radius and quadruples the count. A 1600 x 1200 field starts with one
    // bump of radius 800, then four of 400, and ends with 4^9 = 262144 of radius 1.
    int r = (randboard.w > randboard.hgt ? randboard.w : randboard.hgt) / 2;
    long n = 1;
    while (r > 0) {
        for (long i = 0; i < n; i++) {
            int x = rnd(randboard.w);
            int y = rnd(randboard.hgt);
            float q = vfrnd();
            // Height scales with radius, so big bumps shape the land and small ones roughen it: r
            // = 800, roughness 0.5 and q = 0.75 give 200.
            AddBump(x, y, r, float(r) * roughness * (q - 0.5f) * 2);
        }
        n *= 4;
        r /= 2;
    }
}

void CRH(int w, int h, float *dst, float base, float roughness)
{
    fatalif(!dst, "CRH: bad array");
    // Any field already present is lost, and none is left at the end.
    InitRandboard(w, h, base, roughness * 0.2f);
    RandomBumps(roughness);
    memcpy(dst, randboard.h, size_t(w) * size_t(h) * sizeof(float));
    FreeRandboard();
}

void LevelArea(int x0, int y0, int w, int h, float s, float t, int *big)
{
    double sum = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) sum += GetLevel(x, y);
    int n = w * h;
    float mean = n > 0 ? float(sum / n) : 0;
    int ym = y0 + h / 2;
    float half = float(w) / 2;
    // Slopes from the mean at the middle column out to the left and right edges, sampled at mid
    // height and held within s either way.
    float a = (GetLevel(x0, ym) - mean) / half;
    float b = (GetLevel(x0 + w, ym) - mean) / half;
    a = a < -s ? -s : a > s ? s : a;
    b = b < -s ? -s : b > s ? s : b;
    float cx = float(x0) + half;
    float q = t / 4;
    int small = 0, bigs = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            float p = float(x) >= cx ? mean + b * (float(x) - cx) : mean + a * (cx - float(x));
            float c = GetLevel(x, y);
            float d = c - p;
            // Within a quarter of the tolerance a cell stays as it is; beyond that only 35% of the
            // excess remains. With t = 4 a cell 3 above the plane ends 1 + 0.35 x 2 = 1.7 above
            // it.
            if (d > q) {
                c = p + q + 0.35f * (d - q);
                small++;
            } else if (d < -q) {
                c = p - q + 0.35f * (d + q);
                small++;
            }
            float d2 = c - p;
            if (d2 < -t) {
                c = p - t;
                bigs++;
            } else if (d2 > t) {
                c = p + t;
                bigs++;
            }
            PutLevel(x, y, c);
        }
    // A clamped cell was also counted as small, hence the subtraction.
    dbgprint("%f (%d) small changes and %f (%d) big\n", n ? double(small - bigs) / n : 0.0, small,
             n ? double(bigs) / n : 0.0, bigs);
    if (big) *big = bigs;
}
