// Textures: sprites turned into texture pixels, the bind cache, and
// textures from pictures and colour-keyed bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/mem.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/tests/scratchdir.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/cst.h"
#include "gfx/gl/loadtex.h"
#include "gfx/tests/glwindow.h"
#include "gfx/gl/texture.h"
#include "gfx/terrain/hfdraw.h"
#include "tools/gendata/tgawriter.h"
#include "tools/gendata/trswriter.h"

namespace {

using px = std::vector<int>;  // RGBA, pixel after pixel

// A 4 x 2 sprite, top row first: near white, orange, a dark pixel just
// bright enough, transparent; transparent, shadow, a dark pixel too dim, a
// dark red. Every colour is one RGB565 keeps exactly.
const px fixture = {248, 252, 248, 255, 200, 100, 40, 255, 16, 8, 0, 255, 0, 0, 0, 0,
                    0,   0,   0,   0,   0,   0,   0,  128, 8, 4, 8, 255, 8, 0, 0, 255};

std::string archive(const std::vector<TrsSprite> &sprites) { return trsarchive(sprites); }

// The values go in by index with no length check, so rgba must not hold more than the w x h x 4
// bytes of the sprite. The rows are listed from the top, while the texture pixels in the
// expectations start at the bottom.
TrsSprite sprite(int w, int h, const px &rgba)
{
    TrsSprite s(w, h);
    for (size_t i = 0; i < rgba.size(); i++) s.rgba[i] = uint8_t(rgba[i]);
    return s;
}

// The view points into the bytes of f and copies nothing, so f must outlive the view and stay
// unchanged while it is read.
trsfile view(const std::string &f) { return {reinterpret_cast<const uint8_t *>(f.data()), int(f.size())}; }

// Runs one sprite of the archive through cstpixels and copies the result into a vector of ints, so
// that EXPECT_EQ can compare and print it. The block cstpixels returns belongs to the caller and
// is freed here. The call also leaves its metrics in the global sprmetrics, which tests read
// before they convert another sprite.
px pixels(const std::string &f, int n, int shade, int tint, int bright, int *w = nullptr, int *h = nullptr)
{
    int sw, sh;
    uint8_t *p = cstpixels(view(f), n, shade, tint, bright, &sw, &sh);
    px v(p, p + size_t(sw) * sh * 4);
    myfree(p);
    if (w) *w = sw;
    if (h) *h = sh;
    return v;
}

}  // namespace

