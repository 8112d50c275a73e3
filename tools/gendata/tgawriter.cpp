/*
 * Builds the picture file in memory, packed and plain, and keeps the packed form only if it is
 * shorter. tgafile reorders the pixels to blue, green, red, packs them and puts the 18-byte header
 * in front; writetga saves the result. rgba must hold at least w x h x 4 bytes.
 */
#include "tools/gendata/tgawriter.h"

#include <cstdio>
#include <cstring>

static std::string header(int w, int h, int type, bool alpha)
{
    std::string f(18, '\0');
    f[2] = char(type);
    // Sizes go low byte first in two bytes, so neither side may exceed 65535.
    f[12] = char(w & 0xff);
    f[13] = char(w >> 8);
    f[14] = char(h & 0xff);
    f[15] = char(h >> 8);
    f[16] = char(alpha ? 32 : 24);
    f[17] = char(alpha ? 8 : 0);  // alpha bits; origin at the bottom left
    return f;
}

std::string tgafile(int w, int h, const std::vector<uint8_t> &rgba, bool alpha)
{
    size_t bpp = alpha ? 4 : 3;
    size_t n = size_t(w) * h;
    std::string pixels(n * bpp, '\0');
    for (size_t i = 0; i < n; i++) {
        const uint8_t *p = rgba.data() + i * 4;
        char *q = pixels.data() + i * bpp;
        q[0] = char(p[2]);
        q[1] = char(p[1]);
        q[2] = char(p[0]);
        if (alpha) q[3] = char(p[3]);
    }
    // Run-length packets: a run of two or more equal pixels is one packet,
    // anything else goes in literal packets; packets may cross rows.
    std::string packed;
    auto same = [&](size_t a, size_t b) { return memcmp(&pixels[a * bpp], &pixels[b * bpp], bpp) == 0; };
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < 128 && same(i, i + run)) run++;
        if (run >= 2) {
            packed += char(0x80 | (run - 1));
            packed.append(pixels, i * bpp, bpp);
            i += run;
            continue;
        }
        // The literal packet stops before the next equal pair, so that the pair starts a run: A A
        // A B C C packs as 0x82 A, 0x00 B, 0x81 C.
        size_t lit = 1;
        while (i + lit < n && lit < 128 && !(i + lit + 1 < n && same(i + lit, i + lit + 1))) lit++;
        packed += char(lit - 1);
        packed.append(pixels, i * bpp, lit * bpp);
        i += lit;
    }
    if (packed.size() < pixels.size()) return header(w, h, 10, alpha) + packed;
    return header(w, h, 2, alpha) + pixels;
}

bool writetga(const char *path, int w, int h, const std::vector<uint8_t> &rgba, bool alpha)
{
    std::string f = tgafile(w, h, rgba, alpha);
    FILE *out = fopen(path, "wb");
    if (!out) return false;
    bool ok = fwrite(f.data(), 1, f.size(), out) == f.size();
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    if (fclose(out) != 0) ok = false;
    return ok;
}
