// Soft discs on the ground of a random map (the decoration's shadows and
// the ground spots), painted a row at a time: first the pixels of the row
// the disc paints, in column order, each with its squared distance to the
// centre and its visual draw; then all their alphas together, four at a
// time where the processor has a vector unit (the same operations on the
// same floats, so the same values); then the blending.
#pragma once

#include <cstddef>
#include <vector>

struct discrow {
    std::vector<int> x, a;
    std::vector<float> d2, q;
    int n = 0;

    void clear(int room)
    {
        n = 0;
        if (int(x.size()) < room) {
            x.resize(size_t(room));
            a.resize(size_t(room));
            d2.resize(size_t(room));
            q.resize(size_t(room));
        }
    }
    void add(int col, float dist2, float draw)
    {
        x[size_t(n)] = col;
        d2[size_t(n)] = dist2;
        q[size_t(n)] = draw;
        n++;
    }
};

// A shadow's alpha: a x ((radius - distance) / radius + (q - 0.5) x 0.1),
// truncated.
void shadowalphas(discrow &r, float radius, int a);
// A ground spot's alpha: q x f x 200, halved on snow, truncated, with
// f = (radius - distance) / radius.
void spotalphas(discrow &r, int radius, bool snow);
// BlendPixel of each pixel of the row with its alpha.
void blendrow(const discrow &r, int y, int red, int green, int blue);
