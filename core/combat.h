// Statistics of units derived on demand from their type, commander record,
// items, province and the game state. Nothing is stored.
#pragma once

// Path sums that getpathlvl answers besides the paths 0..8.
constexpr int PATHS_ALL = 55;      // 0..8
constexpr int PATHS_MAGIC = 53;    // 0..7
constexpr int PATHS_NOBLOOD = 56;  // 0..6

// The commander's level in the path with its blessings, items, type and
// afflictions; 0 for no commander.
int getpathlvl(int cnr, int path);
// The nation's pretender's bless level in the path; 0 for nations outside
// 0..79 and for the special sides.
int getbless(int nation, int path);
// 1 for a living-table unit that carries its god's blessing and is not the
// god itself.
int isblessed(int unr);
// Maximum hit points, at least 1; a unit outside 0..highestunit is fatal.
int getmaxhp(int unr);
