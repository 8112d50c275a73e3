// Sprite textures: fetched from archives written into a scratch data
// directory (or the generated ones), their variants, sizes and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/mem.h"
#include "core/content/content.h"
#include "core/content/monster.h"
#include "core/mods/sprites.h"
#include "core/tests/scratchdir.h"
#include "gfx/gl/bindtex.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/gl/cst.h"
#include "gfx/gl/glsetup.h"
#include "gfx/gl/overlays.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/tests/glwindow.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/sprites/trs.h"
#include "tools/gendata/tgawriter.h"
#include "tools/gendata/trswriter.h"

namespace {

// Sprite i of a scratch archive is (i % 50 + 1) x (i / 50 + 1) pixels, so
// that its size tells which one was drawn, in the archive's colour, with a
// transparent pixel at its top left.
std::vector<TrsSprite> numbered(int count, std::vector<uint8_t> colour, int flags = 0)
{
    std::vector<TrsSprite> v;
    for (int i = 0; i < count; i++) {
        TrsSprite s(i % 50 + 1, i / 50 + 1);
        for (int p = 0; p < s.w * s.h; p++) {
            std::copy(colour.begin(), colour.end(), s.rgba.begin() + p * 4);
            s.rgba[size_t(p) * 4 + 3] = 255;
        }
        if (s.w * s.h > 1) s.rgba[3] = 0;
        s.flags = flags;
        v.push_back(s);
    }
    return v;
}

struct SpriteData : GLWindow {
    ScratchDir dir;
    void SetUp() override
    {
        GLWindow::SetUp();
        if (IsSkipped()) return;
        texsw.mipmaps = 0;
        write("army.trs", numbered(308, {200, 40, 40}));
        write("army2.trs", numbered(212, {40, 200, 40}));
        write("army12.trs", numbered(500, {40, 40, 200}));
        write("item.trs", numbered(6, {120, 120, 120}, 1));
        // A first-edition archive (ten-byte entries, no flags): one 8 x 6
        // sprite, raw.
        std::string v1 = "TCS";
        v1 += '\0';
        for (int b : {0, 1, 0, 1, 0, 0}) v1 += char(b);
        std::string entry(10, '\0');
        entry[0] = 8, entry[1] = 6, entry[5] = char(10 + 10);
        v1 += entry + std::string(8 * 6 * 2, '\x42');
        spit(dir.path("tree.trs"), v1);
        initspr(dir.dir.c_str());
        clearrs();
    }
    void write(const char *name, const std::vector<TrsSprite> &s) { ASSERT_TRUE(writetrs(dir.path(name).c_str(), s)); }
    void TearDown() override
    {
        clearrs();
        GLWindow::TearDown();
    }
};

}  // namespace

TEST_F(SpriteData, ArmyNumbersReachTheirArchives)
{
    const struct {
        int number, file, sprite, w, h;
        uint8_t colour[3];
    } cases[] = {
        {307, 11, 307, 8, 7, {200, 40, 40}},
        {308, 12, 0, 1, 1, {40, 200, 40}},
        {519, 12, 211, 12, 5, {40, 200, 40}},
        {3650, 22, 450, 1, 10, {40, 40, 200}},
    };
    for (const auto &c : cases) {
        int k = fetchspr(11, c.number, 1);
        const spritetexrec &s = spritetex[c.file][c.sprite][k];
        EXPECT_EQ(s.w, c.w) << c.number;
        EXPECT_EQ(s.h, c.h) << c.number;
        EXPECT_EQ(spritewidth(11, c.number), c.w);
        EXPECT_EQ(spriteheight(11, c.number), c.h);
        EXPECT_EQ(spritewidth(c.file, c.sprite), c.w);
        TexImage img = ReadTexture(s.tex);
        ASSERT_EQ(img.w, c.w);
        const uint8_t *p = img.at(img.w - 1, 0);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(p[i], c.colour[i], 4) << c.number;
    }
}

