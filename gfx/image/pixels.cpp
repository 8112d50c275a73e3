// Pixel operations on RGBA32 images.
#include <cstring>

#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "gfx/image/image.h"

// The casts come before the multiplication, so the byte offset into a large image does not
// overflow int; x and y must not be negative.
static inline size_t px(int x, int y, int w) { return (size_t(y) * size_t(w) + size_t(x)) * 4; }

void greyscale32(uint8_t *img, int w, int h)
{
    size_t n = size_t(w) * size_t(h);
    for (size_t i = 0; i < n; i++) {
        uint8_t *p = img + i * 4;
        // The weights add up to 100 and the 50 rounds to nearest: (200, 100, 50) gives 12800 / 100
        // = 128. Alpha is left as it is.
        int g = (35 * p[0] + 50 * p[1] + 15 * p[2] + 50) / 100;
        if (g > 255) g = 255;
        p[0] = p[1] = p[2] = uint8_t(g);
    }
}

// Alpha is rebuilt from each pixel's colour, so the alpha the image came with is lost; a mode
// without a case here gives 255. For (90, 60, 30) ALPHA_BRIGHT gives 60 and ALPHA_DARK 195.
void setalpha32(uint8_t *img, int w, int h, int mode)
{
    size_t n = size_t(w) * size_t(h);
    for (size_t i = 0; i < n; i++) {
        uint8_t *p = img + i * 4;
        int r = p[0], g = p[1], b = p[2];
        int a = 255;
        switch (mode) {
        case ALPHA_WHITEKEY:
            a = (r == 255 && g == 255 && b == 255) ? 0 : 255;
            break;
        case ALPHA_BRIGHT:
            a = (r + g + b) / 3;
            break;
        case ALPHA_DARK:
            a = 255 - (r + g + b) / 3;
            break;
        case ALPHA_SHADOW:
        case ALPHA_SHADOWGREY:
            if ((r == 255 && g == 0 && b == 255) || (r == 248 && g == 0 && b == 248)) {
                // The key colour is blackened too, so that blending the half-clear pixel darkens
                // what lies under it instead of tinting it magenta.
                p[0] = p[1] = p[2] = 0;
                a = 128;
            } else if (r <= 1 && g <= 1 && b <= 1) {
                a = 0;
            }
            break;
        default:
            break;
        }
        p[3] = uint8_t(a);
    }
    // Greyscale has to wait for the keying above, which could not recognise magenta in a grey
    // pixel.
    if (mode == ALPHA_SHADOWGREY) greyscale32(img, w, h);
}

void vflip32(uint8_t *img, int w, int h)
{
    size_t row = size_t(w) * 4;
    // With an odd height the middle row has no partner and stays in place.
    for (int i = 0; i < h / 2; i++) {
        uint8_t *a = img + size_t(i) * row, *b = img + size_t(h - 1 - i) * row;
        for (size_t k = 0; k < row; k++) {
            uint8_t t = a[k];
            a[k] = b[k];
            b[k] = t;
        }
    }
}

// Each destination pixel is written after its four source pixels are read,
// and never lies behind them in memory, so src and dst may be one block.
void halveimg32d(const uint8_t *src, int w, int h, uint8_t *dst)
{
    // An odd last column or row is dropped: 5 x 3 becomes 2 x 1. The result is packed, with hw
    // pixels to a row.
    int hw = w / 2, hh = h / 2;
    for (int y = 0; y < hh; y++)
        for (int x = 0; x < hw; x++) {
            const uint8_t *q[4] = {src + px(2 * x, 2 * y, w), src + px(2 * x + 1, 2 * y, w),
                                   src + px(2 * x, 2 * y + 1, w), src + px(2 * x + 1, 2 * y + 1, w)};
            // Colour is averaged over the pixels with nonzero alpha, so the hidden colour of clear
            // ones does not bleed into edges; alpha is averaged over all four. Reds 200 and 101 at
            // alpha 255 beside two clear pixels give red (301 + 1) / 2 = 151 and alpha (510 + 2) /
            // 4 = 128.
            int asum = 0, n = 0, c[3] = {0, 0, 0};
            for (const uint8_t *p : q) {
                asum += p[3];
                if (p[3] != 0) {
                    n++;
                    for (int k = 0; k < 3; k++) c[k] += p[k];
                }
            }
            uint8_t out[4];
            for (int k = 0; k < 3; k++) out[k] = uint8_t(n ? (c[k] + n / 2) / n : 128);
            out[3] = uint8_t((asum + 2) / 4);
            memcpy(dst + px(x, y, hw), out, 4);
        }
}

