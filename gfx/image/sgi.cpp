// SGI image files: reading raw and run-length files of 3 or 4 one-byte
// channels, writing 4-channel files. Every read stays inside the given
// bytes and every write inside the image, whatever the header claims.
#include <cstdio>
#include <cstring>

#include "core/base/binio.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "gfx/image/image.h"
#include "gfx/image/imgfault.h"

constexpr int SGIMAGIC = 474;
constexpr int SGIHEADER = 512;

// The two refusals steer loadimg32: after -1 it tries the file as TGA, after -2 it gives up. The
// output pointers may be null and are written after the last check, so a refused file leaves them
// untouched.
int sgiinfo(const uint8_t *b, int len, int *w, int *h, int *compression)
{
    if (!b || len < SGIHEADER) {
        dbgprint1("Too small for sgi pic\n");
        return -1;
    }
    int magic = peek_u16_be(b);
    if (magic != SGIMAGIC) {
        dbgprint1("Not a sgi pic, %d\n", magic);
        return -1;
    }
    if (b[2] != 0 && b[2] != 1) {
        dbgprint1("sgi: unknown compression %d\n", b[2]);
        return -2;
    }
    if (b[3] != 1) {
        dbgprint1("sgi: bad bpc %d\n", b[3]);
        return -2;
    }
    int dim = peek_u16_be(b + 4);
    if (dim != 3) {
        dbgprint1("sgi: bad dim %d\n", dim);
        return -2;
    }
    int sw = peek_u16_be(b + 6), sh = peek_u16_be(b + 8);
    if (sw == 0 || sh == 0) {
        dbgprint1("sgi: empty pic\n");
        return -2;
    }
    int ch = peek_u16_be(b + 10);
    if (ch != 3 && ch != 4) {
        dbgprint1("sgi: channels %d\n", ch);
        return -2;
    }
    if (w) *w = sw;
    if (h) *h = sh;
    if (compression) *compression = b[2];
    return ch;
}

bool sgifits(const uint8_t *b, int len)
{
    // The sizes come from 16-bit fields, and 65535 x 65535 x 4 is beyond int, so the need is
    // worked out in 64 bits.
    int w, h, compr;
    int ch = sgiinfo(b, len, &w, &h, &compr);
    if (ch < 0) return false;
    // Raw data holds every plane; run-length data at least its offset table.
    int64_t need = compr == 0 ? int64_t(w) * h * ch : int64_t(ch) * h * 4;
    if (int64_t(len) - SGIHEADER < need) {
        setimgfault(compr == 0 ? "SGI: file too short for its planes" : "SGI: file too short for its offsets");
        return false;
    }
    return true;
}

// One run-length row into channel c of row y; 0 when the data is bad.
static int sgirow(const uint8_t *b, int len, uint32_t off, uint8_t *dst, int w, int y, int c)
{
    // The offset comes from the file and may hold any 32-bit value, so it is checked before the
    // first byte is read through it.
    if (off < uint32_t(SGIHEADER) || off >= uint32_t(len)) {
        setimgfault("SGI: bad offs");
        return 0;
    }
    // Points at channel c of the row's first pixel; steps of 4 bytes then stay within that
    // channel.
    uint8_t *row = dst + size_t(y) * size_t(w) * 4 + c;
    int64_t p = off;
    int x = 0;
    for (;;) {
        if (p >= len) {
            setimgfault("SGI: row runs past the end of the file");
            return 0;
        }
        int ctl = b[p++];
        int n = ctl & 0x7f;
        // A 0 ends the row even when fewer than w pixels came; the rest keep what dst held. The
        // byte 0x80 also has a count of 0 but is passed over below without ending the row.
        if (ctl == 0) return 1;
        if (n == 0) continue;
        // With the high bit set, n values follow one by one; without it, one value is repeated n
        // times. So 0x83 is followed by three bytes, and 0x05 by a single byte for five pixels.
        if (ctl & 0x80) {
            // Checked before writing, since a count too large for the row would spill into the
            // next row or past the image.
            if (x + n > w) {
                setimgfault("SGI: bad data");
                return 0;
            }
            if (len - p < n) {
                setimgfault("SGI: row runs past the end of the file");
                return 0;
            }
            for (int i = 0; i < n; i++) row[size_t(x + i) * 4] = b[p + i];
            p += n;
        } else {
            if (x + n > w) {
                setimgfault("SGI: bad run");
                return 0;
            }
            if (p >= len) {
                setimgfault("SGI: row runs past the end of the file");
                return 0;
            }
            uint8_t v = b[p++];
            for (int i = 0; i < n; i++) row[size_t(x + i) * 4] = v;
        }
        x += n;
    }
}

