// Steering and counting the game's draws in the tests: a test asks for a
// position of the generator whose next draws come out as it needs, and
// checks how many draws a call made.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/base/rng.h"

namespace draws {

// One draw of rnd(n) and what its result must be.
struct want {
    int n;
    std::function<bool(int)> ok;
};
inline want lt(int n, int v) { return {n, [v](int r) { return r < v; }}; }
inline want ge(int n, int v) { return {n, [v](int r) { return r >= v; }}; }
inline want eq(int n, int v) { return {n, [v](int r) { return r == v; }}; }
inline want any(int n) { return {n, [](int) { return true; }}; }

// Puts the generator at the first position, from seed 0 on, whose next
// draws meet the wants in turn. False (and the test fails) when there is
// none.
inline bool seek(const std::vector<want> &wants)
{
    for (int xorw = 0; xorw < 16; xorw++)
        for (int shift = 0; shift <= 16; shift++)
            for (int index = 0; index < 500; index++) {
                rngstaterec at = {index, shift, uint32_t(xorw * 0x1011)};
                rngstate = at;
                bool good = true;
                for (const want &w : wants)
                    if (!w.ok(rnd(w.n))) {
                        good = false;
                        break;
                    }
                rngstate = at;
                if (good) return true;
            }
    ADD_FAILURE() << "no position of the generator gives these draws";
    return false;
}

// How many draws lead from the state to the generator's present one; -1
// when it is not reached within a million.
inline int since(rngstaterec from)
{
    rngstaterec now = rngstate;
    rngstate = from;
    int n = 0;
    while (n <= 1000000 &&
           (rngstate.index != now.index || rngstate.shift != now.shift || rngstate.xorw != now.xorw)) {
        rnd(1);
        n++;
    }
    rngstate = now;
    return n > 1000000 ? -1 : n;
}

// The draws a call makes.
inline int count(const std::function<void()> &call)
{
    rngstaterec from = rngstate;
    call();
    return since(from);
}

}  // namespace draws
