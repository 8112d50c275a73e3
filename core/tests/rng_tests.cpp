/*
 * Checks the game's table-driven random generator, the dice built on it, and the separate visual
 * generators. seedrnd sets the global rngstate; rnd takes the randtab word at its index, shifted
 * and xored, and moves on one step, while peekrnd computes the same value without moving. The dice
 * draw through that state, so the tests check how far the index moved as well as the result. The
 * visual generators keep states of their own and must leave rngstate alone. Because the states are
 * global, tests seed them before drawing and seed again to replay a sequence.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/rng.h"

// Recomputes the table from its defining rule rather than trusting the literal.
TEST(Randtab, MatchesItsRule)
{
    // The first 344 words only warm up the recurrence; table word k is word k + 344.
    std::vector<uint32_t> r(344 + 500);
    r[0] = 1;
    // The product is taken in 64 bits, as it would overflow 32 before the modulus is applied.
    for (int i = 1; i < 31; i++) r[i] = uint32_t(16807ull * r[i - 1] % 2147483647ull);
    for (int i = 31; i < 34; i++) r[i] = r[i - 31];
    // The sum is meant to wrap modulo 2^32, which uint32_t guarantees.
    for (int i = 34; i < 344 + 500; i++) r[i] = r[i - 31] + r[i - 3];
    for (int k = 0; k < 500; k++) ASSERT_EQ(randtab[k], r[k + 344] >> 1) << "word " << k;

    // Fixed values as well, so a slip in the rule above cannot agree with the same slip in the
    // table.
    EXPECT_EQ(randtab[0], 1804289383u);
    EXPECT_EQ(randtab[1], 846930886u);
    EXPECT_EQ(randtab[2], 1681692777u);
    EXPECT_EQ(randtab[499], 1081174232u);
}

TEST(Rnd, SequenceAfterSeedZero)
{
    seedrnd(0);
    // The low 12 bits are scaled to the range: randtab[0] ends in 1383, and 1383 * 100 / 4096 is
    // 33.
    const int expect[] = {33, 23, 52, 52, 76, 81, 26, 55, 94, 80};
    for (int i = 0; i < 10; i++) EXPECT_EQ(rnd(100), expect[i]) << "draw " << i;
}

// The index is the low nine bits modulo 500, so 511 gives 11. The shift is bits 10 to 13, so 1024
// * 17 + 3 gives 1. Bit 9 has no effect: 512 acts like 0.
TEST(Rnd, SeedSetsState)
{
    struct { int seed, index, shift; } cases[] = {
        {0, 0, 0},       {1, 1, 0},        {499, 499, 0},    {500, 0, 0},
        {511, 11, 0},    {512, 0, 0},      {1024, 0, 1},     {1024 * 15 + 7, 7, 15},
        {1024 * 16, 0, 0}, {1024 * 17 + 3, 3, 1}, {-1, 11, 15},
    };
    for (auto &c : cases) {
        // Filled with other values first, so a field that seedrnd failed to set would show.
        rngstate = {123, 9, 0xABCD};
        seedrnd(c.seed);
        EXPECT_EQ(rngstate.index, c.index) << "seed " << c.seed;
        EXPECT_EQ(rngstate.shift, c.shift) << "seed " << c.seed;
        EXPECT_EQ(rngstate.xorw, 0u) << "seed " << c.seed;
    }
}

TEST(Rnd, WrapsIndexShiftAndXor)
{
    seedrnd(0);
    for (int i = 0; i < 499; i++) rnd(10);
    EXPECT_EQ(rngstate.index, 499);
    EXPECT_EQ(rngstate.shift, 0);
    rnd(10);
    EXPECT_EQ(rngstate.index, 0);
    EXPECT_EQ(rngstate.shift, 1);
    // The next word is the first one again, now shifted down one bit.
    EXPECT_EQ(peekrnd(4096), int((randtab[0] >> 1) & 0xFFF));

    // Seventeen passes over the table use shifts 0 to 16; then the shift returns to 0 and xorw
    // grows by 0x1011, so the words differ from the first pass.
    seedrnd(0);
    for (int i = 0; i < 17 * 500; i++) rnd(10);
    EXPECT_EQ(rngstate.index, 0);
    EXPECT_EQ(rngstate.shift, 0);
    EXPECT_EQ(rngstate.xorw, 0x1011u);
    EXPECT_EQ(peekrnd(4096), int((randtab[0] ^ 0x1011) & 0xFFF));

    // The shift reaches 16 only by advancing, and the step after it clears it.
    rngstate = {499, 16, 0xFFFFFFFFu};
    // The word is shifted first and xored afterwards.
    EXPECT_EQ(peekrnd(4096), int(((randtab[499] >> 16) ^ 0xFFFFFFFFu) & 0xFFF));
    rnd(1);
    EXPECT_EQ(rngstate.index, 0);
    EXPECT_EQ(rngstate.shift, 0);
    EXPECT_EQ(rngstate.xorw, 0x1010u);  // wraps modulo 2^32
}

TEST(Rnd, RangesAndAdvance)
{
    // The size 524416 is the largest whose product with 4095 still fits a signed 32-bit int. A
    // size of 0 or 1 gives 0 but still uses up a draw, and -5 gives -4 to 0.
    struct { int n, lo, hi; } cases[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {6, 0, 5}, {100, 0, 99},
        {524416, 0, 524415}, {-5, -4, 0},
    };
    for (auto &c : cases) {
        seedrnd(77);
        for (int i = 0; i < 2000; i++) {
            int before = rngstate.index;
            int v = rnd(c.n);
            ASSERT_GE(v, c.lo) << "n " << c.n;
            ASSERT_LE(v, c.hi) << "n " << c.n;
            ASSERT_EQ(rngstate.index, (before + 1) % 500) << "n " << c.n << ": every draw advances";
        }
    }
}

TEST(Rnd, PeekGivesNextDrawWithoutAdvancing)
{
    seedrnd(4321);
    for (int i = 0; i < 1000; i++) {
        int n = 1 + i % 37;
        rngstaterec before = rngstate;
        int p = peekrnd(n);
        EXPECT_EQ(peekrnd(n), p);
        EXPECT_EQ(rngstate.index, before.index);
        EXPECT_EQ(rngstate.shift, before.shift);
        ASSERT_EQ(rnd(n), p) << "draw " << i;
    }
}

// Finds a seed whose next draws of rnd(n) + 1 are exactly the given rolls.
static int seedfor(int n, const std::vector<int> &rolls)
{
    // Seeds use 14 bits at most, so 16 * 1024 of them cover each state that seedrnd can set. The
    // search leaves the generator moved on, so callers must seed again with the result.
    for (int s = 0; s < 16 * 1024; s++) {
        seedrnd(s);
        bool ok = true;
        for (int r : rolls)
            if (rnd(n) + 1 != r) { ok = false; break; }
        if (ok) return s;
    }
    return -1;
}

// A top roll counts one less than its face and rolls again: 6, 6, 1 on a six-sided die is 5 + 5 +
// 1 = 11. Each roll takes one draw.
TEST(Dice, OpenRollChains)
{
    struct { int n; std::vector<int> rolls; int result; } cases[] = {
        {6, {3}, 3},
        {6, {6, 3}, 8},
        {6, {6, 6, 1}, 11},
        {10, {10, 10, 4}, 22},
        {2, {2, 1}, 2},
        {2, {1}, 1},
    };
    for (auto &c : cases) {
        int s = seedfor(c.n, c.rolls);
        ASSERT_GE(s, 0) << "no seed gives the wanted rolls";
        seedrnd(s);
        int start = rngstate.index;
        EXPECT_EQ(openroll(c.n), c.result) << "n " << c.n;
        EXPECT_EQ(rngstate.index, (start + int(c.rolls.size())) % 500) << "n " << c.n;
    }
}

// A one-sided die would show its top face for ever, so openroll(1) returns 1 without rolling. No
// sides or no dice give 0.
TEST(Dice, DegenerateDiceDrawNothing)
{
    struct { int value, index; } got[6];
    seedrnd(99);
    // Values in braces are evaluated left to right, so the index is read after the roll.
    got[0] = {openroll(1), rngstate.index};
    got[1] = {openroll(0), rngstate.index};
    got[2] = {openroll(-4), rngstate.index};
    got[3] = {rolls(6, 0), rngstate.index};
    got[4] = {rolls(6, -2), rngstate.index};
    got[5] = {openrolls(6, 0), rngstate.index};
    const int expect[6] = {1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(got[i].value, expect[i]) << "case " << i;
        EXPECT_EQ(got[i].index, 99) << "case " << i;
    }
}

TEST(Dice, SumsOfDice)
{
    // Adds up single dice by hand, then replays the seed: the sums must match and use the same
    // number of draws in the same order.
    seedrnd(2024);
    int plain = 0, open = 0;
    for (int i = 0; i < 5; i++) plain += rnd(8) + 1;
    for (int i = 0; i < 7; i++) open += openroll(4);
    int after = rngstate.index;

    seedrnd(2024);
    EXPECT_EQ(rolls(8, 5), plain);
    EXPECT_EQ(openrolls(4, 7), open);
    EXPECT_EQ(rngstate.index, after);
}

TEST(Visual, KeptApartFromGameGenerator)
{
    seedrnd(555);
    rngstaterec before = rngstate;
    vsrand(17);
    std::vector<int> a;
    for (int i = 0; i < 200; i++) a.push_back(vrnd(7));
    std::vector<float> fa;
    for (int i = 0; i < 200; i++) fa.push_back(vfrnd());
    EXPECT_EQ(rngstate.index, before.index);
    EXPECT_EQ(rngstate.shift, before.shift);
    EXPECT_EQ(rngstate.xorw, before.xorw);

    // The replay keeps the first run's order, vrnd before vfrnd, as both continue from the one
    // vsrand.
    vsrand(17);
    for (int i = 0; i < 200; i++) {
        EXPECT_EQ(vrnd(7), a[i]);
        EXPECT_GE(a[i], 0);
        EXPECT_LE(a[i], 6);
    }
    for (int i = 0; i < 200; i++) {
        EXPECT_EQ(vfrnd(), fa[i]);
        EXPECT_GE(fa[i], 0.0f);
        EXPECT_LE(fa[i], 4095.0f / 4096.0f);
    }
}

// The drawing state is a second sequence of the same generator: drawing
// from it moves neither the first state, from which the time seeders take
// their draw, nor the game's generator.
TEST(Visual, TheDrawingStateIsItsOwn)
{
    seedrnd(99);
    vsrand(5);
    rngstaterec game = rngstate;
    vrngrec first = vrng;
    dvsrand(17);
    std::vector<int> a;
    for (int i = 0; i < 300; i++) a.push_back(dvrnd(1000));
    for (int i = 0; i < 300; i++) dvfrnd();
    EXPECT_EQ(memcmp(&first, &vrng, sizeof first), 0);
    EXPECT_EQ(memcmp(&game, &rngstate, sizeof game), 0);
    // Reseeding moves the first visual state, so it has to come after the comparisons above.
    vsrand(17);
    for (int i = 0; i < 300; i++) EXPECT_EQ(vrnd(1000), a[i]) << "the same sequence, seed for seed";
    dvsrand(17);
    for (int i = 0; i < 300; i++) EXPECT_EQ(dvrnd(1000), a[i]);
}

// Runs the time seeders in a child process (a fresh call count each time) and
// returns the draws that follow, from both generators.
static std::string seededdraws(const char *seed)
{
    int fd[2];
    if (pipe(fd) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        // Set in the child alone, so the test program's own environment does not change.
        if (seed) setenv("SOV3_SEED", seed, 1);
        else unsetenv("SOV3_SEED");
        srand_time();
        seedrnd_time();
        std::string out;
        for (int i = 0; i < 20; i++) out += std::to_string(rnd(1000)) + " ";
        for (int i = 0; i < 20; i++) out += std::to_string(vrnd(1000)) + " ";
        seedrnd_time();  // a second call must not repeat the first
        for (int i = 0; i < 20; i++) out += std::to_string(rnd(1000)) + " ";
        if (write(fd[1], out.data(), out.size()) < 0) _exit(2);
        // _exit skips the exit handlers and buffered output copied from the parent, which would
        // otherwise run or be written twice.
        _exit(0);
    }
    // The parent must close its writing end, or read would never report the end of the data.
    close(fd[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fd[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

TEST(TimeSeeders, RepeatableUnderSeedVariable)
{
    std::string a = seededdraws("12345");
    std::string b = seededdraws("12345");
    std::string c = seededdraws("12346");
    // Two failed runs would both return nothing and compare equal, so an empty result is ruled out
    // first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    // Draws after the first and the second seeding differ.
    size_t first = 0, third = 0;
    // The text holds 20 game draws, 20 visual ones and 20 game draws after the second seeding.
    // Skipping 40 spaces finds the third group, skipping 20 the end of the first.
    for (int i = 0; i < 40; i++) third = a.find(' ', third) + 1;
    for (int i = 0; i < 20; i++) first = a.find(' ', first) + 1;
    EXPECT_NE(a.substr(0, first), a.substr(third));
}

// The visual generator is the standard library's own sequence, seed for
// seed, so that what it drew before it moved here it still draws.
TEST(VisualGenerator, TheStandardSequence)
{
    // The seeds from 0x80000000 up become negative as int, which tests that vsrand treats them as
    // srand does.
    for (unsigned seed : {0u, 1u, 5u, 12345u, 0x7fffffffu, 0x80000000u, 0xfffffffeu}) {
        srand(seed);
        vsrand(int(seed));
        for (int i = 0; i < 5000; i++) ASSERT_EQ(vrand(), rand()) << seed << " draw " << i;
    }
    vrngrec fresh{};
    // vseed and vnext work on a record passed in, so this sequence runs without the shared visual
    // state.
    vseed(&fresh, 1);
    srand(1);
    for (int i = 0; i < 100; i++) ASSERT_EQ(vnext(&fresh), rand());
}
