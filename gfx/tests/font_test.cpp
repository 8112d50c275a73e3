// The font: advances measured and printed alike, text broken into rows and
// cut to a width, and the glyphs loaded from the font the build makes.
#include <gtest/gtest.h>

#include <SDL_opengl.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "core/base/settings.h"
#include "core/tests/scratchdir.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/sprites/trs.h"
#include "gfx/tests/glwindow.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "gfx/text/font.h"

namespace {

// Every glyph 0.5 wide but the one code 164 shares with 'ä' (0.4), and no
// textures: what is measured, not what is drawn.
void fixedglyphs()
{
    unsigned tex[103] = {};
    float width[103];
    for (float &w : width) w = 0.5f;
    width[57] = 0.4f;
    SetGlyphs(103, tex, width);
}

std::string datadir() { return (std::filesystem::path(SOV3_BINARY).parent_path() / "data").string(); }

}  // namespace

// The glyph order: codes sharing a sprite share its width; the UTF-8 lead
// byte and the codes no sprite shows have none.
TEST(FontMeasure, TheCharacterTableFollowsTheGlyphOrder)
{
    unsigned tex[103];
    float width[103];
    for (int i = 0; i < 103; i++) tex[i] = unsigned(1000 + i), width[i] = float(i);
    SetGlyphs(103, tex, width);
    const struct {
        int code, sprite;
    } cases[] = {{'A', 0},  {'Z', 25}, {197, 26}, {133, 26}, {196, 27}, {214, 28}, {220, 29}, {'a', 30},
                 {'z', 55}, {229, 56}, {164, 57}, {204, 57}, {228, 57}, {246, 58}, {188, 59}, {',', 60},
                 {'/', 66}, {'\\', 67}, {163, 80}, {'=', 82}, {'0', 83}, {'9', 92}, {'_', 93}, {255, 94},
                 {245, 102}, {195, -1}, {'~', -1}, {' ', -1}, {'{', -1}, {0, -1}};
    for (const auto &c : cases) {
        EXPECT_EQ(glyph[c.code].tex, c.sprite < 0 ? 0u : unsigned(1000 + c.sprite)) << c.code;
        EXPECT_EQ(glyph[c.code].width, c.sprite < 0 ? 0.0f : float(c.sprite)) << c.code;
    }
    // A shorter archive leaves the codes of its missing sprites empty.
    SetGlyphs(30, tex, width);
    EXPECT_EQ(glyph['Z'].tex, 1025u);
    EXPECT_EQ(glyph['a'].tex, 0u);
    EXPECT_EQ(glyph['0'].tex, 0u);
}

TEST(FontMeasure, SplitTextRows)
{
    fixedglyphs();
    std::string many, toomany;
    for (int i = 0; i < 198; i++) many += "a ";
    toomany = many + "a ";
    struct row {
        int start, len;
        float width;
    };
    const struct {
        const char *what;
        std::string text;
        float width;
        std::vector<row> rows;
    } cases[] = {
        {"empty: the terminator's row", "", 10, {{0, 1, 0}}},
        {"a word too wide, cut after the character that overflows", "abcdef", 2.0f, {{0, 4, 1.56f}, {4, 3, 1.04f}}},
        {"a break at the space, the space ending the row", "ab cd", 1.5f, {{0, 3, 1.04f}, {3, 3, 1.04f}}},
        {"'~' never breaks", "ab~cd", 1.5f, {{0, 4, 1.29f}, {4, 2, 0.52f}}},
        {"one newline kept in a row that fits", "ab\ncd", 10, {{0, 6, 2.33f}}},
        {"two newlines, two rows", "ab\n\ncd", 10, {{0, 3, 1.04f}, {3, 4, 1.04f}}},
        {"spaces after the first add nothing", "a   b", 10, {{0, 6, 1.29f}}},
        {"164 measured as its glyph", "\xa4\xa4\xa4", 1.0f, {{0, 3, 0.84f}, {3, 1, 0}}},
    };
    for (const auto &c : cases) {
        int n = SplitText(c.text.c_str(), c.width);
        ASSERT_EQ(n, int(c.rows.size())) << c.what;
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(textrow[i].start - c.text.c_str(), c.rows[size_t(i)].start) << c.what << " row " << i;
            EXPECT_EQ(textrow[i].len, c.rows[size_t(i)].len) << c.what << " row " << i;
            EXPECT_NEAR(textrow[i].width, c.rows[size_t(i)].width, 1e-4) << c.what << " row " << i;
        }
    }
    // 198 words a row, and the terminator's: 199 rows, the most there may be.
    EXPECT_EQ(SplitText(many.c_str(), 0.6f), 199);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SplitText(toomany.c_str(), 0.6f), testing::ExitedWithCode(1), "ST: rows");
    EXPECT_EXIT(SplitText(nullptr, 1), testing::ExitedWithCode(1), "SplitText: bad txt pntr");
}

