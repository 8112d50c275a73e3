/*
 * Checks that sprite archives decode to the right pixels, that damaged ones end the program with a
 * message, and that loaded files share a cache of limited size. The decoding tests build archive
 * bytes in a string, by hand or with trsarchive, wrap them in a trsfile and compare what dssdecode
 * makes of them with expected RGBA bytes. A trsfile here points into the string's own bytes, so
 * the string must outlive it and not grow meanwhile. The cache test instead writes scratch files
 * and goes through initspr, loadtrs, trsdata and flushtrs, which work on state kept between calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/mem.h"
#include "core/tests/scratchdir.h"
#include "gfx/image/image.h"
#include "gfx/sprites/trs.h"
// The archive writer of the data generators (linked into the tests), so
// that its archives can be read back by the program's reader.
#include "tools/gendata/trswriter.h"

namespace {

// Appends the high byte first, the order of the archive's 16-bit numbers: 0xF81F becomes F8 1F.
void w16(std::string &s, unsigned v)
{
    s += char(v >> 8);
    s += char(v & 0xff);
}
// Overwrites four bytes that must already be in the string, high byte first. An offset is known
// only once the data before it is written, so the index is laid down as zeros and patched later.
void w32(std::string &s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) s[at + size_t(i)] = char(v >> (24 - 8 * i));
}

// A hand-made version-2 archive: a raw 3 x 2 sprite, a run-length 4 x 3
// one, one of 256 x 256 with no pixels, and one flagged half size.
std::string handmade()
{
    std::string f = "TCS";
    f += '\0';
    w16(f, 4);
    w16(f, 2);
    w16(f, 0);
    w16(f, 0);
    // The header takes 12 bytes and each entry 12 more, so the first sprite's data starts at 12 +
    // 4 * 12 = 60.
    f += std::string(12 * 4, '\0');
    // Points entry i at the current end of the string, so it must be called just before that
    // sprite's data is appended. A raw sprite's offset goes 4 bytes into the entry, a run-length
    // one's 8 bytes in; the other stays zero.
    auto entry = [&](int i, int w, int h, int flags, bool rle) {
        size_t e = 12 + 12 * size_t(i);
        f[e] = char(w);
        f[e + 1] = char(h);
        f[e + 2] = char(flags >> 8);
        f[e + 3] = char(flags);
        w32(f, e + (rle ? 8 : 4), uint32_t(f.size()));
    };
    entry(0, 3, 2, 0, false);
    for (unsigned v : {0x0000u, 0xF81Fu, 0xFFFFu, 0x07E0u, 0x001Fu, 0xF800u}) w16(f, v);
    entry(1, 4, 3, 0, true);
    // Segment and pixel counts are stored less one. A skip is in bytes, counted from just after
    // the last pixel.
    w16(f, 2);           // three segments
    w16(f, 2);           // one pixel right
    w16(f, 1);           // two pixels
    w16(f, 0x8410);
    w16(f, 0x0841);
    // Rows lie 800 pixels apart, whatever the sprite's width. After the pixels in columns 1 and 2
    // the position is 3, and 3 + 797 = 800 is column 0 of row 1. The pixel there moves it to 801,
    // and the next skip of 800 gives 1601, column 1 of row 2.
    w16(f, 2 * 797);     // to the next row's first column
    w16(f, 0);
    w16(f, 0xFFE0);
    w16(f, 1600);        // one row down, the same column
    w16(f, 0);
    w16(f, 0x001F);
    // A side of 256 does not fit into a byte and is stored as 0.
    entry(2, 0, 0, 0, true);
    w16(f, 0);
    w16(f, 0);
    // With counts stored less one, 0xFFFF acts as minus one, so the only segment holds no pixels.
    w16(f, 0xFFFF);
    entry(3, 8, 6, 1, false);
    f += std::string(8 * 6 * 2, '\x11');
    return f;
}

// Copies the decoded pixels and frees the decoder's buffer, which the caller has to release. The
// call fills w and h, which then give the length of the copy at four bytes a pixel.
std::vector<uint8_t> decode(const std::string &f, int sprite, int &w, int &h)
{
    trsfile t = {reinterpret_cast<const uint8_t *>(f.data()), int(f.size())};
    uint8_t *p = dssdecode(t, sprite, &w, &h);
    std::vector<uint8_t> v(p, p + size_t(w) * h * 4);
    myfree(p);
    return v;
}

// Each number reads as RRGGBBAA. Shifting takes the top byte first, so the result does not depend
// on the machine's byte order.
std::vector<uint8_t> rgba(std::initializer_list<uint32_t> px)
{
    std::vector<uint8_t> v;
    for (uint32_t c : px)
        for (int k = 3; k >= 0; k--) v.push_back(uint8_t(c >> (8 * k)));
    return v;
}

}  // namespace

TEST(SpriteArchives, RawAndRunLengthSprites)
{
    std::string f = handmade();
    trsfile t = {reinterpret_cast<const uint8_t *>(f.data()), int(f.size())};
    EXPECT_EQ(sfs(t), 4);
    int w, h;
    // Transparent, shadow, then RGB565 with the low bits clear.
    EXPECT_EQ(decode(f, 0, w, h), rgba({0x00000000, 0x00000080, 0xf8fcf8ff, 0x00fc00ff, 0x0000f8ff, 0xf80000ff}));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // 0x8410 holds 16, 32 and 16 in its 5, 6 and 5 bits; 16 << 3 and 32 << 2 are both 128, hence
    // 808080.
    EXPECT_EQ(decode(f, 1, w, h),
              rgba({0, 0x808080ff, 0x080808ff, 0,  //
                    0xf8fc00ff, 0, 0, 0,           //
                    0, 0x0000f8ff, 0, 0}));
    std::vector<uint8_t> empty = decode(f, 2, w, h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    EXPECT_EQ(std::count(empty.begin(), empty.end(), 0), 256 * 256 * 4);
    EXPECT_EQ(tcs_width(t, 2), 256);
    EXPECT_EQ(tcs_height(t, 1), 3);
    EXPECT_EQ(tcs_index(t, 3), 1);
    EXPECT_EQ(tcs_index(t, 0), 0);
    // A first-edition archive: ten-byte entries, no flags.
    std::string v1 = "TCS";
    // The header is one word shorter than in version 2, so the entry fills bytes 10 to 19, with
    // the raw offset at 12, and the pixels start at 20.
    v1 += '\0';
    w16(v1, 1);
    w16(v1, 1);
    w16(v1, 0);
    v1 += std::string(10, '\0');
    v1[10] = 2;
    v1[11] = 1;
    w32(v1, 12, uint32_t(v1.size()));
    w16(v1, 0xF800);
    w16(v1, 0x001F);
    EXPECT_EQ(decode(v1, 0, w, h), rgba({0xf80000ff, 0x0000f8ff}));
    trsfile t1 = {reinterpret_cast<const uint8_t *>(v1.data()), int(v1.size())};
    EXPECT_EQ(tcs_index(t1, 0), 0);
}

// EXPECT_EXIT runs its statement in a child process, so the exit ends only the child, and looks
// for the message in the child's stderr.
TEST(SpriteArchives, DamagedArchivesEndTheProgram)
{
    std::string good = handmade();
    auto with = [&](size_t at, char c) {
        std::string f = good;
        f[at] = c;
        return f;
    };
    // Bytes 4 and 5 hold the sprite count; 0x2710 is 10000.
    std::string manysprites = with(4, char(0x27));  // 10,000 and more
    manysprites[5] = char(0x10);
    // The index would end at 12 + 100 * 12 = 1212, while the archive has 196 bytes.
    std::string pastindex = with(5, 100);  // 100 sprites: the index leaves the file
    std::string nodata = good;
    // Both offsets of sprite 0 are now zero, so it has neither form of data.
    w32(nodata, 12 + 4, 0);
    std::string rawpast = good;
    // Leaves 4 bytes where the 3 x 2 raw sprite needs 12.
    w32(rawpast, 12 + 4, uint32_t(good.size() - 4));
    // The ten bytes kept hold the segment count and the whole first segment; the second one's skip
    // is gone.
    std::string rlecut = good.substr(0, 12 + 48 + 12 + 10);  // in the middle of sprite 1's segments
    const struct {
        std::string bytes;
        int sprite;
        const char *message;
    } cases[] = {
        {with(0, 'X'), 0, "dss: bad sprite header"},
        {manysprites, 0, "dss: bad ant"},
        {pastindex, 0, "dss: bad ant"},
        {good, 4, "dss: bad sprnr"},
        {good, -1, "dss: bad sprnr"},
        {nodata, 0, "dss: no data"},
        {rawpast, 0, "dss: sprite data runs past the end of the archive"},
        {rlecut, 1, "dss: sprite data runs past the end of the archive"},
    };
    for (auto &c : cases) {
        int w, h;
        EXPECT_EXIT(decode(c.bytes, c.sprite, w, h), testing::ExitedWithCode(1), c.message) << c.message;
    }
    EXPECT_EXIT(dssdecode({nullptr, 0}, 0, nullptr, nullptr), testing::ExitedWithCode(1), "dss: bad spradr");
    EXPECT_EXIT(sfs({nullptr, 0}), testing::ExitedWithCode(1), "sfs: bad spradr");
    std::string bad = with(1, 'X');
    EXPECT_EXIT(sfs({reinterpret_cast<const uint8_t *>(bad.data()), int(bad.size())}), testing::ExitedWithCode(1),
                "sfs: bad sprite header");
}

// A sprite narrower than its rectangle is doubled, smoothed, first; then
// drawn four times larger and halved twice into place.
TEST(SpriteArchives, CompositingIntoAPicture)
{
    std::string f = handmade();
    trsfile t = {reinterpret_cast<const uint8_t *>(f.data()), int(f.size())};
    int w, h;
    std::vector<uint8_t> spr = decode(f, 1, w, h);
    // The sprite is 4 wide, so 10 takes the doubling path and 3 the direct one.
    for (int size : {10, 3}) {
        std::vector<uint8_t> got(20 * 20 * 4, 50), want(20 * 20 * 4, 50);
        dssblit(t, 1, got.data(), 20, 20, 3, 2, size, size, 1, 4);
        if (size > w) {
            std::vector<uint8_t> big(size_t(w) * h * 16);
            zoomup32c(spr.data(), w, h, big.data(), 1);
            pasteimg32(big.data(), 2 * w, 2 * h, 0, 0, 2 * w, 2 * h, want.data(), 20, 20, 3, 2, size, size, 1, 4);
        } else {
            pasteimg32(spr.data(), w, h, 0, 0, w, h, want.data(), 20, 20, 3, 2, size, size, 1, 4);
        }
        EXPECT_EQ(got, want) << size;
        // Both pictures start filled with 50, so they would also match if nothing were drawn; this
        // rules that out.
        EXPECT_NE(got, std::vector<uint8_t>(20 * 20 * 4, 50)) << size;
    }
}

TEST(SpriteArchives, WrittenArchivesReadBack)
{
    std::vector<TrsSprite> sprites;
    uint32_t s = 7;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    for (int k = 0; k < 6; k++) {
        int side = k == 5 ? 256 : 5 + int(next() % 40);
        // Sprite 4 has 200 rows, of which 21 to 149 stay empty. At 1600 bytes a row that gap
        // passes 200000 bytes, more than one 16-bit skip can hold.
        TrsSprite sp(side, k == 4 ? 200 : side);
        for (int y = 0; y < sp.h; y++)
            for (int x = 0; x < sp.w; x++) {
                // Sparse, with long empty stretches: runs, gaps over many rows.
                if (next() % 7 != 0 || (k == 4 && y > 20 && y < 150)) continue;
                uint8_t *p = sp.at(x, y);
                uint32_t c = next();
                p[0] = uint8_t(c);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(c >> 16);
                p[3] = (c >> 24) % 5 == 0 ? 128 : 255;
                if (p[3] == 128) p[0] = p[1] = p[2] = 0;
            }
        sp.rle = k % 2 == 0;
        sp.flags = k == 3;
        sprites.push_back(sp);
    }
    std::string f = trsarchive(sprites);
    trsfile t = {reinterpret_cast<const uint8_t *>(f.data()), int(f.size())};
    ASSERT_EQ(sfs(t), 6);
    for (int k = 0; k < 6; k++) {
        const TrsSprite &sp = sprites[size_t(k)];
        int w, h;
        std::vector<uint8_t> got = decode(f, k, w, h);
        ASSERT_EQ(w, sp.w);
        ASSERT_EQ(h, sp.h);
        EXPECT_EQ(tcs_index(t, k), sp.flags);
        for (int i = 0; i < w * h; i++) {
            const uint8_t *p = sp.rgba.data() + size_t(i) * 4, *q = got.data() + size_t(i) * 4;
            // The archive keeps 16 bits a pixel, so the expected bytes are rebuilt from the
            // writer's own value and not taken from sp.rgba.
            uint16_t v = trspixel(p);
            uint8_t want[4];
            if (v == 0) want[0] = want[1] = want[2] = want[3] = 0;
            else if (v == 0xF81F) want[0] = want[1] = want[2] = 0, want[3] = 128;
            else want[0] = uint8_t((v >> 11) << 3), want[1] = uint8_t(((v >> 5) & 63) << 2), want[2] = uint8_t((v & 31) << 3), want[3] = 255;
            ASSERT_EQ(memcmp(q, want, 4), 0) << "sprite " << k << " pixel " << i;
        }
    }
}

// The archive the build draws for the random maps.
TEST(SpriteArchives, TheMapStuffArchive)
{
    std::string path = (std::filesystem::path(SOV3_BINARY).parent_path() / "data" / "mapstuff.trs").string();
    std::string f = slurp(path);
    ASSERT_FALSE(f.empty()) << path;
    EXPECT_LT(f.size(), size_t(TRSCACHEBYTES));
    trsfile t = {reinterpret_cast<const uint8_t *>(f.data()), int(f.size())};
    ASSERT_EQ(sfs(t), 50);
    int raw = 0, rle = 0;
    for (int k = 0; k < 50; k++) {
        // A nonzero raw offset in the version-2 entry counts the sprite as raw, a zero one as
        // run-length.
        const uint8_t *e = t.b + 12 + 12 * k;
        (e[4] | e[5] | e[6] | e[7] ? raw : rle)++;
        int w, h;
        std::vector<uint8_t> px = decode(f, k, w, h);
        int visible = 0;
        for (int i = 0; i < w * h; i++) {
            const uint8_t *p = px.data() + size_t(i) * 4;
            EXPECT_FALSE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "sprite " << k;
            visible += p[3] == 255;
        }
        // Only fully opaque pixels count, so a sprite that is blank or all shadow fails.
        EXPECT_GT(visible, 10) << "sprite " << k;
    }
    EXPECT_GT(raw, 0);
    EXPECT_GT(rle, 0);
}

TEST(SpriteArchives, TheCacheKeepsAMillionBytes)
{
    ScratchDir dir;
    std::string big(600000, 'x'), small(1000, 'y');
    spit(dir.path("mapstuff.trs"), big);
    spit(dir.path("item.trs"), big);
    spit(dir.path("blast.trs"), small);
    initspr(dir.dir.c_str());
    EXPECT_EQ(trscachesize(), 0);
    int a = loadtrs(1);
    EXPECT_EQ(loadtrs(1), a);
    int size = 0;
    ASSERT_NE(trsdata(1, &size), nullptr);
    EXPECT_EQ(size, 600000);
    int b = loadtrs(3);
    EXPECT_NE(b, a);
    // Number 3 is the small file: 600000 + 1000.
    EXPECT_EQ(trscachesize(), 601000);
    // A second large file does not fit beside the first: slots from 0 up
    // go until it does.
    int c = loadtrs(2);
    // Keeping all three would take 1201000 bytes. Dropping number 1 brings that to 601000, so the
    // small file can stay.
    EXPECT_EQ(trsdata(1), nullptr);
    EXPECT_NE(trsdata(2), nullptr);
    EXPECT_NE(trsdata(3), nullptr);
    EXPECT_LE(trscachesize(), TRSCACHEBYTES);
    flushtrs(c);
    EXPECT_EQ(trsdata(2), nullptr);
    EXPECT_EQ(trscachesize(), 1000);
    initspr(dir.dir.c_str());
    EXPECT_EQ(trscachesize(), 0);
    // The scratch directory has no tree.trs, and the message must name the file.
    EXPECT_EXIT(loadtrs(4), testing::ExitedWithCode(1), "tree.trs");
    initspr("");
    EXPECT_EXIT(loadtrs(1), testing::ExitedWithCode(1), "sprdatapath not set");
}
