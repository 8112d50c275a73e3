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
    // rnd(3) - 1, twice.
    void step2(int &a, int &b)
    {
        if (pos + 2 > len) refill();
        a = s3[size_t(pos)];
        b = s3[size_t(pos) + 1];
        pos += 2;
    }

private:
    static constexpr int BLOCK = 1 << 16;
    std::vector<uint16_t> v;
    std::vector<int8_t> s3;
    rngstaterec at{};  // the generator's state at v[0]
    int pos = 0, len = 0;
    long taken = 0;
    rngstaterec start{};
    void refill();
};
