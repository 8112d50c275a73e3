// Truevision TGA files: uncompressed and run-length, 24 and 32 bits. Every
// read stays inside the given bytes and every write inside width x height
// pixels, whatever the header claims.
#include <cstring>

#include "core/base/binio.h"
#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "gfx/image/image.h"
#include "gfx/image/imgfault.h"

// Of the 18 header bytes, the map type, image type, size and depth decide. The output pointers may
// be null and stay untouched on a refusal. A width or height of 0 passes here; loadimg32 turns
// such a picture away.
int tgainfo(const uint8_t *b, int len, int *w, int *h, const uint8_t **data, int *bottomup)
{
    if (!b || len < 18) {
        dbgprint1("tgainfo: no tga\n");
        return -1;
    }
    if (b[1] == 1) {
        dbgprint1("tgainfo: col info not supported\n");
        return -1;
    }
    if (b[1] != 0) {
        dbgprint1("tgainfo: no tga\n");
        return -1;
    }
    if (b[2] != 2 && b[2] != 10) {
        dbgprint1("tgainfo: unsup tga type\n");
        return -1;
    }
    int tw = peek_u16_le(b + 12), th = peek_u16_le(b + 14);
    if (tw > 30000 || th > 30000) {
        dbgprint1("tgainfo: bad size w%d h%d\n", tw, th);
        return -1;
    }
    if (b[16] != 24 && b[16] != 32) {
        dbgprint1("tgainfo: not 24/32-bit\n");
        return -1;
    }
    if (w) *w = tw;
    if (h) *h = th;
    // Byte 0 is the length of an identification text between header and pixels. The pointer may
    // therefore lie past the end of the file, which tgafits tests before it is used.
    if (data) *data = b + 18 + b[0];
    if (bottomup) *bottomup = (b[17] & 0x20) ? 0 : 1;
    // One number carries type and depth: 3210 is run-length with 32 bits. Callers take it apart
    // with >= 3200 and % 3200.
    return b[2] + (b[16] == 32 ? 3200 : 0);
}

int tgafileinfo(const char *path, int *w, int *h)
{
    uint8_t *b = static_cast<uint8_t *>(myloadmalloc(path));
    int r = tgainfo(b, myloadlen, w, h, nullptr, nullptr);
    myfree(b);
    return r;
}

// The least number of bytes that can hold the pixel data: raw data holds
// every pixel; a run-length packet covers at most 128 pixels.
static int64_t leastdata(int64_t pixels, int bpp, bool rle)
{
    if (!rle) return pixels * bpp;
    // Rounds up to whole packets, each a head byte and at least one pixel: 300 pixels of 3 bytes
    // need 3 packets, so 12 bytes.
    return (pixels + 127) / 128 * (1 + bpp);
}

bool tgafits(const uint8_t *b, int len)
{
    int tw = 0, th = 0;
    const uint8_t *data = nullptr;
    int kind = tgainfo(b, len, &tw, &th, &data, nullptr);
    if (kind < 0) return false;
    const uint8_t *end = b + len;
    // For run-length data this is a lower bound, which refuses a huge claimed size early; the
    // decoder still checks each packet.
    if (data > end || int64_t(end - data) < leastdata(int64_t(tw) * th, kind >= 3200 ? 4 : 3, kind % 3200 == 10)) {
        setimgfault("TGA: file too short for its size");
        return false;
    }
    return true;
}

// The file stores blue, green, red, so the first and third bytes change places; 24-bit pixels
// become opaque.
static inline void putpixel(uint8_t *d, const uint8_t *s, int bpp)
{
    d[0] = s[2];
    d[1] = s[1];
    d[2] = s[0];
    d[3] = bpp == 4 ? s[3] : 255;
}

int tga2rgba32(const uint8_t *b, int len, uint8_t *dst, int alphamode, int *w, int *h)
{
    int tw = 0, th = 0, bottomup = 1;
    const uint8_t *data = nullptr;
    setimgfault("");
    int kind = tgainfo(b, len, &tw, &th, &data, &bottomup);
    if (kind < 0) return -1;
    if (w) *w = tw;
    if (h) *h = th;
    int bpp = kind >= 3200 ? 4 : 3;
    bool rle = kind % 3200 == 10;
    int64_t pixels = int64_t(tw) * th;
    const uint8_t *end = b + len;
    // Must precede the raw loop, which reads pixels x bpp bytes without a further check.
    if (!tgafits(b, len)) return -1;
    if (!rle) {
        for (int64_t i = 0; i < pixels; i++) putpixel(dst + i * 4, data + i * bpp, bpp);
    } else {
        const uint8_t *p = data;
        int64_t done = 0;
        // Pixels are counted over the whole picture, so a packet may run on from one row into the
        // next.
        while (done < pixels) {
            if (p >= end) {
                setimgfault("TGA: run-length data ends early");
                return -1;
            }
            int head = *p++;
            int64_t n = (head & 0x7f) + 1;
            // A packet that would run past the last pixel is cut there.
            if (n > pixels - done) n = pixels - done;
            // The low seven bits hold the count less one: 0x82 repeats one pixel three times, 0x02
            // is followed by three separate pixels.
            if (head & 0x80) {
                if (end - p < bpp) {
                    setimgfault("TGA: run-length data ends early");
                    return -1;
                }
                for (int64_t i = 0; i < n; i++) putpixel(dst + (done + i) * 4, p, bpp);
                p += bpp;
            } else {
                // Tested with the cut count, so a last packet may lack the pixels that would fall
                // outside the picture.
                if (end - p < n * bpp) {
                    setimgfault("TGA: run-length data ends early");
                    return -1;
                }
                for (int64_t i = 0; i < n; i++) putpixel(dst + (done + i) * 4, p + i * bpp, bpp);
                // The literals the cut packet still holds are stepped over.
                int64_t stored = (head & 0x7f) + 1;
                p += (stored * bpp <= end - p) ? stored * bpp : end - p;
            }
            done += n;
        }
    }
    // Mode 6 has no name in the enum and, like ALPHA_OPAQUE, leaves the 255 from putpixel.
    // Pictures of 32 bits keep their own alpha and can only be greyed.
    if (bpp == 3 && alphamode != ALPHA_OPAQUE && alphamode != 6) setalpha32(dst, tw, th, alphamode);
    else if (alphamode == ALPHA_SHADOWGREY) greyscale32(dst, tw, th);
    // Files stored from the top are turned over, so row 0 is the bottom row as the image form
    // requires.
    if (!bottomup) vflip32(dst, tw, th);
    dbgprint2("tga2rgba32 alphamode %d tgatype %d (%dx%d) tgalen%d\n", alphamode, kind, tw, th, len);
    return kind;
}