// Gives the channel count, or the negative code of the step that refused. On -3 from a bad row,
// the rows decoded before it are already in dst.
int sgidecode(const uint8_t *b, int len, uint8_t *dst, int alphamode, int *w, int *h)
{
    int sw = 0, sh = 0, compr = 0;
    setimgfault("");
    int ch = sgiinfo(b, len, &sw, &sh, &compr);
    if (ch < 0) return ch;
    if (w) *w = sw;
    if (h) *h = sh;
    // The raw loop below advances p without looking at len, and the table lookup does not check it
    // either; both rely on this test.
    if (!sgifits(b, len)) return -3;
    if (compr == 0) {
        // Planes follow one another, all of red first, and each is spread over every fourth byte
        // of dst.
        const uint8_t *p = b + SGIHEADER;
        for (int c = 0; c < ch; c++)
            for (int y = 0; y < sh; y++)
                for (int x = 0; x < sw; x++) dst[(size_t(y) * sw + x) * 4 + c] = *p++;
    } else {
        for (int c = 0; c < ch; c++)
            for (int y = 0; y < sh; y++) {
                // The table is ordered by channel, then row: with 100 rows, row 5 of channel 2 is
                // entry 205, at byte 512 + 820 = 1332. Several entries may name the same offset,
                // as savesgi32 makes them do. The lengths stored after the offsets are not used.
                uint32_t off = peek_u32_be(b + SGIHEADER + (size_t(c) * sh + y) * 4);
                if (!sgirow(b, len, off, dst, sw, y, c)) return -3;
            }
    }
    // Three channels leave alpha unwritten, so setalpha32 fills it and does the greyscale step
    // itself. A file with its own alpha keeps it, and of the modes only ALPHA_SHADOWGREY has an
    // effect.
    if (ch == 3) setalpha32(dst, sw, sh, alphamode);
    else if (alphamode == ALPHA_SHADOWGREY) greyscale32(dst, sw, sh);
    dbgprint2("SGI %dx%dx%d compr%d\n", sw, sh, ch, compr);
    return ch;
}

// One channel of one row, run-length coded into out; its length, the
// closing 0 included.
static int encoderow(const uint8_t *img, int w, int y, int c, uint8_t *out)
{
    const uint8_t *row = img + size_t(y) * size_t(w) * 4 + c;
    auto at = [&](int x) { return row[size_t(x) * 4]; };
    int n = 0, i = 0;
    while (i < w) {
        int same = 1;
        while (i + same < w && at(i + same) == at(i)) same++;
        if (same >= 3) {
            // The count has seven bits, so 200 equal values become a run of 127 and, on the next
            // pass, one of 73.
            int run = same > 127 ? 127 : same;
            out[n++] = uint8_t(run);
            out[n++] = at(i);
            i += run;
            continue;
        }
        // Literals reach up to the next three equal values. Pairs stay inside, because a run takes
        // two bytes anyway and would break the literal. The row 5 5 7 9 9 9 becomes 131 5 5 7,
        // then 3 9, then 0.
        int j = i;
        while (j < w && !(j + 2 < w && at(j) == at(j + 1) && at(j + 1) == at(j + 2))) j++;
        int lit = j - i;
        if (lit < 1) lit = 1;
        if (lit > 127) lit = 127;
        out[n++] = uint8_t(128 + lit);
        for (int k = 0; k < lit; k++) out[n++] = at(i + k);
        i += lit;
    }
    out[n++] = 0;
    return n;
}

// Compares one channel with the row before it in memory, so y must be at least 1.
static bool samerow(const uint8_t *img, int w, int y, int c)
{
    const uint8_t *a = img + size_t(y) * size_t(w) * 4 + c, *b = a - size_t(w) * 4;
    for (int x = 0; x < w; x++)
        if (a[size_t(x) * 4] != b[size_t(x) * 4]) return false;
    return true;
}

