// The per-turn driver of a computer-controlled nation and the state its
// choosers share while one nation is being run.
#pragma once

#include <cstdint>

#include "core/state/units.h"

// Chooses every order of the nation for the coming turn: the choosers run
// in a fixed sequence, each giving a commander an order only when it scores
// above what the commander was given so far this turn.
void ai_run(int nation);

// The nation's set-up for the run: its kind of aggression on the first
// turn, the scores of the run and the estimate mode. A nation outside
// 0..79 is fatal "aiinit".
void aiinit(int nation);
// The difficulty bonus: gold and gems in proportion to income, and the
// research and recruitment bonuses of the run.
void ai_bonus(int nation);

// A watcher of the driver for measuring, none by default: called with the
// step 1..12 as each step of a run begins and with 13 when the run ends.
// No choice depends on it.
extern void (*aistepwatch)(int nation, int step);

// The score of the order each commander was given this run; 0 none yet.
extern int32_t aibest[MAXCOMS];
// 1: an attack is judged against the part of a province's defence that
// cannot march away; 0: against all of it.
extern int aiestimate;
// Passed with research orders.
extern int airesearchbonus;
// Added to a province's resources when the computer player recruits.
extern int airecruitbonus;
