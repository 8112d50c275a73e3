// The movement phase: armies on the march, interception, attack moves and
// the battles they bring; the patrols that hunt sneakers; the flight of
// routed units; and a counter of units that several phases use.
#pragma once

// A commander's mark on a patrol that a move-patrol made this turn: it does
// not patrol until the next.
constexpr int MOVEPATROLLED = 666;

void host_move();
void host_destealth();
// Every battle due in every province: field battles in a direction drawn
// once, then the storming of fortresses.
void battlesweep();
// Routed units in flight reach a friendly neighbour of the province they
// fled, or die.
void fleeunits();
// How well the commander's group hides (may be negative); outside
// 0..5999 fatal "stealthstr: bad cnr".
int stealthstr(int cnr);
// How well the province's owner patrols it against sneakers (at least 0);
// *patroller (may be null) tells whether a patrolling commander took part.
// usedefence adds what a province defence of 10 or more gives.
int destealthstr(int lnr, int usedefence, bool *patroller = nullptr);
// Living units of the type (-1 any) in the province (-1 any) of the nation
// (-1 any); unless countall is 1, units that keep out of sight and
// illusions are not counted. A unit of negative type is fatal "mc: bad m".
int mc(int type, int lnr, int nation, int countall);
