/*
 * Makes textures from picture files and archive sprites, and switches the drawing state they need.
 * Both loaders give 0 on failure and free the decoded pixels after the upload. The bind functions
 * save no earlier state; UnbindTerrainTex sets fixed values instead.
 */
#include "gfx/terrain/hftex.h"

#include <SDL_opengl.h>

#include "core/base/files.h"
#include "core/base/mem.h"
#include "gfx/image/image.h"
#include "gfx/gl/texture.h"
#include "gfx/sprites/trs.h"

unsigned LoadTerrainTex(const char *path, int mipmaps, int maxsize, int alphakind)
{
    // Without the picture (no data directory yet) the ground and the
    // particles are drawn in their colours alone.
    if (!fileexists("%s", path)) return 0;
    int w = 0, h = 0;
    uint8_t *img = loadimg32(path, &w, &h, alphakind);
    if (!img) return 0;
    // With maxsize 256, 1024 x 512 ends at 256 x 128. Halving stops once a side is 1, so that no
    // side reaches 0, even if the other is still too large.
    while (maxsize > 0 && (w > maxsize || h > maxsize) && w > 1 && h > 1) {
        halveimg32(img, w, h);
        w /= 2;
        h /= 2;
    }
    // The switch is shared by other textures, so it is changed for this upload only.
    int keep = texsw.mipmaps;
    texsw.mipmaps = mipmaps;
    unsigned t = RGBA2Tex(w, h, img, alphakind != 0, 1);
    texsw.mipmaps = keep;
    myfree(img);
    return t;
}

void BindTerrainTex(unsigned t)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, t);
    glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void UnbindTerrainTex()
{
    // BindTerrainTex leaves the alpha test off already; turning it off here lets this undo
    // BindSpriteTex as well.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

unsigned SpriteTerrainTex(int file, int sprite)
{
    if (!sprdatapath()[0] || loadtrs(file) < 0) return 0;
    int size = 0;
    const uint8_t *b = trsdata(file, &size);
    if (!b) return 0;
    trsfile t = {b, size};
    if (sprite < 0 || sprite >= sfs(t)) return 0;
    int w = 0, h = 0;
    uint8_t *img = dssdecode(t, sprite, &w, &h);
    if (!img) return 0;
    // OpenGL takes the first row of pixels as the bottom one.
    vflip32(img, w, h);
    unsigned tex = RGBA2Tex(w, h, img, 1, 0);
    myfree(img);
    return tex;
}

void BindSpriteTex(unsigned t)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, t);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}
