// The ground point under a screen point: the view ray through it searched
// against the heights near where it meets the ground.
#pragma once

// The search along the ray from the near point n to the far point f (x, y,
// z each), every step vertices in 8 x 8 blocks near the camera (camx, camz)
// or near where the ray crosses each block's height: 1 and the best point,
// or 0 and (-1, -1). Only the ray between the two points counts, so a ray
// going up or running parallel to the ground finds nothing.
int PickGroundRay(const double n[3], const double f[3], float camx, float camz, float step, float *x, float *z);
// The same for the point (mx, my) of the 800 x 600 virtual screen, y from
// the bottom, through the current viewport and matrices.
int PickGround(float camx, float camz, float mx, float my, float step, float *x, float *z);
