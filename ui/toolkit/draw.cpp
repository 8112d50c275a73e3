// Drawing the areas, each by its kind with the widgets' current values, in
// virtual units scaled to the window.
#include <SDL.h>
#include <SDL_opengl.h>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/loadtex.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/text/font.h"
#include "gfx/window/seam.h"
#include "gfx/window/window.h"
#include "ui/toolkit/gui.h"
#include "ui/toolkit/internal.h"

// Paints the laid-out areas with immediate-mode OpenGL. A pass starts in guiinput, which walks the
// area table from index 0 upward, so a later area covers an earlier one, and hands the areas that
// pass its filters to drawarea, which picks the drawing by kind. Widgets read their bound integer
// or buffer at that moment, so an edited value shows without a new layout. The helpers take
// virtual units and turn them into pixels at the last step, in vertex or in DrawText's matrix. A
// pass also leaves marks behind: this counter in areadrawn, the box.drawn flag, and sometimes the
// keyboard focus.
unsigned drawcount = 0;

// The value bar's frame and fill, loaded on first use.
static unsigned bartex[2];

void FreeBarTextures()
{
    DeleteTex(&bartex[0]);
    DeleteTex(&bartex[1]);
}

// Drops the names without deleting them: in a new GL context the old numbers may belong to other
// textures. The zeroes make bartexture load both again on next use.
void ForgetBarTextures() { bartex[0] = bartex[1] = 0; }

static unsigned bartexture(int which)
{
    if (!bartex[which]) {
        char path[PATHLEN];
        snprintf(path, sizeof path, "%s/%s", datapath, which ? "guihbar.tga" : "guibar.tga");
        bartex[which] = LoadTexture(path, which ? 0 : 6, 100, 0);
    }
    return bartex[which];
}

// The cast keeps the fraction: a window 1000 pixels wide gives 1.25 pixels a unit, where integer
// division would give 1.
static float sx() { return float(screenw) / 800; }
static float sy() { return float(screenh) / 600; }

static void vertex(float x, float y) { glVertex2f(x * sx(), y * sy()); }

void DrawLine(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINES);
    vertex(x0, y0);
    vertex(x1, y1);
    glEnd();
}

void DrawQuad(float x, float y, float w, float h) { DrawTexQuad(x, y, w, h, 0, 0, 1, 1); }

void DrawTexQuad(float x, float y, float w, float h, float u, float v, float du, float dv)
{
    glBegin(GL_QUADS);
    glTexCoord2f(u, v);
    vertex(x, y);
    glTexCoord2f(u + du, v);
    vertex(x + w, y);
    glTexCoord2f(u + du, v + dv);
    vertex(x + w, y + h);
    glTexCoord2f(u, v + dv);
    vertex(x, y + h);
    glEnd();
}

// The frame lies outside the rectangle. The upright strips take in the corners and the level ones
// span just w, so no corner is painted twice, which would show with a translucent colour.
void DrawRectFrame(float x, float y, float w, float h, float t)
{
    DrawQuad(x - t, y - t, t, h + 2 * t);
    DrawQuad(x + w, y - t, t, h + 2 * t);
    DrawQuad(x, y - t, w, t);
    DrawQuad(x, y + h, w, t);
}

void DrawColourQuad(float x, float y, float w, float h, float r, float g, float b, float a)
{
    BindTex(0, a < 1 ? 2 : 0);
    glColor4f(r, g, b, a);
    DrawQuad(x, y, w, h);
}

void DrawClippedQuad(float x, float y, float w, float h, float u, float v, float du, float dv, float cx0, float cy0,
                     float cx1, float cy1)
{
    if (cx0 < 0) cx0 = 0;
    if (cy0 < 0) cy0 = 0;
    if (cx1 > 800) cx1 = 800;
    if (cy1 > 600) cy1 = 600;
    // Turns away empty and mirrored quads before the divisions by w and h below.
    if (w <= 0 || h <= 0) return;
    float x0 = x < cx0 ? cx0 : x, x1 = x + w > cx1 ? cx1 : x + w;
    float y0 = y < cy0 ? cy0 : y, y1 = y + h > cy1 ? cy1 : y + h;
    if (x0 >= x1 || y0 >= y1) return;
    // The texture is cut in proportion to the rectangle.
    float nu = u + du * (x0 - x) / w, nv = v + dv * (y0 - y) / h;
    // A quad at x = -10, 40 wide, with u = 0 and du = 1, keeps 30 units from x = 0 and the texture
    // from 0.25 to 1.
    DrawTexQuad(x0, y0, x1 - x0, y1 - y0, nu, nv, du * (x1 - x0) / w, dv * (y1 - y0) / h);
}