void halveimg32(uint8_t *img, int w, int h) { halveimg32d(img, w, h, img); }

// Doubles by repeating pixels, so dst needs room for 2w x 2h pixels and must not share memory with
// src, which is still read after the first writes.
void zoomup32c(const uint8_t *src, int w, int h, uint8_t *dst, int smooth)
{
    int W = 2 * w, H = 2 * h;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) memcpy(dst + px(x, y, W), src + px(x / 2, y / 2, w), 4);
    if (!smooth) return;
    // The neighbours right and below lie ahead in storage order and are
    // still unchanged when a pixel is smoothed.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            uint8_t *p = dst + px(x, y, W);
            // The pixel's own colour counts even when it is clear, which keeps n at 1 or more;
            // neighbours add colour only with nonzero alpha. An opaque pixel with three clear
            // neighbours keeps its colour and gets alpha 255 / 4 = 63.
            int sum[4] = {p[0], p[1], p[2], p[3]}, n = 1, na = 1;
            const uint8_t *nb[3] = {x + 1 < W ? p + 4 : nullptr,
                                    x + 1 < W && y + 1 < H ? dst + px(x + 1, y + 1, W) : nullptr,
                                    y + 1 < H ? dst + px(x, y + 1, W) : nullptr};
            for (const uint8_t *q : nb) {
                if (!q) continue;
                na++;
                sum[3] += q[3];
                if (q[3] > 0) {
                    n++;
                    for (int k = 0; k < 3; k++) sum[k] += q[k];
                }
            }
            for (int k = 0; k < 3; k++) p[k] = uint8_t(sum[k] / n);
            p[3] = uint8_t(sum[3] / na);
        }
}

int minalpha32(const uint8_t *img, int w, int h)
{
    // An image without pixels gives 255, the same answer as a fully opaque one.
    int m = 255;
    size_t n = size_t(w) * size_t(h);
    for (size_t i = 0; i < n; i++)
        if (img[i * 4 + 3] < m) m = img[i * 4 + 3];
    return m;
}

int AvgCol32(const uint8_t *img, int w, int h, int *r, int *g, int *b, int *a)
{
    fatalif(!img, "AvgCol32: bad img");
    // Colour is the mean of the pixels with nonzero alpha, alpha the mean of all pixels, both
    // rounded down. The sums are 64 bits wide because a large image would overflow int.
    int64_t c[3] = {0, 0, 0}, asum = 0, n = 0;
    size_t total = size_t(w) * size_t(h);
    for (size_t i = 0; i < total; i++) {
        const uint8_t *p = img + i * 4;
        asum += p[3];
        if (p[3] != 0) {
            n++;
            for (int k = 0; k < 3; k++) c[k] += p[k];
        }
    }
    *r = n ? int(c[0] / n) : 0;
    *g = n ? int(c[1] / n) : 0;
    *b = n ? int(c[2] / n) : 0;
    *a = total ? int(asum / int64_t(total)) : 0;
    return *a;
}

