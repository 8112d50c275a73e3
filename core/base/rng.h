// The game's deterministic random numbers and dice, and the visual generator.
#pragma once

#include <cstdint>

// Fixed at build time (core/base/randtab.cpp, made by tools/gen-randtab); the file
// checksum reads it too.
extern const uint32_t randtab[500];

// The whole state of the game's generator: a battle is replayed by restoring
// it from a recorded seed.
struct rngstaterec {
    int index;      // 0..499
    int shift;      // 0..16
    uint32_t xorw;  // grows by 0x1011 at each full cycle of shifts
};
extern rngstaterec rngstate;

// 0..n-1, advancing; 0 for n = 0 (still advancing). Inline: the map
// generator draws a thousand million of these.
inline int rnd(int n)
{
    uint32_t v = (randtab[rngstate.index] >> rngstate.shift) ^ rngstate.xorw;
    if (++rngstate.index >= 500) {
        rngstate.index = 0;
        if (++rngstate.shift > 16) {
            rngstate.shift = 0;
            rngstate.xorw += 0x1011;
        }
    }
    // 12 bits of the word scaled by n; the product wraps like 32-bit signed
    // arithmetic (callers keep n up to 524,416, where it never does).
    return int32_t(uint32_t(n) * (v & 0xFFF)) / 4096;
}
// The state k calls of rnd would leave, without their values.
void rndadvance(rngstaterec *s, long k);
inline void rndskip(long k)
{
    if (k <= 0) return;
    if (rngstate.index + k < 500) rngstate.index += int(k);
    else rndadvance(&rngstate, k);
}
int peekrnd(int n);   // what the next rnd(n) gives, without advancing
void seedrnd(int s);
void seedrnd_time();  // from the clock plus one draw of the standard generator
int roll(int n);
int rolls(int n, int k);
int openroll(int n);  // each maximum roll adds n-1 and rolls again
int openrolls(int n, int k);

// The standard library's generator: seeds, the per-computer number and
// visual effects. It never touches the game's generator. It is the
// platform's additive feedback generator and seeding, kept here so that a
// draw costs no lock (the map generator makes tens of millions): the same
// seed gives the numbers rand() would.
struct vrngrec {
    uint32_t r[31];
    int f, b;  // the front and rear taps
};
extern vrngrec vrng;
void vseed(vrngrec *v, unsigned seed);
inline int vnext(vrngrec *v)
{
    uint32_t val = v->r[v->f] += v->r[v->b];
    if (++v->f >= 31) {
        v->f = 0;
        ++v->b;
    } else if (++v->b >= 31) {
        v->b = 0;
    }
    return int(val >> 1);
}
// rand().
inline int vrand() { return vnext(&vrng); }
void srand_time();
void vsrand(int s);
int vrnd(int n);
inline float vfrnd() { return float(vrand() & 0xFFF) / 4096.0f; }

// The visual generator's second state, for draws made only because something
// is drawn: vertex colours, particles, flakes, the scenes' effects. A run with
// a window makes them and one without does not, so they must not move the
// first state, from which the time seeders take a draw and whose draws a
// text-only run makes too (the sound queue, progress tips, random maps).
extern vrngrec vdrng;
inline int dvrand() { return vnext(&vdrng); }
int dvrnd(int n);
inline float dvfrnd() { return float(dvrand() & 0xFFF) / 4096.0f; }
void dvsrand(int s);

// When the environment variable SOV3_SEED holds a number, srand_time and
// seedrnd_time seed from it and a count of their calls instead of the clock,
// so a run can be repeated draw for draw.
