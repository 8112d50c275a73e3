// The screens the map screen opens that are not drawn yet. Each entry logs
// its call (debug level 1) and returns at once, giving nothing; its screen
// replaces the entry here when it arrives.
#pragma once

// The army set-up is ui/army's.
#include "ui/army/setup.h"
// The fort box and the site box are ui/info's.
#include "ui/info/infoboxes.h"
// The in-game Settings menu; it may set leavegame.
int settingsmenu(int nation, const char *gname, int turn, int gamenr, int computer);
// The player left the game from the Settings: the map screen returns.
extern int leavegame;
