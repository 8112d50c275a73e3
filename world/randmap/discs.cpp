#include "world/randmap/discs.h"

#include <cmath>
#include <cstdint>

#include "world/randmap/picture.h"
#include "world/randmap/rmapstate.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void shadowalphas(discrow &r, float radius, int a)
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

void spotalphas(discrow &r, int radius, bool snow)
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

void blendrow(const discrow &r, int y, int red, int green, int blue)
{
    uint8_t *row = rmap.pic + size_t(y) * size_t(rmap.w) * 4;
    for (int i = 0; i < r.n; i++) {
        uint8_t *p = row + size_t(r.x[size_t(i)]) * 4;
        int a = r.a[size_t(i)];
        a = a < 0 ? 0 : a > 255 ? 255 : a;
        p[0] = uint8_t((p[0] * (255 - a) + red * a) / 255);
        p[1] = uint8_t((p[1] * (255 - a) + green * a) / 255);
        p[2] = uint8_t((p[2] * (255 - a) + blue * a) / 255);
        rmapnotwhite(p);
    }
}
