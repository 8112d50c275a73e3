// Draws of the game's generator read ahead in blocks, for the walks that
// take a few hundred million of them. end() leaves the generator exactly
// where the draws taken would have left it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/rng.h"

class Drawahead {
public:
    void begin();
    void end();
    // What rnd(n) gives at this point of the stream.
    int take(int n)
    {
        if (pos >= len) refill();
        int q = pos++ + first, r = q / 500;
        return int32_t(uint32_t(n) * (low(runshift[size_t(r)])[q % 500] ^ runx[size_t(r)])) / 4096;
    }
    // The walks read the steps straight from the block: for each of the
    // draws pos .. len - 1 the pair of steps (rnd(3) - 1) it starts, as one
    // number: 3 x (its step + 1) + the next one's step + 1 (the last of the
    // block has none). refill() starts a block at pos.
    const uint8_t *pairs() const { return p9.data(); }
    int pos = 0, len = 0;
    void refill();

private:
    static constexpr int BLOCK = 1 << 14;
    static const uint16_t *low(int shift);
    std::vector<uint8_t> p9;
    // The block's runs of the table at one shift and one xor word: the
    // first starts at the table's index first, each further one at 0.
    int first = 0;
    std::vector<uint8_t> runshift;
    std::vector<uint16_t> runx;
    rngstaterec at{};  // the generator's state at the block's first draw
    long taken = 0;
    rngstaterec start{};
};

// The low 12 bits of the generator's table at a shift: with the low 12
// bits of the xor word, what a draw scales.
const uint16_t *rndlow(int shift);

// The game generator's state held by a pass that draws and passes over
// draws in order, as rnd and rndskip would; put back by end(). The pass
// may add draws to pass over to index freely; the next draw takes them
// into account.
struct Rndcursor {
    long index = 0;
    int shift = 0;
    uint32_t xorw = 0, x12 = 0;
    const uint16_t *low = nullptr;

    void begin()
    {
        index = rngstate.index;
        shift = rngstate.shift;
        xorw = rngstate.xorw;
        settle();
    }
    void end()
    {
        normal();
        rngstate = {int(index), shift, xorw};
    }
    void settle()
    {
        low = rndlow(shift);
        x12 = xorw & 0xFFF;
    }
    // Index back into the table, the draws passed over moving the shift
    // and the xor word on.
    void normal()
    {
        if (index < 500) return;
        long cycles = index / 500, s = shift + cycles;
        index %= 500;
        xorw += uint32_t(0x1011u * uint32_t(s / 17));
        shift = int(s % 17);
        settle();
    }
    // What take(n) would give, without the step; index must be normal.
    int peek(int n) const { return int32_t(uint32_t(n) * (low[index] ^ x12)) / 4096; }
    int take(int n)
    {
        normal();
        return int32_t(uint32_t(n) * (low[index++] ^ x12)) / 4096;
    }
    // take(3) twice; index is normal afterwards.
    void take3(int &a, int &b)
    {
        if (index >= 498) {
            a = take(3);
            b = take(3);
            normal();
            return;
        }
        a = int(3 * (low[index] ^ x12)) >> 12;
        b = int(3 * (low[index + 1] ^ x12)) >> 12;
        index += 2;
    }
};
