// Where the world map lies on the screen: the viewport it is drawn into, the
// conversions between provinces and screen points (virtual 800 x 600 units,
// y upwards), and the view's pan and zoom by keys, mouse and wheel. The
// view itself (centre, zoom, the picture's size) is world/maps/mapview.h's.
#pragma once

#include "world/maps/mapview.h"

struct mapportrec {
    float x = 0, y = 0, w = 800, h = 600;
};
extern mapportrec mapport;

constexpr float MAXMAPZOOM = 8;

void SetMapViewport(float x, float y, float w, float h);

// The screen point of a province's centre; lnr outside 0..1503 is fatal.
float L2Sx(int lnr);
float L2Sy(int lnr);
// The same of the wraparound copy nearest to (px, py); the plain values
// on a map without wraparound.
float L2SxNear(int lnr, float px, float py);
float L2SyNear(int lnr, float px, float py);
// The province whose centre (or, with wrap, one of its copies) is nearest
// to the screen point; -1 when there is none within 99,999 units (no
// provinces, or a far zoom on a large map). Callers ignore -1.
int S2L(float sx, float sy, int wrap);

// The smallest zoom the wheel and the Page keys go to: the whole picture
// fits 480 x 360 units.
float minmapzoom();
// The centre wrapped into the picture on a map with wraparound, else held
// inside it.
void fitmapview();

// The pointer in virtual units, y upwards.
float pointerx();
float pointery();

struct mappanrec {
    int changed;   // the view moved or zoomed
    int dragging;  // the middle button drags the map
};
// Wheel zoom, middle-button drag and edge scroll, once a frame of the map
// screen; reset forgets the mouse (on entering the scene) and moves nothing.
mappanrec mapmousepan(float dt, int reset);
// The arrow keys pan, Page Up and Page Down zoom, for dt seconds (at most
// half a second counts); 1 when the view changed.
int mapkeypan(float dt);