int savesgi32(const uint8_t *img, int w, int h, const char *path, int compression)
{
    dbgprint1("Saving sgi32 image w%d h%d\n", w, h);
    if (compression != 0 && compression != 1) {
        fatal("unsupported compression type");
        return -1;
    }
    // The header keeps width and height in 16 bits.
    if (w < 1 || h < 1 || w > 65535 || h > 65535) return -1;
    FILE *f = fopen(path, "wb");
    if (!f) return -1;
    uint8_t head[SGIHEADER];
    memset(head, 0, sizeof head);
    poke_u16_be(head, SGIMAGIC);
    head[2] = uint8_t(compression);
    head[3] = 1;
    poke_u16_be(head + 4, 3);
    poke_u16_be(head + 6, uint16_t(w));
    poke_u16_be(head + 8, uint16_t(h));
    poke_u16_be(head + 10, 4);
    // The largest channel value; the smallest, at byte 12, stays 0 from the memset.
    poke_u32_be(head + 16, 255);
    bool ok = fwrite(head, 1, sizeof head, f) == sizeof head;

    // The row buffer holds one coded row at its longest (a literal header
    // for every 127 bytes and the closing 0) or one raw row.
    int rowcap = w + w / 127 + 2;
    uint8_t *buf = static_cast<uint8_t *>(mymalloc(rowcap));
    if (compression == 0) {
        for (int c = 0; c < 4 && ok; c++)
            for (int y = 0; y < h && ok; y++) {
                const uint8_t *row = img + size_t(y) * size_t(w) * 4 + c;
                for (int x = 0; x < w; x++) buf[x] = row[size_t(x) * 4];
                ok = fwrite(buf, 1, size_t(w), f) == size_t(w);
            }
    } else {
        int entries = 4 * h;
        uint32_t *offs = static_cast<uint32_t *>(mymalloc(entries * 4));
        uint32_t *lens = static_cast<uint32_t *>(mymalloc(entries * 4));
        // Each entry takes four bytes in the offset table and four in the length table. With h = 2
        // there are 8 entries and 64 bytes of tables, so the first coded row starts at byte 576.
        int64_t pos = SGIHEADER + int64_t(entries) * 8;
        // The tables are written last; their place is taken first.
        memset(buf, 0, size_t(rowcap));
        for (int64_t left = int64_t(entries) * 8; left > 0 && ok;) {
            int n = left < rowcap ? int(left) : rowcap;
            ok = fwrite(buf, 1, size_t(n), f) == size_t(n);
            left -= n;
        }
        for (int c = 0; c < 4 && ok; c++)
            for (int y = 0; y < h && ok; y++) {
                int e = c * h + y;
                // A row equal to the one before it is not written again but shares its offset and
                // length, which saves space in flat areas. Entry e - 1 belongs to the same channel
                // because y is above 0.
                if (y > 0 && samerow(img, w, y, c)) {
                    offs[e] = offs[e - 1];
                    lens[e] = lens[e - 1];
                    continue;
                }
                int n = encoderow(img, w, y, c, buf);
                // Offsets are stored in 32 bits, so a file growing past that range fails here
                // instead of wrapping round.
                ok = pos + n <= 0xffffffffLL && fwrite(buf, 1, size_t(n), f) == size_t(n);
                offs[e] = uint32_t(pos);
                lens[e] = uint32_t(n);
                pos += n;
            }
        // Back over the zeros: the offsets go first and the lengths follow directly, in the order
        // their place was reckoned.
        if (ok) ok = fseek(f, SGIHEADER, SEEK_SET) == 0;
        for (int i = 0; i < entries && ok; i++) {
            uint8_t v[4];
            poke_u32_be(v, offs[i]);
            ok = fwrite(v, 1, 4, f) == 4;
        }
        for (int i = 0; i < entries && ok; i++) {
            uint8_t v[4];
            poke_u32_be(v, lens[i]);
            ok = fwrite(v, 1, 4, f) == 4;
        }
        myfree(offs);
        myfree(lens);
    }
    myfree(buf);
    // Buffered bytes may reach the disk only at the close, so a failure there counts as a failed
    // write.
    if (fclose(f) != 0) ok = false;
    return ok ? 1 : -1;
}
