// The font: advances measured and printed alike, text broken into rows and
// cut to a width, and the glyphs loaded from the font the build makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "core/tests/scratchdir.h"
#include "gfx/tests/glwindow.h"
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
