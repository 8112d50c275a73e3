#include "gfx/sprites/sprcache.h"

#include <SDL_opengl.h>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/mods/sprites.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/cst.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/loadtex.h"
#include "gfx/gl/glsetup.h"
#include "gfx/image/image.h"
#include "gfx/gl/texture.h"
#include "gfx/sprites/trs.h"
#include "gfx/window/window.h"

spritetexrec spritetex[TRSFILES][SPRITESPERFILE][SPRVARIANTS];

void clearspritetex()
{
    for (auto &file : spritetex)
        for (auto &spr : file)
            for (auto &v : spr) v = {0, -1, -1, 1, -1};
}

void freespritetex()
{
    for (auto &file : spritetex)
        for (auto &spr : file)
            for (auto &v : spr) {
                DeleteTex(&v.tex);
                v = {0, -1, -1, 1, -1};
            }
}

// The table starts forgotten; a replacement picture installed or removed
// drops every texture made so far, and so does a video-mode change (the
// sprites are made again on their next use).
static const int started = (clearspritetex(), dropspritetextures = freespritetex,
                            SetGLOwner(GLO_SPRITES, nullptr, freespritetex, nullptr), 0);

// The archive and number a sprite is drawn from; a number past the table is
// refused here, before anything indexes it.
static void mapsprite(int &file, int &sprite)
{
    ConvArmyNbr(&file, &sprite);
    fatalif(sprite >= SPRITESPERFILE, "bad spritenbr");
}

int fsa(int file, int sprite, int variant, int wrap)
{
    mapsprite(file, sprite);
    if (variant >= 10) variant -= 10;
    spritetexrec *slots = spritetex[file][sprite];
    int k = 0;
    for (; k < SPRVARIANTS; k++) {
        if (slots[k].w < 0) break;
        if (slots[k].key == variant) return k;
    }
    // All three hold other variants: one of them gives way (looks only, so
    // the drawing state draws it).
    if (k == SPRVARIANTS) k = dvrnd(SPRVARIANTS);
    spritetexrec &s = slots[k];
    DeleteTex(&s.tex);

    int alphatype = variant, tint = TINT_NONE, bright = 100;
    if (variant == 6) {
        alphatype = SHADE_STORED;
        bright = 200;
    } else if (variant == 7) {
        alphatype = SHADE_STORED;
        tint = TINT_WARM;
    }

    int keep = texsw.economy;
    texsw.economy = texecon.sprites;
    int w, h, half;
    int flags = 0;
    if (const char *path = replacementsprite(file, sprite, &flags)) {
        fatalif(tgafileinfo(path, &w, &h) < 0, "FSA: Bad tga file");
        s.tex = LoadTexture(path, alphatype, bright, wrap);
        half = flags & 1;
    } else {
        loadtrs(file);
        int len = 0;
        const uint8_t *b = trsdata(file, &len);
        trsfile t = {b, len};
        int count = sfs(t);
        if (sprite > count) {
            dbgprint1("***** Error sprnbr %d, max %d, file %d\n", sprite, count, file);
            fatal("sprnbr too high for this file");
        }
        // A number equal to the count is cst's to refuse, before its index
        // entry (which is no entry) is read.
        s.tex = cst(t, sprite, alphatype, tint, bright, wrap);
        w = tcs_width(t, sprite);
        h = tcs_height(t, sprite);
        half = tcs_index(t, sprite) & 1;
    }
    texsw.economy = keep;
    s.div = half ? 2 : 1;
    s.w = w / s.div;
    s.h = h / s.div;
    s.key = variant;
    return k;
}

int fetchspr(int file, int sprite, int variant) { return fsa(file, sprite, variant, 0); }

int spritewidth(int file, int sprite)
{
    mapsprite(file, sprite);
    int w = spritetex[file][sprite][0].w;
    fatalif(w < 0, "spritewidth: unfetched spr");
    return w;
}

int spriteheight(int file, int sprite)
{
    mapsprite(file, sprite);
    return spritetex[file][sprite][0].h;
}

// Binds the sprite's texture with the blend mode of its variant; the slot.
static spritetexrec &bindsprite(int file, int sprite, int variant, bool billboard)
{
    fatalif(file < 0 || file >= TRSFILES, "bad sprite filenbr");
    mapsprite(file, sprite);
    spritetexrec &s = spritetex[file][sprite][fsa(file, sprite, variant, 0)];
    int mode = variant == 0 ? BLEND_NONE : variant == 14 ? (billboard ? BLEND_TINTTEST : BLEND_TINTALPHA)
                                                         : (billboard ? BLEND_ALPHATEST : BLEND_ALPHA);
    BindTex(s.tex, mode);
    return s;
}

// Virtual units (800 x 600) to window pixels.
static float px(float x) { return x * float(screenw) / 800.0f; }
static float py(float y) { return y * float(screenh) / 600.0f; }

void drawsprq(int file, int sprite, int variant, float x, float y, float w, float h, float s, float t)
{
    bindsprite(file, sprite, variant, false);
    float x0 = px(x), y0 = py(y), x1 = px(x + w), y1 = py(y + h);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(s, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(s, t);
    glVertex2f(x1, y1);
    glTexCoord2f(0, t);
    glVertex2f(x0, y1);
    glEnd();
}

void drawspr(int file, int sprite, int variant, float x, float y, float w, float h)
{
    drawsprq(file, sprite, variant, x, y, w, h, 1, 1);
}

void drawsprrot(int file, int sprite, int variant, float x, float y, float w, float h, float angle, float x0, float x1,
                float y0, float y1, float s0, float s1, float t0, float t1)
{
    spritetexrec &s = bindsprite(file, sprite, variant, false);
    if (w == 0) w = float(s.w);
    if (h == 0) h = float(s.h);
    glPushMatrix();
    // Turned in window pixels, so that the sprite keeps its shape whatever
    // the window's proportions.
    glTranslatef(px(x), py(y), 0);
    glRotatef(-angle, 0, 0, 1);
    glScalef(float(screenw) / 800.0f, float(screenh) / 600.0f, 1);
    float ax = (x0 - 0.5f) * w, bx = (x1 - 0.5f) * w, ay = (y0 - 0.5f) * h, by = (y1 - 0.5f) * h;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(ax, ay);
    glTexCoord2f(s1, t0);
    glVertex2f(bx, ay);
    glTexCoord2f(s1, t1);
    glVertex2f(bx, by);
    glTexCoord2f(s0, t1);
    glVertex2f(ax, by);
    glEnd();
    glPopMatrix();
}

void drawsprbb(int file, int sprite, int variant, float x, float y, float z, float w, float h)
{
    bindsprite(file, sprite, variant, true);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x - w / 2, y, z);
    glTexCoord2f(1, 0);
    glVertex3f(x + w / 2, y, z);
    glTexCoord2f(1, 1);
    glVertex3f(x + w / 2, y + h, z);
    glTexCoord2f(0, 1);
    glVertex3f(x - w / 2, y + h, z);
    glEnd();
}
