/*
 * Draws the map picture as scaled tiles around a centre point, clipped to the map viewport, and
 * covers what they leave free with the background. DrawMapView and the band drawing both end in
 * DrawMapImage, which first makes sure the current picture's textures exist, then draws the tiles
 * while noting the rectangle they cover, and fills the strips around it last. The static
 * initialiser at the end hands the drawing and panning functions to the frame code's hooks, so
 * nothing here has to be called to set them up.
 */
#include "ui/map/mapdraw.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/state/gameinfo.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/loadtex.h"
#include "gfx/image/image.h"
#include "ui/toolkit/areas.h"
#include "ui/map/mapview.h"
#include "world/maps/bigmap.h"
#include "world/maps/maptiles.h"

constexpr int TILE = 512;

void DrawMapQuad(float x, float y, float w, float h) { DrawTexQuad(x, y, w, h, x / TILE, y / TILE, w / TILE, h / TILE); }

// What the map shows around and behind the picture, loaded once.
static unsigned background()
{
    if (!maptiles.background) {
        char path[PATHLEN + 20];
        snprintf(path, sizeof path, "%s/mapbg.tga", datapath);
        maptiles.background = LoadTexture(path, ALPHA_OPAQUE, 100, 1);
    }
    return maptiles.background;
}

// In the fastest graphics no texture is bound, and the quads take the plain colour set before
// them.
static void bindbackground() { BindTex(settings.fastgrx ? 0 : background(), BLEND_NONE); }

void DrawMapImage(int wrap, float cx, float cy, float z, float vx, float vy, float vw, float vh, float brightness,
                  float alpha)
{
    if (!bigmap.name[0]) return;
    CreateMapTextures(bigmap.gname, bigmap.name);
    if (maptiles.w <= 0) return;

    float x0 = std::max(vx, mapport.x), y0 = std::max(vy, mapport.y);
    float x1 = std::min(vx + vw, mapport.x + mapport.w), y1 = std::min(vy + vh, mapport.y + mapport.h);
    if (x0 >= x1 || y0 >= y1) return;
    // When the rectangle covers the full 800 by 600 screen, tiles hanging over its edges need no
    // clipping of their own.
    bool whole = x0 <= 0 && y0 <= 0 && x1 >= 800 && y1 >= 600;
    // The tiles lie around the middle of the rectangle asked for, whatever
    // part of it is drawn.
    float mx = vx + vw / 2, my = vy + vh / 2;

    // A picture with transparent parts needs the background beneath it, so it is drawn before the
    // tiles. An opaque one gets only the uncovered strips, at the end.
    if (bigmap.transparent && x0 <= 0) {
        bindbackground();
        glColor4f(1, 1, 1, alpha);
        DrawMapQuad(0, 0, 800, 600);
    }

    int level = 0;
    // One level further for each halving of the drawn tile below 256 units: zoom 0.5 stays at
    // level 0, 0.25 (128 units) gives 1 and 0.1 (about 51) gives 3. Level 8 is the last.
    for (float p = 256; p > z * TILE && level < 8; p /= 2) level++;
    int mode = alpha != 1 || brightness != 1 ? BLEND_TINTALPHA : bigmap.transparent ? BLEND_ALPHA : BLEND_NONE;
    glColor4f(brightness, brightness, brightness, alpha);

    // Rounded up, so that a width of 1300 gives 3 columns; the last column and row are only lastw
    // and lasth wide and high.
    int cols = (maptiles.w + TILE - 1) / TILE, rows = (maptiles.h + TILE - 1) / TILE;
    // On a wrapping map up to five copies are tried on each side, and those outside the rectangle
    // are skipped below.
    int n = wrap ? 5 : 0;
    float mw = maptiles.w * z, mh = maptiles.h * z;
    // Without working edge clamping the filter reaches past a tile's edge.
    float inset = settings.badgl ? 1.0f / 256 : 0;
    // The rectangle covered by drawn tiles. It starts inside out, so if no tile is drawn bx0 stays
    // greater than bx1.
    float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
    for (int r = rows - 1; r >= 0; r--)
        for (int c = cols - 1; c >= 0; c--) {
            int tw = c == cols - 1 ? maptiles.lastw : TILE, th = r == rows - 1 ? maptiles.lasth : TILE;
            // The quads take a start and a size, and inset is taken off twice in all: a full tile
            // with 1/256 runs from 1/256 for 254/256, ending at 255/256.
            float u1 = float(tw) / TILE - inset, v1 = float(th) / TILE - inset;
            // Puts the map point (cx, cy) at (mx, my): with mx 400, cx 612 and zoom 0.5, column 1
            // starts at 400 + (512 - 612) * 0.5 = 350.
            float tx = mx + (c * TILE - cx) * z, ty = my + (r * TILE - cy) * z;
            bool bound = false;
            for (int i = -n; i <= n; i++)
                for (int j = -n; j <= n; j++) {
                    float x = tx + i * mw, y = ty + j * mh, w = tw * z, h = th * z;
                    if (x >= x1 || x + w <= x0 || y >= y1 || y + h <= y0) continue;
                    // The texture is bound once per tile, and only when one of its copies is
                    // visible.
                    if (!bound) BindTex(maptiles.tex[c][r][level], mode);
                    bound = true;
                    if (whole) DrawTexQuad(x, y, w, h, inset, inset, u1 - inset, v1 - inset);
                    else DrawClippedQuad(x, y, w, h, inset, inset, u1 - inset, v1 - inset, x0, y0, x1, y1);
                    bx0 = std::min(bx0, x), by0 = std::min(by0, y);
                    bx1 = std::max(bx1, x + w), by1 = std::max(by1, y + h);
                }
        }

    if (settings.fastgrx) glColor4f(0.4f, 0, 0.05f, alpha);
    else glColor4f(1, 1, 1, alpha);
    // A wrapping map has its copies around it and a transparent one already lies on the
    // background, so neither needs the strips.
    if (wrap || bigmap.transparent) return;
    bindbackground();
    if (bx0 > bx1) {
        DrawMapQuad(x0, y0, x1 - x0, y1 - y0);
        return;
    }
    bx0 = std::max(bx0, x0), by0 = std::max(by0, y0), bx1 = std::min(bx1, x1), by1 = std::min(by1, y1);
    // Left and right strips take the full height, those above and below only the width between
    // them, so the corners are not drawn twice.
    if (bx0 > x0) DrawMapQuad(x0, y0, bx0 - x0, y1 - y0);
    if (bx1 < x1) DrawMapQuad(bx1, y0, x1 - bx1, y1 - y0);
    if (by0 > y0) DrawMapQuad(bx0, y0, bx1 - bx0, by0 - y0);
    if (by1 < y1) DrawMapQuad(bx0, by1, bx1 - bx0, y1 - by1);
}

