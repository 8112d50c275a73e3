// The random map generator's state: one map at a time, global, kept after
// a run for the map file that goes with the picture.
#pragma once

#include <cstdint>

constexpr int MAXNOCONNECT = 500;
constexpr int MAXSTUFF = 50000;
constexpr int MAXRIVERPATH = 15;

struct stuffrec {
    int x, y;         // picture coordinates, y from the bottom row
    int16_t spr;      // sprite of the map-stuff archive
    int16_t size;     // pixels
};

struct rmapstaterec {
    int w, h;
    float *heights;          // w x h, row-major; null none
    float sealevel, realsea, deeplevel, deeppart, mountlevel, realmount;
    float mindist;           // the least distance between centres
    int16_t *raster;         // province of each pixel, 0 none; null none
    uint8_t *pic;            // RGBA, w x h; null none
    int treestyle, snow, transsea;
    int impassable;          // border mountains cannot be crossed
    int nbmount;             // border mountains to make
    int nnocon;
    int16_t nocon[MAXNOCONNECT][2];
    int nstuff;
    int stufffull;           // an item found the list full (logged once)
    stuffrec stuff[MAXSTUFF];
    int riverlast;           // index of the last river province, -1 none
    int16_t river[MAXRIVERPATH];
};
extern rmapstaterec rmap;

// The height of the pixel, x and y clamped into the picture.
float MapHeight(int x, int y);
// The fraction of the pixels on every second row and column, from (0, 0),
// whose height is below the level.
float PartBelow(float level);
// Sorts the sample PartBelow counts in; again whenever the heights change
// before PartBelow is asked.
void SamplePartBelow();
void FreePartBelow();
// Twice the size: every pixel, raster cell and height a 2 x 2 block, every
// centre and mindist doubled.
void DoubleMap();
// Half the size: picture channels the rounded mean of each 2 x 2 block,
// raster and heights its first cell, centres and mindist halved.
void HalveMap();
// A status line on standard output in text-only mode or at debug level 1.
// Each line also goes to the hook when one is set (the benchmark times the
// stages by them).
void rmstatus(const char *format, ...) __attribute__((format(printf, 1, 2)));
extern void (*rmstatushook)(const char *line);
// Frees the picture, raster and heights.
void freermap();
