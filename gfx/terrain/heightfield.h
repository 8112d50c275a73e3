// The one heightfield under every 3D scene: heights, point colours and the
// per-point flags of a battle map, with the file reader and writer and the
// ground-height query. The drawing of the field lives with the renderer
// (hfdraw.h); nothing here touches GL until the field has been drawn, so
// battles fought without a window load their maps through the same code.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int HFMAX = 1024;  // vertices along either side at most

// Flag bits of a height point.
constexpr uint16_t HF_BLOCKED = 0x1;
constexpr uint16_t HF_WALL = 0x2;
constexpr uint16_t HF_COLOUR5 = 0x4;
constexpr uint16_t HF_SHADED = 0x10;
constexpr uint16_t HF_NOTREES = 0x8;    // no tree of the vegetation in its cell
constexpr uint16_t HF_NOBUSHES = 0x20;  // no undergrowth in its cell, no grass on it

struct hfieldrec {
    int32_t width, depth;            // vertices along x and z
    float height[HFMAX][HFMAX];      // [x][z]
    uint16_t flags[HFMAX][HFMAX];    // [x][z], HF_ bits
    int shadowvalid;                 // the shadow map must be computed again when 0
    // One tracked block of width x depth x 36 bytes: positions (3 floats),
    // texture coordinates (2), normals (3), then the colour map (4 bytes,
    // R G B A), each indexed by x + z x width.
    void *arrays;
    float *pos, *tex, *nrm;
    uint8_t *col;
};
extern hfieldrec hfield;

// An empty field without arrays.
void InitHf();
// Every writer of flags other than 0 notes how far it wrote: flags at x below
// w and z below d may hold bits (HFMAX, HFMAX: anywhere). ClearFlags empties
// the noted part alone, so that a map load clears what the last map set
// rather than the whole 2 MB.
void NoteFlags(int w, int d);
void ClearFlags();
// Frees the arrays of the field (a block the allocator does not know is
// fatal "FHfM"), then allocates new ones for its size.
void FHfM();
void AllocHfM();
// Positions and normals of the vertices in the rectangle, clamped to the
// field, and the drawn patches there dropped; the texture coordinates of
// every vertex; both.
void UpdateRect(int x0, int z0, int w, int d);
void UpdateVertexArrays();
void UpdateTexArray();
void UpdateArrays();
// Every reader of the vertex arrays (pos, tex, nrm) calls this first: a
// field read again may have its arrays still waiting in the kept copy.
// The colours (col) are always in place.
void ReadyArrays();

// Reads a field (size, heights by column, colours) from an open file; a
// side negative or above 1024 is fatal "GetHfield, bad size". The result is
// that of the last read.
int GHF(FILE *f);
// Writes the field in the same layout; fatal "PHf: urk" without colours.
void PHF(FILE *f);
// PHF into a new file at path; fatal "SaveMap: can't open file".
void SaveMap(const char *path);

// The ground height under a point, interpolated between the four vertices
// around it; points off the field take the nearest edge. A field smaller
// than 2 x 2 has height 0 everywhere.
float HfHeight(float x, float z);
// Lowest and highest height (99999 and -99999 for an empty field).
void HfMinMax(float *mn, float *mx);
// What HfMinMax gave for the heights as the last GHF read them, kept with
// them: the answer while nothing has changed a height since.
void HfReadMinMax(float *mn, float *mx);