// A text broken a few rows at a time, each part going on where the last
// stopped, gives the rows of the whole text; one of more rows than the
// table holds is broken whole that way.
TEST(FontMeasure, SplitTextInPartsGivesTheRowsOfTheWholeText)
{
    fixedglyphs();
    struct row {
        const char *start;
        int len;
        float width;
        bool operator==(const row &o) const { return start == o.start && len == o.len && width == o.width; }
    };
    auto parts = [](const char *text, float width, int maxrows) {
        std::vector<row> rows;
        for (const char *from = text; from;) {
            int n = SplitTextPart(text, from, width, maxrows, &from);
            EXPECT_GE(n, 1);
            EXPECT_LE(n, maxrows);
            for (int i = 0; i < n; i++) rows.push_back({textrow[i].start, textrow[i].len, textrow[i].width});
        }
        return rows;
    };
    const struct {
        const char *what;
        std::string text;
        float width;
    } cases[] = {
        {"words too wide, a part going on inside a word", "abcdefgh ijklmnop qr", 1.6f},
        {"a row ending at a word cut off just before a space", "abcd efgh ijkl", 1.6f},
        {"breaks at spaces and '~'", "ab cd~ef gh ij kl mn", 1.5f},
        {"newlines kept, paired and after blanks", "ab\ncd\n\nef \n \ngh\n\n\n\nij", 10},
        {"empty", "", 10},
    };
    for (const auto &c : cases) {
        const char *text = c.text.c_str();
        int n = SplitText(text, c.width);
        std::vector<row> whole;
        for (int i = 0; i < n; i++) whole.push_back({textrow[i].start, textrow[i].len, textrow[i].width});
        for (int maxrows : {1, 2, 3, 199}) EXPECT_TRUE(parts(text, c.width, maxrows) == whole) << c.what << ", " << maxrows;
    }
    // Hundreds of empty lines, a letter's that was typed with Enter: a row
    // for each pair of newlines and one for the last line.
    std::string letter = "Dear neighbour";
    for (int i = 0; i < 700; i++) letter += "\n\n";
    letter += "Farewell";
    std::vector<row> rows = parts(letter.c_str(), 20, 199);
    ASSERT_EQ(rows.size(), 701u);
    EXPECT_EQ(rows.front().start, letter.c_str());
    EXPECT_EQ(std::string(rows.back().start), "\nFarewell") << "the last row runs to the terminator";
    EXPECT_EQ(rows.back().len, 10);
    const char *next = nullptr;
    EXPECT_EQ(SplitTextPart(letter.c_str(), letter.c_str(), 20, 199, &next), 199);
    EXPECT_EQ(next, rows[199].start) << "a part stops where the next row starts";
}

TEST(FontMeasure, CutText)
{
    fixedglyphs();
    std::string longtext(6000, 'a');
    const struct {
        const char *what;
        std::string text;
        float width;
        std::string want;
    } cases[] = {
        {"cut before the character that would overflow", "abcdef", 2.0f, "abc"},
        {"the whole text when it fits", "ab cd", 10, "ab cd"},
        {"a space after a word counts", "ab cd", 1.5f, "ab "},
        {"'~' counts a quarter", "ab~cd", 1.5f, "ab~"},
        {"leading spaces count nothing", "  ab", 1.1f, "  ab"},
        {"one newline kept", "ab\ncd", 10, "ab\ncd"},
        {"the second newline in a row ends it", "ab\n\ncd", 10, "ab\n"},
        {"164 measured as its glyph", "\xa4\xa4\xa4", 1.0f, "\xa4\xa4"},
        {"at most 4,999 characters", longtext, 1e6f, std::string(4999, 'a')},
    };
    for (const auto &c : cases) EXPECT_EQ(std::string(CutText(c.text.c_str(), c.width)), c.want) << c.what;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CutText(nullptr, 1), testing::ExitedWithCode(1), "CutText: bad txt pntr");
}