// The texture rows go bottom-up: the sprite's lower row comes first.
TEST(SpriteTexturePixels, ShadeTintAndBrightness)
{
    std::string f = archive({sprite(4, 2, fixture)});
    // The tint factors are parts of 256: 128 halves red, 256 keeps green and 64 quarters blue, so
    // 200, 100, 40 becomes 100, 100, 10 in the tinted case.
    SetTintColour(128, 256, 64);
    // Shade 2 takes the mean of the channels as alpha: 200, 100, 40 gives 340 / 3 = 113, while 8,
    // 4, 8 gives 6 and becomes 0. Shade 3 first fills the low bits that RGB565 drops, giving 207,
    // 103, 47, and its alpha is 255 less that mean, 255 - 119 = 136. Brightness is applied to the
    // colour afterwards: at 50 percent the colour halves to 103, 51, 23 and the alpha stays 136.
    const struct {
        const char *what;
        int shade, tint, bright;
        px want;
        // In these cases right is the last column holding a nonzero alpha and edge the highest
        // alpha in that column. Shade 2 clears column 3 in both rows, so right drops to 2 and edge
        // is the 8 of the dim pixel there.
        int right, edge;  // the metrics
    } cases[] = {
        {"opaque", 0, 0, 100,
         {0, 0, 0, 255, 0, 0, 0, 255, 8, 4, 8, 255, 8, 0, 0, 255,  //
          248, 252, 248, 255, 200, 100, 40, 255, 16, 8, 0, 255, 0, 0, 0, 255},
         3, 255},
        {"white keyed", 1, 0, 100,
         {0, 0, 0, 255, 0, 0, 0, 255, 8, 4, 8, 255, 8, 0, 0, 255,  //
          248, 252, 248, 0, 200, 100, 40, 255, 16, 8, 0, 255, 0, 0, 0, 255},
         3, 255},
        {"brightness as alpha, nothing at 7 or less", 2, 0, 100,
         {0, 0, 0, 0, 0, 0, 0, 0, 8, 4, 8, 0, 8, 0, 0, 0,  //
          248, 252, 248, 249, 200, 100, 40, 113, 16, 8, 0, 8, 0, 0, 0, 0},
         2, 8},
        {"darkness as alpha, lightened", 3, 0, 100,
         {7, 3, 7, 250, 7, 3, 7, 250, 15, 7, 15, 243, 15, 3, 7, 247,  //
          255, 255, 255, 0, 207, 103, 47, 136, 23, 11, 7, 242, 7, 3, 7, 250},
         3, 250},
        {"alpha as stored", 4, 0, 100,
         {0, 0, 0, 0, 0, 0, 0, 128, 8, 4, 8, 255, 8, 0, 0, 255,  //
          248, 252, 248, 255, 200, 100, 40, 255, 16, 8, 0, 255, 0, 0, 0, 0},
         3, 255},
        {"grey", 5, 0, 100,
         {0, 0, 0, 0, 0, 0, 0, 128, 6, 6, 6, 255, 3, 3, 3, 255,  //
          250, 250, 250, 255, 126, 126, 126, 255, 10, 10, 10, 255, 0, 0, 0, 0},
         3, 255},
        {"inverted", 4, 1, 100,
         {255, 255, 255, 0, 255, 255, 255, 128, 247, 251, 247, 255, 247, 255, 255, 255,  //
          7, 3, 7, 255, 55, 155, 215, 255, 239, 247, 255, 255, 255, 255, 255, 0},
         3, 255},
        {"tinted", 4, 2, 100,
         {0, 0, 0, 0, 0, 0, 0, 128, 4, 4, 2, 255, 4, 0, 0, 255,  //
          124, 252, 62, 255, 100, 100, 10, 255, 8, 8, 0, 255, 0, 0, 0, 0},
         3, 255},
        {"one and a half times, clamped at 255", 0, 0, 150,
         {0, 0, 0, 255, 0, 0, 0, 255, 12, 6, 12, 255, 12, 0, 0, 255,  //
          255, 255, 255, 255, 255, 150, 60, 255, 24, 12, 0, 255, 0, 0, 0, 255},
         3, 255},
        {"lightened and darkened after", 3, 0, 50,
         {3, 1, 3, 250, 3, 1, 3, 250, 7, 3, 7, 243, 7, 1, 3, 247,  //
          127, 127, 127, 0, 103, 51, 23, 136, 11, 5, 3, 242, 3, 1, 3, 250},
         3, 250},
    };
    for (const auto &c : cases) {
        int w, h;
        EXPECT_EQ(pixels(f, 0, c.shade, c.tint, c.bright, &w, &h), c.want) << c.what;
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 2);
        EXPECT_EQ(sprmetrics.right, c.right) << c.what;
        EXPECT_EQ(sprmetrics.edge, c.edge) << c.what;
    }
    // The tint colour is global and outlives the test; 256 in each channel multiplies by one and
    // so changes nothing.
    SetTintColour(256, 256, 256);
}

