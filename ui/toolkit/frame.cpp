// The box's frame, cut from the active border texture, and the GUI's
// textures: the border cache, the title ornament and the image cache.
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/loadtex.h"
#include "gfx/text/font.h"
#include "ui/toolkit/gui.h"
#include "ui/toolkit/internal.h"

// Holds the GUI's textures and builds the box's frame from them. The renderer's start-up runs
// guiglinit, which resets the caches, names the border files and sets the colours;
// SetActiveGUIBorderTexture then loads or finds a border and publishes it in guiborder.active.
// From that texture boxframe cuts a centre, edges and corners and adds them as areas, which are
// painted later with the rest of the box. Border files and images are each cached by exact file
// name, and the name tables and texture tables must change together.
guiborderrec guiborder;
unsigned guiimagetex[MAXGUIIMAGES];

static const int ALPHA_ASSTORED = 6;  // a picture's own alpha, opaque without one

// The border cache: loaded border textures by file name.
static struct {
    char file[BORDERCACHE][PATHLEN];
    unsigned tex[BORDERCACHE];
    // Slots 0 to used - 1 are filled. The active slot and guiborder.active are set together.
    int used;
    int active;  // slot in use, -1 none
} borders = {{}, {}, 0, -1};
static char headfile[PATHLEN];

// The image cache: textures by file name (names in tracked blocks).
static char *imagename[MAXGUIIMAGES];
// Entries below this count are valid in both imagename and guiimagetex. An index handed out holds
// until the cache is freed or forgotten.
static int images = 0;

// Records the name and scale without loading anything; a size of 477 gives a scale of about 0.93.
static void setborder(int which, const char *file, int size, const char *who)
{
    if (!file || !file[0]) {
        fatal(who);
        return;
    }
    strcpyn(guiborder.file[which], file, sizeof guiborder.file[which]);
    guiborder.scale[which] = float(size) / 512;
}

void SGUITT(const char *file, int size) { setborder(0, file, size, "SGUITT"); }
void SGUIST(const char *file, int size) { setborder(1, file, size, "SGUIST"); }
void SGUIPT(const char *file, int size) { setborder(2, file, size, "SGUIPT"); }

void SetActiveGUIBorderTexture(const char *file)
{
    if (!file || !file[0]) {
        dbgprint("****** Warning: SetActiveGUIBorderTexture, no filename\n");
        borders.active = -1;
        guiborder.active = 0;
        return;
    }
    // Cheap way out for the common case of asking again for the border already in use.
    if (borders.active >= 0 && strcmp(borders.file[borders.active], file) == 0) return;
    for (int i = 0; i < borders.used; i++) {
        if (strcmp(borders.file[i], file) == 0) {
            borders.active = i;
            guiborder.active = borders.tex[i];
            return;
        }
    }
    int slot = borders.used;
    if (slot >= BORDERCACHE) {
        // All taken: the last slot's texture makes room.
        slot = BORDERCACHE - 1;
        DeleteTex(&borders.tex[slot]);
    } else {
        borders.used++;
    }
    if (slot < 0 || slot >= BORDERCACHE) {
        fatal("out of gui textures");
        return;
    }
    strcpyn(borders.file[slot], file, PATHLEN);
    borders.tex[slot] = LoadTexture(file, ALPHA_ASSTORED, 100, 0);
    borders.active = slot;
    guiborder.active = borders.tex[slot];
}

void SetGUIHeadTexture(const char *file)
{
    if (!file) file = "";
    // The test of head makes the same file load again after its texture was forgotten. A null or
    // empty name ends with no load.
    if (guiborder.head && strcmp(headfile, file) == 0) return;
    DeleteTex(&guiborder.head);
    strcpyn(headfile, file, PATHLEN);
    if (file[0]) guiborder.head = LoadTexture(file, ALPHA_ASSTORED, 100, 0);
}

// Turns pixel positions in a 512-pixel texture into fractions: 27 at scale 1 becomes about 0.053.
// boxframe multiplies by 512 again to get border widths in virtual units.
void SetGUIFrameUV(float x0, float y0, float x1, float y1, float scale)
{
    guiborder.uv[0] = x0 * scale / 512;
    guiborder.uv[1] = y0 * scale / 512;
    guiborder.uv[2] = x1 * scale / 512;
    guiborder.uv[3] = y1 * scale / 512;
    guiborder.uvscale = scale;
}

