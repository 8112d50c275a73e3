/*
 * Keeps whole sprite archives in a small table of slots and turns their 16-bit pixels into RGBA.
 * initspr must run first, because loadtrs builds its path from the directory stored there; trsdata
 * then hands out a slot's bytes, which the decoders read through a trsfile. tcsdecode checks
 * header, count and index entry before tcs_raw or tcs_rle writes a pixel, and dssblit follows it
 * with scaling and pasting. A pointer from trsdata lasts only until its slot is flushed, which a
 * later loadtrs may do.
 */
#include "gfx/sprites/trs.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "gfx/image/image.h"
#include "gfx/sprites/sprcache.h"
#include "core/base/str.h"

static const char *const names[TRSFILES] = {
    "guistuff.trs", "mapstuff.trs", "item.trs",  "blast.trs",  "tree.trs",   "build.trs",  "ship.trs",
    "debris.trs",   "flag.trs",     "bullets.trs", "res.trs",  "army.trs",   "army2.trs",  "army3.trs",
    "army4.trs",    "army5.trs",    "army6.trs", "army7.trs",  "army8.trs",  "army9.trs",  "army10.trs",
    "army11.trs",   "army12.trs",   "mineral.trs", "misc.trs", "misc2.trs"};

static char sprpath[PATHLEN];

// Slots are keyed by archive number alone, so blocks read from an earlier directory would still be
// served if the cache were not emptied here.
void initspr(const char *datapath)
{
    strcpyn(sprpath, datapath, sizeof sprpath);
    clearspritetex();
    resettrscache();
}

const char *sprdatapath() { return sprpath; }

const char *trsname(int file) { return file >= 0 && file < TRSFILES ? names[file] : ""; }

static struct {
    int file = -1;
    uint8_t *b = nullptr;
    int len = 0;
} slot[TRSCACHESLOTS];
// loadtrs advances this before use, so the first load lands in slot 0.
static int cursor = TRSCACHESLOTS - 1;

int trscachesize()
{
    int n = 0;
    for (auto &s : slot)
        if (s.file >= 0) n += s.len;
    return n;
}

void flushtrs(int i)
{
    if (i < 0 || i >= TRSCACHESLOTS || slot[i].file < 0) return;
    dbgprint2("Flushing trs file %d from cache\n", slot[i].file);
    myfree(slot[i].b);
    slot[i].b = nullptr;
    slot[i].file = -1;
    slot[i].len = 0;
}

void resettrscache()
{
    for (int i = 0; i < TRSCACHESLOTS; i++) flushtrs(i);
    cursor = TRSCACHESLOTS - 1;
}

// A hit leaves the cursor where it is, so slots are reused in turn, not by last use.
int loadtrs(int file)
{
    fatalif(file < 0 || file >= TRSFILES, "loadtrs: bad file");
    for (int i = 0; i < TRSCACHESLOTS; i++)
        if (slot[i].file == file) return i;
    cursor = (cursor + 1) % TRSCACHESLOTS;
    const char *dir = sprdatapath();
    fatalif(!dir[0], "sprdatapath not set");
    dbgprint2("Loading %s/%s at %d (cs %d)\n", dir, names[file], cursor, trscachesize());
    flushtrs(cursor);
    char path[2600];
    snprintf(path, sizeof path, "%s/%s", dir, names[file]);
    int size = filesize("%s", path);
    // The total is taken afresh for each slot, so flushing runs from slot 0 upwards until the new
    // file fits: with 900000 bytes held and 200000 wanted, freeing a 150000-byte slot 0 is enough.
    // A file above the limit by itself empties the cache and is still loaded.
    for (int i = 0; i < TRSCACHESLOTS; i++)
        if (size + trscachesize() > TRSCACHEBYTES) flushtrs(i);
    slot[cursor].b = static_cast<uint8_t *>(myloadmalloc(path));
    slot[cursor].len = myloadlen;
    slot[cursor].file = file;
    return cursor;
}

