// The drawing kit of the data generators: a floating-point RGBA canvas with
// shapes given by their signed distance (so edges come out smooth without
// supersampling), value noise, and the ways out to a sprite or a picture.
// Every generated sprite and picture is drawn with it, in one manner: soft
// light from the upper left, a dark rim round figures, muted colours.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/gendata/trswriter.h"

struct Col {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Col rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
inline Col mix(Col x, Col y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// Brightness times k, alpha kept.
inline Col lit(Col c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smooth(float e0, float e1, float v)
{
    float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A small deterministic generator: the same seed draws the same art.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    float next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s >> 8) / float(1 << 24);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Value noise in 0..1 over a lattice of cells of the given size; with a
// period (in cells) it repeats, for textures that tile.
float noise(float x, float y, float cell, uint32_t seed, int period = 0);
// Several octaves of it, from the coarse cell down, summed to 0..1.
float fractal(float x, float y, float cell, int octaves, uint32_t seed, int period = 0);

// Signed distances (negative inside) of the shapes the generators draw.
float sdcircle(float x, float y, float cx, float cy, float r);
float sdellipse(float x, float y, float cx, float cy, float rx, float ry);
float sdbox(float x, float y, float x0, float y0, float x1, float y1, float round = 0);
// A stroke from (ax, ay) to (bx, by) of half-width r.
float sdsegment(float x, float y, float ax, float ay, float bx, float by, float r);
// A convex polygon, its corners in either turning order.
float sdpolygon(float x, float y, const std::vector<std::pair<float, float>> &pts);

struct Canvas {
    int w, h;
    std::vector<Col> px;  // row 0 the top row; alpha 0 where nothing is drawn
    std::vector<uint8_t> shadow;  // where the ground shadow lies
    Canvas(int w_, int h_, Col fill = {0, 0, 0, 0})
        : w(w_), h(h_), px(size_t(w_) * h_, fill), shadow(size_t(w_) * h_, 0)
    {
    }
    Col &at(int x, int y) { return px[size_t(y) * w + x]; }
    const Col &at(int x, int y) const { return px[size_t(y) * w + x]; }
    // Lays c over the pixel with the given share of coverage.
    void over(int x, int y, Col c, float cover);
    // Fills the shape whose distance d(x, y) the caller gives, within the
    // box, coloured by c(x, y); pixel centres are at half units.
    template <class D, class C>
    void shape(float x0, float y0, float x1, float y1, D d, C c)
    {
        int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
        int ix1 = std::min(w, int(std::ceil(x1)) + 1), iy1 = std::min(h, int(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; y++)
            for (int x = ix0; x < ix1; x++) {
                float fx = x + 0.5f, fy = y + 0.5f;
                float cover = clamp01(0.5f - d(fx, fy));
                if (cover > 0) over(x, y, c(fx, fy), cover);
            }
    }
    // The same in one colour, lit from the upper left over the shape's box
    // when light is above 0.
    template <class D>
    void flat(float x0, float y0, float x1, float y1, D d, Col c, float light = 0)
    {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, sx = std::max(1.0f, (x1 - x0) / 2),
              sy = std::max(1.0f, (y1 - y0) / 2);
        shape(x0, y0, x1, y1, d, [&](float x, float y) {
            float k = 1 - light * ((x - cx) / sx + (y - cy) / sy) * 0.5f;
            return lit(c, k);
        });
    }
    void circle(float cx, float cy, float r, Col c, float light = 0.35f);
    void ellipse(float cx, float cy, float rx, float ry, Col c, float light = 0.35f);
    void box(float x0, float y0, float x1, float y1, Col c, float round = 0, float light = 0);
    void stroke(float ax, float ay, float bx, float by, float r, Col c);
    void polygon(const std::vector<std::pair<float, float>> &pts, Col c, float light = 0);
    // A dark rim one pixel wide round everything drawn (sprites read better
    // small with it).
    void rim(Col c = {0.08f, 0.06f, 0.05f, 1});
    // The figure's shadow on the ground: an ellipse of the archive's shadow
    // colour, shown where nothing opaque is drawn.
    void groundshadow(float cx, float cy, float rx, float ry);
    // Mirrored left to right.
    void mirror();

    // The sprite as stored: pixels of alpha 0.5 or more opaque (laid over
    // the rim colour so the edge stays dark), shadow where marked, the
    // rest transparent.
    TrsSprite sprite(bool rle) const;
    // The same, raw or run-length, whichever stores smaller.
    TrsSprite sprite() const;
    // Bytes of RGBA with row 0 the bottom row, as pictures are written.
    std::vector<uint8_t> bottomup() const;
};