// Three variants a sprite; a fourth takes the place of one of them, whose
// texture goes. A variant of 10 or more draws the texture of variant - 10.
TEST_F(SpriteData, VariantSlots)
{
    std::vector<unsigned> tex;
    for (int v : {1, 2, 3}) {
        int k = fetchspr(11, 100, v);
        EXPECT_EQ(k, int(tex.size()));
        tex.push_back(spritetex[11][100][k].tex);
        EXPECT_TRUE(glIsTexture(tex.back()));
    }
    EXPECT_EQ(fetchspr(11, 100, 2), 1);
    EXPECT_EQ(fetchspr(11, 100, 12), 1);
    EXPECT_EQ(spritetex[11][100][1].tex, tex[1]);
    int k = fetchspr(11, 100, 4);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 3);
    EXPECT_EQ(spritetex[11][100][k].key, 4);
    EXPECT_FALSE(glIsTexture(tex[size_t(k)]));
    for (int i = 0; i < 3; i++) {
        if (i != k) {
            EXPECT_TRUE(glIsTexture(tex[size_t(i)])) << i;
        }
    }
    EXPECT_EQ(fetchspr(11, 100, 4), k);
}

// What each variant makes of one opaque pixel (200, 40, 40) and the
// transparent one at the sprite's top left.
TEST_F(SpriteData, VariantsColourTheirTextures)
{
    const struct {
        int variant;
        int r, g, b;     // the opaque pixel, -1 not checked
        int clear;       // alpha of the transparent one
    } cases[] = {
        {0, 200, 40, 40, 255},    // opaque
        {4, 200, 40, 40, 0},      // alpha as stored
        {2, 200, 40, 40, 0},      // brightness as alpha: 93
        {6, 255, 80, 80, 0},      // twice as bright
        {7, -1, -1, -1, 0},       // a warm tone
    };
    for (const auto &c : cases) {
        freespritetex();
        int k = fetchspr(11, 60, c.variant);  // 11 x 2 pixels
        TexImage img = ReadTexture(spritetex[11][60][k].tex);
        ASSERT_EQ(img.w, 11);
        const uint8_t *opaque = img.at(5, 0), *clear = img.at(0, 1);
        EXPECT_EQ(clear[3], c.clear) << c.variant;
        if (c.r >= 0) {
            EXPECT_NEAR(opaque[0], c.r, 4) << c.variant;
            EXPECT_NEAR(opaque[1], c.g, 4) << c.variant;
            EXPECT_NEAR(opaque[2], c.b, 4) << c.variant;
        } else {
            EXPECT_GE(opaque[0], 255) << c.variant;
            EXPECT_GE(opaque[2], 176) << c.variant;
        }
    }
}

TEST_F(SpriteData, HalfSizeComesFromTheArchivesFlags)
{
    fetchspr(2, 5, 1);  // item.trs, version 2, flagged: 6 x 1 stored
    EXPECT_EQ(spritetex[2][5][0].div, 2);
    EXPECT_EQ(spritewidth(2, 5), 3);
    EXPECT_EQ(spriteheight(2, 5), 0);
    fetchspr(4, 0, 1);  // tree.trs, version 1: 8 x 6, never half
    EXPECT_EQ(spritetex[4][0][0].div, 1);
    EXPECT_EQ(spritewidth(4, 0), 8);
    EXPECT_EQ(spriteheight(4, 0), 6);
}

// The economy switch of sprite textures is in force while they are made,
// and the general one is back afterwards.
TEST_F(SpriteData, SpritesTakeTheirEconomySwitch)
{
    texecon.sprites = 1;
    texsw.economy = 0;
    int k = fetchspr(11, 149, 1);
    EXPECT_EQ(texsw.economy, 0);
    glBindTexture(GL_TEXTURE_2D, spritetex[11][149][k].tex);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_NE(format, GL_RGBA);
    EXPECT_NE(format, GL_RGBA8);
    texecon.sprites = 0;
    freespritetex();
    k = fetchspr(11, 149, 1);
    glBindTexture(GL_TEXTURE_2D, spritetex[11][149][k].tex);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_TRUE(format == GL_RGBA || format == GL_RGBA8) << format;
    RestoreBinding();
}