void copyrect32(const uint8_t *src, int srcw, int srch, int sx, int sy, int sw, int sh, uint8_t *dst, int dstw,
                int dsth, int dx, int dy, int dw, int dh, int blend)
{
    if (dw <= 0 || dh <= 0) return;
    // The source column of each destination column, computed once: the
    // same float expression per pixel gives the same value per column.
    int x0 = dx < 0 ? 0 : dx, x1 = dx + dw > dstw ? dstw : dx + dw;
    if (x1 <= x0) return;
    int stackcols[512];
    int *cols = x1 - x0 <= 512 ? stackcols : static_cast<int *>(mymalloc((x1 - x0) * 4));
    // Nearest sampling: 4 source columns over 8 give 0, 0, 1, 1, 2, 2, 3, 3. The offset counts
    // from dx, not from the clipped x0, so a rectangle hanging over the left edge is cut there and
    // not shifted.
    for (int x = x0; x < x1; x++) cols[x - x0] = int(float(sx) + float(x - dx) * float(sw) / float(dw));
    for (int y = dy; y < dy + dh; y++) {
        if (y < 0 || y >= dsth) continue;
        int ty = int(float(sy) + float(y - dy) * float(sh) / float(dh));
        if (ty < 0 || ty >= srch) continue;
        for (int x = x0; x < x1; x++) {
            int tx = cols[x - x0];
            // Where the rectangle reaches outside the source, the destination pixel keeps its old
            // value; scaleimg32 clears its block first for this reason.
            if (tx < 0 || tx >= srcw) continue;
            const uint8_t *s = src + px(tx, ty, srcw);
            uint8_t *d = dst + px(x, y, dstw);
            if (!blend) {
                memcpy(d, s, 4);
                continue;
            }
            int a = s[3];
            if (a == 0) continue;
            // Source 200 at alpha 128 over 100 gives (25600 + 12700) / 255 = 150. The result is
            // then marked opaque, whatever alpha the destination had.
            for (int k = 0; k < 3; k++) d[k] = uint8_t((s[k] * a + d[k] * (255 - a)) / 255);
            d[3] = 255;
        }
    }
    if (cols != stackcols) myfree(cols);
}

uint8_t *scaleimg32(const uint8_t *src, int srcw, int srch, int sx, int sy, int sw, int sh, int dw, int dh,
                    int factor, int *tw, int *th)
{
    int w = dw * factor, h = dh * factor;
    int64_t bytes = int64_t(w) * h * 4;
    fatalif(bytes > MAXIMAGEBYTES, "pasteimg32: too large");
    uint8_t *tmp = static_cast<uint8_t *>(mymalloc(int(bytes)));
    memset(tmp, 0, size_t(bytes));
    // Copied without blending, so the source's alpha reaches the halving steps unchanged.
    copyrect32(src, srcw, srch, sx, sy, sw, sh, tmp, w, h, 0, 0, w, h, 0);
    // Halves in place until factor is 1: width 10 with factor 4 goes 40, 20, 10. Factor 3 is
    // halved once and leaves one and a half times the size asked for, which is why the caller must
    // use *tw and *th.
    while (factor > 1) {
        halveimg32(tmp, w, h);
        w /= 2;
        h /= 2;
        factor /= 2;
    }
    *tw = w;
    *th = h;
    return tmp;
}

void pasteimg32(const uint8_t *src, int srcw, int srch, int sx, int sy, int sw, int sh, uint8_t *dst, int dstw,
                int dsth, int dx, int dy, int dw, int dh, int blend, int factor)
{
    // An empty target also goes this way, since copyrect32 returns at once for it and scaleimg32
    // is spared a block of no size.
    if (factor <= 1 || dw <= 0 || dh <= 0) {
        copyrect32(src, srcw, srch, sx, sy, sw, sh, dst, dstw, dsth, dx, dy, dw, dh, blend);
        return;
    }
    int tw, th;
    uint8_t *tmp = scaleimg32(src, srcw, srch, sx, sy, sw, sh, dw, dh, factor, &tw, &th);
    // Blending and clipping against dst happen here, once, on the reduced picture; tw and th as
    // the source size also absorb what an odd factor leaves over.
    copyrect32(tmp, tw, th, 0, 0, tw, th, dst, dstw, dsth, dx, dy, dw, dh, blend);
    myfree(tmp);
}
