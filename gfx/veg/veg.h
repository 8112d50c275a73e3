// The vegetation of a battlefield: boxes of placed trees, undergrowth and
// grass tufts, each a pattern drawn in every cell that names it; generated
// for the province a battle is fought in, asked where trees shade the
// ground, and drawn as billboards, models, lines or waving grass. The
// tables themselves (objects, boxes, cells, the grass map) are the battle
// map's, in core/state/mapobjects.h.
#pragma once

// Vegetation kinds, offsets from vegbase (gfx/models/vantle.h).
enum {
    VK_GRASS = 34,     // grass tuft
    VK_DRYGRASS = 35,  // withered grass tuft
    VK_REEDS = 22,
};
constexpr int REEDSPEC = 9000;  // an undergrowth "terrain" that gives reeds

// The three grass boxes of the last generation (-1 none); the first two
// are used.
extern int grassbox[3];

struct windrec {
    float strength;  // 0.15; 1.0 under a storm
    float time;      // seconds of wind
    float phase;     // 0..6.283
    float gust[4];   // 0..1
};
extern windrec wind;

void InitMassBoxes();
// The next box, or -1 with the table full.
int NewMassBox();

// Chance that a plant of the province is dead or withered.
float deathchance(int heat, int growth);
// A tree's model for the province, or -1.
int PickVegKind(int heat, int growth, unsigned spec);
// An undergrowth model for the province, or -1; count is always 1.
int PickStatKind(int heat, int growth, unsigned spec, int *count);
void FillMassBox(int box, int n, int heat, int growth, unsigned spec);
void FillStatBox(int box, int n, int heat, int growth, unsigned spec);
void FillBushBox(int box, int n, int heat, int growth, unsigned spec);
void RandomMassTerrain(int heat, int growth, unsigned spec);
void AssignMassCells(int heat, int growth, unsigned spec);
// All vegetation and the ring of scenery around the battle area from
// (x0, z0), aw x ad vertices, for a province of that heat, growth and
// terrain. Draws from the game's generator and from the drawing stream of
// the visual one: a battle map's loader runs it only for a map that will
// be drawn, between the draws that keep the game's sequence independent.
void RandomTerrain(float x0, float z0, float aw, float ad, int heat, int growth, unsigned spec);

// The tree object at a point, or -1.
int ObjAtPoint(float x, float y, float z);
// How much the trees shade a ground point, 0..0.5.
float ObjShade(float x, float z);
// The extents of object n from its model's billboard.
void PMP(int n);

// Drawing one box in the cell whose corner is (x0, z0); the model drawing
// state must be set.
void DSMB(int box, int x0, int z0, int mode, float alpha1, float alpha2);
void DMB(int box, int x0, int z0, int step);
void DrawGrass(int box, int x0, int z0, int step);
void DrawGrassPatch(int box, int x0, int z0, int step);
// Every grass tuft around the camera within the drawing rectangle.
void DrawGrassField(float camx, float camy, float camz, int xmin, int zmin, int xmax, int zmax);
void UpdateWind(float seconds);
