// The 3D and 2D projections, the unprojection of window points onto the
// ground and the rectangle of the heightfield the view can see.
#pragma once

// The far view distance of the battle camera (projection, fog, sky),
// as the battle detail level sets it.
extern float viewdistance;

// The heightfield rectangle VisibleTiles found, read by the terrain,
// vegetation and scenery drawers.
struct visiblerec {
    int minx, minz, maxx, maxz;
};
extern visiblerec visibletiles;

void Set3D();
void Set2D();
// Where the view ray through window pixel (sx, sy), y from the bottom, meets
// the plane y = height; needs the camera's matrices set.
void UnprojectGround(float sx, float sy, float height, float *x, float *z);
void VisibleTiles(float low, float high);
// The camera's rotation and translation on the model-view matrix.
void CameraTransform();
