// The block fill is the generator's hot loop: it is written to vectorise.
#pragma GCC optimize("tree-vectorize")
#include "world/randmap/drawahead.h"

#include <cstddef>

void Drawahead::begin()
{
    start = rngstate;
    at = rngstate;
    v.assign(BLOCK, 0);
    s3.assign(BLOCK, 0);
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

void Drawahead::refill()
{
    taken += pos;
    rndadvance(&at, pos);
    rngstaterec s = at;
    int i = 0;
    while (i < BLOCK) {
        // A run of the table at one shift and one xor word.
        int run = 500 - s.index;
        if (run > BLOCK - i) run = BLOCK - i;
        const uint16_t *__restrict t = tables.low[s.shift] + s.index;
        uint16_t *__restrict vv = v.data() + i;
        int8_t *__restrict ss = s3.data() + i;
        const uint16_t x = uint16_t(s.xorw & 0xFFF);
        // The step from the value's thirds: -1 below 1366, 0 below 2731, else 1.
        for (int k = 0; k < run; k++) {
            uint16_t w = uint16_t(t[k] ^ x);
            vv[k] = w;
            ss[k] = int8_t((w >= 1366) + (w >= 2731) - 1);
        }
        i += run;
        rndadvance(&s, run);
    }
    pos = 0;
    len = BLOCK;
}

void Drawahead::end()
{
    rngstate = start;
    rndskip(taken + pos);
}
