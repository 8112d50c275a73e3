// The small weather flakes of a battle (snow, rain, ash): one parameter set
// for all of them and the pool's counters. Setting them draws nothing from
// the game's generator.
#pragma once

struct grumparamrec {
    int file, sprite;  // sprite archive and number; 73 tumbles, 74 and 75 are not rotated
    float xspeed, yspeed;  // units per second
    float spare;
    float life;            // seconds given to a new flake
};
extern grumparamrec grumparam;
extern int hghgrum;   // highest flake in use; -1 none
extern int grumnext;  // where the search for a free flake starts

void setgrums(int file, int sprite, float xspeed, float yspeed, float spare, float life);
// No flakes.
void cleargrums();
