/*
 * Moves the camera along a keyframe path or by the keys, lifting it clear of the heightfield after
 * each move. SetCamPath fills the keys, and FollowCamPath blends the current pair and overwrites
 * position and angles. KeyCamera turns held keys into steps for MoveCamera, which, unless free
 * movement is on, keeps the camera near the field that camerafield reports and derives the pitch
 * from where it stands.
 */
#include "gfx/gl/camera.h"

#include <cmath>

#include "gfx/terrain/heightfield.h"
#include "gfx/window/input.h"

camerarec camera;
int bgd3d_freemove = 0;
int keypadcam = 1;
campathrec campath;

static camfieldrec nofield() { return {0, 0, 0, 0}; }
camfieldrec (*camerafield)() = nofield;

void ResetCamPath()
{
    campath.at = 0;
    campath.t = 0;
}

void SetCamPath(int preset)
{
    auto set = [](int k, float x, float y, float z, float pitch, float heading, float roll) {
        float *p = campath.key[k];
        p[0] = x, p[1] = y, p[2] = z, p[3] = pitch, p[4] = heading, p[5] = roll;
    };
    // An unknown preset leaves all keys at 0. The place along the path is kept; ResetCamPath
    // rewinds it.
    for (auto &k : campath.key)
        for (float &v : k) v = 0;
    campath.segments = 1;
    switch (preset) {
    case 1: {
        // Ground heights are read once, here, so the field and heightfield must be in place before
        // the call.
        camfieldrec f = camerafield();
        set(0, f.ox + 50, HfHeight(f.ox + 50, f.oz + 50) + 10, f.oz + 50, 30, 10, 0);
        set(1, f.ox, HfHeight(f.ox, f.oz + 70) + 40, f.oz + 70, 45, 0, 0);
        break;
    }
    case 2:
        campath.segments = 2;
        set(0, 185, 66, 374, 27, 9, 0);
        set(1, 173, 84, 374, 30, 9, 0);
        set(2, 428, 117, 511, 45, -16, 0);
        set(3, 226, 60, 374, 26, 1, 0);
        break;
    case 3:
    case 4:
        campath.segments = 2;
        set(0, 169, 52, 476, 0, 5, 0);
        set(1, 131, 59, 430, 0, 7, 0);
        set(2, 359, 53, 504, 0, 0, 0);
        set(3, 300, 55, 462, 0, -4, 0);
        break;
    }
}

// Raises the camera's base height so that it stands at least `above` over
// the ground at each of the points around it.
static void keepabove(float &y, const float (*pts)[2], int n, float above)
{
    for (int i = 0; i < n; i++) {
        float g = HfHeight(camera.x + pts[i][0], camera.z + pts[i][1]) + above;
        if (y < g) y = g;
    }
}

void FollowCamPath(float dt)
{
    campath.t += dt / 145.0f;
    if (campath.t > 1) {
        campath.at += 2;
        campath.t = 0;
    }
    // With two segments, at goes 0, 2, then 4 wraps to 0. This also catches a 2 left over from a
    // longer path.
    if (campath.at >= 2 * campath.segments) campath.at = 0;
    const float *a = campath.key[campath.at], *b = campath.key[campath.at + 1];
    float t = campath.t;
    float *dst[6] = {&camera.x, &camera.y, &camera.z, &camera.pitch, &camera.heading, &camera.roll};
    for (int i = 0; i < 6; i++) *dst[i] = a[i] + (b[i] - a[i]) * t;
    // The path's y is the height of the eye itself, so nothing may be added to it.
    camera.eyeheight = 0;
    static const float around[4][2] = {{-1.5f, -0.5f}, {1.5f, -0.5f}, {-1.5f, 0.5f}, {1.5f, 0.5f}};
    keepabove(camera.y, around, 4, 1);
}

void KeyCamera(float dt)
{
    // A slow frame counts as half a second at most, so one arrow key moves the camera no more than
    // 5 units a call.
    float a = dt < 0.5f ? dt : 0.5f;
    float h = camera.heading * 0.0174527777f;
    float c = std::cos(h), s = std::sin(h);
    auto held = [](int key, int pad) { return keydown[key] || (keypadcam && keydown[key_kp[pad]]); };
    if (held(key_left, 4)) MoveCamera(-c * 10 * a, 0, -s * 10 * a);
    if (held(key_right, 6)) MoveCamera(c * 10 * a, 0, s * 10 * a);
    if (held(key_up, 8)) MoveCamera(s * 10 * a, 0, -c * 10 * a);
    if (held(key_down, 2)) MoveCamera(-s * 10 * a, 0, c * 10 * a);
    if (keydown[key_pageup]) MoveCamera(0, 2.5f * a, 0);
    if (keydown[key_pagedown]) MoveCamera(0, -2.5f * a, 0);
    if (!bgd3d_freemove) return;
    if (keydown[key_home]) camera.pitch += 5 * a;
    if (keydown[key_end]) camera.pitch -= 5 * a;
    if (keypadcam && keydown[key_kp[7]]) camera.heading -= 20 * a;
    if (keypadcam && keydown[key_kp[9]]) camera.heading += 20 * a;
}

void MoveCamera(float dx, float dy, float dz)
{
    camera.x += dx;
    camera.y += dy;
    camera.z += dz;
    // An empty field (no battle map yet) sets no far bound.
    float maxz = hfield.depth > 10 ? float(hfield.depth - 5) : 1e30f;
    if (!bgd3d_freemove) {
        camfieldrec f = camerafield();
        if (dx != 0 || dz != 0) {
            // Squares are half a unit, so e is how far z lies past the field's far edge. With ox
            // 100, w 80 and e 16, x may run from 98 to 142.
            float e = camera.z - (f.oz + f.d / 2.0f);
            if (e < 0) e = 0;
            float lo = f.ox - e / 8, hi = f.ox + f.w / 2.0f + e / 8;
            if (camera.x < lo) camera.x = lo;
            if (camera.x > hi) camera.x = hi;
        }
        if (camera.eyeheight < 1) camera.eyeheight = 1;
        if (camera.z < f.oz + 5) camera.z = f.oz + 5;
        if (camera.z > maxz) camera.z = maxz;
        float far = f.oz + f.d + 10;
        // At 10 units past far, the eye height becomes 5.5 and the pitch 22.
        if (dz != 0 && camera.z > far) camera.eyeheight = (camera.z - far) * 0.25f + 3;
        if (camera.z > far) {
            camera.pitch = (camera.z - far) * 0.1f + 21;
        } else {
            // An eye height of 3 or more gives pitch 21; the minimum of 1 gives p = 5 and pitch
            // 16.
            float p = (3 - camera.eyeheight) * 2.5f;
            camera.pitch = 21 - (p < 0 ? 0 : p > 21 ? 21 : p);
        }
    } else {
        if (camera.eyeheight < 1) camera.eyeheight = 1;
        if (camera.z > maxz) camera.z = maxz;
    }
    // The eye, not the base, must clear the ground around it.
    static const float around[5][2] = {{-1.5f, -0.25f}, {1.5f, -0.25f}, {-1.5f, 0.75f}, {0, 0.5f}, {1.5f, 0.75f}};
    // With base 10, eye height 1 and ground at 12, the eye rises to 13 and the eye height becomes
    // 3; the base stays.
    float eye = camera.y + camera.eyeheight;
    keepabove(eye, around, 5, 1);
    camera.eyeheight = eye - camera.y;
}
