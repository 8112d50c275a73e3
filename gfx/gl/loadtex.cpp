/*
 * Turns picture files and keyed RGB bitmaps into RGBA blocks and hands them to RGBA2Tex, which
 * makes the texture. Both makers own their temporary block and free it after the upload, so the
 * caller receives just the texture id. SetFilterLevel changes switches that are read when a
 * texture is made, so it has no effect on existing ones.
 */
#include "gfx/gl/loadtex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "gfx/image/image.h"
#include "gfx/gl/texture.h"

// Levels 1 and 2 write nothing, so they do not bring back filtering that an earlier level 0 turned
// off.
void SetFilterLevel(int level)
{
    if (level == 0) texsw.minlinear = texsw.maglinear = texsw.trilinear = 0;
    if (level == 3) texsw.trilinear = 1;
}

unsigned rgb2t(int w, int h, const uint8_t *rgb, int key, int wrap)
{
    int n = w * h;
    // A tracked block is needed because RGBA2Tex checks its size. An empty bitmap ends as the same
    // fatal error as a failed allocation.
    auto *img = static_cast<uint8_t *>(n > 0 ? mytrymalloc(n * 4) : nullptr);
    fatalif(!img, "rgb2t: out of mem");
    for (int i = 0; i < n; i++) {
        int r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
        uint8_t *p = img + i * 4;
        p[0] = uint8_t(r);
        p[1] = uint8_t(g);
        p[2] = uint8_t(b);
        int a = 255;
        switch (key) {
        case 1:
            if (r == 0 && g == 0 && b == 0) a = 0;
            break;
        case 2:
            if (r == 128 && g == 128 && b == 128) a = 0;
            break;
        case 3:
            // The fade is continuous: a channel sum of 10 gives alpha 80, 31 gives 248, and from
            // 32 on the pixel is opaque.
            if (r + g + b < 32) a = (r + g + b) * 8;
            break;
        case 4: {
            // Distance summed over the channels: (70, 64, 60) is 6 + 0 + 4 = 10 away, so alpha is
            // 80.
            int d = std::abs(r - 64) + std::abs(g - 64) + std::abs(b - 64);
            if (d < 32) a = d * 8;
            break;
        }
        default: break;
        }
        p[3] = uint8_t(a);
    }
    unsigned t = RGBA2Tex(w, h, img, key > 0, wrap);
    myfree(img);
    return t;
}

unsigned CreateTexture(const char *path, int alphakind, int brightness, int wrap, int maxsize)
{
    dbgprint1("CreateTexture %s alpha %d\n", path, alphakind);
    int w = 0, h = 0;
    uint8_t *img = loadimg32(path, &w, &h, alphakind);
    if (!img) {
        char msg[2700];
        snprintf(msg, sizeof msg, "CreateTexture: cannot read %s", path);
        fatal(msg);
    }
    // Both sides halve together, so 1000 x 600 with a limit of 512 becomes 500 x 300. It stops
    // once either side is 1, even if the other is still too large.
    while (maxsize > 0 && (w > maxsize || h > maxsize) && w > 1 && h > 1) {
        halveimg32(img, w, h);
        w /= 2;
        h /= 2;
    }
    if (brightness != 100)
        for (int i = 0; i < w * h; i++)
            for (int c = 0; c < 3; c++) {
                // Computed in int and capped before narrowing: 200 at 150 per cent is 300, stored
                // as 255 where a plain cast would wrap to 44. Alpha is left alone.
                int v = img[i * 4 + c] * brightness / 100;
                img[i * 4 + c] = uint8_t(v > 255 ? 255 : v);
            }
    if (alphakind == 5) greyscale32(img, w, h);
    unsigned t = RGBA2Tex(w, h, img, alphakind != 0, wrap);
    myfree(img);
    return t;
}

unsigned LoadTexture(const char *path, int alphakind, int brightness, int wrap)
{
    return CreateTexture(path, alphakind, brightness, wrap, 65536);
}
