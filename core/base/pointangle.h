// The direction and distance from one point to another on the screen or
// the map: the angle whose cosine steps x and whose sine steps y.
#pragma once

// angle = atan(dy / dx), plus 3.1415 when dx < 0, and +-1.57075 by the
// sign of dy when dx = 0; the callers' turning tests rely on exactly these
// constants.
void PointAngle(float x0, float y0, float x1, float y1, float *angle, float *dist);
