// Sprite archives (".trs" files, format "TCS"): RGB565 sprites, raw or
// run-length, read from a bounded cache of whole files. Every read of an
// archive is checked against the file's size; a damaged archive is fatal,
// since the archives ship with the program.
#pragma once

#include <cstdint>

constexpr int TRSFILES = 26;
constexpr int TRSCACHESLOTS = 10;
constexpr int TRSCACHEBYTES = 1000000;

// Records the data directory of the archives, empties the archive cache and
// forgets the sprite textures (start-up).
void initspr(const char *datapath);
const char *sprdatapath();

// The file name of archive n (0..25).
const char *trsname(int file);
// The cache slot holding the archive, loading it from the data directory.
int loadtrs(int file);
// The cached archive's bytes and size, or null when it is not cached.
const uint8_t *trsdata(int file, int *size = nullptr);
void flushtrs(int slot);
int trscachesize();
// Empties the cache (initspr does).
void resettrscache();

// An archive in memory: its bytes and size.
struct trsfile {
    const uint8_t *b;
    int len;
};
// The sprite count, after the magic is checked.
int sfs(trsfile t);
int tcs_width(trsfile t, int sprite);   // 0 in the file means 256
int tcs_height(trsfile t, int sprite);
int tcs_index(trsfile t, int sprite);   // flags: bit 0 drawn at half size

// Expand a sprite's pixel data (at a file offset) into RGBA32, top row
// first, clipped to the destination.
void tcs_raw(trsfile t, int offset, uint8_t *dst, int dw, int dh, int sw, int sh);
void tcs_rle(trsfile t, int offset, uint8_t *dst, int dw, int dh);

// Decodes a sprite and composites it into the RGBA32 image (rows from the
// top) in the rectangle, with blend and supersampling factor; a sprite
// narrower than the rectangle is first doubled with smoothing when the
// factor is above 1.
void dssblit(trsfile t, int sprite, uint8_t *img, int iw, int ih, int x, int y, int w, int h, int blend,
             int factor);
// One sprite decoded into RGBA32, rows from the top: a tracked block the
// caller frees. A damaged archive or a number not below the count is fatal,
// the message starting with who.
uint8_t *tcsdecode(trsfile t, int sprite, int *w, int *h, const char *who);
// The two halves of dssblit, for a caller that draws one sprite many times:
// the decoded sprite (a tracked block the caller frees) and its pasting.
uint8_t *dssdecode(trsfile t, int sprite, int *w, int *h);
// The decoded sprite as dssblit brings it to w x h before it blends it in
// (factor above 1): a tracked block of *tw x *th.
uint8_t *dssscale(const uint8_t *spr, int sw, int sh, int w, int h, int factor, int *tw, int *th);
void dsspaste(const uint8_t *spr, int sw, int sh, uint8_t *img, int iw, int ih, int x, int y, int w, int h, int blend,
              int factor);