// Warm tones are drawn per pixel from the visual generator, within their
// bounds, and leave the game's generator alone.
TEST(SpriteTexturePixels, WarmTonesStayInBounds)
{
    std::string f = archive({sprite(4, 2, fixture)});
    rngstaterec game = rngstate;
    std::vector<px> seen;
    for (int k = 0; k < 4; k++) {
        px got = pixels(f, 0, 4, 3, 100);
        // The same sprite untinted gives the values from which the bounds are computed.
        px base = pixels(f, 0, 4, 0, 100);
        for (size_t i = 0; i < got.size(); i += 4) {
            for (int c = 0; c < 2; c++) {
                // The expected value is the larger of one and a half times the base and a draw
                // from 50 to 149, capped at 255. A base of 8 gives 12, so the draw decides; a base
                // of 100 gives exactly 150 and a base of 200 exactly 255, whatever is drawn.
                int lo = std::min(255, std::max(base[i + c] * 3 / 2, 50));
                int hi = std::min(255, std::max(base[i + c] * 3 / 2, 149));
                EXPECT_GE(got[i + c], lo) << i;
                EXPECT_LE(got[i + c], hi) << i;
            }
            // Blue has no random part: it is three times the base, held between 176 and 255. A
            // base of 40 gives 120 and is raised to 176, and 248 is cut to 255.
            EXPECT_EQ(got[i + 2], std::clamp(base[i + 2] * 3, 176, 255)) << i;
            EXPECT_EQ(got[i + 3], base[i + 3]);
        }
        seen.push_back(got);
    }
    // Two conversions of one sprite must differ, which shows that the tones are drawn anew on each
    // call.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(memcmp(&game, &rngstate, sizeof game), 0);
}

TEST(SpriteTexturePixels, SizesAndRunLengthRows)
{
    // Width 0 in the index means 256.
    TrsSprite wide(256, 1);
    // With just the last pixel of the row set, the right metric has to reach 255, which it could
    // not if the width were read as 0.
    wide.at(255, 0)[0] = 200, wide.at(255, 0)[3] = 255;
    // A run-length sprite: one pixel, then a skip of 1,600 bytes, one row
    // down in the same column.
    std::string rle = "TCS";
    // The zero byte is added on its own because a string built from a literal ends at the first
    // zero.
    rle += '\0';
    for (int v : {0, 1, 0, 2, 0, 0, 0, 0}) rle += char(v);  // one sprite, version 2
    std::string entry(12, '\0');
    entry[0] = 2, entry[1] = 2;
    // The data follows the 12-byte header and the single 12-byte entry, at offset 24. The offset
    // is stored high byte first in the entry's last bytes, so setting byte 11 is enough while it
    // stays below 256.
    int at = 12 + 12;
    entry[11] = char(at);
    rle += entry;
    // The words are high byte first. 0xf800 is pure red and 0x001f pure blue in RGB565, and five
    // full bits become 31 x 8 = 248. Between them 0x0640 is the skip of 1,600 bytes, or 800 pixels
    // of two bytes. It counts from the end of the red pixel, so blue lands in column 1 of the next
    // row.
    for (int v : {0, 1, 0, 0, 0, 0, 0xf8, 0x00, 0x06, 0x40, 0, 0, 0x00, 0x1f}) rle += char(v);

    std::string f = archive({wide});
    int w, h;
    px got = pixels(f, 0, 4, 0, 100, &w, &h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(sprmetrics.right, 255);
    EXPECT_EQ(got[255 * 4], 200);

    got = pixels(rle, 0, 4, 0, 100, &w, &h);
    // The blue pixel in the sprite's lower row comes first.
    EXPECT_EQ(got, px({0, 0, 0, 0, 0, 0, 248, 255,  //
                       248, 0, 0, 255, 0, 0, 0, 0}));
}

TEST(SpriteTexturePixels, DamagedArchivesEndTheProgram)
{
    // The threadsafe style starts the test binary afresh for each death test instead of carrying
    // on in a plain fork, which matters when the process may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string good = archive({sprite(4, 2, fixture), sprite(4, 2, fixture)});
    // Each copy is damaged in one place, so that each message can be traced to a single check.
    std::string header = good, count = good, nodata = good;
    header[2] = 'X';
    // The count is stored high byte first: 0x2710 is 10,000.
    count[4] = char(0x27), count[5] = char(0x10);  // 10,000 sprites
    // The first index entry starts at byte 12. Its width and height stay intact and the rest,
    // including the data offset, is zeroed.
    for (int i = 4; i < 12; i++) nodata[12 + i] = 0;
    const struct {
        std::string bytes;
        int sprite;
        const char *message;
    } cases[] = {
        {header, 0, "cst: bad sprite header"}, {count, 0, "cst: bad ant"},  {good, 2, "cst: bad sprnr"},
        {good, -1, "cst: bad sprnr"},          {nodata, 0, "cst: no data"},
    };
    // The archive holds two sprites, so 2 is the first number past the end and -1 the first below
    // the start.
    for (const auto &c : cases)
        EXPECT_EXIT(pixels(c.bytes, c.sprite, 0, 0, 100), testing::ExitedWithCode(1), c.message) << c.message;
    EXPECT_EXIT(cstpixels({nullptr, 0}, 0, 0, 0, 100, nullptr, nullptr), testing::ExitedWithCode(1), "cst: bad spradr");
}

// A texture of a fully transparent picture takes the colours the last
// picture left, so that its edges filter to something seen before.
TEST_F(GLWindow, TransparentPixelsTakeTheirNeighboursColours)
{
    // One level is enough here, and it keeps the width of 3, which is no power of two.
    texsw.mipmaps = 0;
    auto *a = static_cast<uint8_t *>(mymalloc(3 * 1 * 4));
    const uint8_t first[] = {200, 100, 50, 255, 0, 0, 0, 0, 10, 20, 30, 0};
    memcpy(a, first, sizeof first);
    // RGBA2Tex fills the colours in the caller's buffer itself, so the test can look at a
    // afterwards.
    unsigned t1 = RGBA2Tex(3, 1, a, 1, 0);
    // The middle pixel sees the left one only; the right one sees none
    // with alpha and keeps the last averages.
    EXPECT_EQ(std::vector<uint8_t>(a, a + 12), std::vector<uint8_t>({200, 100, 50, 255, 200, 100, 50, 0,  //
                                                                      200, 100, 50, 0}));
    auto *b = static_cast<uint8_t *>(mymalloc(4));
    memset(b, 0, 4);
    // The picture has no pixel with alpha, so it can get its colour just from the averages the
    // call for t1 left behind. The two calls must stay in this order with no other texture made
    // between them.
    unsigned t2 = RGBA2Tex(1, 1, b, 1, 0);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), std::vector<uint8_t>({200, 100, 50, 0}));
    // Reading the texture back shows that the filled colours were uploaded and not merely written
    // to the buffer.
    TexImage img = ReadTexture(t2);
    ASSERT_EQ(img.w, 1);
    EXPECT_EQ(img.at(0, 0)[0], 200);
    myfree(a);
    myfree(b);
    DeleteTex(&t1);
    DeleteTex(&t2);
}