// A mod's picture replaces a sprite: every texture goes when it is put in
// or taken out, and the next fetch makes the sprite from the picture, at
// half size when the entry says so.
TEST_F(SpriteData, ReplacementsDropTheTextures)
{
    std::vector<uint8_t> rgba(size_t(20) * 10 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 1] = 250, rgba[i + 3] = 255;
    std::string tga = dir.path("walker.tga");
    ASSERT_TRUE(writetga(tga.c_str(), 20, 10, rgba, true));

    int k = fetchspr(11, 320, 1);  // army2.trs 12
    unsigned old = spritetex[12][12][k].tex, other = spritetex[11][5][fetchspr(11, 5, 1)].tex;
    ASSERT_GE(RS(11, 320, 1, tga.c_str()), 0);
    EXPECT_FALSE(glIsTexture(old));
    EXPECT_FALSE(glIsTexture(other));
    EXPECT_EXIT(spritewidth(11, 5), testing::ExitedWithCode(1), "spritewidth: unfetched spr");
    k = fetchspr(11, 320, 1);
    EXPECT_EQ(spritewidth(11, 320), 10);
    EXPECT_EQ(spriteheight(11, 320), 5);
    TexImage img = ReadTexture(spritetex[12][12][k].tex);
    EXPECT_EQ(img.w, 20);
    EXPECT_EQ(img.at(3, 3)[1], 250);

    old = spritetex[12][12][k].tex;
    clearrs();
    EXPECT_FALSE(glIsTexture(old));
    fetchspr(11, 320, 1);
    EXPECT_EQ(spritewidth(11, 320), 13);  // the archive's own 13 x 1
    // Nothing to remove: the textures stay.
    unsigned kept = spritetex[12][12][0].tex;
    clearrs();
    EXPECT_TRUE(glIsTexture(kept));
    // A replacement that is not a picture is refused when fetched.
    spit(dir.path("bad.tga"), std::string(30, 'x'));
    RS(11, 7, 0, dir.path("bad.tga").c_str());
    EXPECT_EXIT(fetchspr(11, 7, 1), testing::ExitedWithCode(1), "FSA: Bad tga file");
}

TEST_F(SpriteData, NumbersOutsideTheTablesEndTheProgram)
{
    const struct {
        const char *what;
        void (*call)();
        const char *message;
    } cases[] = {
        {"an army number past the last archive", [] { fetchspr(11, 3700, 0); }, "bad spritenbr"},
        {"its width", [] { spritewidth(11, 3700); }, "bad spritenbr"},
        {"its height", [] { spriteheight(11, 3700); }, "bad spritenbr"},
        {"drawing it", [] { drawspr(11, 3700, 1, 0, 0, 10, 10); }, "bad spritenbr"},
        {"a sprite past the table", [] { fetchspr(3, 500, 0); }, "bad spritenbr"},
        {"a negative sprite", [] { fetchspr(3, -1, 0); }, "ConvArmyNbr: error!"},
        {"no such archive", [] { fetchspr(26, 0, 0); }, "ConvArmyNbr: error!"},
        {"drawing from no such archive", [] { drawspr(26, 0, 1, 0, 0, 10, 10); }, "bad sprite filenbr"},
        {"one past the archive's sprites", [] { fetchspr(2, 6, 1); }, "cst: bad sprnr"},
        {"further past them", [] { fetchspr(2, 7, 1); }, "sprnbr too high for this file"},
        {"an unfetched sprite's width", [] { spritewidth(2, 0); }, "spritewidth: unfetched spr"},
    };
    for (const auto &c : cases) EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), c.message) << c.what;
}

