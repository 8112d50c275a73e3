/*
 * Writes test values straight into the game's lists as 16-bit numbers; callers must keep indexes
 * in range.
 */
#include "ui/stats/tests/gametables.h"

#include <cstdint>

#include "core/state/gamelists.h"

void setlastturn(int turn) { endstats.lastturn = int16_t(turn); }
void setstat(int series, int turn, int nation, int value) { endstats.series[series][turn][nation] = int16_t(value); }
void sethof(int entry, int cnr) { score[entry] = int16_t(cnr); }