TEST_F(GLWindow, BindCacheChangesOnlyWhatDiffers)
{
    auto *pixels = static_cast<uint8_t *>(mymalloc(4 * 4 * 4));
    memset(pixels, 255, 4 * 4 * 4);
    unsigned t = RGBA2Tex(4, 4, pixels, 1, 0), u = RGBA2Tex(4, 4, pixels, 1, 0);

    // What each mode leaves in effect.
    const struct {
        int mode;
        bool blend, alphatest;
        GLint env;
    } modes[] = {{0, false, false, GL_REPLACE}, {1, true, true, GL_REPLACE},   {2, true, false, GL_REPLACE},
                 {3, false, false, GL_MODULATE}, {4, true, true, GL_MODULATE}, {5, true, false, GL_MODULATE}};
    // GL is asked directly, so the check does not rest on the cache's own record. Modes 0 to 2
    // replace and 3 to 5 modulate; within each three come plain, blended with the alpha test, and
    // blended without it.
    for (const auto &m : modes) {
        BindTex(t, m.mode);
        GLint env = 0, bound = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), m.blend) << m.mode;
        EXPECT_EQ(bool(glIsEnabled(GL_ALPHA_TEST)), m.alphatest) << m.mode;
        EXPECT_EQ(env, m.env) << m.mode;
        EXPECT_EQ(unsigned(bound), t);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }

    // Unbinding empties the cache, so the next call has to do real work and returns -1 as the mode
    // before it.
    UnbindTex();
    long before = bindtex.binds + bindtex.modes;
    EXPECT_EQ(BindTex(t, 3), -1);
    long once = bindtex.binds + bindtex.modes;
    EXPECT_GT(once, before);
    // The return value is the mode in effect before the call. Repeating texture and mode changes
    // neither counter.
    EXPECT_EQ(BindTex(t, 3), 3);
    EXPECT_EQ(bindtex.binds + bindtex.modes, once);
    // Another texture in the same mode: the bind only.
    BindTex(u, 3);
    EXPECT_EQ(bindtex.binds + bindtex.modes, once + 1);
    // After an unbind the same call sets its mode again.
    UnbindTex();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    long after = bindtex.binds + bindtex.modes;
    BindTex(u, 3);
    EXPECT_EQ(bindtex.binds + bindtex.modes, after + 2);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // A mode outside the table is only recorded.
    BindTex(u, 9);
    // The environment stays GL_MODULATE, left over from mode 3, although the record now says 9.
    EXPECT_EQ(bindtex.mode, 9);
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_MODULATE);

    // Making a texture keeps what is bound for drawing; deleting the bound
    // one turns texturing off, so that a texture given its name is bound.
    BindTex(t, 2);
    // Creating a texture has to bind it for the upload. If the earlier binding were not put back,
    // the cache would believe t was bound while drawing used v.
    unsigned v = RGBA2Tex(4, 4, pixels, 1, 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(unsigned(bound), t);
    unsigned old = t;
    DeleteTex(&t);
    EXPECT_EQ(t, 0u);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // GL may hand out the name just freed again. If the cache still remembered that name with mode
    // 2, the BindTex below would be skipped as a repeat and nothing would be bound.
    unsigned w = RGBA2Tex(4, 4, pixels, 1, 0);
    BindTex(w, 2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(unsigned(bound), w) << "old name " << old;
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    for (unsigned *x : {&u, &v, &w}) DeleteTex(x);
    myfree(pixels);
}

namespace {

// A picture file of w x h in one colour (rows from the bottom).
std::string picture(const ScratchDir &dir, const char *name, int w, int h, std::vector<uint8_t> colour, bool alpha)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; i++) rgba.insert(rgba.end(), colour.begin(), colour.end());
    std::string path = dir.path(name);
    // An ASSERT cannot be used in a function that returns a value, so a failed write is recorded
    // and the path is still returned.
    EXPECT_TRUE(writetga(path.c_str(), w, h, rgba, alpha));
    return path;
}

}  // namespace

