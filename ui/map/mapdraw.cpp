#include "ui/map/mapdraw.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/state/gameinfo.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/texture.h"
#include "gfx/image/image.h"
#include "gfx/window/window.h"
#include "ui/map/mapview.h"
#include "world/maps/bigmap.h"
#include "world/maps/maptiles.h"

constexpr int TILE = 512;

// Blend modes of the tiles: plain, alpha blended, tinted and blended.
enum { BLEND_NONE = 0, BLEND_ALPHA = 2, BLEND_TINTALPHA = 5 };

static void bind(unsigned tex, int mode)
{
    if (tex) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, tex);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (mode == BLEND_NONE) glDisable(GL_BLEND);
    else glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode == BLEND_TINTALPHA ? GL_MODULATE : GL_REPLACE);
}

// A quad in virtual units (800 x 600, y up) with its texture coordinates.
static void quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1)
{
    float sx = screenw / 800.0f, sy = screenh / 600.0f;
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(x * sx, y * sy);
    glTexCoord2f(u1, v0);
    glVertex2f((x + w) * sx, y * sy);
    glTexCoord2f(u1, v1);
    glVertex2f((x + w) * sx, (y + h) * sy);
    glTexCoord2f(u0, v1);
    glVertex2f(x * sx, (y + h) * sy);
    glEnd();
}

// The quad cut to the rectangle, its texture coordinates cut in proportion;
// false when nothing of it is inside.
static bool clipped(float x, float y, float w, float h, float u0, float v0, float u1, float v1, float cx0, float cy0,
                    float cx1, float cy1)
{
    float x1 = x + w, y1 = y + h;
    float nx0 = std::max(x, cx0), ny0 = std::max(y, cy0), nx1 = std::min(x1, cx1), ny1 = std::min(y1, cy1);
    if (nx0 >= nx1 || ny0 >= ny1 || w <= 0 || h <= 0) return false;
    float du = (u1 - u0) / w, dv = (v1 - v0) / h;
    quad(nx0, ny0, nx1 - nx0, ny1 - ny0, u0 + (nx0 - x) * du, v0 + (ny0 - y) * dv, u0 + (nx1 - x) * du,
         v0 + (ny1 - y) * dv);
    return true;
}

void DrawMapQuad(float x, float y, float w, float h)
{
    quad(x, y, w, h, x / TILE, y / TILE, (x + w) / TILE, (y + h) / TILE);
}

// What the map shows around and behind the picture, loaded once.
static unsigned background()
{
    if (maptiles.background) return maptiles.background;
    static bool missing = false;
    if (missing) return 0;
    char path[PATHLEN + 20];
    snprintf(path, sizeof path, "%s/mapbg.tga", datapath);
    int w = 0, h = 0;
    uint8_t *px = loadimg32(path, &w, &h, ALPHA_OPAQUE);
    if (!px) {
        dbgprint("Can't load %s\n", path);
        missing = true;
        return 0;
    }
    maptiles.background = RGBA2Tex(w, h, px, 0, 1);
    myfree(px);
    return maptiles.background;
}

static void bindbackground() { bind(settings.fastgrx ? 0 : background(), BLEND_NONE); }

void DrawMapImage(int wrap, float cx, float cy, float z, float vx, float vy, float vw, float vh, float brightness,
                  float alpha)
{
    if (!bigmap.name[0]) return;
    CreateMapTextures(bigmap.gname, bigmap.name);
    if (maptiles.w <= 0) return;

    float x0 = std::max(vx, mapport.x), y0 = std::max(vy, mapport.y);
    float x1 = std::min(vx + vw, mapport.x + mapport.w), y1 = std::min(vy + vh, mapport.y + mapport.h);
    if (x0 >= x1 || y0 >= y1) return;
    bool whole = x0 <= 0 && y0 <= 0 && x1 >= 800 && y1 >= 600;
    // The tiles lie around the middle of the rectangle asked for, whatever
    // part of it is drawn.
    float mx = vx + vw / 2, my = vy + vh / 2;

    if (bigmap.transparent && x0 <= 0) {
        bindbackground();
        glColor4f(1, 1, 1, alpha);
        DrawMapQuad(0, 0, 800, 600);
    }

    int level = 0;
    for (float p = 256; p > z * TILE && level < 8; p /= 2) level++;
    int mode = alpha != 1 || brightness != 1 ? BLEND_TINTALPHA : bigmap.transparent ? BLEND_ALPHA : BLEND_NONE;
    glColor4f(brightness, brightness, brightness, alpha);

    int cols = (maptiles.w + TILE - 1) / TILE, rows = (maptiles.h + TILE - 1) / TILE;
    int n = wrap ? 5 : 0;
    float mw = maptiles.w * z, mh = maptiles.h * z;
    // Without working edge clamping the filter reaches past a tile's edge.
    float inset = settings.badgl ? 1.0f / 256 : 0;
    float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
    for (int r = rows - 1; r >= 0; r--)
        for (int c = cols - 1; c >= 0; c--) {
            int tw = c == cols - 1 ? maptiles.lastw : TILE, th = r == rows - 1 ? maptiles.lasth : TILE;
            float u1 = float(tw) / TILE - inset, v1 = float(th) / TILE - inset;
            float tx = mx + (c * TILE - cx) * z, ty = my + (r * TILE - cy) * z;
            bool bound = false;
            for (int i = -n; i <= n; i++)
                for (int j = -n; j <= n; j++) {
                    float x = tx + i * mw, y = ty + j * mh, w = tw * z, h = th * z;
                    if (x >= x1 || x + w <= x0 || y >= y1 || y + h <= y0) continue;
                    if (!bound) bind(maptiles.tex[c][r][level], mode);
                    bound = true;
                    if (whole) quad(x, y, w, h, inset, inset, u1, v1);
                    else if (!clipped(x, y, w, h, inset, inset, u1, v1, x0, y0, x1, y1)) continue;
                    bx0 = std::min(bx0, x), by0 = std::min(by0, y);
                    bx1 = std::max(bx1, x + w), by1 = std::max(by1, y + h);
                }
        }

    if (settings.fastgrx) glColor4f(0.4f, 0, 0.05f, alpha);
    else glColor4f(1, 1, 1, alpha);
    if (wrap || bigmap.transparent) return;
    bindbackground();
    if (bx0 > bx1) {
        DrawMapQuad(x0, y0, x1 - x0, y1 - y0);
        return;
    }
    bx0 = std::max(bx0, x0), by0 = std::max(by0, y0), bx1 = std::min(bx1, x1), by1 = std::min(by1, y1);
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
    int mouse = mapmousepan(dt, 0).changed;
    int keys = mapkeypan(dt);
    return mouse || keys;
}

[[maybe_unused]] static const int hooked =
    (scenehooks.worldmap = worldmap, scenehooks.worldmapmove = worldmapmove,
     SetGLOwner(GLO_WORLDMAP, nullptr, FreeMapTextures, nullptr), 0);
