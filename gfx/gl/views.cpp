/*
 * Sets up the 3D and 2D projections and works out which terrain tiles the camera can see. For a
 * scene, Set3D resets the matrices and CameraTransform then adds the camera. UnprojectGround reads
 * both matrices back from GL, so VisibleTiles is only right while they are in place.
 */
#include "gfx/gl/views.h"

#include <SDL_opengl.h>
#include <cmath>

#include "gfx/gl/camera.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/window/window.h"

#include <GL/glu.h>

float viewdistance = 450;
visiblerec visibletiles = {0, 0, 0, 0};

void Set3D()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float aspect = screenh > 0 ? float(screenw) / float(screenh) : 1.0f;
    // The far plane reaches the corner of a cube with half side viewdistance: at 450 it lies at
    // about 779, beyond the sky roof's corners at about 691.
    gluPerspective(60.0, aspect, 1.0, std::sqrt(3.0f) * viewdistance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void Set2D()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screenw, 0, screenh, -1, 1);
    // Leaves the modelview matrix selected, so later transforms do not alter the projection.
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
}

// GL applies the last call to a vertex first: the world moves to the eye, then turns by heading,
// then by pitch.
void CameraTransform()
{
    glRotatef(camera.pitch, 1, 0, 0);
    glRotatef(camera.heading, 0, 1, 0);
    glTranslatef(-camera.x, -(camera.y + camera.eyeheight), -camera.z);
}

// Here sy counts from the bottom, as GL window coordinates do. The ray runs from t = 0 at the far
// plane to t = 1 at the near one: with near y 100, far y -300 and height 0, t = 300 / 400 = 0.75.
// A ray that misses the plane is cut to one of its ends.
void UnprojectGround(float sx, float sy, float height, float *x, float *z)
{
    GLdouble model[16], proj[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, vp);
    GLdouble n[3] = {0, 0, 0}, f[3] = {0, 0, 0};
    gluUnProject(sx, sy, 0.0, model, proj, vp, &n[0], &n[1], &n[2]);
    gluUnProject(sx, sy, 1.0, model, proj, vp, &f[0], &f[1], &f[2]);
    double t;
    if (height < f[1]) t = 0;
    else if (height > n[1]) t = 1;
    // A ray parallel to the plane and in it: the far point, never 0 / 0.
    else if (n[1] == f[1]) t = 0;
    else t = (height - f[1]) / (n[1] - f[1]);
    *x = float(f[0] + t * (n[0] - f[0]));
    *z = float(f[2] + t * (n[2] - f[2]));
}

void VisibleTiles(float low, float high)
{
    float x, z;
    // The screen centre seeds the bounds, which each corner can then only widen.
    UnprojectGround(screenw / 2.0f, screenh / 2.0f, (low + high) / 2, &x, &z);
    float minx = x, maxx = x, minz = z, maxz = z;
    auto extend = [&](float sx, float sy, float h) {
        UnprojectGround(sx, sy, h, &x, &z);
        if (x < minx) minx = x;
        if (x > maxx) maxx = x;
        if (z < minz) minz = z;
        if (z > maxz) maxz = z;
    };
    float w = float(screenw), h = float(screenh);
    extend(0, 0, high);
    extend(w, 0, high);
    extend(0, 0, low);
    extend(w, 0, low);
    extend(0, h, low);
    extend(w, h, low);
    // Compared as a float before the cast, since far points can exceed the int range.
    auto clamp = [](float v, int hi) { return v < 0 ? 0 : v > hi ? hi : int(v); };
    int wx = hfield.width - 1, dz = hfield.depth - 1;
    if (wx < 0) wx = 0;
    if (dz < 0) dz = 0;
    // One tile of margin on each side: with width 128, a maxx of 130.4 becomes 131.4 and is cut to
    // 127. An empty heightfield gives 0 throughout.
    visibletiles.minx = clamp(minx - 1, wx);
    visibletiles.minz = clamp(minz - 1, dz);
    visibletiles.maxx = clamp(maxx + 1, wx);
    visibletiles.maxz = clamp(maxz + 1, dz);
}