TEST_F(GLWindow, TexturesFromPictureFiles)
{
    ScratchDir dir;
    texsw.mipmaps = 0;  // GLU would round the levels to powers of two
    std::string big = picture(dir, "big.tga", 300, 200, {200, 100, 40, 255}, false);
    const struct {
        const char *what;
        int kind, bright, max;
        int w, h;
        std::vector<int> rgba;
        GLint format;
    } cases[] = {
        {"halved until it fits", 0, 100, 128, 75, 50, {200, 100, 40, 255}, GL_RGB},
        {"fits", 0, 100, 300, 300, 200, {200, 100, 40, 255}, GL_RGB},
        {"no limit", 0, 100, 0, 300, 200, {200, 100, 40, 255}, GL_RGB},
        {"brighter, clamped", 0, 150, 0, 300, 200, {255, 150, 60, 255}, GL_RGB},
        {"grey with alpha", 5, 100, 0, 300, 200, {126, 126, 126, 255}, GL_RGBA},
    };
    // Both sides are halved together until the picture fits: with a limit of 128, 300 x 200 goes
    // to 150 x 100 and then 75 x 50. A limit equal to the longer side leaves it whole, and 0 means
    // no limit.
    for (const auto &c : cases) {
        unsigned t = CreateTexture(big.c_str(), c.kind, c.bright, 0, c.max);
        TexImage img = ReadTexture(t);
        EXPECT_EQ(img.w, c.w) << c.what;
        EXPECT_EQ(img.h, c.h) << c.what;
        for (int k = 0; k < 4; k++) EXPECT_NEAR(img.at(img.w / 2, img.h / 2)[k], c.rgba[size_t(k)], 1) << c.what;
        GLint format = 0;
        // The level query reads whatever texture is bound, so t is bound here directly, past the
        // bind cache.
        glBindTexture(GL_TEXTURE_2D, t);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        // A driver may report the sized or the unsized name of the format, so both count as having
        // alpha.
        EXPECT_EQ(format == GL_RGBA || format == GL_RGBA8, c.format == GL_RGBA) << c.what << " " << format;
        DeleteTex(&t);
    }
    // LoadTexture takes a picture as large as it is.
    unsigned t = LoadTexture(big.c_str(), 0, 100, 1);
    EXPECT_EQ(ReadTexture(t).w, 300);
    DeleteTex(&t);
    spit(dir.path("bad.tga"), std::string(40, 'x'));
    EXPECT_EXIT(CreateTexture(dir.path("bad.tga").c_str(), 0, 100, 0, 0), testing::ExitedWithCode(1),
                "CreateTexture: cannot read .*bad.tga");
}

