// What the ground looks like, beyond its shape: the shadows the sun casts
// along z, the colour of each vertex by terrain kind, the tints of the battle
// view's light effects, and the shape queries and edits the map loader, the
// sky and the editor use. No GL here: a changed vertex drops the display
// lists around it (DirtyPatchesAt), which does nothing until the terrain has
// been drawn, so text-only runs go through the same code.
#pragma once

#include <cstdint>

#include "gfx/terrain/heightfield.h"

// The z direction shadows fall in: +1 toward smaller z, -1 toward larger.
// A setting of the battle map.
extern float sunside;

// Shadow bytes [x][z]: 0 lit, 50, 75, 100 darkest. Valid while
// hfield.shadowvalid is set; GetShadow computes them first otherwise.
extern uint8_t hfshadow[HFMAX][HFMAX];

// Every shadow byte of the field from the sun side, by rays falling 0.5 a
// vertex from each vertex that casts one.
void CalcWorldShadows();
// The shadow byte of a vertex, clamped to the field.
int GetShadow(int x, int z);

// Mean absolute height difference to the neighbours that exist.
float Roughness(int x, int z);
// The lowest ground along row z, sampled every 16 vertices from x = 32 while
// x < width - 32, as a whole number; 99999 with no sample. The sky's horizon
// sits on it.
float RowMinHeight(int z);
// Sets one height; ignored outside the field. UpdateRect makes it seen.
void SetHeight(int x, int z, float h);

// Terrain kinds of the vertex colours.
enum {
    HFK_GRASS = 1,  // and any kind not listed
    HFK_WASTE = 2,
    HFK_SEABED = 3,
    HFK_WATER = 4,
    HFK_SWAMPWATER = 5,
    HFK_CAVE = 6,
};

// The base colour of a vertex by terrain kind, and its shade (0..0.5) from
// the shadow map; returns the shadow byte. snowscale is the height at which
// snow lies. Draws from the drawing generator: two for every kind, then what
// the kind needs. x and z are clamped to the field.
int CalcVertexColor(int kind, float snowscale, int x, int z, int *r, int *g, int *b, float *shade);
// The shade (0..0.5) the vegetation casts on a ground point; null none. The
// vegetation sets it.
extern float (*objshade)(float x, float z);

// Stores half the colour (lighting brings it back), alpha 255; ignored
// outside the field.
void SetVertexColor(int x, int z, int r, int g, int b);
// Stores a colour of channels 0..1 at full value; ignored outside the field.
void TintVertex(int x, int z, float r, float g, float b);

// The battle view's light effects tint vertices and put them back.
constexpr int MAXLITVERTS = 1000;
struct litvertrec {
    int16_t x, z;
    uint8_t r, g, b;
};
extern litvertrec litvert[MAXLITVERTS];
extern int hghlitvert;  // -1 none
// Remembers the vertex's colour, then tints it; ignored outside the field
// or with the list full.
void LightVertex(int x, int z, float r, float g, float b);
// Puts the remembered colours back, last first, and empties the list.
void RestoreLitVerts();
void ForgetLitVerts();
