// Painting a random map's picture: colours by height, noise and spots on
// the ground, and soft province borders. No pixel but a province centre is
// ever pure white.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/randmap/rmapstate.h"

struct rmapcolours {
    int ground[4], sea[4], deep[4], shallow[4];
};

void ColorMap();
// The four colours the last ColorMap chose.
const rmapcolours &mapcolours();
void PutPixel(int x, int y, int r, int g, int b, int a);

// Pure white marks a province centre and nothing else.
inline void rmapnotwhite(uint8_t *p)
{
    if (p[0] == 255 && p[1] == 255 && p[2] == 255) p[0] = p[1] = p[2] = 254;
}
// Each colour channel (old x (255 - a) + new x a) / 255, the alpha byte
// kept. Inline: shadows and noise blend most pixels many times.
inline void BlendPixel(int x, int y, int r, int g, int b, int a)
{
    if (x < 0 || y < 0 || x >= rmap.w || y >= rmap.h) return;
    uint8_t *p = rmap.pic + (size_t(y) * size_t(rmap.w) + size_t(x)) * 4;
    // A shadow's jitter can take its edge below 0: that blends nothing
    // rather than wrapping the colour bytes.
    a = a < 0 ? 0 : a > 255 ? 255 : a;
    p[0] = uint8_t((p[0] * (255 - a) + r * a) / 255);
    p[1] = uint8_t((p[1] * (255 - a) + g * a) / 255);
    p[2] = uint8_t((p[2] * (255 - a) + b * a) / 255);
    rmapnotwhite(p);
}
void GroundNoise();
void GroundSpot(int x, int y, int r);
void DrawBorders(int progress);
float BorderDist(int x, int y, int r);
int IsBorder(int x, int y);
void CentrePixels();
