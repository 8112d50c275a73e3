/*
 * Turns one sprite into pixels or a GL texture: it is decoded and flipped upside down, then each
 * pixel is shaded, tinted, brightened and clamped, in that order. cstpixels hands its buffer to
 * the caller, while cst uploads it and frees it with myfree. Two pieces of state outlive a call:
 * the tint set by SetTintColour, and sprmetrics, which describes only the last sprite done.
 */
#include "gfx/gl/cst.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/mem.h"
#include "core/base/rng.h"
#include "gfx/image/image.h"
#include "gfx/gl/texture.h"

sprmetricsrec sprmetrics = {-1, 0, 0, 0};

// 256 leaves a channel as it is; 128 takes 200 to 100.
static int tintcol[3] = {256, 256, 256};

void SetTintColour(int r, int g, int b)
{
    tintcol[0] = r;
    tintcol[1] = g;
    tintcol[2] = b;
}

uint8_t *cstpixels(trsfile t, int sprite, int shade, int tint, int brightness, int *w, int *h)
{
    int sw, sh;
    uint8_t *img = tcsdecode(t, sprite, &sw, &sh, "cst");
    vflip32(img, sw, sh);
    int right = -1, edge = 0;
    for (int y = 0; y < sh; y++)
        for (int x = 0; x < sw; x++) {
            uint8_t *p = img + (size_t(y) * sw + x) * 4;
            int r = p[0], g = p[1], b = p[2], a = p[3];
            switch (shade) {
            case SHADE_OPAQUE: a = 255; break;
            case SHADE_WHITEKEY: a = r > 246 && g > 246 && b > 246 ? 0 : 255; break;
            case SHADE_BRIGHT:
                // Colours 90, 60, 30 give alpha 60; an average of 7 or less becomes fully clear.
                a = (r + g + b) / 3;
                if (a <= 7) a = 0;
                break;
            case SHADE_DARK:
                // Taken before the colours are lifted: black gets 250, and white comes to -5,
                // clamped to 0 below.
                a = 255 - (r + g + b + 17) / 3;
                g += 3;
                r += 7;
                b += 7;
                break;
            // The weights add up to 100 and the 50 rounds: (200, 100, 50) gives 12800 / 100 = 128.
            case SHADE_GREY: r = g = b = std::min(255, (g * 50 + b * 15 + r * 35 + 50) / 100); break;
            default: break;
            }
            switch (tint) {
            case TINT_INVERT:
                r = 255 - r;
                g = 255 - g;
                b = 255 - b;
                break;
            case TINT_COLOUR:
                r = r * tintcol[0] / 256;
                g = g * tintcol[1] / 256;
                b = b * tintcol[2] / 256;
                break;
            case TINT_WARM: {
                // Looks only: the visual generator's drawing state, never
                // the game's generator nor the state the time seeders read.
                int warm = 50 + dvrnd(100);
                r = std::min(255, std::max(r * 3 / 2, warm));
                g = std::min(255, std::max(g * 3 / 2, warm));
                b = std::clamp(b * 3, 176, 255);
                break;
            }
            default: break;
            }
            if (brightness != 100) {
                r = r * brightness / 100;
                g = g * brightness / 100;
                b = b * brightness / 100;
            }
            p[0] = uint8_t(std::clamp(r, 0, 255));
            p[1] = uint8_t(std::clamp(g, 0, 255));
            p[2] = uint8_t(std::clamp(b, 0, 255));
            p[3] = uint8_t(std::clamp(a, 0, 255));
            if (p[3] > 0) {
                // A visible pixel further right starts edge over, so it ends as the strongest
                // alpha in the rightmost visible column. A fully clear sprite leaves right at -1
                // and edge at 0.
                if (x > right) {
                    right = x;
                    edge = 0;
                }
                if (x == right) edge = std::max(edge, int(p[3]));
            }
        }
    sprmetrics = {right, edge, sw, sh};
    *w = sw;
    *h = sh;
    return img;
}

unsigned cst(trsfile t, int sprite, int shade, int tint, int brightness, int wrap)
{
    int w, h;
    uint8_t *img = cstpixels(t, sprite, shade, tint, brightness, &w, &h);
    unsigned tex = RGBA2Tex(w, h, img, shade != SHADE_OPAQUE, wrap);
    myfree(img);
    return tex;
}
