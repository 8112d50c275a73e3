// The in-game Settings menu the map screen opens while a nation plays its
// turn, and the leave-game flag its two quits set.
#pragma once

// Set by "Quit without saving" and "Save game and quit": the map screen and
// the turn play above it unwind to the Main Menu without writing anything
// more; the Main Menu clears it, and so does the tutorial after its game.
extern int leavegame;

// The Settings of the nation's turn until "Exit", a quit or a box that
// gives nothing; the last id. "Save game and quit" writes the nation's
// orders file with the other four arguments, as ending the turn does.
int settingsmenu(int nation, const char *gname, int turn, int gamenr, int computer);

// "Active Mods": the mods the loaded game was created with; 9 when left.
int viewmods();

// The names of a computer player's level (0..5) and type (0..3); "?" for a
// value no table row has.
const char *ailevelname(int level);
const char *aitypename(int type);
