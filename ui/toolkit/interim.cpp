// Interim weak stand-ins (see interim.h).
#include "ui/toolkit/interim.h"

#include <cstring>

// The linker takes an ordinary definition of the same name over a weak one, without a clash.
#define WEAK __attribute__((weak))

WEAK textrowrec textrow[MAXTEXTROWS];

// Fixed widths in font units: "ab c" is 1.75. The unsigned parameter keeps bytes above 127 from
// counting as control characters.
static float cw(unsigned char c) { return c == ' ' ? 0.25f : c < 32 ? 0.02f : 0.5f; }

WEAK float TextWidth(const char *text)
{
    float w = 0;
    for (const char *p = text; *p; p++) w += cw(*p);
    return w;
}

// Breaks at the last blank or newline that fits, else inside the word. At width 2 "aaa bb" gives
// "aaa ", len 4 and width 1.5, then "bb": len counts the break character or the terminator, width
// does not. The table takes 199 rows at most, and the text after them stays unwrapped.
WEAK int SplitText(const char *text, float width)
{
    int n = 0;
    const char *start = text, *p = text, *brk = nullptr;
    float w = 0, wbrk = 0;
    for (;;) {
        char c = *p;
        if (c == ' ' || c == '\n' || c == 0) brk = p, wbrk = w;
        if (c) w += cw(c);
        if (w > width || c == 0) {
            const char *end = brk ? brk : p;
            textrow[n].start = start;
            textrow[n].len = int(end - start) + 1;
            textrow[n].width = brk ? wbrk : w;
            n++;
            if (c == 0 && end == p) return n;
            if (n >= MAXTEXTROWS - 1) return n;
            p = start = end + 1;
            brk = nullptr;
            w = 0;
            if (end[0] == 0) return n;
            continue;
        }
        p++;
    }
}

WEAK const char *CutText(const char *text, float width)
{
    // The next call overwrites the result, so a caller that keeps it has to copy it. At most 4999
    // characters come back.
    static char buf[5000];
    int n = 0;
    float w = 0;
    while (text[n] && n < 4999 && (w += cw(text[n])) <= width) n++;
    memcpy(buf, text, n);
    buf[n] = 0;
    return buf;
}

WEAK float PrintN(const char *text, int n) { return 0; }
WEAK int BindTex(unsigned tex, int mode) { return 0; }
WEAK void UnbindTex() {}
WEAK unsigned LoadTexture(const char *path, int alphakind, int brightness, int wrap)
{
    // Each call gives a number not given before, starting at 1001.
    static unsigned n = 1000;
    return ++n;
}
WEAK void DeleteTex(unsigned *tex) { *tex = 0; }
WEAK int fetchspr(int file, int sprite, int variant) { return 0; }
WEAK int spritewidth(int file, int sprite) { return 32; }
WEAK int spriteheight(int file, int sprite) { return 32; }
WEAK void drawspr(int file, int sprite, int variant, float x, float y, float w, float h) {}
WEAK void drawsprrot(int file, int sprite, int variant, float x, float y, float w, float h, float angle, float x0,
                     float x1, float y0, float y1, float s0, float s1, float t0, float t1)
{
}
