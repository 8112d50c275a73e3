// The global enchantment phase.
#pragma once

#include <cstdint>

void host_ench();

// Set by a wish for a death match: the enchantments phase schedules one
// this turn and clears it.
extern int16_t arenarequest;
