// The one 3D camera every scene looks through, its keyboard control and the
// keyframe path the animated backdrops fly along.
#pragma once

struct camerarec {
    float x, y, z;      // y is the base height; the eye is eyeheight above it
    float pitch;        // degrees about the x axis
    float heading;      // degrees about the y axis
    float roll;
    float spare1;
    float eyeheight;
    float spare2;
};
extern camerarec camera;

// 0 keeps the battle camera over the battlefield, 1 lets it fly freely.
extern int bgd3d_freemove;
// The keypad steers the camera as the arrow keys do.
extern int keypadcam;

constexpr int CAMKEYS = 4;
struct campathrec {
    float key[CAMKEYS][6];  // x, y, z, pitch, heading, roll
    int segments;           // 1 or 2: segment k runs from key 2k to key 2k + 1
    int at;                 // the first key of the current segment
    float t;                // 0..1 along it
};
extern campathrec campath;

// The battlefield the camera is kept over: its origin on the heightfield
// and its size in squares (half a unit each). The battle layer fills it
// through this hook; without one the field is empty at the origin.
struct camfieldrec {
    float ox, oz;
    int w, d;
};
extern camfieldrec (*camerafield)();

void ResetCamPath();
void SetCamPath(int preset);
// Moves along the path by dt seconds; a segment lasts 145 s.
void FollowCamPath(float dt);
// The arrow keys (and the keypad) move the camera for dt seconds.
void KeyCamera(float dt);
void MoveCamera(float dx, float dy, float dz);
