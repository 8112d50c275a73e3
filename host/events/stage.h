// The scratch province 0, where attacks on one commander are fought: it is
// made a copy of the victim's province (or one of the places off the map),
// the fighters are brought there and back, and a commander who would flee
// the battle is made to stand for its length.
#pragma once

// Places off the map, as a unit's province.
constexpr int LOSTINVOID = -11;  // lost in time and space
constexpr int INFERNO = -12;
constexpr int COCYTOS = -13;

// Empties province 0 and makes it a copy of province lnr (1..nbrlands),
// named "<name> (special)"; or, for LOSTINVOID, INFERNO and COCYTOS, that
// place. Any other number is fatal "rep.land: bad lnr".
void repland(int lnr);

// Moves the commander's body from province from to province to, with up to
// his bodyguard allowance (5 + attribute 152) of the living units of his
// bodyguard squads that stand in from when bodyguards is set. Returns the
// allowance; from when his body is dead or elsewhere or his record free
// (nothing moves); 0 for a negative commander. A body outside the unit
// table is fatal "movetoland: bad unr".
int movetoland(int cnr, int from, int to, int bodyguards);

// A commander on a battle order that leaves the field (retreat, fire and
// flee) gets the plain order for one staged battle: saveorder keeps his
// order, restoreorder gives it back. One commander at a time.
void saveorder(int cnr);
void restoreorder();

// A report for the nation (-1 when the store refuses it); a battle report
// (MSG_BATTLE) names the province as its value 1.
int stagereport(int nation, int kind, int value, int lnr);
// After the fight: its replay seed as value 0 of a battle report.
void stageseed(int msg, int seed);
