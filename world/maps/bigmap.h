// The map's province picture (the big map) and what is read from it: the
// province centres (one pure white pixel each) and, for a picture without a
// ".map" file, the neighbours along the red borders between them.
#pragma once

#include <cstdint>

#include "core/base/str.h"

constexpr int MAXBIGMAP = 16384;    // pixels across or up; 32 tiles of 512
constexpr int MAXCAPITALS = 1503;

struct bigmaprec {
    uint8_t *px;             // RGBA, row 0 the bottom row; null when none
    int w, h;
    char name[PATHLEN];      // the picture's file name
    char gname[PATHLEN];     // the game it was loaded for, "" none
    int transparent;         // a tile has alpha below 245
    int gen;                 // changes whenever another picture is loaded
};
extern bigmaprec bigmap;

// 1 when the picture was loaded; 0 when it is loaded already or could not
// be read (then bigmap.px is null).
int LoadBigMap(const char *gname, const char *pic);
void freebigmap();
// Loads the picture and numbers its provinces: bottom row first, left to
// right, at most 1503.
void FindCapitals(const char *gname, const char *pic);

// Province neighbours from the borders in the picture.
void FindNbors();
void FPN(int lnr, float maxdist);
// The squared distance between two centres.
float provdist(int a, int b);
// 1 when the pixel (clamped into the picture) belongs to a border.
int borderpixel(int x, int y);
// Borders crossed along the line, 0, 1 or 2 (two or more); 99 for a line
// of more than 4999 steps.
int crossings(int x0, int y0, int x1, int y1, int cooldown);
