// The one bitmap font every text is drawn in: the glyphs of "smallfont.trs",
// a texture each, drawn, measured, broken into rows and cut to a width.
// A glyph is 1.0 high; widths are in the same unit (64 font pixels).
#pragma once

struct glyphrec {
    unsigned tex;  // 0 nothing drawn
    float width;   // 0 for codes without a glyph
};
extern glyphrec glyph[256];
// Shifts every glyph quad up or down (start-up passes -0.08).
extern float fontoffset;

// Loads the font from the data directory, filtered as the filtering level
// says; DeinitPrint deletes the glyph textures.
void InitPrint(const char *datadir, float offset);
void DeinitPrint();
// Fills the character table from the archive's glyph order: the textures
// and widths of its first count sprites. Every code is cleared first.
void SetGlyphs(int count, const unsigned *tex, const float *width);

// Draws the glyph at the current position, the current colour tinting it;
// its width.
float PrintChar(int c);
// Draws at most n characters, each moving the position on; the advance.
float PrintN(const char *text, int n);
float Print(const char *text);
void PrintCentered(const char *text);

// Measuring never touches GL.
float TextWidth(const char *text);

// The rows SplitText found: pointers into the text, not copies. The length
// counts the break character (a row that ends the text counts its
// terminator).
constexpr int MAXTEXTROWS = 200;
struct textrowrec {
    const char *start;
    int len;
    float width;
};
extern textrowrec textrow[MAXTEXTROWS];
// Breaks the text into rows no wider than width where it can (at a space
// or a newline; '~' is a space that never breaks; two newlines force a new
// row): the row count. A null text and a text of 200 rows are fatal.
int SplitText(const char *text, float width);
// The same rules for texts of any length (a player's, a file's), at most
// maxrows (1..199) rows at a time: the rows from `from` (the text's start,
// or where the last call stopped) go into the row table, and *next is where
// the following row starts, null once the text has ended. A row found so
// is the row SplitText would find there.
int SplitTextPart(const char *text, const char *from, float width, int maxrows, const char **next);
// The text up to the width or to its second newline in a row, at most 4,999
// characters, in a buffer that the next call overwrites.
const char *CutText(const char *text, float width);
