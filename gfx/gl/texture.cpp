/*
 * Uploads RGBA blocks as GL textures with the filters, mipmaps and storage format chosen by texsw,
 * and can rewrite a compressed texture as plain texels. RGBA2Tex checks the block, repairs the
 * colours of invisible pixels, uploads, and then restores the drawing code's binding.
 * UnpackTexture works on a finished texture, and SoftwareSampling tells whether that is worth
 * doing.
 */
#include "gfx/gl/texture.h"

#include <SDL_opengl.h>
#include <GL/glu.h>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/glsetup.h"

texswitchrec texsw;

// Used when a transparent pixel has no visible neighbour.
static int lastavg[3] = {0, 0, 0};

// Works in place without a copy: only neighbours with alpha above 0 are read, and only pixels with
// alpha 0 are written, so a filled pixel never feeds another. Two visible neighbours with red 200
// and 100 give red 150.
static void hidecolours(int w, int h, uint8_t *px)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = px + (size_t(y) * w + x) * 4;
            if (p[3] != 0) continue;
            int sum[3] = {0, 0, 0}, n = 0;
            for (int yy = y - 1; yy <= y + 1; yy++)
                for (int xx = x - 1; xx <= x + 1; xx++) {
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    const uint8_t *q = px + (size_t(yy) * w + xx) * 4;
                    if (q[3] == 0) continue;
                    n++;
                    for (int k = 0; k < 3; k++) sum[k] += q[k];
                }
            for (int k = 0; k < 3; k++) {
                // Without a visible neighbour the previous mean is used again, even one left from
                // an earlier texture.
                if (n) lastavg[k] = sum[k] / n;
                p[k] = uint8_t(lastavg[k]);
            }
        }
}

unsigned RGBA2Tex(int w, int h, uint8_t *pixels, int alpha, int wrap)
{
    // An untracked block counts as 0 bytes and so fails the size check below.
    int have = ismyalloced(pixels) ? mymemcheck(pixels) : 0;
    dbgprint1("RGBA2Tex %d %d (%d bytes alloced), alpha %d, comp %d, wrap %d\n", w, h, have, alpha, texsw.economy,
              wrap);
    // The product is taken in 64 bits: 32768 x 32768 x 4 would overflow an int and could pass the
    // check.
    fatalif(int64_t(have) < int64_t(w) * h * 4, "RGBA2Tex: too small mem block");
    // Writes into the caller's block, so its transparent pixels have new colours afterwards.
    if (alpha) hidecolours(w, h, pixels);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint id = 0;
    glGenTextures(1, &id);
    fatalif(id == 0, "glGenTextures failed");
    glBindTexture(GL_TEXTURE_2D, id);
    GLint edge = wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texsw.maglinear ? GL_LINEAR : GL_NEAREST);
    GLint minf;
    // A mipmap filter is chosen only when levels are built; with level 0 alone it would leave the
    // texture incomplete. Trilinear takes precedence over minlinear.
    if (texsw.mipmaps)
        minf = texsw.trilinear   ? GL_LINEAR_MIPMAP_LINEAR
               : texsw.minlinear ? GL_LINEAR_MIPMAP_NEAREST
                                 : GL_NEAREST_MIPMAP_NEAREST;
    else
        minf = texsw.minlinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minf);

    GLint fmt;
    if (alpha) {
        fmt = GL_RGBA;
        // Economy prefers driver compression and otherwise falls back to 16-bit texels.
        if (texsw.economy) fmt = supported_ARB_texture_compression ? GL_COMPRESSED_RGBA_ARB : GL_RGBA4;
    } else {
        fmt = GL_RGB;
        if (texsw.economy) fmt = supported_ARB_texture_compression ? GL_COMPRESSED_RGB_ARB : GL_RGB5;
    }
    switch (fmt) {
    case GL_RGBA: dbgprint1("pixmode = GL_RGBA\n"); break;
    case GL_RGBA4: dbgprint1("pixmode = GL_RGBA4\n"); break;
    case GL_COMPRESSED_RGBA_ARB: dbgprint1("pixmode = GL_COMPRESSED_RGBA_ARB\n"); break;
    case GL_RGB: dbgprint1("pixmode = GL_RGB\n"); break;
    case GL_RGB5: dbgprint1("pixmode = GL_RGB5\n"); break;
    default: break;
    }
    if (texsw.mipmaps) {
        // GLU rescales sizes that are not powers of two, while the plain upload below passes w and
        // h unchanged.
        fatalif(gluBuild2DMipmaps(GL_TEXTURE_2D, fmt, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels) != 0,
                "error building mipmaps (out of memory?)");
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, fmt, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    // Whatever was bound for drawing stays bound.
    RestoreBinding();
    return id;
}

int SoftwareSampling()
{
    static int known = -1;
    if (known < 0) {
        const char *r = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
        // Not remembered, so a call made before the context exists does not settle the answer.
        if (!r) return 0;
        known = strstr(r, "llvmpipe") || strstr(r, "softpipe") || strstr(r, "Software Rasterizer") ? 1 : 0;
    }
    return known;
}

void UnpackTexture(unsigned id, int alpha)
{
    glBindTexture(GL_TEXTURE_2D, id);
    GLint packed = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &packed);
    // Level 0 decides for the whole texture.
    if (!packed) return;
    // Every level is read before any is replaced: a level of another
    // format would leave the texture incomplete in between.
    struct level {
        GLint w, h;
        uint8_t *px;
    } levels[16];
    int n = 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (; n < 16; n++) {
        level &l = levels[n];
        l.w = l.h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_WIDTH, &l.w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_HEIGHT, &l.h);
        // A level that does not exist reports size 0. A 256 x 256 texture stops after 9 levels,
        // and 16 are enough for sides up to 32768.
        if (l.w < 1 || l.h < 1) break;
        l.px = static_cast<uint8_t *>(mymalloc(size_t(l.w) * size_t(l.h) * 4));
        glGetTexImage(GL_TEXTURE_2D, n, GL_RGBA, GL_UNSIGNED_BYTE, l.px);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < n; i++) {
        // With alpha 0 the new format has no alpha channel, so the flag should match how the
        // texture was made.
        glTexImage2D(GL_TEXTURE_2D, i, alpha ? GL_RGBA8 : GL_RGB8, levels[i].w, levels[i].h, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[i].px);
        myfree(levels[i].px);
    }
}
