/*
 * Tests the picture code in two ways: files written under short names are read back through the
 * loader and decoders, and the pixel operations run on pictures small enough to work out by hand.
 * The file tests share a fixture whose load writes the bytes, decodes them and leaves the result
 * in an owner that frees it. Tests on damaged input mostly take a valid file or header and alter a
 * few bytes, then expect no image and a reason in log.txt. Pixels are given as 32-bit numbers with
 * red in the top byte and alpha in the lowest, and compared as bytes in the order r, g, b, a.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "core/tests/scratchdir.h"
#include "gfx/image/image.h"
#include "gfx/tests/picfiles.h"

namespace {

// A picture with long runs (wider than one packet), single pixels, every
// channel different and some alpha.
TestPic patterned(int w = 300, int h = 7)
{
    TestPic p(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // The first 140 pixels of a row are equal, more than the 128 a TGA packet or the 127
            // an SGI packet can hold, so the run must be split. Adding y reaches only the lowest
            // byte: over seven rows alpha goes from 0x80 to 0x86 while the colour planes repeat.
            // The product wraps in unsigned arithmetic and scatters the remaining pixels; the or
            // keeps their alpha above zero.
            uint32_t c = x < 140 ? 0x20406080u + uint32_t(y) : uint32_t(x * 2654435761u) | 0x40u;
            p.set(x, y, c);
        }
    return p;
}

// Owns one decoded picture and gives it back through myfree, also when an ASSERT leaves the test
// early. Pass it by reference, since a copy would free the same buffer again. The sizes start at
// -1 so that one never written cannot pass for a real one.
struct Loaded {
    uint8_t *img = nullptr;
    int w = -1, h = -1;
    ~Loaded()
    {
        if (img) myfree(img);
    }
};

std::string logtext() { return slurp("log.txt"); }

class Images : public testing::Test {
public:
    ScratchDir dir;
    void SetUp() override { dbglevel = 1; }
    void TearDown() override { dbglevel = 0; }
    // Goes through a real file so that the reader's own opening and format choice are tested too.
    // It overwrites l.img without freeing it, so each call needs a fresh Loaded. Nothing is
    // asserted here: a null image is a valid outcome that the caller judges.
    void load(Loaded &l, const std::string &name, const std::string &bytes, int mode = ALPHA_OPAQUE)
    {
        spit(name, bytes);
        l.img = loadimg32(name.c_str(), &l.w, &l.h, mode);
    }
};

// With opaque set the file held no alpha, so 255 is wanted in every fourth byte and p's own alpha
// is ignored. An ASSERT that fails here returns from this function only; the calling test goes on.
void expectsame(const Loaded &l, const TestPic &p, bool opaque, const std::string &what)
{
    ASSERT_NE(l.img, nullptr) << what;
    ASSERT_EQ(l.w, p.w) << what;
    ASSERT_EQ(l.h, p.h) << what;
    for (int i = 0; i < p.w * p.h; i++)
        for (int k = 0; k < 4; k++) {
            int want = (k == 3 && opaque) ? 255 : p.px[size_t(i) * 4 + k];
            ASSERT_EQ(l.img[size_t(i) * 4 + k], want) << what << " pixel " << i << " channel " << k;
        }
}

}  // namespace

TEST_F(Images, EveryFormatLoadsTheSamePictureBottomRowFirst)
{
    TestPic p = patterned();
    static const struct {
        int bits;
        bool rle, top;
    } tgas[] = {{24, false, false}, {24, false, true}, {24, true, false}, {24, true, true},
                {32, false, false}, {32, false, true}, {32, true, false}, {32, true, true}};
    for (auto &t : tgas) {
        std::string what = "tga" + std::to_string(t.bits) + (t.rle ? " rle" : " raw") + (t.top ? " top" : " bottom");
        Loaded l;
        load(l, "p.tga", tgafile(p, t.bits, t.rle, t.top, 3));
        expectsame(l, p, t.bits == 24, what);
    }
    // 0 asks for raw planes, 1 for run-length rows. Both carry four channels, so alpha is compared
    // with the source here, as for the 32-bit TGA files.
    for (int compr : {0, 1}) {
        ASSERT_EQ(savesgi32(p.px.data(), p.w, p.h, "p.rgb", compr), 1);
        Loaded l;
        l.img = loadimg32("p.rgb", &l.w, &l.h, ALPHA_OPAQUE);
        expectsame(l, p, false, compr ? "sgi rle" : "sgi raw");
    }
}

TEST_F(Images, ThreeChannelSgiGetsItsAlphaFromTheMode)
{
    // Raw planes of a 2x1 picture: white, then magenta.
    std::string f = sgiheader(2, 1, 3, 0);
    // SGI files keep each channel in a plane of its own, so these are red, green and blue for both
    // pixels, not one pixel each. The explicit lengths keep the zero byte, which would otherwise
    // end the string.
    f += std::string("\xff\xff", 2) + std::string("\xff\x00", 2) + std::string("\xff\xff", 2);
    Loaded key, shadow;
    load(key, "a.rgb", f, ALPHA_WHITEKEY);
    ASSERT_NE(key.img, nullptr);
    // Byte 3 is the white pixel's alpha, keyed out to 0; byte 7 is the magenta one's, which this
    // mode leaves solid.
    EXPECT_EQ(key.img[3], 0);
    EXPECT_EQ(key.img[7], 255);
    load(shadow, "b.rgb", f, ALPHA_SHADOW);
    ASSERT_NE(shadow.img, nullptr);
    EXPECT_EQ(memcmp(shadow.img + 4, "\0\0\0\x80", 4), 0);
}

// The same three pixels are stored once with alpha and once without. Stored alpha wins over the
// mode, so magenta keeps its 0x64. Without it the near black keeps its colour and gets alpha 0,
// and both magentas turn into black at 0x80.
TEST_F(Images, ShadowKeyingTouchesOnlyPicturesWithoutAlpha)
{
    TestPic p(3, 1);
    p.set(0, 0, 0x010000c8);  // near black
    p.set(1, 0, 0xff00ff64);  // magenta
    p.set(2, 0, 0xf800f8ff);  // the other magenta
    Loaded own, keyed;
    load(own, "a.tga", tgafile(p, 32, false, false), ALPHA_SHADOW);
    expectsame(own, p, false, "32-bit keeps its alpha");
    load(keyed, "b.tga", tgafile(p, 24, false, false), ALPHA_SHADOW);
    ASSERT_NE(keyed.img, nullptr);
    EXPECT_EQ(memcmp(keyed.img, "\x01\x00\x00\x00", 4), 0);
    EXPECT_EQ(memcmp(keyed.img + 4, "\0\0\0\x80", 4), 0);
    EXPECT_EQ(memcmp(keyed.img + 8, "\0\0\0\x80", 4), 0);
}

TEST_F(Images, SgiControlByte128IsAnEmptyPacket)
{
    // One channel row: an empty packet, three literals, the end.
    std::string f = sgiheader(3, 1, 3, 1);
    // The high bit marks literals and the low seven bits count them. 0x80 therefore copies nothing
    // and must not be taken for the end, which is the zero byte; 0x83 then copies three.
    std::string row("\x80\x83\x0a\x0b\x0c\x00", 6);
    // The row follows the 512-byte header and two tables, row starts and row lengths, each of 3
    // channels x 1 row x 4 bytes: 512 + 24 = 536.
    uint32_t at = 512 + 3 * 4 * 2;
    f += std::string(3 * 4 * 2, '\0');
    // All three channels point at the one row, which makes the pixels grey. The length table stays
    // zero, so the picture must load without relying on it.
    for (int c = 0; c < 3; c++) putbe32(f, 512 + c * 4, at);
    f += row;
    Loaded l;
    load(l, "c.rgb", f);
    ASSERT_NE(l.img, nullptr);
    EXPECT_EQ(memcmp(l.img, "\x0a\x0a\x0a\xff\x0b\x0b\x0b\xff\x0c\x0c\x0c\xff", 12), 0);
}

TEST_F(Images, FilesTheReaderRefuses)
{
    // Builds a 4x1 picture of three channels that all start at byte 536, just behind the header
    // and the 24 bytes of tables, so a case only has to supply the packed row.
    auto badrle = [](const std::string &row) {
        std::string f = sgiheader(4, 1, 3, 1);
        f += std::string(24, '\0');
        for (int c = 0; c < 3; c++) putbe32(f, 512 + c * 4, 536);
        return f + row;
    };
    std::string badoffs = badrle(std::string("\x84\x01\x02\x03\x04\x00", 6));
    // Byte 516 is the second channel's start entry. The row itself is valid, so only this offset,
    // far past the end of the file, can cause the refusal.
    putbe32(badoffs, 516, 9999);

    TestPic small(4, 4, 0x11223344);
    std::string tgacmap = tgafile(small, 24, false, false);
    // In a TGA header byte 1 is the colour map type, byte 2 the image type, bytes 12 to 15 the
    // width and height, low byte first, and byte 16 the bits per pixel. Each case spoils one of
    // these in a valid file.
    tgacmap[1] = 1;
    std::string tgatype3 = tgafile(small, 24, false, false);
    tgatype3[2] = 3;
    std::string tga16 = tgafile(small, 24, false, false);
    tga16[16] = 16;
    std::string tgawide = tgafile(small, 24, false, false);
    tgawide[12] = char(30001 & 0xff);
    tgawide[13] = char(30001 >> 8);
    std::string tgashort = tgafile(small, 24, false, false);
    tgashort.resize(tgashort.size() - 1);
    // Headers that claim far more pixels than the few bytes behind them.
    std::string tgahuge = tgafile(small, 32, true, false);
    // 30000 each way gets past the size check that stops a width of 30001, so this file has to be
    // refused for its length instead.
    tgahuge[12] = tgahuge[14] = char(30000 & 0xff);
    tgahuge[13] = tgahuge[15] = char(30000 >> 8);
    std::string sgihuge = sgiheader(65535, 65535, 4, 1) + std::string(100, '\x01');
    // A raw 4x4 picture of three channels needs 48 bytes; this one has 47.
    std::string sgirawshort = sgiheader(4, 4, 3, 0) + std::string(47, '\x01');

    static const char *const unsupported = "Unsupported image format";
    // The packed rows are four pixels wide: badrun repeats 2 and then 3, baddata copies 3 and then
    // 2, each one pixel too many, and endless fills the row but lacks the closing zero byte.
    const struct {
        const char *name;
        std::string bytes;
        const char *logline;  // expected in the log; "" none besides the path
        bool named;           // a line names the file
    } cases[] = {
        {"twenty.tga", std::string(20, '\x01'), unsupported, true},
        {"bpc2.rgb", sgiheader(4, 4, 3, 0, 2) + std::string(96, '\0'), "sgi: bad bpc 2", false},
        {"dim2.rgb", sgiheader(4, 4, 3, 0, 1, 2) + std::string(48, '\0'), "sgi: bad dim 2", false},
        {"ch2.rgb", sgiheader(4, 4, 2, 0) + std::string(32, '\0'), "sgi: channels 2", false},
        {"empty.rgb", sgiheader(0, 4, 3, 0) + std::string(32, '\0'), "sgi: empty pic", false},
        {"compr.rgb", sgiheader(4, 4, 3, 2) + std::string(48, '\0'), "sgi: unknown compression 2", false},
        {"cmap.tga", tgacmap, "tgainfo: col info not supported", true},
        {"type3.tga", tgatype3, "tgainfo: unsup tga type", true},
        {"bits16.tga", tga16, "tgainfo: not 24/32-bit", true},
        {"wide.tga", tgawide, "tgainfo: bad size w30001 h4", true},
        {"short.tga", tgashort, "too short", true},
        {"huge.tga", tgahuge, "too short", true},
        {"huge.rgb", sgihuge, "too short", true},
        {"rawshort.rgb", sgirawshort, "too short", true},
        {"badoffs.rgb", badoffs, "SGI: bad offs", true},
        {"badrun.rgb", badrle(std::string("\x02\x01\x03\x02\x00", 5)), "SGI: bad run", true},
        {"baddata.rgb", badrle(std::string("\x83\x01\x02\x03\x82\x04\x05\x00", 8)), "SGI: bad data", true},
        {"endless.rgb", badrle(std::string("\x84\x01\x02\x03\x04", 5)), "past the end", true},
    };
    for (auto &c : cases) {
        // The log has to start afresh for each case, or a line left by an earlier one could
        // satisfy the search below.
        dbgreset();
        long allocs = mymemtab.nallocs, live = mymemtab.livebytes;
        Loaded l;
        load(l, c.name, c.bytes);
        EXPECT_EQ(l.img, nullptr) << c.name;
        std::string log = logtext();
        EXPECT_NE(log.find(c.logline), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(log.find(c.name) != std::string::npos, c.named) << c.name << "\n" << log;
        // Nothing but the file itself was allocated for a refused header.
        if (std::string(c.logline) == "too short") {
            EXPECT_EQ(mymemtab.nallocs, allocs + 1) << c.name;
        }
        // l is still alive here but holds nothing, so the balance shows that the reader itself
        // released the file's bytes.
        EXPECT_EQ(mymemtab.livebytes, live) << c.name;
    }
}

// Every cut of a run-length file is refused with a line naming the file,
// and the decoders never look past the bytes they are given.
TEST_F(Images, TruncatedRunLengthFilesAreRefused)
{
    TestPic p = patterned(150, 3);
    ASSERT_EQ(savesgi32(p.px.data(), p.w, p.h, "whole.rgb", 1), 1);
    const struct {
        const char *name;
        std::string bytes;
    } files[] = {{"cut.rgb", slurp("whole.rgb")}, {"cut.tga", tgafile(p, 32, true, false)}};
    std::vector<uint8_t> dst(size_t(p.w) * p.h * 4);
    // Gives both decoders one shape: a positive result is success, a negative one a refusal.
    auto decode = [&](const char *name, const uint8_t *b, int n) {
        int w, h;
        return std::string(name) == "cut.rgb" ? sgidecode(b, n, dst.data(), 0, &w, &h)
                                              : tga2rgba32(b, n, dst.data(), 0, &w, &h);
    };
    for (auto &f : files) {
        {
            // The uncut file must decode first; otherwise a decoder that refused everything would
            // pass the loop below.
            Guarded whole(f.bytes);
            ASSERT_GT(decode(f.name, whole.data, int(f.bytes.size())), 0) << f.name;
        }
        // Stops one byte short of the full length, so even the loss of the last byte must be
        // noticed. Each cut goes to the decoder directly and then through the loader, which has to
        // name the file.
        for (size_t n = 1; n < f.bytes.size(); n++) {
            std::string cut = f.bytes.substr(0, n);
            Guarded g(cut);
            ASSERT_LT(decode(f.name, g.data, int(n)), 0) << f.name << " cut at " << n;
            dbgreset();
            Loaded l;
            load(l, f.name, cut);
            ASSERT_EQ(l.img, nullptr) << f.name << " cut at " << n;
            ASSERT_NE(logtext().find(f.name), std::string::npos) << f.name << " cut at " << n;
        }
    }
}

TEST_F(Images, RunLengthRowsThatRepeatAreStoredOnce)
{
    TestPic p(200, 9, 0x305070ff);
    ASSERT_EQ(savesgi32(p.px.data(), p.w, p.h, "same.rgb", 1), 1);
    std::string f = slurp("same.rgb");
    // SGI numbers are big-endian. The cast to uint8_t comes first because a plain char above 0x7f
    // may be negative and would spill ones into the higher bytes.
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(f[at])) << 24 | uint32_t(uint8_t(f[at + 1])) << 16 | uint32_t(uint8_t(f[at + 2])) << 8 |
               uint8_t(f[at + 3]);
    };
    // Per channel: a run of 127, a run of 73, the end.
    size_t data = 512 + 32 * 9;
    ASSERT_EQ(f.size(), data + 4 * 5);
    for (int c = 0; c < 4; c++)
        for (int y = 0; y < 9; y++) {
            EXPECT_EQ(be32(512 + (c * 9 + y) * 4), data + c * 5) << c << " " << y;
            // The lengths begin 36 entries after the starts. All nine rows of a channel share one
            // start but still have an entry each.
            EXPECT_EQ(be32(512 + 36 * 4 + (c * 9 + y) * 4), 5u) << c << " " << y;
        }
    EXPECT_EQ(f.substr(data, 5), std::string("\x7f\x30\x49\x30\x00", 5));
}

TEST_F(Images, SgiWriterFailures)
{
    TestPic p(2, 2);
    // A path that cannot be written is reported to the caller, while an unknown compression type
    // ends the program, hence the exit test.
    EXPECT_EQ(savesgi32(p.px.data(), 2, 2, "nodir/x.rgb", 1), -1);
    EXPECT_EXIT(savesgi32(p.px.data(), 2, 2, "x.rgb", 2), testing::ExitedWithCode(1), "unsupported compression type");
}

// Colour is averaged in proportion to alpha, and alpha is a rounded mean: one white pixel among
// three invisible ones stays pure white with alpha (255 + 2) / 4 = 64, or 0x40. With no visible
// pixel there is nothing to weigh, and the colour becomes middle grey.
TEST(PixelOps, HalvingWeighsColourByAlpha)
{
    const struct {
        uint32_t in[4];
        uint32_t out;
    } cases[] = {
        {{0xffffffff, 0x00000000, 0x00000000, 0x00000000}, 0xffffff40},  // one visible white
        {{0x10203000, 0x40506000, 0x00000000, 0x11111100}, 0x80808000},  // nothing visible
        {{0x0000007f, 0x0a0a0a7f, 0x0000007f, 0x0101017f}, 0x0303037f},  // (11 + 2) / 4
    };
    for (auto &c : cases) {
        TestPic p(2, 2);
        for (int i = 0; i < 4; i++) p.set(i % 2, i / 2, c.in[i]);
        TestPic q(1, 1);
        // This form writes to a separate picture and must come first: halveimg32 below works in
        // place and overwrites p, leaving its result in the first pixel.
        halveimg32d(p.px.data(), 2, 2, q.px.data());
        TestPic want(1, 1, c.out);
        EXPECT_EQ(q.px, want.px) << std::hex << c.out;
        halveimg32(p.px.data(), 2, 2);
        EXPECT_EQ(memcmp(p.px.data(), want.px.data(), 4), 0) << std::hex << c.out;
    }
}

TEST(PixelOps, ZoomingUpDoublesAndSmoothsOverVisibleNeighbours)
{
    TestPic p(2, 1);
    p.set(0, 0, 0x0a141eff);
    p.set(1, 0, 0x323c4600);
    TestPic plain(4, 2), smooth(4, 2);
    zoomup32c(p.px.data(), 2, 1, plain.px.data(), 0);
    // Without smoothing, destination x takes source x / 2, and the second row repeats the first
    // because the source has only one.
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++) EXPECT_EQ(memcmp(plain.at(x, y), p.at(x / 2, 0), 4), 0) << x << " " << y;
    zoomup32c(p.px.data(), 2, 1, smooth.px.data(), 1);
    EXPECT_EQ(memcmp(smooth.at(0, 0), "\x0a\x14\x1e\xff", 4), 0);
    // Its right and lower-right neighbours are invisible: their colour does
    // not count, their alpha does.
    EXPECT_EQ(memcmp(smooth.at(1, 0), "\x0a\x14\x1e\x7f", 4), 0);
    // A pixel's own colour always counts.
    EXPECT_EQ(memcmp(smooth.at(3, 0), "\x32\x3c\x46\x00", 4), 0);
}

TEST(PixelOps, AlphaModesAndGreyscale)
{
    // The old alpha is ignored. Only exact white is keyed out; ALPHA_BRIGHT takes the grey level
    // 60 as alpha and ALPHA_DARK its complement, 195 or 0xc3. For ALPHA_SHADOW 0x010101 is still
    // black enough to vanish, while a red of 2 is solid. The bare mode 6 gives the same as
    // ALPHA_OPAQUE.
    const struct {
        int mode;
        uint32_t in, out;
    } cases[] = {
        {ALPHA_OPAQUE, 0x12345600, 0x123456ff},     {ALPHA_WHITEKEY, 0xffffff80, 0xffffff00},
        {ALPHA_WHITEKEY, 0xfffffe00, 0xfffffeff},   {ALPHA_BRIGHT, 0x3c3c3c00, 0x3c3c3c3c},
        {ALPHA_DARK, 0x3c3c3c00, 0x3c3c3cc3},       {ALPHA_SHADOW, 0xff00ff00, 0x00000080},
        {ALPHA_SHADOW, 0xf800f800, 0x00000080},     {ALPHA_SHADOW, 0x01010100, 0x01010100},
        {ALPHA_SHADOW, 0x02010100, 0x020101ff},     {ALPHA_SHADOWGREY, 0x64c81400, 0x8a8a8aff},
        {6, 0x12345600, 0x123456ff},
    };
    for (auto &c : cases) {
        TestPic p(1, 1, c.in), want(1, 1, c.out);
        setalpha32(p.px.data(), 1, 1, c.mode);
        EXPECT_EQ(p.px, want.px) << c.mode << " " << std::hex << c.in;
    }
    // (35 * 100 + 50 * 200 + 15 * 20 + 50) / 100 = 138, alpha untouched.
    TestPic g(1, 1, 0x64c81433);
    greyscale32(g.px.data(), 1, 1);
    EXPECT_EQ(g.px, TestPic(1, 1, 0x8a8a8a33).px);
}

TEST(PixelOps, MeansAndTheSmallestAlpha)
{
    TestPic p(3, 1);
    p.set(0, 0, 0x0a141e00);
    p.set(1, 0, 0x1e283264);
    p.set(2, 0, 0x323c46c8);
    int r, g, b, a;
    // Colour is the plain mean of the visible pixels: red is (30 + 50) / 2 = 40, where weighing by
    // alpha would give 43. The invisible pixel does count for alpha: (0 + 100 + 200) / 3 = 100.
    EXPECT_EQ(AvgCol32(p.px.data(), 3, 1, &r, &g, &b, &a), 100);
    EXPECT_EQ(r, 40);
    EXPECT_EQ(g, 50);
    EXPECT_EQ(b, 60);
    EXPECT_EQ(minalpha32(p.px.data(), 3, 1), 0);
    // An empty picture has no alpha to lower the starting value, so it counts as opaque.
    EXPECT_EQ(minalpha32(p.px.data(), 0, 0), 255);
    EXPECT_EXIT(AvgCol32(nullptr, 1, 1, &r, &g, &b, &a), testing::ExitedWithCode(1), "AvgCol32: bad img");
}

TEST(PixelOps, CopiedRectanglesScaleClipAndBlend)
{
    TestPic src(2, 2);
    src.set(0, 0, 0xff0000ff);
    src.set(1, 0, 0x00ff0000);  // invisible
    src.set(0, 1, 0x0000ff80);
    src.set(1, 1, 0xffffffff);
    // Scaled up two times, partly outside the destination.
    TestPic dst(3, 3, 0x646464ff);
    // The 4x4 target starts at -1, -1, so its first row and column are cut off: destination (0, 0)
    // is target (1, 1), still source (0, 0), and (2, 2) is target (3, 3), source (1, 1). With
    // blending off the invisible pixel is copied too, alpha included.
    copyrect32(src.px.data(), 2, 2, 0, 0, 2, 2, dst.px.data(), 3, 3, -1, -1, 4, 4, 0);
    EXPECT_EQ(memcmp(dst.at(0, 0), src.at(0, 0), 4), 0);
    EXPECT_EQ(memcmp(dst.at(1, 0), src.at(1, 0), 4), 0);
    EXPECT_EQ(memcmp(dst.at(2, 2), src.at(1, 1), 4), 0);
    TestPic bl(2, 2, 0x646464ff);
    copyrect32(src.px.data(), 2, 2, 0, 0, 2, 2, bl.px.data(), 2, 2, 0, 0, 2, 2, 1);
    EXPECT_EQ(memcmp(bl.at(0, 0), "\xff\x00\x00\xff", 4), 0);
    EXPECT_EQ(memcmp(bl.at(1, 0), "\x64\x64\x64\xff", 4), 0);  // alpha 0 is skipped
    // (255 * 128 + 100 * 127) / 255 = 177, (100 * 127) / 255 = 49.
    EXPECT_EQ(memcmp(bl.at(0, 1), "\x31\x31\xb1\xff", 4), 0);
}

TEST(PixelOps, PastingWithAFactorDrawsLargeThenHalves)
{
    // A 4x1 source into 2x1: without the factor every other pixel is taken,
    // with factor 2 each destination pixel is the mean of two.
    TestPic src(4, 1);
    src.set(0, 0, 0x000000ff);
    src.set(1, 0, 0x646464ff);
    src.set(2, 0, 0xc8c8c8ff);
    src.set(3, 0, 0xc8c8c8ff);
    TestPic one(2, 1), two(2, 1);
    pasteimg32(src.px.data(), 4, 1, 0, 0, 4, 1, one.px.data(), 2, 1, 0, 0, 2, 1, 0, 1);
    EXPECT_EQ(memcmp(one.at(0, 0), src.at(0, 0), 4), 0);
    EXPECT_EQ(memcmp(one.at(1, 0), src.at(2, 0), 4), 0);
    // Factor 2 needs a larger picture in between, which must be freed again before the call
    // returns.
    long live = mymemtab.livebytes;
    pasteimg32(src.px.data(), 4, 1, 0, 0, 4, 1, two.px.data(), 2, 1, 0, 0, 2, 1, 0, 2);
    EXPECT_EQ(mymemtab.livebytes, live);
    // The first pixel is the mean of 0 and 100, which is 50 or 0x32; factor 1 above took the 0
    // alone.
    EXPECT_EQ(memcmp(two.at(0, 0), "\x32\x32\x32\xff", 4), 0);
    EXPECT_EQ(memcmp(two.at(1, 0), "\xc8\xc8\xc8\xff", 4), 0);
}

TEST(PixelOps, TurningOver)
{
    TestPic p(1, 3);
    p.set(0, 0, 1);
    p.set(0, 1, 2);
    p.set(0, 2, 3);
    vflip32(p.px.data(), 1, 3);
    // The values 1 to 3 sit in the lowest byte, which is alpha, hence index 3. With an odd number
    // of rows the middle one must stay in place.
    EXPECT_EQ(p.at(0, 0)[3], 3);
    EXPECT_EQ(p.at(0, 1)[3], 2);
    EXPECT_EQ(p.at(0, 2)[3], 1);
}
