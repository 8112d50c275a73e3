// The world map drawn from tile textures cut out of the province picture:
// tile (c, r) covers pixels 512c.. across and 512r.. up, each at 9 levels
// of 512 / 2^k pixels square.
#pragma once

#include <cstdint>

#include "core/base/str.h"

struct maptilesrec {
    unsigned tex[32][32][9];  // 0 where none
    int w, h;                 // the picture the tiles were made for; 0 none
    char pic[PATHLEN];
    int lastw, lasth;         // the right-most column's width, the top row's height
    unsigned background;      // made by the map drawing; 0 none
};
extern maptilesrec maptiles;

// Where the tiles become textures; tests put recorders here.
struct maptileiorec {
    unsigned (*make)(int w, int h, uint8_t *px, int alpha);
    void (*drop)(unsigned tex);
};
extern maptileiorec maptileio;

void CreateMapTextures(const char *gname, const char *pic);
void FreeMapTextures();
