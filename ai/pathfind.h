// Paths over the province map: which neighbour an army enters next on its
// way to a province, and whether the target lies within this turn's reach.
// Hosting's movement rules and the computer players ask the same question
// and must get the same answer.
#pragma once

#include <cstdint>

#include "core/state/lands.h"

// The movement word of an army (all 32 bits count): its map move points in
// the low byte, then the kinds of province it may enter and the terrain it
// crosses at no extra cost. MOVE_FREEPASSAGE is set by callers only: sea
// moves cost like own land and a target need not be a neighbour.
constexpr int MOVE_POINTS = 0xff;
constexpr int MOVE_SEA = 0x100;
constexpr int MOVE_LAND = 0x200;
constexpr int MOVE_FLY = 0x400;
constexpr int MOVE_FOREST = 0x1000;
constexpr int MOVE_MOUNTAIN = 0x2000;
constexpr int MOVE_WASTE = 0x4000;
constexpr int MOVE_SWAMP = 0x8000;
constexpr int MOVE_FREEPASSAGE = 0x10000;

// Distances to the last target asked for, per province 1..nbrlands; NODIST
// where no path was found.
constexpr int NODIST = 9999;
extern int16_t aidist[MAXLANDS];

// The neighbour of from that lies nearest to the target for an army of the
// nation with the movement word (the first of equal ones), 0 when there is
// none; *ok is 1 when that neighbour's distance is at most 100 (the army
// gets there this turn). A neighbour out of reach this turn is still
// returned, with *ok 0. No draws.
int findpath(int nation, int from, int to, int moveflags, int *ok);
// Distances from lnr outwards, lnr itself at d: a province is reached from
// a neighbour whose distance is below limit, at that distance plus its own
// entering cost, and only lowered, never raised. lnr below 0 is fatal
// "ai_setdist: bad lnr".
void ai_setdist(int nation, int lnr, int moveflags, int d, int limit);
// What entering the province costs the army; lnr below 0 is fatal
// "ai_movecost: bad lnr".
int ai_movecost(int nation, int lnr, int moveflags);
