// The small weather flakes of a battle and the snowy backdrop (snow, rain,
// ash): one parameter set for all of them, a pool that moves them and the
// drawing of those in view. Visual only: their random numbers come from the
// drawing generator.
#pragma once

struct grumparamrec {
    int file, sprite;  // sprite archive and number; 73 tumbles, 74 and 75 are not rotated
    float xspeed, yspeed;  // units per second
    float spare;
    float life;            // seconds given to a new flake
};
extern grumparamrec grumparam;

struct grumrec {
    float x, y, z;
    float a1, a2;  // degrees about the vertical axis, then the x axis
    float life;    // seconds; 0 or less a free slot
};
constexpr int MAXGRUMS = 25000;
extern grumrec grum[MAXGRUMS];
extern int hghgrum;   // highest flake in use; -1 none
extern int grumnext;  // where the search for a free flake starts

void setgrums(int file, int sprite, float xspeed, float yspeed, float spare, float life);
// A flake at (x, y, z): its slot, or -1 with the pool full.
int addgrum(float x, float y, float z);
// n flakes at random in the box from (x, y, z) of size (dx, dy, dz).
void addgrums(int n, float x, float y, float z, float dx, float dy, float dz);
// Removes the flakes below the ground; how many.
int cullgrums();
void movegrums(float seconds);
// The flakes between the camera's z less half the fog distance and the
// camera's z.
void drawgrums(float camz, float fogdist);
// No flakes.
void cleargrums();