// Forgets every GUI texture without deleting it: a new GL context knows
// none of the old names.
static void forgettextures()
{
    for (int i = 0; i < borders.used; i++) borders.tex[i] = 0;
    borders.used = 0;
    borders.active = -1;
    guiborder.active = 0;
    guiborder.head = 0;
    headfile[0] = 0;
    for (int i = 0; i < images; i++) {
        guiimagetex[i] = 0;
        // The names are ordinary memory and outlive the GL context, so they are freed even though
        // the textures are not deleted.
        myfree(imagename[i]);
        imagename[i] = nullptr;
    }
    images = 0;
    ForgetBarTextures();
}

void InitGUITextures(const char *datadir)
{
    // Has to come first: with a stale cache the call below would find the file name and reuse a
    // texture name of the old context.
    forgettextures();
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/guiborder2.tga", datadir);
    for (int i = 0; i < 3; i++) setborder(i, path, 512, "SGUITT");
    SetActiveGUIBorderTexture(path);
    NewBox();
}

// Needs the GL context that made the textures, since it really deletes them. The loops run before
// their counts are cleared.
void FreeGUITextures()
{
    for (int i = 0; i < borders.used; i++) DeleteTex(&borders.tex[i]);
    borders.used = 0;
    borders.active = -1;
    guiborder.active = 0;
    FreeBarTextures();
    for (int i = 0; i < images; i++) {
        DeleteTex(&guiimagetex[i]);
        myfree(imagename[i]);
        imagename[i] = nullptr;
    }
    images = 0;
    DeleteTex(&guiborder.head);
    headfile[0] = 0;
}

int FindGUIImage(const char *name)
{
    for (int i = 0; i < images; i++)
        if (strcmp(imagename[i], name) == 0) return i;
    return -1;
}

