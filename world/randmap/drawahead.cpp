// The block fill is the generator's hot loop: it is written to vectorise.
#pragma GCC optimize("tree-vectorize")
#include "world/randmap/drawahead.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void Drawahead::begin()
{
    start = rngstate;
    at = rngstate;
    p9.assign(BLOCK, 0);
    runshift.assign(BLOCK / 500 + 2, 0);
    runx.assign(BLOCK / 500 + 2, 0);
    pos = len = 0;
    taken = 0;
}

// The table's low 12 bits at every shift: a draw is then one exclusive-or.
static struct Tables {
    uint16_t low[17][500];
    Tables()
    {
        for (int s = 0; s < 17; s++)
            for (int i = 0; i < 500; i++) low[s][i] = uint16_t((randtab[i] >> s) & 0xFFF);
    }
} const tables;

const uint16_t *rndlow(int shift) { return tables.low[shift]; }
const uint16_t *Drawahead::low(int shift) { return tables.low[shift]; }

void Drawahead::refill()
{
    taken += pos;
    rndadvance(&at, pos);
    rngstaterec s = at;
    first = s.index;
    int i = 0;
    for (int r = 0; i < BLOCK; r++) {
        // A run of the table at one shift and one xor word.
        int run = 500 - s.index;
        if (run > BLOCK - i) run = BLOCK - i;
        const uint16_t *__restrict t = tables.low[s.shift] + s.index;
        uint8_t *__restrict pp = p9.data() + i;
        const uint16_t x = uint16_t(s.xorw & 0xFFF);
        runshift[size_t(r)] = uint8_t(s.shift);
        runx[size_t(r)] = x;
        // The step + 1 from the value's thirds: 0 below 1366, 1 below 2731,
        // else 2.
        for (int k = 0; k < run; k++) {
            uint16_t w = uint16_t(t[k] ^ x);
            pp[k] = uint8_t((w >= 1366) + (w >= 2731));
        }
        i += run;
        rndadvance(&s, run);
    }
    // Each draw's pair, 3 x its step + 1 + the next one's, in place: a
    // draw's value is read before it is replaced.
    uint8_t *pp = p9.data();
    int k = 0;
#if defined(__SSE2__)
    for (; k + 17 <= BLOCK; k += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pp + k));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pp + k + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pp + k), _mm_add_epi8(_mm_add_epi8(a, _mm_add_epi8(a, a)), b));
    }
#endif
    for (; k + 1 < BLOCK; k++) pp[k] = uint8_t(3 * pp[k] + pp[k + 1]);
    pos = 0;
    len = BLOCK;
}

void Drawahead::end()
{
    rngstate = start;
    rndskip(taken + pos);
}