// What a text is measured as and what printing it moves on by: the same,
// but for the newline, which printing takes as a space.
TEST_F(GLWindow, PrintedAsWideAsMeasured)
{
    fixedglyphs();
    const struct {
        const char *what, *text;
        float measured, printed;
    } cases[] = {
        {"two spaces between letters count both", "a  a", 1.54f, 1.54f},
        {"two leading spaces count nothing", "  a", 0.52f, 0.52f},
        {"trailing spaces", "a   ", 1.27f, 1.27f},
        {"a newline", "a\na", 1.06f, 1.29f},
        {"a space after a newline", "a\n a", 1.31f, 1.54f},
        {"code 164: a quarter, drawn as nothing", "a\xa4" "a", 1.29f, 1.29f},
        {"UTF-8 \xc3\xa4: a lead byte without a glyph and a 164", "\xc3\xa4", 0.27f, 0.27f},
        {"a code without a glyph", "a{a", 1.06f, 1.06f},
        {"'~', a space that never breaks, is as wide as a space", "a~a", 1.29f, 1.29f},
        {"empty", "", 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(TextWidth(c.text), c.measured, 1e-4) << c.what;
        EXPECT_NEAR(Print(c.text), c.printed, 1e-4) << c.what;
    }
    EXPECT_NEAR(PrintN("abc", 2), 1.04f, 1e-4);
}

// The font the build makes, loaded as start-up does: a texture a glyph,
// widths within a pixel of the font's own advances, filtered by the
// filtering level alone, and gone again after DeinitPrint.
TEST_F(GLWindow, TheFontLoads)
{
    ScratchDir dir;
    dbglevel = 1;
    const struct {
        int level;
        GLint min;
    } levels[] = {{0, GL_NEAREST}, {1, GL_LINEAR_MIPMAP_NEAREST}, {3, GL_LINEAR_MIPMAP_LINEAR}};
    int keep = settings.filtering;
    for (const auto &l : levels) {
        settings.filtering = l.level;
        texsw = texswitchrec();
        texsw.trilinear = 1, texsw.mipmaps = 0;
        texswitchrec before = texsw;
        InitPrint(datadir().c_str(), -0.08f);
        EXPECT_EQ(memcmp(&texsw, &before, sizeof texsw), 0) << "switches restored";
        glBindTexture(GL_TEXTURE_2D, glyph['A'].tex);
        GLint min = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        EXPECT_EQ(min, l.min) << "level " << l.level;
    }
    settings.filtering = keep;
    RestoreBinding();
    EXPECT_FLOAT_EQ(fontoffset, -0.08f);
    EXPECT_NE(glyph['A'].tex, 0u);
    EXPECT_EQ(glyph[195].tex, 0u);
    EXPECT_EQ(glyph[164].tex, glyph[228].tex);
    EXPECT_LT(glyph['i'].width, glyph['W'].width);
    EXPECT_GT(glyph['i'].width, 0.05f);
    EXPECT_LT(glyph['W'].width, 1.0f);

    std::ifstream table(SOV3_FONT_ADVANCES);
    ASSERT_TRUE(table.good());
    std::string line;
    int checked = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        int sprite, code, x0, overhang;
        double advance;
        ASSERT_TRUE(in >> sprite >> code >> advance >> x0 >> overhang);
        if (overhang) continue;
        EXPECT_NEAR((glyph[code].width + 0.02) * 64, advance, 1.0) << line;
        checked++;
    }
    EXPECT_GT(checked, 80);

    unsigned a = glyph['A'].tex;
    DeinitPrint();
    EXPECT_FALSE(glIsTexture(a));
    EXPECT_EQ(glyph['A'].tex, 0u);
    dbgflush();
    std::string log = slurp(dir.path("log.txt"));
    for (const char *want : {"InitPrint\n  0\n", "\n  32\n", "\n  64\n", "\n  96\n", "DeinitPrint\n"})
        EXPECT_NE(log.find(want), std::string::npos) << want;
    dbglevel = 0;
}

