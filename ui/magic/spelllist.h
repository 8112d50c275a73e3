// What the school list and the caster's list share when they build their
// boxes: the lines of a row table, the filter keys, and whether there is a
// window to show them in.
#pragma once

#include <vector>

#include "ui/magic/spellrows.h"

// Adds the rows to the box being built, list width wide: headers at
// headscale on the heading band, lines at linescale with the required-level
// marks of their spells from x 342 and 400.
void addspellrows(const std::vector<listrow> &rows, float width, float headscale, float linescale);
// The keys of the path filters and of the key help: '*' 'A' 'q' '.' all
// paths, 'f' 'a' 'w' 'e' 's' 'd' 'n' 'b' one path, '?' the help.
void addfilterkeys();
// The spell of a line's id as RunScreen gives it (a right click negative),
// -1 for any other id.
int spellofline(int id);
// A box can be shown: not text-only, and a window someone can see is open.
bool magiconscreen();
