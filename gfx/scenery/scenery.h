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
// Empties every bucket and puts each object into the bucket of its cell.
void rebuildso2b();
