#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/cst.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/texture.h"
#include "gfx/text/advance.h"
#include "gfx/text/font.h"
#include "gfx/sprites/trs.h"

float fontoffset = 0;

// The glyph textures, one a sprite of the archive (codes share them).
static unsigned fonttex[256];
static int fontcount = 0;

static void deletefont()
{
    for (int i = 0; i < fontcount; i++) {
        unsigned t = fonttex[i];
        DeleteTex(&t);
        fonttex[i] = 0;
    }
    fontcount = 0;
    for (auto &g : glyph) g.tex = 0;
}

void InitPrint(const char *datadir, float offset)
{
    dbgprint1("InitPrint\n");
    deletefont();
    // The glyphs are filtered as the filtering level says, whatever the
    // switches of other textures are.
    texswitchrec keep = texsw;
    int level = settings.filtering;
    texsw.mipmaps = texsw.minlinear = texsw.maglinear = level > 0;
    texsw.trilinear = level > 1;
    char path[2600];
    snprintf(path, sizeof path, "%s/smallfont.trs", datadir);
    auto *b = static_cast<uint8_t *>(myloadmalloc(path));
    trsfile t = {b, myloadlen};
    int count = std::min(sfs(t), 256);
    float width[256];
    for (int i = 0; i < count; i++) {
        if (i % 32 == 0) dbgprint1("  %d\n", i);
        fonttex[i] = cst(t, i, SHADE_BRIGHT, TINT_NONE, 100, 0);
        // The ink's right edge, its last column counted by how strong it is.
        width[i] = (float(sprmetrics.right) + 1 + float(sprmetrics.edge) / 256.0f) / 64.0f;
    }
    fontcount = count;
    SetGlyphs(count, fonttex, width);
    myfree(b);
    texsw = keep;
    fontoffset = offset;
}

void DeinitPrint()
{
    dbgprint1("DeinitPrint\n");
    deletefont();
}

float PrintChar(int c)
{
    const glyphrec &g = glyph[c & 255];
    if (!g.tex) return g.width;
    BindTex(g.tex, BLEND_TINTALPHA);
    float w = g.width, y0 = fontoffset, y1 = fontoffset + 1;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, y0);
    glTexCoord2f(w, 0);
    glVertex2f(w, y0);
    glTexCoord2f(w, 1);
    glVertex2f(w, y1);
    glTexCoord2f(0, 1);
    glVertex2f(0, y1);
    glEnd();
    return w;
}

float PrintN(const char *text, int n)
{
    advancer adv{true};
    float total = 0;
    glPushMatrix();
    for (int i = 0; i < n && text[i]; i++) {
        auto c = static_cast<unsigned char>(text[i]);
        float a = adv.next(c);
        if (c != ' ' && c != '\n' && c != 164 && c != '~') PrintChar(c);
        glTranslatef(a, 0, 0);
        total += a;
    }
    glPopMatrix();
    return total;
}

float Print(const char *text) { return PrintN(text, 500); }

void PrintCentered(const char *text)
{
    glPushMatrix();
    glTranslatef(-TextWidth(text) / 2, 0, 0);
    Print(text);
    glPopMatrix();
}

// Loaded at start-up and again after every video-mode change, both times
// with the economy switch of start-up (on at texture quality 2 and below),
// so that the text looks the same after a change as before it.
static void loadfont()
{
    int keep = texsw.economy;
    texsw.economy = settings.texqual <= 2;
    InitPrint(datapath, -0.08f);
    texsw.economy = keep;
}
static const int registered = (SetGLOwner(GLO_FONT, loadfont, DeinitPrint, loadfont), 0);