namespace {

const float guitext[4] = {0.8627451f, 0.80784315f, 0.6431373f, 1.0f};

// The frames of the shots below: the GUI step draws a text in pixels at
// (x, y), h pixels high, in a colour chosen per frame.
struct textshot {
    const char *text = "IWg";
    float x = 40, y = 80, h = 64;
    std::vector<const float *> colours;  // by frame, from the first
    int frame = 0;
} shot;

void drawtext()
{
    const float white[4] = {1, 1, 1, 1};
    const float *c = shot.frame < int(shot.colours.size()) ? shot.colours[size_t(shot.frame)] : white;
    shot.frame++;
    glPushMatrix();
    glTranslatef(shot.x, shot.y, 0);
    glScalef(shot.h, shot.h, 1);
    glColor4fv(c);
    Print(shot.text);
    glPopMatrix();
    glColor4f(1, 1, 1, 1);
}

// What the glyphs of the archive look like drawn one texel a pixel at
// (x, y) over black in a colour: each sprite turned bottom-up, its
// brightness its alpha, the colour modulating it, blended in glyph by glyph.
std::vector<double> glyphpicture(const char *text, float x, float y, const float *col, int w, int h)
{
    std::string f = slurp(datadir() + "/smallfont.trs");
    trsfile t = {reinterpret_cast<const uint8_t *>(f.data()), int(f.size())};
    std::vector<double> img(size_t(w) * h * 3, 0);
    float at = x;
    for (const char *p = text; *p; p++) {
        int code = static_cast<unsigned char>(*p), sprite = code >= 'a' ? 30 + code - 'a' : code - 'A';
        int sw, sh;
        uint8_t *spr = dssdecode(t, sprite, &sw, &sh);
        float gw = glyph[code].width, y0 = y + fontoffset * 64;
        for (int py = 0; py < h; py++)
            for (int px = 0; px < w; px++) {
                float cx = float(px) + 0.5f, cy = float(py) + 0.5f;
                if (cx < at || cx >= at + gw * 64 || cy < y0 || cy >= y0 + 64) continue;
                int i = int(std::floor(cx - at)), j = int(std::floor(cy - y0));
                const uint8_t *s = spr + (size_t(63 - j) * sw + i) * 4;
                int a = (s[0] + s[1] + s[2]) / 3;
                if (a <= 7) a = 0;
                double *d = &img[(size_t(py) * w + px) * 3];
                for (int c = 0; c < 3; c++) d[c] = s[c] * col[c] * a / 255.0 + d[c] * (1 - a / 255.0);
            }
        myfree(spr);
        at += (gw + 0.02f) * 64;
    }
    return img;
}

// The share of the shot's pixels in the rectangle that differ from the
// picture by more than tol in a channel.
double mismatch(const Shot &s, const std::vector<double> &img, int x0, int y0, int x1, int y1, int tol)
{
    long off = 0, n = 0;
    for (int py = y0; py < y1; py++)
        for (int px = x0; px < x1; px++, n++) {
            const uint8_t *p = &s.rgba[(size_t(py) * s.w + px) * 4];
            const double *q = &img[(size_t(py) * s.w + px) * 3];
            for (int c = 0; c < 3; c++)
                if (std::fabs(p[c] - q[c]) > tol) {
                    off++;
                    break;
                }
        }
    return double(off) / double(n);
}

class FontShots : public ::testing::Test {
protected:
    settingsrec keep = settings;
    scenehooksrec keephooks = scenehooks;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        shot = textshot();
        scenehooks.guiinput = drawtext;
    }
    void TearDown() override
    {
        scenehooks = keephooks;
        settings = keep;
    }
};

}  // namespace

