// The visual effects of battles: for each row, how an emission makes its
// particles (the kind), how many, how big, how fast and in what colour.
// Built-in content (content/visfx.txt), read once at start-up. Drawing
// only: no rule reads it.
#pragma once

#include <cstdint>

constexpr int MAXVISFX = 300;
constexpr int VISFXNAME = 35;

// Bits of the kind word above its low byte, the emission kind.
constexpr uint32_t VFX_BLINK = 0x400, VFX_DAMPED = 0x800, VFX_ALPHA = 0x1000, VFX_NOLIGHT = 0x2000,
                   VFX_WEAKLIGHT = 0x4000;

struct visfxrow {
    char name[VISFXNAME + 1];
    uint32_t kind;      // low byte the emission kind 1..18, 0 nothing; flags above
    float interval;     // seconds between emissions of a moving or lasting effect; 9999 once
    float count;        // particles an emission
    float size, speed, gravity, growth;
    float colour[3];    // a negative component: random up to its size, per particle
    float alpha;
};
extern visfxrow visfx[MAXVISFX];

// Reads the built-in table; a fault in the text ends the program with the
// file and line.
void loadvisfx();
// Reads the table from a text instead (for tests).
void loadvisfxfrom(const char *file, const char *text);
