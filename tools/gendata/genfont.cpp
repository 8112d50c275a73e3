// Rasterises the program's font, DejaVu Sans, into the sprite archive
// "smallfont.trs": genfont <font file> <archive> <advance table>.
//
// Sprite k holds the k-th glyph of the program's glyph order in a 64 x 64
// cell, white on black by coverage (the program turns brightness into
// alpha), the baseline 14 rows above the bottom. The program measures a
// glyph from its rightmost inked column and that column's strongest alpha,
// and adds a small gap; the ink is set in so far from the left that this
// gives the font's own advance. Sprites 94-102 are the GUI's glyphs (check
// boxes, list marks, the slider knob, arrows), drawn here.
//
// The advance table (for the tests, in the build tree only) lists for each
// font glyph: sprite, character code, the font's advance in pixels, the
// column the ink starts at, and 1 where a negative bearing kept the ink
// from starting as far left as the advance wanted.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>

#include "tools/gendata/paint.h"

namespace {

constexpr int CELL = 64;
constexpr int BASELINE = CELL - 14;  // the row under the baseline, from the top
constexpr float GAP = 0.02f * 64;    // what the program adds after every glyph, in pixels

// The glyph order: Unicode code points of sprites 0..93.
std::vector<unsigned> fontglyphs()
{
    std::vector<unsigned> g;
    for (unsigned c = 'A'; c <= 'Z'; c++) g.push_back(c);
    for (unsigned c : {0xC5u, 0xC4u, 0xD6u, 0xDCu}) g.push_back(c);
    for (unsigned c = 'a'; c <= 'z'; c++) g.push_back(c);
    for (unsigned c : {0xE5u, 0xE4u, 0xF6u, 0xFCu}) g.push_back(c);
    for (unsigned c : {44u, 46u, 59u, 58u, 45u, 43u, 47u, 92u, 40u, 41u, 60u, 62u, 39u, 42u, 33u, 63u, 35u, 64u, 36u,
                       37u, 0xA3u, 38u, 61u})
        g.push_back(c);
    for (unsigned c = '0'; c <= '9'; c++) g.push_back(c);
    g.push_back('_');
    return g;
}

// A coverage picture of a cell, 0..255, row 0 the top.
struct Cell {
    std::vector<int> v = std::vector<int>(CELL * CELL, 0);
    int &at(int x, int y) { return v[size_t(y) * CELL + x]; }
};

// The cell as a sprite: coverage as grey, where too faint to count as
// ink (the program drops brightness of 7 or less) nothing at all.
TrsSprite tosprite(Cell &c)
{
    TrsSprite s(CELL, CELL);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            int g = c.at(x, y);
            if (g < 8) continue;
            uint8_t *p = s.at(x, y);
            p[0] = p[1] = p[2] = uint8_t(g);
            p[3] = 255;
        }
    return s;
}

// What the program reads from a column of ink: the alpha its pixel value
// decodes to (brightness as alpha, 0 when 7 or less).
int inkalpha(int g)
{
    if (g < 8) return 0;
    int r = (g >> 3) << 3, gg = (g >> 2) << 2, b = (g >> 3) << 3;
    int a = (r + gg + b) / 3;
    return a <= 7 ? 0 : a;
}

