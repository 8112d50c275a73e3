/*
 * Paints soft round patches into the random map's picture by passing one discpixels list through
 * several stages. shadowpixels picks the ground pixels and has visualdraws give each a random
 * number, shadowalphas or spotalphas turns distance and number into an alpha, and blendpixels
 * mixes the colour into rmap.pic. A stage reads what the one before left in the first n entries,
 * so the order is fixed. The draws advance the shared vrng, so the number of pixels picked also
 * decides what later visual draws give.
 */
#include "world/randmap/discs.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/base/rng.h"
#include "world/randmap/picture.h"
#include "world/randmap/rmapstate.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Asks only for the two ends of each row, as hints that change no values. The picture has four
// bytes a pixel, hence the factor 4, and is asked for with intent to write.
void prefetchdisc(int x0, int x1, int y0, int y1)
{
    for (int y = y0; y <= y1; y++) {
        size_t a = size_t(y) * size_t(rmap.w) + size_t(x0), b = size_t(y) * size_t(rmap.w) + size_t(x1);
        __builtin_prefetch(rmap.heights + a);
        __builtin_prefetch(rmap.heights + b);
        __builtin_prefetch(rmap.pic + a * 4, 1);
        __builtin_prefetch(rmap.pic + b * 4, 1);
    }
}

void visualdraws(float *out, int n)
{
    if (n < 32) {
        for (int i = 0; i < n; i++) out[i] = vfrnd();
        return;
    }
    // The generator's words laid out from its front tap on: each new word
    // is the one 31 before it plus the one 28 before it (the rear tap), and
    // the last 31 are the generator's words afterwards.
    static std::vector<uint32_t> line;
    line.resize(size_t(n) + 31);
    uint32_t *l = line.data();
    const int f = vrng.f;
    // Unrolls the ring of 31 words, oldest first: r[f] to r[30], then r[0] to r[f - 1].
    memcpy(l, vrng.r + f, size_t(31 - f) * 4);
    memcpy(l + 31 - f, vrng.r, size_t(f) * 4);
    // Must run upwards, since from i = 3 on a sum reads a word this same loop has made.
    for (int i = 0; i < n; i++) l[31 + i] = l[i] + l[i + 28];
    for (int i = 0; i < n; i++) out[i] = float(int(l[31 + i] >> 1) & 0xFFF) / 4096.0f;
    // Puts the last 31 words back where single steps would have left them. With f = 5 and n = 40,
    // g is 45 % 31 = 14: 17 words go to r[14] onwards, the other 14 to r[0] onwards, and the rear
    // tap becomes 42 % 31 = 11.
    const int g = (f + n) % 31;
    memcpy(vrng.r + g, l + n, size_t(31 - g) * 4);
    memcpy(vrng.r, l + n + 31 - g, size_t(g) * 4);
    vrng.f = g;
    vrng.b = (g + 28) % 31;
}

void shadowpixels(discpixels &px, float cx, float cy, float r2, int x0, int x1, int y0, int y1)
{
    const float sea = rmap.sealevel;
    px.n = 0;
    // Makes room for the whole box at once, because add() does not check the size.
    px.room(int64_t(x1 - x0 + 1) * (y1 - y0 + 1));
    for (int y = y0; y <= y1; y++) {
        const float dy = float(y) - cy, *hg = rmap.heights + size_t(y) * size_t(rmap.w);
        const int row = y * rmap.w;
        int x = x0;
#if defined(__SSE2__)
        const __m128 vcx = _mm_set1_ps(cx), vdy2 = _mm_set1_ps(dy * dy), vr2 = _mm_set1_ps(r2), vsea = _mm_set1_ps(sea);
        for (; x + 4 <= x1 + 1; x += 4) {
            __m128 dx = _mm_sub_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3)), vcx);
            __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), vdy2);
            // As the plain test: not at or beyond the radius, not below the sea.
            __m128 in = _mm_and_ps(_mm_cmpnge_ps(d2, vr2), _mm_cmpnlt_ps(_mm_loadu_ps(hg + x), vsea));
            int m = _mm_movemask_ps(in);
            if (!m) continue;
            alignas(16) float d[4];
            _mm_store_ps(d, d2);
            // Takes the lowest set bit first, so pixels are listed from left to right as in the
            // plain loop and get the same draws.
            for (; m; m &= m - 1) {
                int k = __builtin_ctz(unsigned(m));
                px.add(row + x + k, d[k]);
            }
        }
#endif
        for (; x <= x1; x++) {
            float dx = float(x) - cx, d2 = dx * dx + dy * dy;
            if (d2 >= r2 || hg[x] < sea) continue;
            px.add(row + x, d2);
        }
    }
    // Drawn only after the picking, so a rejected pixel uses up no draw.
    visualdraws(px.q.data(), px.n);
}

// With radius 10, d2 = 25, q = 0.75 and a = 100, f is 0.5 + 0.025 and the alpha 52. Near the rim a
// low q can make the alpha negative, and near the centre a high one can lift it above a;
// blendpixels clamps both.
void shadowalphas(discpixels &r, float radius, int a)
{
    const float fa = float(a);
    int i = 0;
#if defined(__SSE2__)
    const __m128 R = _mm_set1_ps(radius), half = _mm_set1_ps(0.5f), tenth = _mm_set1_ps(0.1f), A = _mm_set1_ps(fa);
    for (; i + 4 <= r.n; i += 4) {
        __m128 d = _mm_sqrt_ps(_mm_loadu_ps(&r.d2[size_t(i)]));
        __m128 f = _mm_div_ps(_mm_sub_ps(R, d), R);
        f = _mm_add_ps(f, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&r.q[size_t(i)]), half), tenth));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(&r.a[size_t(i)]), _mm_cvttps_epi32(_mm_mul_ps(A, f)));
    }