const uint8_t *trsdata(int file, int *size)
{
    // Free slots carry file -1; the test for file >= 0 keeps a request for -1 from matching one.
    for (auto &s : slot)
        if (s.file == file && file >= 0) {
            if (size) *size = s.len;
            return s.b;
        }
    return nullptr;
}

static inline int be16(const uint8_t *p) { return p[0] << 8 | p[1]; }
static inline uint32_t be32(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

static int version(trsfile t) { return be16(t.b + 6) < 2 ? 1 : 2; }

// Where sprite n's index entry starts; the entry lies inside the file.
static const uint8_t *entry(trsfile t, int n, const char *who)
{
    // The header takes the place of one entry, hence n + 1: sprite 3 of a version 2 archive starts
    // at 12 * 4 = 48 and must end by byte 60.
    int v = version(t), size = v == 1 ? 10 : 12;
    int64_t at = int64_t(size) * (n + 1);
    if (n < 0 || at + size > t.len) {
        char msg[80];
        snprintf(msg, sizeof msg, "%s: bad sprnr", who);
        fatal(msg);
    }
    return t.b + at;
}

int sfs(trsfile t)
{
    fatalif(!t.b, "sfs: bad spradr");
    fatalif(t.len < 12 || memcmp(t.b, "TCS", 3) != 0, "sfs: bad sprite header");
    return be16(t.b + 4);
}

int tcs_width(trsfile t, int n)
{
    int w = entry(t, n, "tcs_width")[0];
    return w ? w : 256;
}

int tcs_height(trsfile t, int n)
{
    int h = entry(t, n, "tcs_height")[1];
    return h ? h : 256;
}

// Version 1 entries have no flag word: their raw offset starts at byte 2, where version 2 keeps
// the flags.
int tcs_index(trsfile t, int n) { return version(t) == 1 ? 0 : be16(entry(t, n, "tcs_index") + 2); }

// 0x0000 becomes fully transparent, 0xF81F half-transparent black, and other values opaque. The
// low bits are left zero, so full red gives 248, not 255.
static inline void rgba565(uint8_t *d, int v)
{
    if (v == 0x0000) {
        d[0] = d[1] = d[2] = d[3] = 0;
    } else if (v == 0xF81F) {
        d[0] = d[1] = d[2] = 0;
        d[3] = 128;
    } else {
        d[0] = uint8_t((v >> 11) << 3);
        d[1] = uint8_t(((v >> 5) & 63) << 2);
        d[2] = uint8_t((v & 31) << 3);
        d[3] = 255;
    }
}

static void pastend() { fatal("dss: sprite data runs past the end of the archive"); }

void tcs_raw(trsfile t, int offset, uint8_t *dst, int dw, int dh, int sw, int sh)
{
    // The whole block is checked once, in 64 bits, so the loop needs no test per read; p also
    // advances over clipped pixels to keep the rows in step.
    if (offset < 0 || int64_t(offset) + int64_t(sw) * sh * 2 > t.len) pastend();
    const uint8_t *p = t.b + offset;
    for (int y = 0; y < sh; y++)
        for (int x = 0; x < sw; x++, p += 2)
            if (x < dw && y < dh) rgba565(dst + (size_t(y) * dw + x) * 4, be16(p));
}

void tcs_rle(trsfile t, int offset, uint8_t *dst, int dw, int dh)
{
    const uint8_t *p = t.b + offset, *end = t.b + t.len;
    auto need = [&](int64_t n) {
        if (offset < 0 || end - p < n) pastend();
    };
    need(2);
    int segments = be16(p) + 1;
    p += 2;
    int64_t x = 0, y = 0;
    for (int i = 0; i < segments; i++) {
        need(4);
        // The skip is stored in bytes, two a pixel, and counts from the end of the previous run.
        int s = be16(p) / 2, n = be16(p + 2);
        p += 4;
        // Skips are offsets in a frame 800 pixels wide.
        if (s < 400) {
            x += s;
        } else {
            // Rounds to the nearest whole row, so x can also move left: after a run ending at x =
            // 10, s = 790 gives d = 1 and x = 10 + 790 - 800 = 0, the start of the next row.
            int d = (s + 400) / 800;
            y += d;
            x += s - 800 * d;
        }
        // 0xFFFF is a skip without pixels; other values are the run length less one, so 0 draws
        // one pixel.
        if (n == 0xFFFF) continue;
        n += 1;
        need(int64_t(n) * 2);
        for (int k = 0; k < n; k++, p += 2, x++)
            if (x >= 0 && y >= 0 && x < dw && y < dh) rgba565(dst + (size_t(y) * dw + size_t(x)) * 4, be16(p));
    }
}

uint8_t *tcsdecode(trsfile t, int sprite, int *w, int *h, const char *who)
{
    char msg[80];
    auto fail = [&](const char *what) {
        snprintf(msg, sizeof msg, "%s: %s", who, what);
        fatal(msg);
    };
    if (!t.b) fail("bad spradr");
    if (t.len < 12 || memcmp(t.b, "TCS", 3) != 0) fail("bad sprite header");
    int count = be16(t.b + 4);
    int entrysize = version(t) == 1 ? 10 : 12;
    // The count is read against the file: an index past its end is no index.
    if (count < 0 || count > 9999 || int64_t(entrysize) * (count + 1) > t.len) fail("bad ant");
    if (sprite < 0 || sprite >= count) fail("bad sprnr");
    const uint8_t *e = entry(t, sprite, who);
    int sw = e[0] ? e[0] : 256, sh = e[1] ? e[1] : 256;
    // An offset of 2 GB or more turns negative here, which tcs_raw and tcs_rle refuse.
    int raw = int(be32(e + (entrysize == 10 ? 2 : 4))), rle = int(be32(e + (entrysize == 10 ? 6 : 8)));
    if (raw == 0 && rle == 0) fail("no data");
    auto *spr = static_cast<uint8_t *>(mytrymalloc(sw * sh * 4));
    if (!spr) fail("out of mem");
    // tcs_rle writes only the pixels of its runs; what it skips is transparent because of this.
    memset(spr, 0, size_t(sw) * sh * 4);
    if (raw) tcs_raw(t, raw, spr, sw, sh, sw, sh);
    else tcs_rle(t, rle, spr, sw, sh);
    *w = sw;
    *h = sh;
    return spr;
}

uint8_t *dssdecode(trsfile t, int sprite, int *w, int *h) { return tcsdecode(t, sprite, w, h, "dss"); }

uint8_t *dssscale(const uint8_t *spr, int sw, int sh, int w, int h, int factor, int *tw, int *th)
{
    // Only the width decides on doubling. The block takes 16 bytes a source pixel, since doubling
    // both sides makes four pixels of four bytes.
    if (factor > 1 && sw < w) {
        uint8_t *big = static_cast<uint8_t *>(mymalloc(sw * sh * 16));
        zoomup32c(spr, sw, sh, big, 1);
        uint8_t *out = scaleimg32(big, 2 * sw, 2 * sh, 0, 0, 2 * sw, 2 * sh, w, h, factor, tw, th);
        myfree(big);
        return out;
    }
    return scaleimg32(spr, sw, sh, 0, 0, sw, sh, w, h, factor, tw, th);
}

void dsspaste(const uint8_t *spr, int sw, int sh, uint8_t *img, int iw, int ih, int x, int y, int w, int h, int blend,
              int factor)
{
    if (factor <= 1 || w <= 0 || h <= 0) {
        pasteimg32(spr, sw, sh, 0, 0, sw, sh, img, iw, ih, x, y, w, h, blend, factor);
        return;
    }
    int tw, th;
    uint8_t *scaled = dssscale(spr, sw, sh, w, h, factor, &tw, &th);
    copyrect32(scaled, tw, th, 0, 0, tw, th, img, iw, ih, x, y, w, h, blend);
    myfree(scaled);
}

void dssblit(trsfile t, int sprite, uint8_t *img, int iw, int ih, int x, int y, int w, int h, int blend, int factor)
{
    int sw, sh;
    uint8_t *spr = dssdecode(t, sprite, &sw, &sh);
    dsspaste(spr, sw, sh, img, iw, ih, x, y, w, h, blend, factor);
    myfree(spr);
}
