// Drawing the ground: 8 x 8-vertex patches at four detail levels by
// distance, through compiled display lists (flat, evenly coloured blocks
// merged) or through vertex arrays; the ground-hugging grid; the detail
// texture.
#pragma once

#include <cstdint>

// Distances of the terrain: patches farther than view are not drawn; the
// three thresholds step the detail down (SetViewDistances sets all four).
struct terraindistrec {
    float view;
    float detail[3];
};
extern terraindistrec terraindist;

// The detail texture "tile.tga" (0 none) and the largest size it is made at.
extern unsigned tiletex;
extern int tiletexmax;

// Display list names per patch [x / 8][z / 8] and detail level, 0 none.
constexpr int PATCHES = 128;
extern int32_t patchlist[PATCHES][PATCHES][4];
extern int patchlistsinit;  // 0 until the first draw after FreeAllPatchLists

// The patches the view needs: corner (x, z) and detail level 0 (coarsest,
// a vertex step of 8) to 3 (finest, step 1) for a camera at (camx, camz)
// camh above the ground, within the drawing rectangle. Only patches wholly
// inside the field are given. Returns how many.
int ChoosePatches(float camx, float camh, float camz, int xmin, int zmin, int xmax, int zmax,
                  void (*fn)(int x, int z, int level, void *arg), void *arg);

// The quads a patch is drawn with through a display list: the block of size
// c at (x, z) for each, largest first, down to the step. Flat blocks of an
// even colour are one quad.
void PatchQuads(int x0, int z0, int x1, int z1, int step, void (*fn)(int x, int z, int c, void *arg), void *arg);

// The display-list path (render path above 0) and the vertex-array path.
void DrawTerrain(float camx, float camh, float camz, int xmin, int zmin, int xmax, int zmax);
void DrawTerrainVA(float camx, float camh, float camz, int xmin, int zmin, int xmax, int zmax);
// Lines of nx x nz cells on the ground, each corner lift above it.
void DrawHfGrid(float x0, float z0, int nx, int nz, float cell, float offset, float lift);

// Dropping compiled patches when the ground changes; nothing before the
// first draw.
void DirtyPatchesAt(int x, int z);
// The patches holding any vertex of the rectangle (and their neighbours).
void DirtyRect(int x0, int z0, int w, int d);
void FreePatchLists(int px, int pz);
void FreeAllPatchLists();

// "tile.tga" from the data directory, mipmapped when filtering is set.
void loadtiletex(const char *datadir, int filtering);
void freetiletex();
