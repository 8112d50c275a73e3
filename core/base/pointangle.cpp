/*
 * Measures a segment's angle and length, skipping null outputs.
 */
#include "core/base/pointangle.h"

#include <cmath>

void PointAngle(float x0, float y0, float x1, float y1, float *angle, float *dist)
{
    float dx = x1 - x0, dy = y1 - y0;
    if (dist) *dist = sqrtf(dx * dx + dy * dy);
    float a;
    // Avoids dividing by zero; coincident points get +1.57075.
    if (dx == 0) a = dy < 0 ? -1.57075f : 1.57075f;
    else a = atanf(dy / dx) + (dx < 0 ? 3.1415f : 0.0f);
    if (angle) *angle = a;
}
