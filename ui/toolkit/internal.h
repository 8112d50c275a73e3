// What the toolkit's files share among themselves.
#pragma once

#include "gfx/text/font.h"

// Raises the box's width to what its title needs.
void widenfortitle();

// The frame around a rectangle as a box or a tooltip has it.
struct framespec {
    const char *title;  // "" plain top edge
    int closeid;        // 0 no close button
    int decoration;     // title ornaments
    int fade;           // the pieces fade in
    float alpha;        // the centre panel's alpha
};
void boxframe(float x, float y, float w, float h, int edges, int group, const framespec &spec);

// Whether the rectangle lies wholly off the virtual 800 x 600 screen; a
// negative width is a mirrored quad, reaching left of x.
inline bool offscreen(float x, float y, float w, float h)
{
    float x0 = w < 0 ? x + w : x, x1 = w < 0 ? x : x + w;
    return x1 <= 0 || x0 >= 800 || y + h <= 0 || y >= 600;
}

// The last area NGA handed out, -1 none.
extern int lastarea;
// Counts the draws of guiinput.
extern unsigned drawcount;
// Remembers the frame just drawn for the script seam (while a script runs);
// fresh: the box was placed anew since the frame before.
void seamnotedrawn(bool fresh);

// One wrapped row as an item's or area's text: without the blanks and
// newlines around it (they draw nothing), at most 149 characters.
void rowtext(const textrowrec &row, char *out);

// Each row of the text wrapped at the width (font units), in order:
// fn(row, last) until it answers false. The breaker gets the text a part at
// a time, so that a text of any number of rows (a letter of hundreds of
// empty lines, a file's text) is wrapped whole and never fills its table.
template <class Fn>
void eachrow(const char *text, float width, Fn fn)
{
    for (const char *from = text; from;) {
        int n = SplitTextPart(text, from, width, MAXTEXTROWS - 1, &from);
        for (int r = 0; r < n; r++)
            if (!fn(textrow[r], !from && r == n - 1)) return;
    }
}