static bool exists(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

// The result is an index into guiimagetex, not a GL name, and 0 is a valid one, so failure is
// tested as below zero. A missing file takes no slot and is looked for again at the next call.
int GUIImage(const char *path)
{
    int i = FindGUIImage(path);
    if (i >= 0) return i;
    if (images >= MAXGUIIMAGES || !exists(path)) return -1;
    int n = int(strlen(path)) + 1;
    imagename[images] = (char *)mymalloc(n);
    memcpy(imagename[images], path, n);
    guiimagetex[images] = LoadTexture(path, ALPHA_ASSTORED, 100, 0);
    return images++;
}

// The renderer's start-up of the GUI: its textures, the frame's geometry,
// and the box and text colours.
static void guiglinit()
{
    char path[PATHLEN];
    // Must precede the calls below: it clears the head texture and points all three borders at one
    // file, which they then replace.
    InitGUITextures(datapath);
    SetGUIFrameUV(27, 12, 483, 465, 1.0f);
    snprintf(path, sizeof path, "%s/guiborder2.tga", datapath);
    SGUITT(path, 511);
    snprintf(path, sizeof path, "%s/guiborder1.tga", datapath);
    SGUIST(path, 477);
    SGUIPT(path, 477);
    snprintf(path, sizeof path, "%s/guihead.tga", datapath);
    SetGUIHeadTexture(path);
    if (settings.fastgrx) SetBoxColour(0.8f, 0.8f, 0.7f, 1.0f);
    else SetBoxColour(1, 1, 1, settings.guiopacity >= 0 ? settings.guiopacity / 100.0f : 0.85f);
    SetTextColour(0.8627451f, 0.80784315f, 0.6431373f, 1.0f);
}

// Initialising this constant is what registers the GUI's start-up and release functions; the comma
// expression then yields the unused 0.
[[maybe_unused]] static const int owner = (SetGLOwner(GLO_GUI, guiglinit, FreeGUITextures, nullptr), 0);

// ---- The frame.

void boxframe(float X, float Y, float W, float H, int edges, int group, const framespec &spec)
{
    const float L = guiborder.uv[0], B = guiborder.uv[1], R = guiborder.uv[2], T = guiborder.uv[3];
    const float S = guiborder.activescale;
    const unsigned tex = guiborder.active;
    // One texel a unit while the box fits the texture's inner part, stretched beyond that. With
    // the start-up geometry the inner part is 456 wide, so a box of 200 takes 200 texels and one
    // of 600 takes all 456.
    float du = W / 512 < R - L ? W / 512 : R - L;
    float dv = H / 512 < T - B ? H / 512 : T - B;
    // A fading frame starts 0.35 below its final opacity; otherwise start and end are equal.
    float drop = spec.fade && guistart.fade ? 0.35f : 0;
    auto grouped = [group](int a) {
        // A negative index means that no area was added, so there is nothing to mark.
        if (a >= 0) area[a].group = group;
        return a;
    };

    // The centre shows the GUI's opacity; every edge is opaque.
    grouped(AGS(tex, spec.alpha - drop, spec.alpha, X, Y, W, H, R - du, T - dv, R, T));
    if (edges) {
        const float band = (1 - T) * 512, left = L * 512, foot = B * 512;
        auto piece = [&](float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
            grouped(AGS(tex, 1 - drop, 1, x, y, w, h, u0, v0, u1, v1));
        };
        if (!spec.title[0]) {
            // With T at 465 and a scale of 477 this edge is 12 units high.
            piece(X, Y + H, W, (S - T) * 512, L, T, L + du, S);
        } else {
            float g = 20 * TextWidth(spec.title);
            if (g < 0.35f * W) g = 0.35f * W;
            // The top edge is strip, cap, title plate, cap, strip. A box 400 wide with a title of
            // 100 has g = 140 and s = 97: the caps start at 97 and 273, the plate between them is
            // 146 wide, and the right strip starts at 303. A narrow box gets s = 0 and no strips.
            float s = (W / 2 - g / 2 - 3) - 30;
            if (s < 0) s = 0;
            if (s > 0) {
                // Keeps the strip's texture clear of the cap's, which begins at texel 115; a
                // longer strip is stretched instead.
                float ul = L + s / 512 < 115.0f / 512 ? L + s / 512 : 115.0f / 512;
                float ur = R - s / 512 > 395.0f / 512 ? R - s / 512 : 395.0f / 512;
                piece(X, Y + H, s, band, L, T, ul, 1);
                piece(X + W - s, Y + H, s, band, ur, T, R, 1);
            }
            piece(X + s, Y + H, 30, band, 115.0f / 512, T, 144.0f / 512, 1);
            piece(X + s + 30 + g + 6, Y + H, 30, band, 366.0f / 512, T, 395.0f / 512, 1);
            piece(X + s + 30, Y + H, g + 6, band, 144.0f / 512, T, 366.0f / 512, 1);
        }
        piece(X - left, Y + H, left, band, 0, T, L, 1);
        piece(X + W, Y + H, left, band, R, T, 1, 1);
        piece(X - left, Y - foot, left, H + foot, 0, 0, L, B + dv);
        piece(X + W, Y - foot, left, H + foot, R, 0, 1, B + dv);
        piece(X, Y - foot, W, foot, L, 0, L + du, B);
    }
    if (spec.closeid) {
        grouped(AddSpriteArea(0, 25, 40, 4, X + W - 26, Y + H + 2, 30, 15));
        // Of the two sprites in the same place just this one carries the id. The tooltip is added
        // if its area was.
        if (grouped(AddSpriteArea(spec.closeid, 25, 35, 4, X + W - 26, Y + H + 2, 30, 15)) >= 0)
            AddAreaTooltip("Exit this window");
    }
    if (spec.decoration && guiborder.head) {
        float hy = Y + H - 5;
        if (!offscreen(X - 27, hy, 32, 32)) {
            int a = grouped(AddTexQuad(0, guiborder.head, 2, X - 27, hy, 32, 32, 0, 0, 1, 1));
            if (a >= 0) area[a].a = 1 - drop;
        }
        if (!offscreen(X + W + 27, hy, -32, 32)) {
            // The negative width mirrors the ornament: it spans X + W - 5 to X + W + 27, matching
            // X - 27 to X + 5 on the left.
            int a = grouped(AddTexQuad(0, guiborder.head, 2, X + W + 27, hy, -32, 32, 0, 0, 1, 1));
            if (a >= 0) area[a].a = 1 - drop;
        }
    }
}

// Passes the current box's settings in a framespec, so boxframe reads nothing from box itself.
void AddBoxFrame(float x, float y, float w, float h, int edges, int group)
{
    framespec spec = {box.title, box.closeid, box.decoration, box.fade, box.boxcol[3]};
    boxframe(x, y, w, h, edges, group, spec);
}
