// The god designer as new-game creation and the game tools run it: the
// screens are the window's (ui/gods), reached through the hook they set as
// the program loads; without a window there is nothing to design with.
#pragma once

struct godboxesrec {
    // dg: the designer for nation n (-1: the player picks one of the era)
    // in game gname, or stand-alone into "newlords". 1 done, 0 cancelled.
    int (*dg)(int n, int era, int standalone, const char *gname);
};
extern godboxesrec godboxes;

// The designer for nation n; 0 when there is no window to design in.
int dg(int n, int era, int standalone, const char *gname);
// Runs the designer for every nation with a human player, each god saved as
// the nation's god of game gname. Without a window the gods are the ones
// already in the game's directory. Returns 1.
int designgods(int era, const char *gname);
