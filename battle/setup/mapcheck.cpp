// A battle-map file judged whole before anything of it is read into the
// field: the sizes, the counts against the tables and the three checks.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "battle/setup/battlemap.h"
#include "core/base/binio.h"
#include "core/state/mapobjects.h"
#include "gfx/scenery/scenery.h"
#include "gfx/terrain/heightfield.h"

namespace {

// A reading position in the loaded bytes, which it refers to and does not copy, so the vector must
// outlive it. at never passes the end as long as has() is asked before each step; otherwise the
// unsigned subtraction in has() would wrap to a huge number.
struct walker {
    const std::vector<unsigned char> &b;
    size_t at = 0;
    bool has(size_t n) const { return b.size() - at >= n; }
    // Checks no bounds itself: the caller asks has() first.
    int32_t i32()
    {
        int32_t v = int32_t(peek_u32_le(&b[at]));
        at += 4;
        return v;
    }
    int16_t i16()
    {
        int16_t v = int16_t(peek_u16_le(&b[at]));
        at += 2;
        return v;
    }
};

// Always returns 0, so a check can refuse and leave in one statement. A null why or a size of 0
// drops the message; a long one is cut to fit.
int refuse(char *why, int size, const char *format, ...) __attribute__((format(printf, 3, 4)));
int refuse(char *why, int size, const char *format, ...)
{
    va_list a;
    va_start(a, format);
    if (why && size > 0) vsnprintf(why, size_t(size), format, a);
    va_end(a);
    return 0;
}

}  // namespace

int checkmapfile(const char *path, char *why, int size)
{
    FILE *f = fopen(path, "rb");
    if (!f) return refuse(why, size, "cannot open the file");
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Larger than any map the tables can hold.
        if (bytes.size() > size_t(64) << 20) break;
    }
    // fread gives 0 both at the end and on an error, so the error flag decides, and it must be
    // read before fclose.
    bool failed = ferror(f) != 0;
    fclose(f);
    if (failed) return refuse(why, size, "the file cannot be read");
    walker w{bytes};

    if (!w.has(8)) return refuse(why, size, "the file is too short");
    int W = w.i32(), D = w.i32();
    // Negative sizes have to go before the casts to size_t below.
    if (W < 0 || W > HFMAX || D < 0 || D > HFMAX) return refuse(why, size, "bad size %d x %d", W, D);
    size_t points = size_t(W) * size_t(D);
    // Four bytes of height and four of colour a point: 100 x 50 needs 40000 bytes.
    if (!w.has(points * 8)) return refuse(why, size, "the heights or colours are cut short");
    w.at += points * 8;
    // Without the tag the map ends after its colours and is accepted as it is.
    if (!w.has(4) || w.i32() != EXTRATAG) return 1;

    if (!w.has(20)) return refuse(why, size, "the extra block is cut short");
    int version = w.i32();
    w.at += 12;
    int objects = w.i32();
    // The number is the highest index, not a count: -1 means none, and the loop runs up to and
    // including it.
    if (objects < -1 || objects >= MAXSTATOBJS) return refuse(why, size, "bad object count %d", objects);
    for (int i = 0; i <= objects; i++) {
        if (!w.has(38)) return refuse(why, size, "the objects are cut short");
        w.at += 36;
        int kind = w.i16();
        // Drawing stops at a negative type other than a free slot's.
        if (kind < -1) return refuse(why, size, "object %d has the bad type %d", i, kind);
    }
    if (!w.has(4) || w.i32() != EXTRACHECK) return refuse(why, size, "bad check 1");
    if (!w.has(points * 2)) return refuse(why, size, "the point flags are cut short");
    w.at += points * 2;
    if (!w.has(4) || w.i32() != EXTRACHECK) return refuse(why, size, "bad check 2");
    if (version < EXTRAVERSION) return 1;

    if (!w.has(4)) return refuse(why, size, "the vegetation flag is missing");
    if (w.i32() == 1) {
        if (!w.has(4)) return refuse(why, size, "the vegetation is cut short");
        int mo = w.i32();
        if (mo < -1 || mo >= MAXMASSOBJS) return refuse(why, size, "bad massobj count %d", mo);
        // The added 4 bytes cover the massbox number read right after the 42-byte records.
        if (!w.has(size_t(mo + 1) * 42 + 4)) return refuse(why, size, "the vegetation is cut short");
        w.at += size_t(mo + 1) * 42;
        int mb = w.i32();
        if (mb < -1 || mb >= MAXMASSBOXES) return refuse(why, size, "bad massbox count %d", mb);
        // One 8-byte cell for each whole 16 x 16 block: 100 x 50 gives 6 * 3 cells, 144 bytes.
        size_t cells = size_t(W / 16) * size_t(D / 16) * 8;
        if (!w.has(size_t(mb + 1) * 4 + cells + points * 4)) return refuse(why, size, "the vegetation is cut short");
        w.at += size_t(mb + 1) * 4 + cells + points * 4;
    }
    if (!w.has(4) || w.i32() != EXTRACHECK) return refuse(why, size, "bad check 3");
    return 1;
}
