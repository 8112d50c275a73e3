// Soft discs on the ground of a random map (the decoration's shadows and
// the ground spots): first the pixels the disc paints, in the order it
// paints them, each with its squared distance to the centre; then their
// visual draws, one a pixel in that order; then all their alphas together,
// four at a time where the processor has a vector unit (the same
// operations on the same floats, so the same values); then the blending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct discpixels {
    std::vector<int> at, a;  // the pixel (row x width + column), its alpha
    std::vector<float> d2, q;
    int n = 0;

    // Room for this many pixels more.
    void room(int64_t more)
    {
        if (int64_t(at.size()) < n + more) {
            size_t size = size_t(n + more);
            at.resize(size);
            a.resize(size);
            d2.resize(size);
            q.resize(size);
        }
    }
    void add(int pixel, float dist2)
    {
        at[size_t(n)] = pixel;
        d2[size_t(n)] = dist2;
        n++;
    }
};

// The next n draws of the visual generator as vfrnd gives them, the
// generator left as n calls would leave it.
void visualdraws(float *out, int n);
// The pixels of a shadow: those of rows y0 .. y1 and columns x0 .. x1
// (inside the picture) nearer to (cx, cy) than the radius and not below
// the sea, with their draws.
void shadowpixels(discpixels &px, float cx, float cy, float r2, int x0, int x1, int y0, int y1);

// The rows x0 .. x1 of y0 .. y1 of the heights and the picture asked
// into the cache ahead of their reading: a disc's rows lie a picture's
// width apart, each on lines of its own.
void prefetchdisc(int x0, int x1, int y0, int y1);
// A shadow's alpha: a x ((radius - distance) / radius + (q - 0.5) x 0.1),
// truncated.
void shadowalphas(discpixels &r, float radius, int a);
// A ground spot's alpha: q x f x 200, halved on snow, truncated, with
// f = (radius - distance) / radius.
void spotalphas(discpixels &r, int radius, bool snow);
// BlendPixel of each pixel with its alpha.
void blendpixels(const discpixels &r, int red, int green, int blue);