TEST_F(GLWindow, ColourKeyedBitmaps)
{
    texsw.mipmaps = 0;
    const uint8_t rgb[] = {0, 0, 0, 128, 128, 128, 10, 10, 10, 64, 64, 64, 70, 60, 64, 40, 40, 40, 255, 255, 255};
    // The soft keys 3 and 4 give an alpha of 8 times the summed channel distance from the key
    // colour, capped at 255. For key 3, black, 10, 10, 10 is 30 away and gets 240. For key 4, 64
    // in each channel, 70, 60, 64 is 6 + 4 + 0 = 10 away and gets 80. Keys 1 and 2 clear exact
    // matches alone, so 10, 10, 10 stays opaque under key 1.
    const struct {
        int key;
        std::vector<int> alpha;
    } cases[] = {
        {0, {255, 255, 255, 255, 255, 255, 255}},
        {1, {0, 255, 255, 255, 255, 255, 255}},
        {2, {255, 0, 255, 255, 255, 255, 255}},
        {3, {0, 255, 240, 255, 255, 255, 255}},
        {4, {255, 255, 255, 0, 80, 255, 255}},
        {7, {255, 255, 255, 255, 255, 255, 255}},
    };
    for (const auto &c : cases) {
        unsigned t = rgb2t(7, 1, rgb, c.key, 0);
        TexImage img = ReadTexture(t);
        // The width is asserted because the loop reads seven pixels from the image.
        ASSERT_EQ(img.w, 7);
        for (int i = 0; i < 7; i++) EXPECT_EQ(img.at(i, 0)[3], c.alpha[size_t(i)]) << "key " << c.key << " pixel " << i;
        DeleteTex(&t);
    }
}