// The GUI's glyphs, drawn in white: the ink within the widths the toolkit
// lays them out in (52 pixels for the boxes and marks, 40 for the knob).
Cell guiglyph(int code)
{
    Canvas c(CELL, CELL);
    Col w = rgb(1, 1, 1);
    float top = 14, bottom = BASELINE;  // the box sits on the baseline
    switch (code) {
    case 255:
    case 254:
        c.shape(2, top, 40, bottom, [&](float x, float y) { return std::fabs(sdbox(x, y, 3, top, 39, bottom, 3)) - 1.8f; },
                [&](float, float) { return w; });
        if (code == 254) {
            c.stroke(10, 32, 18, 42, 3, w);
            c.stroke(18, 42, 33, 20, 3, w);
        }
        break;
    case 253:
    case 251:
        c.shape(2, top, 40, bottom, [&](float x, float y) { return std::fabs(sdcircle(x, y, 21, 32, 17)) - 1.8f; },
                [&](float, float) { return w; });
        if (code == 251) c.circle(21, 32, 9, w, 0);
        break;
    case 250:
        c.box(4, 16, 36, 50, w, 6, 0);
        c.box(9, 21, 31, 45, rgb(0.55f, 0.55f, 0.55f), 4, 0);
        c.box(18, 24, 22, 42, w, 1, 0);
        break;
    case 245:
        c.box(6, 29, 36, 35, w, 1);
        c.box(18, 17, 24, 47, w, 1);
        break;
    case 247: c.box(6, 29, 36, 35, w, 1); break;
    case 248: c.polygon({{30, 14}, {30, 50}, {6, 32}}, w); break;
    default: c.polygon({{8, 14}, {8, 50}, {32, 32}}, w); break;  // 249
    }
    Cell out;
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            const Col &p = c.at(x, y);
            out.at(x, y) = int(std::lround(clamp01(p.a * (0.35f * p.r + 0.5f * p.g + 0.15f * p.b)) * 255));
        }
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: genfont <font file> <archive> <advance table>\n");
        return 2;
    }
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face)) {
        fprintf(stderr, "genfont: cannot read the font %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned> glyphs = fontglyphs();
    // The largest size up to 44 pixels at which every glyph fits its cell.
    int px = 44;
    for (; px > 20; px--) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        bool fits = true;
        for (unsigned u : glyphs) {
            if (FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) continue;
            FT_GlyphSlot g = face->glyph;
            int y0 = BASELINE - g->bitmap_top;
            if (y0 < 0 || y0 + int(g->bitmap.rows) > CELL || int(g->bitmap.width) > CELL) fits = false;
        }
        if (fits) break;
    }
    FILE *table = fopen(argv[3], "w");
    if (!table) {
        fprintf(stderr, "genfont: cannot write %s\n", argv[3]);
        return 1;
    }
    fprintf(table, "# sprite code advance x0 overhang (pixel size %d)\n", px);
    std::vector<TrsSprite> sprites;
    for (size_t k = 0; k < glyphs.size(); k++) {
        unsigned u = glyphs[k];
        if (FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
            fprintf(stderr, "genfont: the font has no glyph for U+%04X\n", u);
            return 1;
        }
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap &bm = g->bitmap;
        float advance = float(g->linearHoriAdvance) / 65536.0f;
        // Where the program will see the ink end, relative to the bitmap.
        int right = -1, edge = 0;
        for (int x = 0; x < int(bm.width); x++)
            for (int y = 0; y < int(bm.rows); y++) {
                int a = inkalpha(bm.buffer[y * bm.pitch + x]);
                if (a > 0 && x > right) right = x, edge = 0;
                if (x == right) edge = std::max(edge, a);
            }
        int x0 = int(std::lround(advance - (right + 1) - edge / 256.0f - GAP));
        bool overhang = x0 < 0;
        x0 = std::clamp(x0, 0, CELL - int(bm.width));
        Cell c;
        int y0 = BASELINE - g->bitmap_top;
        for (int y = 0; y < int(bm.rows); y++)
            for (int x = 0; x < int(bm.width); x++) {
                int cy = y0 + y, cx = x0 + x;
                if (cy >= 0 && cy < CELL && cx >= 0 && cx < CELL) c.at(cx, cy) = bm.buffer[y * bm.pitch + x];
            }
        sprites.push_back(tosprite(c));
        // The code the program gives the glyph: Latin-1 for the letters
        // beyond ASCII.
        fprintf(table, "%zu %u %.3f %d %d\n", k, u, advance, x0, overhang ? 1 : 0);
    }
    for (int code : {255, 254, 250, 249, 253, 251, 248, 247, 245}) {
        Cell c = guiglyph(code);
        sprites.push_back(tosprite(c));
    }
    fclose(table);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (!writetrs(argv[2], sprites)) {
        fprintf(stderr, "genfont: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
