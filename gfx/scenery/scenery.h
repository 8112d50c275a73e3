// The static scenery objects of a battlefield as its battle map places
// them: models or sprites standing at fixed points, sorted into buckets by
// the 16 x 16-vertex cell they stand in.
#pragma once

#include <cstdint>

constexpr int MAXSTATOBJS = 10000;
constexpr int STATCELLS = 64;      // buckets along each side
constexpr int STATBUCKET = 128;    // objects one bucket holds

struct statobjrec {
    float x, y, z;
    float rot;         // degrees about the vertical axis
    float bright;      // grey level, 1.0 normally
    float scale;
    int16_t file;      // sprite archive, -1 for a model
    int16_t kind;      // sprite number or model row; -1 marks a free slot
    int16_t fade;      // 0 idle, 1 rising, 2 falling
    float phase;       // 0 hidden, 0.5 billboard, 1 full model
};
extern statobjrec statobj[MAXSTATOBJS];
extern int hghstatobj;  // -1 none
// Object numbers by cell, [x / 16][z / 16], ended by -1 unless full.
extern int16_t statbucket[STATCELLS][STATCELLS][STATBUCKET];

// No objects and every bucket empty.
void clearstatobjs();
// The first free slot (hidden, not fading), or -1 with all 10000 in use.
int newstatobj();
// An object of a sprite file (-1 a model) and kind, in its bucket; its
// number, or -1 for a negative kind or a full pool.
int addstatobj(int file, int kind, float x, float y, float z, float rot, float scale, float bright);
// Puts object n into the bucket of its cell (not a free slot; a full
// bucket leaves it undrawn).
void so2b(int n);
// Empties every bucket and puts each object into the bucket of its cell.
void rebuildso2b();
// The object nearest to a ground point, or -1.
int neareststat(float x, float z);
// The objects in the rectangle stand fully drawn from the first frame.
void markstatobjs(float x0, float z0, float w, float d);

// The scenery pass of a frame: the cells around the camera within the
// drawing rectangle, back to front, their objects and vegetation at a
// detail that falls with distance; seconds moves the fades on.
void drawstatobjs(float camx, float camy, float camz, int xmin, int zmin, int xmax, int zmax, float seconds);
// The objects of one cell: models of a view class below minclass fade
// out, those up to maxclass settle as billboards, those above it rise to
// full models, at a quarter of the way a second.
void drawstatcell(int cx, int cz, int minclass, int maxclass, float seconds);
