// Area hits on battle squares. The owner and the land a blast is credited
// to may be set for the next blast only; it takes them and resets them.
#pragma once

extern int blastoverland;   // -1 none
extern int blastoverowner;  // -1 the shooter's own side

// A blast of the effect on the square and the area around it, by unr (-1
// none); the damage it did.
int blastsquare(int unr, int x, int y, int dmg, int aoe, int effect, int spec, int explspr, int explsize, int power,
                int path);
