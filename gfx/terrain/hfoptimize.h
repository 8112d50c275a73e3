// Simplifying the ground once a battle map is loaded: nearly flat, evenly
// coloured blocks become exactly flat, so that the display lists can draw
// them as single quads. The deviations are the display-list path's test too.
#pragma once

// The largest absolute difference between the mean of HfHeight over the
// sample points (x + i step, z + j step), i and j from 0 to w / step and
// d / step, and a sample.
float HeightDev(int x, int z, int w, int d, int step);
// The largest spread (maximum minus minimum) of red, green or blue over the
// vertices of the block, both ends included, as a whole number; fatal
// without a colour map.
int MaxColDev(int x, int z, int w, int d);
// Every sample point of the block at the step but its four corners takes the
// bilinear interpolation of the corner heights.
void MergeBlock(int x, int z, int w, int d, int step);

struct optimizecount {
    int flattened;  // blocks made flat
    int rejected;   // flat enough but too unevenly coloured
};
// Blocks of 8, 4 and 2 vertices flat within 0.25, 0.125 and 0.0625 and
// coloured within 16 are merged. The caller rebuilds the arrays.
optimizecount OptimizeWorld();
