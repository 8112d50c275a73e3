// Textures from one sprite of a sprite archive in memory, coloured on the
// way: shaded into alpha, tinted and brightened.
#pragma once

#include "gfx/sprites/trs.h"

// Shade types (how alpha is made).
enum {
    SHADE_OPAQUE = 0,    // alpha 255
    SHADE_WHITEKEY = 1,  // near white transparent
    SHADE_BRIGHT = 2,    // brightness as alpha (white on black, the font)
    SHADE_DARK = 3,      // darkness as alpha, lightened a little
    SHADE_STORED = 4,    // alpha as stored (the archive's shadow half clear)
    SHADE_GREY = 5,      // grey, alpha as stored
};
// Tint kinds.
enum {
    TINT_NONE = 0,
    TINT_INVERT = 1,
    TINT_COLOUR = 2,  // times the tint colour (SetTintColour) / 256
    TINT_WARM = 3,    // a warm tone drawn from the visual generator
};

// What the last cst measured: the rightmost column holding a pixel with
// alpha above 0 (-1 none) and the largest alpha in that column, which give
// the font its glyph widths, and the sprite's size.
struct sprmetricsrec {
    int right, edge, w, h;
};
extern sprmetricsrec sprmetrics;

// The colour tint kind 2 multiplies by, each 0..256.
void SetTintColour(int r, int g, int b);

// A texture of the sprite (rows turned bottom-up for GL), with alpha unless
// the shade type is 0. Brightness is per cent. A damaged archive or a
// sprite number outside it is fatal.
unsigned cst(trsfile t, int sprite, int shade, int tint, int brightness, int wrap);

// The same pixels as RGBA32, rows from the bottom, as cst hands them to
// the texture (a tracked block the caller frees); fills sprmetrics.
uint8_t *cstpixels(trsfile t, int sprite, int shade, int tint, int brightness, int *w, int *h);
