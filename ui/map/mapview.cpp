#include "ui/map/mapview.h"

#include <algorithm>
#include <cmath>

#include "core/base/fatal.h"
#include "core/base/settings.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "gfx/window/input.h"
#include "gfx/window/window.h"

mapportrec mapport;

void SetMapViewport(float x, float y, float w, float h) { mapport = {x, y, w, h}; }

float L2Sx(int lnr)
{
    fatalif(lnr < 0 || lnr > 1503, "L2Sx: bad lnr");
    return (geo[lnr].x - mapview.cx) * mapview.zoom + 400;
}

float L2Sy(int lnr)
{
    fatalif(lnr < 0 || lnr > 1503, "L2Sy: bad lnr");
    return (geo[lnr].y - mapview.cy) * mapview.zoom + mapport.y + mapport.h / 2;
}

// Of the 25 copies two pictures either way, the one nearest to the point by
// the sum of the distances along x and y; the first found on ties. The
// copies lie a picture less one unit apart, as the pictures are drawn.
static void nearcopy(int lnr, float px, float py, float *nx, float *ny)
{
    float x = L2Sx(lnr), y = L2Sy(lnr);
    if (!gameinfo.wraparound) {
        *nx = x, *ny = y;
        return;
    }
    float dx = mapview.w * mapview.zoom - 1, dy = mapview.h * mapview.zoom - 1;
    float bx = 10000, by = 9999;
    for (int i = -2; i <= 2; i++)
        for (int j = -2; j <= 2; j++) {
            float cx = x + j * dx, cy = y + i * dy;
            if (std::fabs(cx - px) + std::fabs(cy - py) < std::fabs(bx - px) + std::fabs(by - py)) bx = cx, by = cy;
        }
    *nx = bx, *ny = by;
}

float L2SxNear(int lnr, float px, float py)
{
    float x, y;
    nearcopy(lnr, px, py, &x, &y);
    return x;
}

float L2SyNear(int lnr, float px, float py)
{
    float x, y;
    nearcopy(lnr, px, py, &x, &y);
    return y;
}

int S2L(float sx, float sy, int wrap)
{
    int n = wrap ? 1 : 0;
    float dx = mapview.w * mapview.zoom - 1, dy = mapview.h * mapview.zoom - 1;
    int best = -1, bestd = 99999;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        float x = L2Sx(l), y = L2Sy(l);
        for (int i = -n; i <= n; i++)
            for (int j = -n; j <= n; j++) {
                // Whole units: a point between two centres goes to the
                // lower number more often than exact distances would.
                int d = int(std::fabs(x + i * dx - sx) + std::fabs(y + j * dy - sy));
                if (d < bestd) bestd = d, best = l;
            }
    }
    return best;
}

float minmapzoom()
{
    float zx = mapview.w > 0 ? 480.0f / mapview.w : 0, zy = mapview.h > 0 ? 360.0f / mapview.h : 0;
    return std::max(zx, zy);
}

static float wrapped(float v, int size)
{
    if (size <= 0 || !std::isfinite(v)) return 0;
    v -= size * std::floor(v / size);
    return v >= size ? 0 : v;
}

void fitmapview()
{
    mapviewrec &v = mapview;
    if (gameinfo.wraparound) {
        v.cx = wrapped(v.cx, v.w);
        v.cy = wrapped(v.cy, v.h);
    } else {
        v.cx = std::clamp(v.cx, 0.0f, float(std::max(v.w, 0)));
        v.cy = std::clamp(v.cy, 0.0f, float(std::max(v.h, 0)));
    }
}

// Zooming out stops at the floor and zooming in at the ceiling, but a zoom
// set beyond either (the map screen's keys set it directly) is not pulled
// back by a step the other way.
static void zoomby(float f)
{
    float z = mapview.zoom, nz = z * f;
    if (f < 1) nz = std::max(nz, std::min(z, minmapzoom()));
    else nz = std::min(nz, std::max(z, MAXMAPZOOM));
    mapview.zoom = nz;
}

static bool moved(const mapviewrec &before)
{
    return before.cx != mapview.cx || before.cy != mapview.cy || before.zoom != mapview.zoom;
}

// Read without taking the pending click position from the frame.
float pointerx() { return screenw > 0 ? mouse.x * 800.0f / screenw : 0; }
float pointery()
{
    if (screenh <= 0) return 0;
    int y = settings.badmouse && displaystate == DISP_WINDOWED ? mouse.y : screenh - mouse.y;
    return y * 600.0f / screenh;
}

mappanrec mapmousepan(float dt, int reset)
{
    static int lastwheel = 0, lastheld = 0;
    static float lastx = 0, lasty = 0;
    mappanrec r = {0, 0};
    if (reset) {
        lastwheel = GetWheel();
        return r;
    }
    mapviewrec before = mapview;
    int wheel = GetWheel(), c = wheel - lastwheel;
    lastwheel = wheel;
    if (settings.wheelzoom && c != 0) zoomby(1 + 0.1f * c);

    float x = pointerx(), y = pointery();
    int held = (mouse.held & 4) != 0;
    if (held && lastheld) {
        float z = std::max(mapview.zoom, 0.1f);
        mapview.cx -= (x - lastx) / z;
        mapview.cy -= (y - lasty) / z;
        r.dragging = 1;
    }
    lastheld = held, lastx = x, lasty = y;

    if (settings.edgescroll && !r.dragging && IsFullscreen()) {
        float d = dt * 750 / (mapview.zoom + 0.5f);
        int ix = int(x), iy = int(y);
        if (ix <= 0) mapview.cx -= d;
        if (ix >= 799) mapview.cx += d;
        if (iy <= 1) mapview.cy -= d;
        if (iy >= 599) mapview.cy += d;
    }
    fitmapview();
    r.changed = moved(before);
    return r;
}

int mapkeypan(float dt)
{
    mapviewrec before = mapview;
    float c = std::min(dt, 0.5f) * 750;
    float d = c / (mapview.zoom + 0.5f);
    if (keydown[key_left]) mapview.cx -= d;
    if (keydown[key_right]) mapview.cx += d;
    if (keydown[key_up]) mapview.cy += d;
    if (keydown[key_down]) mapview.cy -= d;
    if (keydown[key_pagedown]) {
        float f = 1;
        for (int k = 0; k < c; k++) f *= 0.999f;
        zoomby(f);
    }
    if (keydown[key_pageup]) {
        float f = 1;
        for (int k = 0; k < c; k++) f *= 1.001f;
        zoomby(f);
    }
    fitmapview();
    return moved(before) ? 1 : 0;
}