void DrawMapView(float cx, float cy, float z, float brightness)
{
    DrawMapImage(gameinfo.wraparound, cx, cy, z, mapport.x, mapport.y, mapport.w, mapport.h, brightness, 1);
}

// The frame function's world-map steps: the view drawn whole or in one of
// five bands of 120 units (the band's picture where the whole view puts
// it), and the view panned and zoomed.
static void worldmap(float brightness, int band)
{
    if (band < 0) {
        DrawMapView(mapview.cx, mapview.cy, mapview.zoom, brightness);
        return;
    }
    float y = band * 120.0f, middle = mapport.y + mapport.h / 2;
    // The distance from the view's middle to the band's is in screen units and is divided by the
    // zoom to shift the map centre. With middle 300 and zoom 0.5, band 0 shifts it by (60 - 300) /
    // 0.5 = -480. A zoom of 0 must not reach the division.
    float z = mapview.zoom > 0 ? mapview.zoom : 1;
    DrawMapImage(gameinfo.wraparound, mapview.cx, mapview.cy + (y + 60 - middle) / z, mapview.zoom, mapport.x, y,
                 mapport.w, 120, brightness, 1);
}

static int worldmapmove(float dt, int reset)
{
    if (reset) {
        mapmousepan(0, 1);
        return 0;
    }
    // Both are called before the results are joined; inside the || a mouse pan would keep the keys
    // from being read.
    int mouse = mapmousepan(dt, 0).changed;
    int keys = mapkeypan(dt);
    return mouse || keys;
}

// Runs before main for its side effects alone; the value 0 is not used. FreeMapTextures is
// registered as well, for the world map's GL objects.
[[maybe_unused]] static const int hooked =
    (scenehooks.worldmap = worldmap, scenehooks.worldmapmove = worldmapmove,
     SetGLOwner(GLO_WORLDMAP, nullptr, FreeMapTextures, nullptr), 0);
