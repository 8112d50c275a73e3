// Measuring text: no GL here, since the GUI measures every text it lays out.
#include <cstring>

#include "core/base/fatal.h"
#include "gfx/text/advance.h"
#include "gfx/text/font.h"

glyphrec glyph[256];
textrowrec textrow[MAXTEXTROWS];

// Sprites of the archive and the codes that show them.
static const struct {
    int sprite;
    // Unused places are 0, which SetGlyphs skips.
    unsigned char codes[3];
} glyphorder[] = {
    {26, {133, 197}},     {27, {132, 196}},     {28, {150, 214}},     {29, {220}},
    {56, {165, 229}},     {57, {164, 204, 228}}, {58, {182, 224, 246}}, {59, {188, 252}},
};
static const unsigned char marks[] = {44, 46, 59, 58, 45, 43, 47, 92, 40, 41, 60, 62,
                                      39, 42, 33, 63, 35, 64, 36, 37, 163, 38, 61};  // sprites 60..82
static const unsigned char guiglyphs[] = {255, 254, 250, 249, 253, 251, 248, 247, 245};  // sprites 94..102

void SetGlyphs(int count, const unsigned *tex, const float *width)
{
    for (auto &g : glyph) g = {0, 0};
    // A sprite past count leaves its code cleared, so a shorter archive gives blank characters
    // instead of reads beyond the arrays.
    auto set = [&](int code, int sprite) {
        if (sprite < count) glyph[code] = {tex[sprite], width[sprite]};
    };
    for (int i = 0; i < 26; i++) {
        set('A' + i, i);
        set('a' + i, 30 + i);
    }
    for (const auto &o : glyphorder)
        for (unsigned char c : o.codes)
            if (c) set(c, o.sprite);
    for (int i = 0; i < int(sizeof marks); i++) set(marks[i], 60 + i);
    // The digits start at sprite 83, so '7' is sprite 90.
    for (int i = 0; i < 10; i++) set('0' + i, 83 + i);
    set('_', 93);
    for (int i = 0; i < int(sizeof guiglyphs); i++) set(guiglyphs[i], 94 + i);
}

float TextWidth(const char *text)
{
    // With false a newline is a code without a glyph and adds only the 0.02 gap; PrintN passes
    // true and counts it as a space.
    advancer adv{false};
    float w = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) w += adv.next(*p);
    return w;
}

// Takes characters until the row is too wide, then goes back to the last break and starts the next
// row behind it. With letters that advance 0.5 and a width of 1.8, "ab cd" reaches 2.25 at the
// 'd': the first row is "ab " with length 3 and width 1.0, and 'c' is scanned again as the start
// of the second.
int SplitTextPart(const char *text, const char *from, float width, int maxrows, const char **next)
{
    fatalif(!text || !from, "SplitText: bad txt pntr");
    fatalif(maxrows < 1 || maxrows > MAXTEXTROWS - 1, "ST: rows");
    int rows = 0;
    const char *p = from;
    while (true) {
        // A row: scanning from its start with nothing measured yet.
        const char *start = p, *brk = nullptr;
        float w = 0, brkw = 0;
        int newlines = 0;
        // Taken from the character before, so that a row continued after a cut inside a word
        // treats a leading space as a break.
        bool nonspace = p > text && p[-1] != ' ' && p[-1] != '\n';
        while (true) {
            auto c = static_cast<unsigned char>(*p);
            float before = w;
            if (c == ' ') {
                // Only the first space of a run is a break and has a width. The row's width is
                // taken before it, so the gap at a row's end does not count.
                if (nonspace) brk = p, brkw = w, w += 0.25f;
                nonspace = false;
            } else if (c == '~') {
                w += 0.25f;
                nonspace = true;
            } else if (c == '\n') {
                // Only a glyph sets the count back, so two newlines with spaces or '~' between
                // them still force a row.
                newlines++;
                if (nonspace) brk = p, brkw = w, w += 0.25f;
                nonspace = false;
            } else if (c == 0) {
                if (nonspace) brk = p, brkw = w;
            } else {
                w += glyph[c].width + 0.02f;
                newlines = 0;
                nonspace = true;
            }
            if (w > width || c == 0 || newlines >= 2) {
                textrowrec &r = textrow[rows++];
                r.start = start;
                if (brk) {
                    r.len = int(brk - start) + 1;
                    r.width = brkw;
                    p = brk + 1;
                } else {
                    r.len = int(p - start) + 1;
                    r.width = before;
                    // Moving on by a character even without a break keeps the loop going forward
                    // when a single glyph is wider than the row.
                    p++;
                }
                break;
            }
            p++;
        }
        // Tested before the row limit, so a text that ends exactly on the last allowed row reports
        // its end and not a further part.
        if (p[-1] == 0) {
            if (next) *next = nullptr;
            return rows;
        }
        if (rows == maxrows) {
            if (next) *next = p;
            return rows;
        }
    }
}

int SplitText(const char *text, float width)
{
    fatalif(!text, "SplitText: bad txt pntr");
    const char *more;
    int rows = SplitTextPart(text, text, width, MAXTEXTROWS - 1, &more);
    // A text that ends within 199 rows leaves more null; anything left over means the table is too
    // small.
    fatalif(more != nullptr, "ST: rows");
    return rows;
}

const char *CutText(const char *text, float width)
{
    static char cut[5000];
    fatalif(!text, "CutText: bad txt pntr");
    float w = 0;
    int newlines = 0, n = 0;
    bool nonspace = false;
    for (; n < int(sizeof cut) - 1 && text[n]; n++) {
        auto c = static_cast<unsigned char>(text[n]);
        float add = 0;
        if (c == ' ' || c == '\n') {
            // Stops before the second newline, which is left out, while the first stays in the
            // result.
            if (c == '\n' && ++newlines >= 2) break;
            if (nonspace) add = 0.25f;
            nonspace = false;
        } else if (c == '~') {
            add = 0.25f;
            nonspace = true;
        } else {
            add = glyph[c].width + 0.02f;
            newlines = 0;
            nonspace = true;
        }
        // The cut falls at the character that does not fit, even inside a word; SplitTextPart
        // would go back to a space.
        if (w + add > width) break;
        w += add;
        cut[n] = char(c);
    }
    cut[n] = 0;
    return cut;
}
