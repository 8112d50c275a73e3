// The global enchantment phase.
#pragma once

#include <cstdint>

// The phase of the turn: the strikes, gifts and curses of the global
// enchantments, the raids that follow them, the arena death match, the
// expiry of enchantments and the scheduling of the next match.
void host_ench(int turn);

// Set by a wish for a death match: the enchantments phase schedules one
// this turn and clears it.
extern int16_t arenarequest;