// Every unit type's sprite and attack pose, fetched through the army
// numbering from the archives the build makes, hold something to draw.
TEST_F(GLWindow, EveryUnitTypeFetchesFromTheGeneratedArchives)
{
    texsw.mipmaps = 0;
    std::string data = (std::filesystem::path(SOV3_BINARY).parent_path() / "data").string();
    initspr(data.c_str());
    loadcontent();
    std::vector<int> numbers;
    for (int m = 0; m < monsterend(); m++)
        if (monster[m].name[0]) numbers.insert(numbers.end(), {monster[m].sprite, monster[m].sprite + 1});
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    ASSERT_GT(numbers.size(), 1000u);
    for (int n : numbers) {
        fetchspr(11, n, 4);
        ASSERT_GE(sprmetrics.right, 0) << "army number " << n;
        ASSERT_GT(spriteheight(11, n), 0) << "army number " << n;
        // The textures are not needed further.
        if (n % 100 == 0) freespritetex();
    }
}

// The deferred billboards: each drawn in the colour current when it was
// added, items without an archive passed over, the colour white after.
TEST_F(SpriteData, OverlaysKeepTheirColours)
{
    ClearOverlays();
    SetOverlayColor(0, 1, 0, 1);
    EXPECT_EQ(AddOverlay(11, 0, 14, 24, 8, 0, 16, 16), 0);  // (200, 40, 40), tinted green
    SetOverlayColor(1, 1, 1, 1);
    EXPECT_EQ(AddOverlay(-1, 0, 14, 40, 8, 0, 16, 16), 1);  // nothing to draw
    EXPECT_EQ(AddOverlay(12, 0, 4, 40, 40, 0, 16, 16), 2);  // (40, 200, 40) as it is

    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glColor4f(0.2f, 0.2f, 0.2f, 1);
    DrawOverlays();
    auto pixel = [](int x, int y) {
        uint8_t p[4];
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(24, 16), std::vector<int>({0, 40, 0}));
    EXPECT_EQ(pixel(40, 16), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(pixel(40, 48), std::vector<int>({40, 200, 40}));
    GLfloat col[4];
    glGetFloatv(GL_CURRENT_COLOR, col);
    EXPECT_EQ(std::vector<float>(col, col + 4), std::vector<float>({1, 1, 1, 1}));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    // A full list takes nothing more.
    ClearOverlays();
    for (int i = 0; i < MAXOVERLAYS; i++) ASSERT_EQ(AddOverlay(-1, 0, 0, 0, 0, 0, 1, 1), i);
    EXPECT_EQ(AddOverlay(11, 0, 0, 0, 0, 0, 1, 1), -1);
    EXPECT_EQ(overlays.highest, MAXOVERLAYS - 1);
    EXPECT_EQ(overlays.item[MAXOVERLAYS - 1].file, -1);
    ClearOverlays();
    EXPECT_EQ(AddOverlay(11, 0, 0, 0, 0, 0, 1, 1), 0);
    ClearOverlays();
}

namespace {

// What the frame's GUI step draws in the shots below, case by case.
int shotcase = 0;
void drawcase()
{
    switch (shotcase) {
    case 0: drawspr(24, 0, 4, 200, 150, 400, 300); break;
    case 1: drawsprrot(24, 0, 4, 400, 300, 200, 200, 90, 0, 1, 0, 1, 0, 1, 0, 1); break;
    case 2:
        glColor4f(0, 1, 0, 1);
        drawspr(24, 1, 14, 100, 100, 200, 200);  // tinted by the colour
        drawspr(24, 1, 4, 500, 100, 200, 200);   // as it is
        glColor4f(1, 1, 1, 1);
        break;
    case 3:  // one army number of each archive's stretch
        drawspr(11, 307, 4, 50, 200, 200, 200);
        drawspr(11, 308, 4, 300, 200, 200, 200);
        drawspr(11, 3650, 4, 550, 200, 200, 200);
        break;
    }
}

}  // namespace

// Sprites drawn through the frame into virtual rectangles: red above blue
// where they were asked for at any window size, and nothing outside.
TEST(SpriteShots, QuadsLandInTheirVirtualRectangles)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDir dir;
    TrsSprite redblue(8, 8), white(8, 8);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t *p = redblue.at(x, y), *q = white.at(x, y);
            p[y < 4 ? 0 : 2] = 248, p[3] = 255;
            q[0] = q[1] = q[2] = 248, q[3] = 255;
        }
    ASSERT_TRUE(writetrs(dir.path("misc.trs").c_str(), {redblue, white}));
    ASSERT_TRUE(writetrs(dir.path("army.trs").c_str(), numbered(308, {200, 40, 40})));
    ASSERT_TRUE(writetrs(dir.path("army2.trs").c_str(), numbered(212, {40, 200, 40})));
    ASSERT_TRUE(writetrs(dir.path("army12.trs").c_str(), numbered(500, {40, 40, 200})));
    scenehooksrec keep = scenehooks;
    scenehooks.guiinput = drawcase;
    const Rgb black = {0, 0, 0}, red = {248, 0, 0}, blue = {0, 0, 248};
    auto near = [](Rgb a, Rgb b) { return std::fabs(a.r - b.r) < 8 && std::fabs(a.g - b.g) < 8 && std::fabs(a.b - b.b) < 8; };
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1024, 768}}) {
        ScriptedWindow win("shot quad\nwait 1\nshot turned\nwait 1\nshot tinted\nwait 1\nshot army", w, h);
        ASSERT_TRUE(win.open);
        initspr(dir.dir.c_str());
        SetSceneMode(4);
        for (shotcase = 0; shotcase < 4; shotcase++) RunScreen(0, 4);

        Shot quad = LoadShot(win.shot("quad"));
        ASSERT_EQ(quad.w, w);
        EXPECT_TRUE(near(MeanColour(quad, 205, 305, 390, 140), red)) << w;
        EXPECT_TRUE(near(MeanColour(quad, 205, 155, 390, 140), blue)) << w;
        EXPECT_LT(InkShare(quad, 0, 0, 800, 148, black), 0.001) << w;
        EXPECT_LT(InkShare(quad, 0, 452, 800, 148, black), 0.001) << w;
        EXPECT_LT(InkShare(quad, 0, 0, 198, 600, black), 0.001) << w;
        EXPECT_LT(InkShare(quad, 602, 0, 198, 600, black), 0.001) << w;

        // Turned a quarter clockwise: the top to the right.
        Shot turned = LoadShot(win.shot("turned"));
        EXPECT_TRUE(near(MeanColour(turned, 405, 205, 90, 190), red)) << w;
        EXPECT_TRUE(near(MeanColour(turned, 305, 205, 90, 190), blue)) << w;
        EXPECT_LT(InkShare(turned, 0, 0, 800, 198, black), 0.001) << w;
        EXPECT_LT(InkShare(turned, 0, 402, 800, 198, black), 0.001) << w;

        Shot tinted = LoadShot(win.shot("tinted"));
        EXPECT_TRUE(near(MeanColour(tinted, 110, 110, 180, 180), Rgb{0, 252, 0})) << w;
        EXPECT_TRUE(near(MeanColour(tinted, 510, 110, 180, 180), Rgb{248, 252, 248})) << w;

        // The army numbering: "army.trs" 307, "army2.trs" 0, "army12.trs" 450.
        Shot army = LoadShot(win.shot("army"));
        EXPECT_TRUE(near(MeanColour(army, 60, 210, 180, 150), Rgb{200, 40, 40})) << w;
        EXPECT_TRUE(near(MeanColour(army, 310, 210, 180, 180), Rgb{40, 200, 40})) << w;
        EXPECT_TRUE(near(MeanColour(army, 560, 210, 180, 150), Rgb{40, 40, 200})) << w;
    }
    scenehooks = keep;
}