#endif
    for (; i < r.n; i++) {
        float f = (radius - sqrtf(r.d2[size_t(i)])) / radius + (r.q[size_t(i)] - 0.5f) * 0.1f;
        r.a[size_t(i)] = int(fa * f);
    }
}

// With radius 8, d2 = 16 and q = 0.5, f is 0.5 and the alpha 50, or 25 on snow.
void spotalphas(discpixels &r, int radius, bool snow)
{
    const float fr = float(radius);
    int i = 0;
#if defined(__SSE2__)
    const __m128 R = _mm_set1_ps(fr), half = _mm_set1_ps(0.5f), scale = _mm_set1_ps(200.0f);
    for (; i + 4 <= r.n; i += 4) {
        __m128 f = _mm_div_ps(_mm_sub_ps(R, _mm_sqrt_ps(_mm_loadu_ps(&r.d2[size_t(i)]))), R);
        __m128 v = _mm_mul_ps(_mm_loadu_ps(&r.q[size_t(i)]), f);
        if (snow) v = _mm_mul_ps(v, half);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(&r.a[size_t(i)]), _mm_cvttps_epi32(_mm_mul_ps(v, scale)));
    }
#endif
    for (; i < r.n; i++) {
        float f = (fr - sqrtf(r.d2[size_t(i)])) / fr;
        float q = r.q[size_t(i)];
        r.a[size_t(i)] = snow ? int(q * f * 0.5f * 200) : int(q * f * 200);
    }
}

void blendpixels(const discpixels &r, int red, int green, int blue)
{
    uint8_t *pic = rmap.pic;
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time (a disc holds each pixel once), each channel
    // in 16 bits: every product and sum stays below 65,536, and
    // (t + 1 + (t >> 8)) >> 8 is t / 255 for every t up to 255 x 255.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
    const __m128i col = _mm_setr_epi16(int16_t(red), int16_t(green), int16_t(blue), 0, int16_t(red),
                                       int16_t(green), int16_t(blue), 0);
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), step = _mm_set1_epi32(0x00010101);
    auto blend = [&](__m128i p, __m128i a) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(full, a)), _mm_mullo_epi16(col, a));
        // The shifts are unsigned, as t may exceed 32,767: 65,025 gives (65,025 + 1 + 254) >> 8 =
        // 255.
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= r.n; i += 4) {
        // The pixels come in order: four that span three pixels are side by
        // side, read and written as one.
        const bool run = r.at[size_t(i) + 3] - r.at[size_t(i)] == 3;
        uint8_t *q[4];
        __m128i px;
        if (run) {
            q[0] = pic + size_t(r.at[size_t(i)]) * 4;
            px = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q[0]));
        } else {
            uint32_t w[4];
            for (int k = 0; k < 4; k++) {
                q[k] = pic + size_t(r.at[size_t(i + k)]) * 4;
                memcpy(&w[k], q[k], 4);
            }
            px = _mm_setr_epi32(int(w[0]), int(w[1]), int(w[2]), int(w[3]));
        }
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&r.a[size_t(i)]));
        // Packing saturates, so a huge alpha cannot wrap before the clamp to 0 .. 255; outside
        // that range 255 - a would turn negative and spoil the products.
        a = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(a, a), zero), full);
        // Doubled here and again by the 32-bit unpacking, so each alpha fills all four channels of
        // its pixel.
        a = _mm_unpacklo_epi16(a, a);
        __m128i lo = blend(_mm_unpacklo_epi8(px, zero), _mm_unpacklo_epi32(a, a));
        __m128i hi = blend(_mm_unpackhi_epi8(px, zero), _mm_unpackhi_epi32(a, a));
        // The picture's fourth byte is kept from px.
        __m128i out = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), rgb), _mm_andnot_si128(rgb, px));
        __m128i white = _mm_cmpeq_epi32(_mm_and_si128(out, rgb), rgb);
        // A pure white result drops to 254 in each colour channel; the step's top byte is 0, so
        // the fourth byte stays.
        out = _mm_sub_epi8(out, _mm_and_si128(white, step));
        if (run) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(q[0]), out);
            continue;
        }
        alignas(16) uint32_t o[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(o), out);
        for (int k = 0; k < 4; k++) memcpy(q[k], &o[k], 4);
    }
#endif
    for (; i < r.n; i++) {
        uint8_t *p = pic + size_t(r.at[size_t(i)]) * 4;
        int a = r.a[size_t(i)];
        a = a < 0 ? 0 : a > 255 ? 255 : a;
        p[0] = uint8_t((p[0] * (255 - a) + red * a) / 255);
        p[1] = uint8_t((p[1] * (255 - a) + green * a) / 255);
        p[2] = uint8_t((p[2] * (255 - a) + blue * a) / 255);
        rmapnotwhite(p);
    }
}
