// Billboard particles for spell effects, sparks, clouds and status effects,
// and the emitters (founts) a battle map places. Visual only: their random
// numbers come from the drawing generator and nothing in the rules reads
// them.
#pragma once

#include <cstdint>

// Particle flags.
constexpr int16_t PF_ALPHA = 1;    // alpha-blended, otherwise additive
constexpr int16_t PF_BLINK = 2;    // blinks
constexpr int16_t PF_DAMPED = 4;   // motion slows down
constexpr int16_t PF_NOLIGHT = 8;  // casts no light on the ground
constexpr int16_t PF_WEAKLIGHT = 16;

struct particle {
    int16_t flags;
    float x, y, z;
    float vx, vy, vz;  // units per second
    float gravity;     // taken from vy per second
    float size;        // edge of the quad; 0 a free slot
    float growth;      // per second: size grows by this fraction, alpha falls by this much
    float red, green, blue, alpha;
};

constexpr int MAXPARTS = 48053;
extern particle part[MAXPARTS];
extern int hghpart;   // highest slot in use; -1 none
extern int partnext;  // where the search for a free slot starts
extern int maxparts;  // slots that may be used, 0..MAXPARTS

// A particle at rest: the slot, or -1 with the pool full.
int addpart(float x, float y, float z, float size, int flags, float red, float green, float blue, float alpha);
// A particle flying off at random up to speed / 2 along each axis, alpha 1.
int addpartrnd(float x, float y, float z, float speed, float gravity, float size, float growth, int flags,
               float red, float green, float blue);
// count particles of addpartrnd, each rising at vy.
void partring(float x, float y, float z, float red, float green, float blue, float vy, float size, int count,
              float speed, float gravity, float growth, int flags);
// Up to count faint particles in a disc of the radius, standing in the x-y
// plane (thinner near the centre).
void partburst(float x, float y, float z, float radius, float red, float green, float blue, int count, float size);
void killpart(int slot);
void moveparts(float seconds);
void drawparts();
void clearparts();
// How many slots may be used: negative counts as 0, above the pool as the pool.
void setmaxparts(int n);
void loadparttex(const char *datadir);
void freeparttex();
// The drift of the flying scene: particles the camera (at z camz) passes
// go, those ahead fade in.
void driftparts(float camz);

struct fount {
    uint32_t key;  // owner tag; 0 a free slot
    int count;     // particles per emission
    int flags;
    float interval, countdown;  // seconds
    float x, y, z;
    float speed, gravity, growth;
    float red, green, blue, alpha;
};
constexpr int MAXFOUNTS = 250;
extern fount founts[MAXFOUNTS];
extern int hghfount;  // -1 none

// An emitter: the slot, or -1 (logged "out of founts") with all in use.
int addfount(uint32_t key, float interval, float first, float x, float y, float z, float red, float green,
             float blue, int count, float speed, float gravity, float growth);
void delfount(uint32_t key);
void movefounts(float seconds);
