// The battle checksum: one number that follows the whole state of a battle,
// so that a replay can tell whether it fights the battle that was hosted.
#pragma once

#include <cstdint>

// Reads the next number of the game's generator without taking it.
int32_t btlchecksum();
// At debug level 2 and more: every commander's body names him back, or the
// program ends ("damn inconsistency!").
void battle_incheck();
