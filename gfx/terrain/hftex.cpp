#include "gfx/terrain/hftex.h"

#include <SDL_opengl.h>

#include "core/base/mem.h"
#include "gfx/image/image.h"
#include "gfx/gl/texture.h"

unsigned LoadTerrainTex(const char *path, int mipmaps, int maxsize, int alphakind)
{
    int w = 0, h = 0;
    uint8_t *img = loadimg32(path, &w, &h, alphakind);
    if (!img) return 0;
    while (maxsize > 0 && (w > maxsize || h > maxsize) && w > 1 && h > 1) {
        halveimg32(img, w, h);
        w /= 2;
        h /= 2;
    }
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
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}