// The filtering level reaches the textures made after it.
TEST_F(GLWindow, FilteringLevels)
{
    const struct {
        int level, mipmaps;
        GLint min, mag;
    } cases[] = {
        {0, 1, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST}, {1, 1, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {2, 1, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},   {3, 1, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {0, 0, GL_NEAREST, GL_NEAREST},                {3, 0, GL_LINEAR, GL_LINEAR},
    };
    auto *pixels = static_cast<uint8_t *>(mymalloc(4 * 4 * 4));
    memset(pixels, 128, 4 * 4 * 4);
    for (const auto &c : cases) {
        // The switches are reset to their defaults for each case so that nothing carries over from
        // the one before. The level has to be set before the texture is made, since it is read
        // from the texture's own parameters below.
        texsw = texswitchrec();
        texsw.mipmaps = c.mipmaps;
        SetFilterLevel(c.level);
        unsigned t = RGBA2Tex(4, 4, pixels, 0, 0);
        glBindTexture(GL_TEXTURE_2D, t);
        GLint min = 0, mag = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        EXPECT_EQ(min, c.min) << c.level << " " << c.mipmaps;
        EXPECT_EQ(mag, c.mag) << c.level << " " << c.mipmaps;
        DeleteTex(&t);
    }
    myfree(pixels);
}

// The ground's tile under a software renderer: made packed as the economy
// switch says, then kept as the texels the packed levels decode to, every
// level, with the bind cache's texture bound again afterwards.
TEST_F(GLWindow, TheGroundTileKeepsItsDecodedTexelsUnderSoftwareSampling)
{
    // The flag is saved before the extensions are looked up, and put back both when the test is
    // skipped and at its end.
    int keepext = supported_ARB_texture_compression;
    InitGLExtensions();
    if (!SoftwareSampling() || !supported_ARB_texture_compression) {
        supported_ARB_texture_compression = keepext;
        GTEST_SKIP() << "needs a software renderer that packs textures";
    }
    ScratchDir dir;
    // Colours that vary within each 4 x 4 block, so packing loses some.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            rgba.insert(rgba.end(), {uint8_t(x * 8), uint8_t(y * 8), uint8_t((x * y * 37) & 255), 255});
    ASSERT_TRUE(writetga(dir.path("tile.tga").c_str(), 32, 32, rgba, false));
    texsw.economy = 1;
    texsw.mipmaps = 1;
    // This reference is made from the same file with the same switches as the tile, but stays
    // packed, so its decoded levels are what the tile must hold.
    unsigned packed = CreateTexture(dir.path("tile.tga").c_str(), 0, 100, 1, 0);
    unsigned other = rgb2t(1, 1, rgba.data(), 0, 0);
    // A third texture is bound through the cache beforehand, so that the check below can tell
    // whether loading the tile put the binding back.
    BindTex(other, BLEND_NONE);
    tiletexmax = 0;
    loadtiletex(dir.path("").c_str(), 1);
    ASSERT_NE(tiletex, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(unsigned(bound), other);

    // Reads each level as RGBA bytes, which makes GL decode a packed texture. It binds the texture
    // directly, as does the lambda after it, so the cache's record no longer matches GL until
    // RestoreBinding.
    auto levels = [](unsigned t) {
        std::vector<std::vector<uint8_t>> out;
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int n = 0;; n++) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_HEIGHT, &h);
            // Past the last level GL gives no size, and w and h keep or receive 0, which ends the
            // loop.
            if (w < 1 || h < 1) break;
            out.emplace_back(size_t(w) * size_t(h) * 4);
            glGetTexImage(GL_TEXTURE_2D, n, GL_RGBA, GL_UNSIGNED_BYTE, out.back().data());
        }
        return out;
    };
    auto compressed = [](unsigned t) {
        GLint c = 0;
        glBindTexture(GL_TEXTURE_2D, t);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &c);
        return c != 0;
    };
    EXPECT_TRUE(compressed(packed));
    EXPECT_FALSE(compressed(tiletex));
    auto want = levels(packed), got = levels(tiletex);
    // The counts must agree before the loop, which indexes both lists by the same level.
    ASSERT_EQ(got.size(), want.size());
    // A 32 x 32 picture has six levels: 32, 16, 8, 4, 2 and 1.
    EXPECT_GT(got.size(), 5u);
    // Comparing inside EXPECT_TRUE makes a failure name the level without printing thousands of
    // bytes.
    for (size_t n = 0; n < got.size(); n++) EXPECT_TRUE(got[n] == want[n]) << "level " << n;
    // The cache's texture is bound again before the textures are deleted, so that record and GL
    // agree once more.
    RestoreBinding();
    freetiletex();
    DeleteTex(&packed);
    DeleteTex(&other);
    supported_ARB_texture_compression = keepext;
}
