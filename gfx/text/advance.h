// How far each character of a line moves the position on, shared by
// printing and measuring so that a text is drawn as wide as it was measured.
#pragma once

#include "gfx/text/font.h"

// What one character of a printed line moves the position on by. Spaces
// advance nothing while only spaces came before, a quarter after anything
// else, and as much as the space before them after a space. Code 164 and
// '~' (a space that never breaks) advance a quarter and show nothing.
// newlinespace: a newline counts as a space (printing) or as a code
// without a glyph (measuring).
struct advancer {
    bool newlinespace;
    bool first = true, prevspace = false;
    float prev = 0;
    float next(unsigned char c)
    {
        float a;
        bool space = c == ' ' || (c == '\n' && newlinespace);
        if (space) a = first ? 0 : prevspace ? prev : 0.25f;
        else if (c == 164 || c == '~') a = 0.25f;
        else a = glyph[c].width + 0.02f;
        first = false;
        prevspace = space;
        prev = a;
        return a;
    }
};

