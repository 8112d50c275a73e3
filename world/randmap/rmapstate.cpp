#include "world/randmap/rmapstate.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "core/state/lands.h"
#include "world/randmap/rmalloc.h"

rmapstaterec rmap = [] {
    rmapstaterec r{};
    r.impassable = 1;
    r.riverlast = -1;
    return r;
}();

float MapHeight(int x, int y)
{
    x = x < 0 ? 0 : x >= rmap.w ? rmap.w - 1 : x;
    y = y < 0 ? 0 : y >= rmap.h ? rmap.h - 1 : y;
    return rmap.heights[size_t(y) * size_t(rmap.w) + size_t(x)];
}

// The quarter sample, sorted, so that each level is one binary search.
static struct {
    float *v = nullptr;
    int64_t n = 0;
} sample;

void FreePartBelow()
{
    if (sample.v) myfree(sample.v);
    sample.v = nullptr;
    sample.n = 0;
}

// A float's bits as an unsigned key in the floats' order: negative floats
// have every bit turned, the others the sign bit set.
static inline uint32_t floatkey(float f)
{
    uint32_t u;
    memcpy(&u, &f, 4);
    return u & 0x80000000u ? ~u : u | 0x80000000u;
}

static inline float keyfloat(uint32_t k)
{
    uint32_t u = k & 0x80000000u ? k & 0x7FFFFFFFu : ~k;
    float f;
    memcpy(&f, &u, 4);
    return f;
}

// The sample sorted by its keys in three passes of 11 bits, the lowest
// first: the order of the floats (a sea level is found by the count of
// values below a level, which the place of a -0 beside a 0 does not change).
static void sortsample(float *v, int64_t n)
{
    std::vector<uint32_t> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; i++) a[size_t(i)] = floatkey(v[i]);
    for (int shift = 0; shift < 32; shift += 11) {
        std::vector<int64_t> at(2049, 0);
        for (uint32_t k : a) at[((k >> shift) & 2047) + 1]++;
        for (int d = 0; d < 2048; d++) at[size_t(d) + 1] += at[size_t(d)];
        for (uint32_t k : a) b[size_t(at[(k >> shift) & 2047]++)] = k;
        a.swap(b);
    }
    for (int64_t i = 0; i < n; i++) v[i] = keyfloat(a[size_t(i)]);
}

void SamplePartBelow()
{
    FreePartBelow();
    int64_t n = int64_t((rmap.w + 1) / 2) * ((rmap.h + 1) / 2);
    sample.v = static_cast<float *>(rmalloc(n * int64_t(sizeof(float)), "the sea level sample"));
    int64_t k = 0;
    for (int y = 0; y < rmap.h; y += 2)
        for (int x = 0; x < rmap.w; x += 2) sample.v[k++] = rmap.heights[size_t(y) * size_t(rmap.w) + size_t(x)];
    sample.n = k;
    sortsample(sample.v, k);
}

float PartBelow(float level)
{
    if (!sample.v) SamplePartBelow();
    int64_t below = std::lower_bound(sample.v, sample.v + sample.n, level) - sample.v;
    return sample.n ? float(below) / float(sample.n) : 0;
}

template <class T>
static T *doubled(T *src, int w, int h, int per, const char *what)
{
    if (!src) return nullptr;
    int64_t W = int64_t(w) * 2, H = int64_t(h) * 2;
    T *dst = static_cast<T *>(rmalloc(W * H * per * int64_t(sizeof(T)), what));
    for (int64_t y = 0; y < H; y++)
        for (int64_t x = 0; x < W; x++)
            memcpy(dst + (y * W + x) * per, src + ((y / 2) * w + x / 2) * per, sizeof(T) * size_t(per));
    myfree(src);
    return dst;
}

void DoubleMap()
{
    rmap.pic = doubled(rmap.pic, rmap.w, rmap.h, 4, "the picture");
    rmap.raster = doubled(rmap.raster, rmap.w, rmap.h, 1, "the province raster");
    rmap.heights = doubled(rmap.heights, rmap.w, rmap.h, 1, "the heights");
    rmap.w *= 2;
    rmap.h *= 2;
    for (int l = 1; l <= nbrlands; l++) {
        geo[l].x = int16_t(geo[l].x * 2);
        geo[l].y = int16_t(geo[l].y * 2);
    }
    rmap.mindist *= 2;
}

// Each halved block is written after it is read and never ahead of it, so
// the halving works in place.
template <class T>
static void firstofblock(T *a, int w, int h)
{
    if (!a) return;
    int hw = w / 2, hh = h / 2;
    for (int y = 0; y < hh; y++)
        for (int x = 0; x < hw; x++) a[size_t(y) * hw + x] = a[size_t(2 * y) * w + 2 * x];
}

void HalveMap()
{
    int w = rmap.w, h = rmap.h, hw = w / 2, hh = h / 2;
    if (rmap.pic)
        for (int y = 0; y < hh; y++)
            for (int x = 0; x < hw; x++) {
                const uint8_t *p = rmap.pic + (size_t(2 * y) * w + 2 * x) * 4, *q = p + size_t(w) * 4;
                uint8_t *d = rmap.pic + (size_t(y) * hw + x) * 4;
                for (int c = 0; c < 4; c++) d[c] = uint8_t((p[c] + p[4 + c] + q[c] + q[4 + c] + 2) / 4);
            }
    firstofblock(rmap.raster, w, h);
    firstofblock(rmap.heights, w, h);
    rmap.w = hw;
    rmap.h = hh;
    for (int l = 1; l <= nbrlands; l++) {
        geo[l].x = int16_t(geo[l].x / 2);
        geo[l].y = int16_t(geo[l].y / 2);
    }
    rmap.mindist /= 2;
}

void (*rmstatushook)(const char *line) = nullptr;

void rmstatus(const char *format, ...)
{
    char line[500];
    va_list ap;
    va_start(ap, format);
    vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    if (rmstatushook) rmstatushook(line);
    if (dbglevel < 1 && !settings.textonly) return;
    fputs(line, stdout);
    fflush(stdout);
}

void freermap()
{
    if (rmap.pic) myfree(rmap.pic);
    if (rmap.raster) myfree(rmap.raster);
    if (rmap.heights) myfree(rmap.heights);
    rmap.pic = nullptr;
    rmap.raster = nullptr;
    rmap.heights = nullptr;
    FreePartBelow();
}
