/*
 * Defines the drawing generator with its fixed seed, the detail distances and the sun side, and
 * measures how uneven the height field is around a vertex.
 */
#include "gfx/veg/pending.h"

#include <cmath>

#include "gfx/terrain/heightfield.h"

vrngrec vdrng = [] {
    vrngrec v{};
    vseed(&v, 1);
    return v;
}();
detaildistrec detaildist = {450, {50, 90, 250, 350}, 25};
float sunside = 1;

// Averages over the neighbours inside the field: a corner has two, and a field of one vertex has
// none and gives 0.
float Roughness(int x, int z)
{
    float h = hfield.height[x][z], sum = 0;
    int n = 0;
    auto add = [&](int nx, int nz) {
        sum += std::fabs(hfield.height[nx][nz] - h);
        n++;
    };
    if (x >= 1) add(x - 1, z);
    if (x < hfield.width - 1) add(x + 1, z);
    if (z > 0) add(x, z - 1);
    if (z < hfield.depth - 1) add(x, z + 1);
    return n > 0 ? sum / float(n) : 0.0f;
}
