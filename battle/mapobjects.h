// The vegetation of a battlefield as a battle-map file stores it: placed
// objects, and the boxes that group consecutive objects into one pattern.
#pragma once

#include <cstdint>

constexpr int MAXMASSOBJS = 15000;
constexpr int MAXMASSBOXES = 100;

struct massobjrec {
    float x, y, z;      // inside the cell the box is drawn in; y is 0
    float rot;          // degrees about the vertical axis
    float bright;       // 1.0 as placed
    float scale;
    float ext[4];       // billboard extents rotated into place
    int16_t kind;       // model number
};

struct massboxrec {
    int16_t first;      // first object of the box
    int16_t count;      // its objects, consecutive from first
};

extern massobjrec massobj[MAXMASSOBJS];
extern massboxrec massbox[MAXMASSBOXES];
