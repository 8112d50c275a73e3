// Picture files written by the tests themselves, and a buffer whose bytes
// end against a page that cannot be read, so that a reader that looks past
// its data faults at once.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// An RGBA image, row 0 at the bottom, as the program holds pictures.
struct TestPic {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    TestPic() = default;
    TestPic(int w_, int h_, uint32_t rgba = 0x000000ff) : w(w_), h(h_), px(size_t(w_) * h_ * 4)
    {
        for (int i = 0; i < w * h; i++) set(i % w, i / w, rgba);
    }
    uint8_t *at(int x, int y) { return px.data() + (size_t(y) * w + x) * 4; }
    const uint8_t *at(int x, int y) const { return px.data() + (size_t(y) * w + x) * 4; }
    void set(int x, int y, uint32_t rgba)
    {
        uint8_t *p = at(x, y);
        p[0] = uint8_t(rgba >> 24);
        p[1] = uint8_t(rgba >> 16);
        p[2] = uint8_t(rgba >> 8);
        p[3] = uint8_t(rgba);
    }
};

// A TGA file of the picture: 24 or 32 bits, raw or run-length (packets as
// long as the runs allow, never crossing the 128-pixel limit), rows stored
// from the bottom or, with top set, from the top.
inline std::string tgafile(const TestPic &p, int bits, bool rle, bool top, int idlen = 0)
{
    std::string f(18, '\0');
    f[0] = char(idlen);
    f[2] = rle ? 10 : 2;
    f[12] = char(p.w & 0xff);
    f[13] = char(p.w >> 8);
    f[14] = char(p.h & 0xff);
    f[15] = char(p.h >> 8);
    f[16] = char(bits);
    f[17] = char((top ? 0x20 : 0) | (bits == 32 ? 8 : 0));
    f += std::string(idlen, 'i');
    int bpp = bits / 8;
    std::vector<std::string> pix;
    for (int r = 0; r < p.h; r++) {
        int y = top ? p.h - 1 - r : r;
        for (int x = 0; x < p.w; x++) {
            const uint8_t *q = p.at(x, y);
            std::string s{char(q[2]), char(q[1]), char(q[0])};
            if (bpp == 4) s += char(q[3]);
            pix.push_back(s);
        }
    }
    if (!rle) {
        for (auto &s : pix) f += s;
        return f;
    }
    size_t i = 0;
    while (i < pix.size()) {
        size_t n = 1;
        while (i + n < pix.size() && n < 128 && pix[i + n] == pix[i]) n++;
        if (n >= 2) {
            f += char(0x80 | (n - 1));
            f += pix[i];
            i += n;
            continue;
        }
        size_t j = i;
        while (j < pix.size() && j - i < 128 && !(j + 1 < pix.size() && pix[j + 1] == pix[j])) j++;
        if (j == i) j = i + 1;
        f += char(j - i - 1);
        for (size_t k = i; k < j; k++) f += pix[k];
        i = j;
    }
    return f;
}

// A big-endian SGI header of 512 bytes.
inline std::string sgiheader(int w, int h, int ch, int compression, int bpc = 1, int dim = 3)
{
    std::string f(512, '\0');
    auto be16 = [&](int at, int v) {
        f[at] = char(v >> 8);
        f[at + 1] = char(v & 0xff);
    };
    be16(0, 474);
    f[2] = char(compression);
    f[3] = char(bpc);
    be16(4, dim);
    be16(6, w);
    be16(8, h);
    be16(10, ch);
    return f;
}
inline void putbe32(std::string &f, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) f[at + i] = char(v >> (24 - 8 * i));
}

// Bytes that end exactly where an unreadable page begins.
struct Guarded {
    uint8_t *base = nullptr, *data = nullptr;
    size_t total = 0;
    explicit Guarded(const std::string &bytes)
    {
        size_t page = size_t(sysconf(_SC_PAGESIZE));
        size_t pages = (bytes.size() + page - 1) / page + 1;
        total = pages * page;
        base = static_cast<uint8_t *>(mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base + (pages - 1) * page, page, PROT_NONE);
        data = base + (pages - 1) * page - bytes.size();
        memcpy(data, bytes.data(), bytes.size());
    }
    ~Guarded() { munmap(base, total); }
    Guarded(const Guarded &) = delete;
    Guarded &operator=(const Guarded &) = delete;
};
