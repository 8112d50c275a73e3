// Paths over the province map: which neighbour an army enters next on its
// way to a province, and whether the target lies within this turn's reach.
// Hosting's movement rules and the computer players ask the same question
// and must get the same answer.
#pragma once

#include <cstdint>

#include "core/state/lands.h"

// Bits of the movement word beyond those the army's own rules give: sea
// moves cost like own land and a target need not be a neighbour.
constexpr int MOVE_FREEPASSAGE = 0x10000;
constexpr int MOVE_POINTS = 0xff;
constexpr int MOVE_SEA = 0x100;
constexpr int MOVE_LAND = 0x200;
constexpr int MOVE_FLY = 0x400;
constexpr int MOVE_FOREST = 0x1000;
constexpr int MOVE_MOUNTAIN = 0x2000;
constexpr int MOVE_WASTE = 0x4000;
constexpr int MOVE_SWAMP = 0x8000;

// Distances to the last target asked for, per province 1..nbrlands; 9999
// where no path was found.
constexpr int NODIST = 9999;
extern int16_t aidist[MAXLANDS];

// The neighbour of from that lies nearest to the target for an army of the
// nation with the movement word (the first of equal ones), 0 when there is
// none; *ok is 1 when that neighbour's distance is at most 100. No draws.
int findpath(int nation, int from, int to, int moveflags, int *ok);
// The fill of the distances from lnr at distance d outwards, for provinces
// below limit; lnr below 0 is fatal "ai_setdist: bad lnr".
void ai_setdist(int nation, int lnr, int moveflags, int d, int limit);
// What entering the province costs; lnr below 0 is fatal "ai_movecost: bad lnr".
int ai_movecost(int nation, int lnr, int moveflags);
