/*
 * Packs sprites into one byte string, which writetrs then saves. trsarchive lays down the header
 * and a zeroed index, then appends each sprite's pixels and fills its index entry with the
 * position they start at. trspixel converts the pixels for both storage forms, so a sprite has the
 * same colours raw or run-length.
 */
#include "tools/gendata/trswriter.h"

#include <cstdio>

static void put16(std::string &s, unsigned v)
{
    s += char((v >> 8) & 0xff);
    s += char(v & 0xff);
}

static void set32(std::string &s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) s[at + size_t(i)] = char((v >> (24 - 8 * i)) & 0xff);
}

uint16_t trspixel(const uint8_t *p)
{
    if (p[3] == 0) return 0x0000;
    if (p[3] == 128 && p[0] == 0 && p[1] == 0 && p[2] == 0) return 0xF81F;
    uint16_t v = uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
    // Opaque black and the shadow's magenta would read back as something else.
    if (v == 0x0000) v = 0x0821;
    // Black has become 0x0821 above, 1 in each channel; magenta loses one step of blue, from 31 to
    // 30.
    if (v == 0xF81F) v = 0xF81E;
    return v;
}

// Runs of visible pixels, row by row. A skip is an offset in a frame 800
// pixels wide, in bytes; one that does not fit 16 bits is split by empty
// segments.
static void rle(const TrsSprite &s, std::string &out)
{
    std::string body;
    int segments = 0;
    long px = 0, py = 0;  // where the decoder stands
    auto moveto = [&](long x, long y, int count, const std::vector<uint16_t> &pixels) {
        for (;;) {
            // A run 50 rows straight down is 40000 pixels or 80000 bytes off, so an empty segment
            // first takes 40 rows (64000 bytes) and 16000 bytes remain. Forty is the most whole
            // rows that fit: 41 would need 65600.
            long off = (y - py) * 800 + (x - px);
            if (off * 2 <= 0xFFFE) {
                put16(body, unsigned(off * 2));
                put16(body, count > 0 ? unsigned(count - 1) : 0xFFFF);
                for (uint16_t v : pixels) put16(body, v);
                segments++;
                // Drawing leaves the decoder just past the run, so the next offset counts from
                // there.
                px = x + count;
                py = y;
                return;
            }
            // Forty rows down, same column.
            put16(body, 40 * 800 * 2);
            put16(body, 0xFFFF);
            segments++;
            py += 40;
        }
    };
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w;) {
            uint16_t v = trspixel(s.rgba.data() + (size_t(y) * s.w + x) * 4);
            if (v == 0) {
                x++;
                continue;
            }
            std::vector<uint16_t> run;
            int x0 = x;
            while (x < s.w && (v = trspixel(s.rgba.data() + (size_t(y) * s.w + x) * 4)) != 0) {
                run.push_back(v);
                x++;
            }
            moveto(x0, y, int(run.size()), run);
        }
    // The count is stored less one and cannot say zero, so a fully transparent sprite gets one
    // empty segment.
    if (segments == 0) {
        put16(body, 0);
        put16(body, 0xFFFF);
        segments = 1;
    }
    put16(out, unsigned(segments - 1));
    out += body;
}

std::string trsarchive(const std::vector<TrsSprite> &sprites)
{
    std::string f = "TCS";
    f += '\0';
    put16(f, unsigned(sprites.size()));
    put16(f, 2);
    put16(f, 0);
    put16(f, 0);
    size_t index = f.size();
    f += std::string(12 * sprites.size(), '\0');
    for (size_t i = 0; i < sprites.size(); i++) {
        const TrsSprite &s = sprites[i];
        size_t e = index + 12 * i;
        f[e] = char(s.w & 0xff);  // 256 is stored as 0
        f[e + 1] = char(s.h & 0xff);
        f[e + 2] = char((s.flags >> 8) & 0xff);
        f[e + 3] = char(s.flags & 0xff);
        uint32_t at = uint32_t(f.size());
        // A run-length sprite's offset goes into the entry's last four bytes, a raw one's into the
        // four before; the other field stays 0, which tells the two forms apart.
        if (s.rle) {
            set32(f, e + 8, at);
            rle(s, f);
        } else {
            set32(f, e + 4, at);
            for (int y = 0; y < s.h; y++)
                for (int x = 0; x < s.w; x++) put16(f, trspixel(s.rgba.data() + (size_t(y) * s.w + x) * 4));
        }
    }
    return f;
}

bool writetrs(const char *path, const std::vector<TrsSprite> &sprites)
{
    std::string f = trsarchive(sprites);
    FILE *out = fopen(path, "wb");
    if (!out) return false;
    bool ok = fwrite(f.data(), 1, f.size(), out) == f.size();
    if (fclose(out) != 0) ok = false;
    return ok;
}
