// The global state of the current battle that the rest of the game reads or
// sets, and the battle checksums.
#pragma once

#include <cstdint>

struct btlstaterec {
    int32_t endcondition;  // kept with each replay record; 1: exhausted units do not count
    int32_t winner;        // the side that won the last battle; 24 the special monsters
    int32_t watching;      // non-zero while a battle is being shown
    int16_t storm;         // weather of the battle
    int16_t rain;
};
extern btlstaterec btlstate;

// The province the battle is fought in; 0 is the scratch land.
extern int batland;

constexpr int NBTLCHECKS = 75;
// [0] after the set-up, [t] after battle turn t; the entries before the
// first 0 belong to a fought battle.
extern int32_t btlchecks[NBTLCHECKS];
