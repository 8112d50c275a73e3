// Stand-ins for what the terrain's own work brings (the drawing stream of
// the visual generator, the detail distances, roughness and the sun side),
// until it is on the main line; then this file goes.
#pragma once

#include "core/base/rng.h"

extern vrngrec vdrng;
inline float dvfrnd() { return float(vnext(&vdrng) & 0xFFF) / 4096.0f; }

struct detaildistrec {
    float view;
    float scenery[4];
    float vegetation;
};
extern detaildistrec detaildist;
extern float sunside;
float Roughness(int x, int z);
