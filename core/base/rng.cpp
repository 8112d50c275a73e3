#include "core/base/rng.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

rngstaterec rngstate = {0, 0, 0};

// 12 bits of the word scaled by n. The product wraps like 32-bit signed
// arithmetic instead of being undefined; callers keep n small enough
// (up to 524,416) that it never does.
static int scale(int n, uint32_t v)
{
    int32_t prod = int32_t(uint32_t(n) * (v & 0xFFF));
    return prod / 4096;
}

static uint32_t current()
{
    return (randtab[rngstate.index] >> rngstate.shift) ^ rngstate.xorw;
}

void rndadvance(rngstaterec *s, long k)
{
    if (k <= 0) return;
    long index = s->index + k;
    long cycles = index / 500;
    s->index = int(index % 500);
    // Each full cycle of the table moves the shift on; each full cycle of
    // the 17 shifts moves the xor word.
    long shift = s->shift + cycles;
    s->xorw += uint32_t(0x1011u * uint32_t(shift / 17));
    s->shift = int(shift % 17);
}

int peekrnd(int n) { return scale(n, current()); }

void seedrnd(int s)
{
    rngstate.xorw = 0;
    int index = s & 0x1FF;
    rngstate.index = index >= 500 ? index - 500 : index;
    rngstate.shift = (s >> 10) & 15;
}

int roll(int n) { return rnd(n) + 1; }

int rolls(int n, int k)
{
    int sum = 0;
    for (int i = 0; i < k; i++) sum += roll(n);
    return sum;
}

int openroll(int n)
{
    if (n <= 0) return 0;
    if (n == 1) return 1;
    // A loop rather than recursion: a long run of maxima costs no stack.
    int sum = 0;
    int r = roll(n);
    while (r == n) {
        sum += n - 1;
        r = roll(n);
    }
    return sum + r;
}

int openrolls(int n, int k)
{
    int sum = 0;
    for (int i = 0; i < k; i++) sum += openroll(n);
    return sum;
}

// The clock for the time seeders, or the repeatable stand-in SOV3_SEED asks
// for: its number plus how many times the seeders have asked so far.
static unsigned seedclock()
{
    static int calls = 0;
    calls++;
    const char *env = getenv("SOV3_SEED");
    if (env && *env) {
        char *end;
        errno = 0;
        long v = strtol(env, &end, 10);
        if (errno == 0 && *end == 0) return unsigned(v) + unsigned(calls);
    }
    return unsigned(time(nullptr));
}

vrngrec vrng = [] {
    vrngrec v{};
    vseed(&v, 1);  // the standard generator's state before any srand
    return v;
}();

void vseed(vrngrec *v, unsigned seed)
{
    int32_t word = int32_t(seed == 0 ? 1 : seed);
    v->r[0] = uint32_t(word);
    for (int i = 1; i < 31; i++) {
        // 16807 x word mod 2^31 - 1, without overflowing 32 bits.
        int32_t hi = word / 127773, lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        v->r[i] = uint32_t(word);
    }
    v->f = 3;
    v->b = 0;
    for (int k = 0; k < 310; k++) vnext(v);
}

// Starts where the first state starts; nothing seeds it from the clock, as
// nothing outside the picture depends on it.
vrngrec vdrng = [] {
    vrngrec v{};
    vseed(&v, 1);
    return v;
}();

void srand_time()
{
    unsigned t = seedclock();
    vseed(&vrng, t + unsigned(vrand()));
}

void seedrnd_time()
{
    unsigned t = seedclock();
    seedrnd(int(t + unsigned(vrand())));
}

void vsrand(int s) { vseed(&vrng, unsigned(s)); }

int vrnd(int n) { return scale(n, uint32_t(vrand())); }

int dvrnd(int n) { return scale(n, uint32_t(dvrand())); }

void dvsrand(int s) { vseed(&vdrng, unsigned(s)); }
