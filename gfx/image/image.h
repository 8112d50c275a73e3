// Picture files (TGA and SGI) read into one in-memory form, the SGI writer,
// and the pixel operations the texture, sprite and map code use on that form.
//
// An RGBA32 image is width x height pixels of red, green, blue and alpha
// bytes, rows one after another, row 0 the bottom row of the picture. Images
// are tracked blocks (mymalloc) that belong to the caller.
#pragma once

#include <cstdint>

// How alpha is made for pictures without an alpha channel.
enum {
    ALPHA_OPAQUE = 0,      // 255
    ALPHA_WHITEKEY = 1,    // pure white transparent
    ALPHA_BRIGHT = 2,      // (R + G + B) / 3
    ALPHA_DARK = 3,        // 255 - (R + G + B) / 3
    ALPHA_SHADOW = 4,      // magenta keys a half shadow, near black transparent
    ALPHA_SHADOWGREY = 5,  // as 4, then greyscale
};

// The picture reader refuses images larger than this many bytes.
constexpr int64_t MAXIMAGEBYTES = 0x7fff0000;

// Reads a TGA or SGI file, told apart by content; null when it cannot be
// read (a missing or empty file is fatal in the whole-file load).
uint8_t *loadimg32(const char *path, int *w, int *h, int alphamode);

// TGA: the kind 2 or 10, plus 3200 for 32-bit pixels, or -1 when refused.
int tgainfo(const uint8_t *b, int len, int *w, int *h, const uint8_t **data, int *bottomup);
int tgafileinfo(const char *path, int *w, int *h);
int tga2rgba32(const uint8_t *b, int len, uint8_t *dst, int alphamode, int *w, int *h);

// SGI: the channel count 3 or 4; -1 not an SGI file; -2 one this program
// cannot read. sgidecode gives -3 for data that runs out of its file or its
// rows (the reason is in lastimgfault()).
int sgiinfo(const uint8_t *b, int len, int *w, int *h, int *compression);
int sgidecode(const uint8_t *b, int len, uint8_t *dst, int alphamode, int *w, int *h);
// Writes a four-channel SGI file, raw (0) or run-length (1): 1, or -1 when
// the file cannot be created or written.
int savesgi32(const uint8_t *img, int w, int h, const char *path, int compression);
// Writes an uncompressed 32-bit TGA file (kind 2, rows from the bottom): 1,
// or -1 when the file cannot be written (nothing is left under its name).
int savetga32(const uint8_t *img, int w, int h, const char *path);

// Why the last decode failed, or "".
const char *lastimgfault();

void setalpha32(uint8_t *img, int w, int h, int mode);
void greyscale32(uint8_t *img, int w, int h);
void vflip32(uint8_t *img, int w, int h);
void halveimg32d(const uint8_t *src, int w, int h, uint8_t *dst);
void halveimg32(uint8_t *img, int w, int h);
void zoomup32c(const uint8_t *src, int w, int h, uint8_t *dst, int smooth);
int minalpha32(const uint8_t *img, int w, int h);
int AvgCol32(const uint8_t *img, int w, int h, int *r, int *g, int *b, int *a);
void copyrect32(const uint8_t *src, int srcw, int srch, int sx, int sy, int sw, int sh, uint8_t *dst, int dstw,
                int dsth, int dx, int dy, int dw, int dh, int blend);
// The first half of pasteimg32 with a factor above 1: the source rectangle
// drawn factor times larger and halved back, a tracked block of *tw x *th.
uint8_t *scaleimg32(const uint8_t *src, int srcw, int srch, int sx, int sy, int sw, int sh, int dw, int dh,
                    int factor, int *tw, int *th);
void pasteimg32(const uint8_t *src, int srcw, int srch, int sx, int sy, int sw, int sh, uint8_t *dst, int dstw,
                int dsth, int dx, int dy, int dw, int dh, int blend, int factor);
