// What the toolkit's files share among themselves.
#pragma once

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

// The last area NGA handed out, -1 none.
extern int lastarea;
// Counts the draws of guiinput.
extern unsigned drawcount;

struct textrowrec;
// One wrapped row as an item's or area's text: without the blanks and
// newlines around it (they draw nothing), at most 149 characters.
void rowtext(const textrowrec &row, char *out);