// "IWg" 64 pixels high, a texel a pixel: the glyphs as the archive holds
// them (not upside down, at the font's offset, brightness as alpha), in
// white and in the GUI's text colour by modulation, and the same after a
// video-mode change rebuilt the font.
TEST_F(FontShots, GlyphsAsTheArchiveHoldsThem)
{
    settings.filtering = 0;  // nearest texels, so that each pixel is one
    const float white[4] = {1, 1, 1, 1};
    shot.colours = {white, guitext, white, white, white, white, guitext};
    ScriptedWindow win("shot white\nwait 1\nshot gui\nwait 1\nkey Return alt\nwait 2\nshot white2\nwait 1\nshot gui2");
    ASSERT_TRUE(win.open);
    SetSceneMode(4);
    for (int i = 0; i < 8; i++) RunScreen(0, 4);
    ASSERT_TRUE(SeamDone());
    float wide = TextWidth("IWg") * 64;
    const struct {
        const char *name;
        const float *col;
    } cases[] = {{"white", white}, {"gui", guitext}, {"white2", white}, {"gui2", guitext}};
    for (const auto &c : cases) {
        Shot s = LoadShot(win.shot(c.name));
        ASSERT_TRUE(s.ok()) << c.name;
        std::vector<double> want = glyphpicture("IWg", 40, 80, c.col, s.w, s.h);
        int x0 = 30, y0 = 60, x1 = int(40 + wide) + 10, y1 = 150;
        EXPECT_LT(mismatch(s, want, x0, y0, x1, y1, 6), 0.005) << c.name;
        // The text has ink where the glyphs have it, and in the colour.
        Rgb mean = MeanColour(s, 0, 0, 800, 600);
        EXPECT_GT(mean.r, 0.5) << c.name;
        if (c.col == guitext) {
            EXPECT_LT(mean.b, mean.r * 0.8) << c.name;
        }
    }
}

// A line of text at 800 x 600 and 1024 x 768: ink inside the rectangle it
// measures, none outside; at 800 x 600 it matches its golden image.
TEST_F(FontShots, ALineOfTextInItsMeasuredPlace)
{
    const char *line = "Sovrants rise; the lazy dog jumps over 1234567890 quick foxes!";
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        shot = textshot();
        shot.text = line;
        shot.x = 40 * w / 800.0f, shot.y = 300 * h / 600.0f, shot.h = 22 * h / 600.0f;
        shot.colours = {guitext};
        ScriptedWindow win("shot line", w, h);
        ASSERT_TRUE(win.open);
        SetSceneMode(4);
        RunScreen(0, 4);
        Shot s = LoadShot(win.shot("line"));
        ASSERT_TRUE(s.ok());
        float wide = TextWidth(line) * 22, bottom = 300 + fontoffset * 22;
        const Rgb black = {0, 0, 0};
        EXPECT_GT(InkShare(s, 40, bottom, wide, 22, black), 0.08) << w;
        EXPECT_LT(InkShare(s, 0, 0, 800, bottom - 1, black), 0.0005) << w;
        EXPECT_LT(InkShare(s, 0, bottom + 23, 800, 600, black), 0.0005) << w;
        EXPECT_LT(InkShare(s, 0, 0, 39, 600, black), 0.0005) << w;
        EXPECT_LT(InkShare(s, 40 + wide + 1, 0, 800, 600, black), 0.0005) << w;
        // Each word's ink starts near where the measure says it does.
        float at = 40 + TextWidth("Sovrants rise; the lazy dog jumps over ") * 22;
        EXPECT_GT(InkShare(s, at, bottom, 4, 22, black), 0.05) << w;
        EXPECT_LT(InkShare(s, at - 5, bottom, 4, 22, black), 0.02) << w;
        if (w != 800) continue;
        Shot crop;
        crop.w = 760, crop.h = 40;
        for (int y = 0; y < crop.h; y++)
            for (int x = 0; x < crop.w; x++)
                for (int c = 0; c < 4; c++)
                    crop.rgba.push_back(s.rgba[(size_t(y + 285) * s.w + size_t(x + 30)) * 4 + size_t(c)]);
        EXPECT_EQ(MatchGolden(crop, std::string(SOV3_SOURCE_DIR) + "/gfx/tests/golden/textline.tga"), "");
    }
}
