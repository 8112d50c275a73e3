// A scratch field of float heights with fractal noise: the random map
// generator's terrain and the battle maps' ground. One field at a time.
#pragma once

struct randboardrec {
    float *h;        // width x height, cell (x, y) at x + y * width; null none
    int w, hgt;
    float base;      // the height of every point outside the field
};
extern randboardrec randboard;

// A new field; unless base is -1 every cell is base + noise x (r - 0.5)
// with r a visual random number, cell by cell.
void InitRandboard(int w, int h, float base, float noise);
void FreeRandboard();
float GetLevel(int x, int y);
void PutLevel(int x, int y, float v);
// A bump of height v at (cx, cy) falling off with the square of the
// distance to 0 at radius r.
void AddBump(int cx, int cy, int r, float v);
// One bump of half the field's size, four of a quarter, ... down to radius
// 1, each at a drawn point with a drawn height.
void RandomBumps(float roughness);
// A whole random height map into dst (w x h, row-major).
void CRH(int w, int h, float *dst, float base, float roughness);
// Flattens the rectangle towards a ridge-shaped plane through its mean;
// *big gets the number of cells clamped to the tolerance.
void LevelArea(int x0, int y0, int w, int h, float slope, float tolerance, int *big);
