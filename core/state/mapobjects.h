// The vegetation of a battlefield as a battle-map file stores it: placed
// objects, the boxes that group consecutive objects into one pattern, and
// which box covers each cell of the heightfield.
#pragma once

#include <cstdint>

constexpr int MAXMASSOBJS = 15000;
constexpr int MAXMASSBOXES = 100;
constexpr int MASSCELLS = 64;  // 16 x 16-vertex cells along each side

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
extern int hghmassobj;  // -1 none
extern int hghmassbox;  // -1 none; box 0 is always empty
// The tree box and the undergrowth box of each cell, [x / 16][z / 16];
// the grass box of each vertex, [x][z]. 0 = none.
extern int16_t masscells[MASSCELLS][MASSCELLS];
extern int16_t statcells[MASSCELLS][MASSCELLS];
extern int16_t grassmap[1024][1024];

// No boxes and every cell bare; the objects stay until the caller drops them.
// The grass map (two megabytes) is filled again only after a grass box was
// written into it: every writer of grassmap calls notegrass first.
void ResetMassBoxes();
void notegrass();
