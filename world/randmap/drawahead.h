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
        return int32_t(uint32_t(n) * v[size_t(pos++)]) / 4096;
    }
    // The walks read the steps straight from the block: rnd(3) - 1 of
    // the draws pos .. len - 1. refill() starts a block at pos.
    const int8_t *steps() const { return s3.data(); }
    int pos = 0, len = 0;
    void refill();

private:
    static constexpr int BLOCK = 1 << 16;
    std::vector<uint16_t> v;
    std::vector<int8_t> s3;
    rngstaterec at{};  // the generator's state at v[0]
    long taken = 0;
    rngstaterec start{};
};