void DrawBarFrame(float x, float y, float w, float h, float c)
{
    // Corners of size c around the rectangle from the four quarters' outer
    // halves; edges and centre stretched from the seams between them.
    const float xs[4] = {x - c, x, x + w, x + w + c}, ys[4] = {y - c, y, y + h, y + h + c};
    const float us[4] = {0, 0.5f, 0.5f, 1}, vs[4] = {0, 0.5f, 0.5f, 1};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
            DrawTexQuad(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j], us[i], vs[j], us[i + 1] - us[i],
                        vs[j + 1] - vs[j]);
}

// Moves the origin to the text's corner and scales the glyphs by size on each axis. PrintN gets a
// limit of 149, so a label joined to a long entry can be cut.
void DrawText(float x, float y, float size, const char *text)
{
    glPushMatrix();
    glTranslatef(x * sx(), y * sy(), 0);
    glScalef(size * sx(), size * sy(), 1);
    PrintN(text, ITEMTEXT - 1);
    glPopMatrix();
}

static void colour(const float *c) { glColor4f(c[0], c[1], c[2], c[3]); }

static const float red[4] = {1, 0.2f, 0.2f, 1};

// A sprite drawn untinted in its own variant exactly when its green is 1;
// otherwise tinted, and with green above 1 brightened by a second,
// additive pass.
static void sprite(const guiarea &a, bool hovered)
{
    if (a.sprfile < 0) return;
    // An exact comparison, which works because TintGreen stores 0.99 for a tint whose green would
    // be 1.
    if (a.g == 1 && !hovered) {
        glColor4f(1, 1, 1, 1);
        drawspr(a.sprfile, a.sprnr, a.sprvar, a.x, a.y, a.w, a.h);
        return;
    }
    if (hovered) colour(red);
    else glColor4f(a.r, a.g, a.b, a.a);
    drawspr(a.sprfile, a.sprnr, 14, a.x, a.y, a.w, a.h);
    // GL clamps a colour to 1, so the first pass cannot show the excess. A green of 1.2 adds
    // another 0.2 here. The usual blend function must be put back, since later areas count on it.
    if (a.g > 1) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor4f(a.r - 1, a.g - 1, a.b - 1, 0.75f);
        drawspr(a.sprfile, a.sprnr, 14, a.x, a.y, a.w, a.h);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

static const int *boundint(const guiarea &a)
{
    // Callers still test the result for null, in case fatal comes back.
    if (!a.bound) fatal("guiinput: bad value");
    return (const int *)a.bound;
}

static void arrow(const guiarea &a)
{
    // The head keeps its proportions; the shaft is stretched over what is
    // left of the length. Sprites point up, the angle is from the x axis.
    float len = a.h, w = a.w;
    if (len <= 0) return;
    float deg = 90 - a.p[0] * 57.29578f;
    // With a length of 100 and a width of 20 the split is 0.8: 80 units of shaft and 20 of head.
    // An arrow no longer than it is wide gets 0, all head.
    float split = len > w ? (len - w) / len : 0;
    glColor4f(a.r, a.g, a.b, a.a);
    // The sprite is given twice the length and just its upper half is drawn, so the arrow starts
    // at the area's point and turns about it. The first call below draws the shaft, the second the
    // head.
    float hh = 2 * len;
    drawsprrot(a.sprfile, a.sprnr, 14, a.x, a.y, w, hh, deg, 0, 1, 0.5f, 0.5f + split * 0.5f, 0, 1, 0, 0.5f);
    drawsprrot(a.sprfile, a.sprnr, 14, a.x, a.y, w, hh, deg, 0, 1, 0.5f + split * 0.5f, 1, 0, 1, 0.5f, 1);
}

static void drawarea(int i)
{
    guiarea &a = area[i];
    bool hovered = i == guistate.hover && a.id != ID_HOVERONLY;
    float own[4] = {a.r, a.g, a.b, a.a};
    const float *c = hovered ? red : own;
    switch (a.kind) {
    case IT_TEXT:
        colour(c);
        DrawText(a.x, a.y, a.h, a.text);
        break;
    case IT_TOGGLE: {
        const int *v = boundint(a);
        if (!v) break;
        colour(c);
        DrawText(a.x + 20, a.y, a.h, a.text);
        DrawText(a.x, a.y, a.h, *v ? "\xfe" : "\xff");
        break;
    }
    case IT_SEPARATOR:
        BindTex(0, 2);
        colour(own);
        DrawQuad(a.x, a.y + a.h / 2 - 1, a.w, 2);
        break;
    case IT_LISTROW:
        // A row without a positive id cannot be chosen, so it keeps its colour under the mouse.
        colour(hovered && a.id >= 1 ? red : own);
        DrawText(a.x + 20, a.y, a.h, a.text);
        DrawText(a.x, a.y, a.h, a.p[0] != 0 ? "\xfb" : "\xfd");
        break;
    case IT_SPRITE:
        sprite(a, hovered);
        break;
    case GA_PULSE:
        // Shown while p[1] is above half of p[0]: with p[0] = 10, from just over 5 upward.
        if (a.p[1] > a.p[0] / 2 && a.sprfile >= 0) {
            glColor4f(1, 1, 1, 1);
            drawspr(a.sprfile, a.sprnr, a.sprvar, a.x, a.y, a.w, a.h);
        }
        break;
    case IT_INPUT: {
        const char *buf = (const char *)a.bound;
        if (!buf) {
            fatal("guiinput: bad value");
            break;
        }
        char stars[ITEMTEXT * 2 + 4];
        if (a.sprvar == MASKEDFIELD) {
            // One star a byte, at most 303, in a local copy. The caller's buffer is left alone.
            size_t n = strlen(buf) < sizeof stars - 1 ? strlen(buf) : sizeof stars - 1;
            memset(stars, '*', n);
            stars[n] = 0;
            buf = stars;
        }
        colour(c);
        if (a.text[0]) {
            char line[ITEMTEXT * 2 + 4];
            snprintf(line, sizeof line, "%s: %s", a.text, buf);
            DrawText(a.x, a.y, a.h, line);
        } else {
            DrawText(a.x + (a.w - TextWidth(buf) * a.h) / 2, a.y, a.h, buf);
            // A field without a label is the box's one entry: it takes the
            // keys once shown.
            if (!guistate.focus) {
                // Must be a.bound and not buf, which may point at the local stars and would be
                // gone after this call.
                guistate.focus = (char *)a.bound;
                guistate.focuspos = 0;
                guistate.focusmax = int(a.max);
                guistate.focusenter = int(a.p[0]);
                guistate.focuskind = IT_INPUT;
            }
        }
        break;
    }
    case IT_COLOURBOX:
        DrawColourQuad(a.x, a.y, a.w, a.h, c[0], c[1], c[2], c[3]);
        break;
    case IT_IMAGE:
        BindTex(a.texture, a.texmode);
        glColor4f(1, 1, 1, 1);
        DrawQuad(a.x, a.y, a.w, a.h);
        // The picture is drawn in full first; a tint or the hover colour then goes over it at a
        // quarter opacity. A green of 1 means no tint.
        if (a.g != 1 || hovered) {
            if (hovered) DrawColourQuad(a.x, a.y, a.w, a.h, 1, a.g / 2, a.b / 2, 0.25f);
            else DrawColourQuad(a.x, a.y, a.w, a.h, a.r, a.g, a.b, 0.25f);
        }
        break;
    case GA_TEXQUAD:
        BindTex(a.texture, a.texmode);
        colour(c);
        DrawTexQuad(a.x, a.y, a.w, a.h, a.p[0], a.p[1], a.p[2], a.p[3]);
        break;
    case IT_VALUEBAR:
        BindTex(bartexture(0), 5);
        glColor4f(1, 1, 1, 1);
        // The corners of 5 lie outside the rectangle passed, so the frame spans the area's whole
        // width. An area 30 high gives a frame from 2.5 to 27.5.
        DrawBarFrame(a.x + 5, a.y + 7.5f, a.w - 10, a.h - 15, 5);
        BindTex(bartexture(1), 5);
        colour(c);
        // The fill starts 4 units in: a bar 108 wide at fraction 0.5 is filled for 50 units.
        DrawQuad(a.x + 4, a.y + 6, (a.w - 8) * a.p[0], a.h - 12);
        break;
    case GA_LINE:
        BindTex(0, 2);
        colour(own);
        // The width is in virtual units but never under one pixel, so a thin line survives a small
        // window. Width and smoothing are reset afterwards because they are GL state shared with
        // later lines.
        glLineWidth(a.p[2] * sx() > 1 ? a.p[2] * sx() : 1);
        if (a.p[3] != 0) glEnable(GL_LINE_SMOOTH);
        DrawLine(a.x, a.y, a.p[0], a.p[1]);
        if (a.p[3] != 0) glDisable(GL_LINE_SMOOTH);
        glLineWidth(1);
        break;
    case IT_LEVELMARK:
        DrawColourQuad(a.x, a.y + a.p[0] * a.h, a.w, 2, c[0], c[1], c[2], c[3]);
        break;
    case IT_SLIDER: {
        const int *v = boundint(a);
        if (!v) break;
        DrawColourQuad(a.track, a.y + a.h / 2 - 1.5f, SLIDERLEN, 3, box.textcol[0], box.textcol[1], box.textcol[2],
                       0.6f);
        colour(c);
        DrawText(a.x, a.y, a.h, a.text);
        char num[16];
        snprintf(num, sizeof num, "%d", *v);
        DrawText(a.track + SLIDERLEN + 10, a.y, a.h, num);
        break;
    }
    case IT_CALLBACK:
        if (a.callback) a.callback(a.x, a.y, a.w, a.h, int(a.p[0]));
        break;
    case IT_PROGRESS:
        // Light left and top edges with dark right and bottom ones give a raised look. The fill
        // keeps 2 units clear on each side.
        DrawColourQuad(a.x, a.y, 2, a.h, 1, 1, 1, a.a);
        DrawColourQuad(a.x, a.y + a.h - 2, a.w, 2, 1, 1, 1, a.a);
        DrawColourQuad(a.x + a.w - 2, a.y, 2, a.h, 0, 0, 0, a.a);
        DrawColourQuad(a.x, a.y, a.w, 2, 0, 0, 0, a.a);
        DrawColourQuad(a.x + 2, a.y + 2, (a.w - 4) * a.p[0], a.h - 4, c[0], c[1], c[2], c[3]);
        break;
    case GA_ARROW:
        arrow(a);
        break;
    case GA_SCROLLBAR:
        if (hovered) glColor4f(1, 1, 1, 1);
        else colour(own);
        drawspr(25, 36, 14, a.x + 1, a.y + 5, 10, 10);
        BindTex(0, 2);
        colour(own);
        // The area itself is the knob; the frame comes from the box's track and reaches 10 units
        // past both ends. A track top of 400 and length of 200 give a frame from 190 to 410.
        DrawRectFrame(a.x, box.tracktop - box.tracklen - 10, 12, box.tracklen + 20, 1);
        break;
    default:
        break;
    }
}

// An area of a kind drawn as one quad over its own rectangle (a sprite, a
// textured or coloured quad, an image) that lies wholly off the virtual
// screen shows no pixel: the maps place overlays for every copy of a
// wrapping world, most of them off the screen, and each draw costs the
// renderer as much as a visible one. A negative width is a mirrored quad.
static bool unseen(const guiarea &a)
{
    switch (a.kind) {
    case IT_SPRITE:
    case GA_PULSE:
    case GA_TEXQUAD:
    case IT_COLOURBOX:
    case IT_IMAGE:
        break;
    default:
        // Other kinds may paint outside their own rectangle, as a line does to its end point or
        // the scrollbar to its track, so position alone cannot rule them out.
        return false;
    }
    return offscreen(a.x, a.y, a.w, a.h);
}

// Group -1 draws all groups, and excluded leaves one out even then. The variable areas is the
// highest index, not a count, hence the <= in the loop.
void guiinput(int group, int excluded)
{
    drawcount++;
    // Must be read before box.drawn is set below: it is true just for the first pass after a
    // placement.
    bool fresh = box.placed && !box.drawn;
    if (box.placed) box.drawn = 1;
    for (int i = 0; i <= areas; i++) {
        const guiarea &a = area[i];
        if (a.h <= 0 || (group != -1 && a.group != group) || a.group == excluded) continue;
        // Stamped before the off-screen test, so an area skipped there still counts as part of
        // this pass.
        areadrawn[i] = drawcount;
        if (!unseen(a)) drawarea(i);
    }
    if (seam.active) seamnotedrawn(fresh);
    // Leaves white and no GUI texture behind, so that later drawing is not tinted by the last
    // area.
    glColor4f(1, 1, 1, 1);
    UnbindTex();
}
