// What the spell card and the two spell lists show, worked out from the
// tables without a window: the card's lines, the rows of a school's list and
// of a caster's list, and the path filters both lists share.
#pragma once

#include <string>
#include <vector>

#include "core/content/spell.h"

// Sprite file 24 ("misc.trs") holds a small mark per path 0..8 at
// PATHMARK + path, drawn once per required level.
constexpr int MISCFILE = 24;
constexpr int PATHMARK = 240;
constexpr int NPATHMARKS = 9;
constexpr int GEMICON = 85;  // the gems, 85 + path; 92 the blood slaves

// Ids of the lists' lines: a spell of the book or of a school, a spell an
// item grants.
enum { ROW_SPELL = 100, ROW_ITEMSPELL = 10000 };
static_assert(ROW_SPELL + MAXSPELL <= ROW_ITEMSPELL, "spell lines and item lines share no id");

// The filter keys' ids: 10 + path shows that path alone, ID_ALLPATHS every
// path, ID_KEYHELP opens the key help.
enum { ID_PATHONLY = 10, ID_ALLPATHS = 18, ID_KEYHELP = 20 };
constexpr int NFILTERS = 8;  // Fire .. Blood; other paths are always shown

// 1 when the spell carries the national restriction and nation may not cast
// it (a nation below 0 may cast none of them); 0 when it carries none or
// one of its restrictions names the nation.
int natrestricted(int spell, int nation);

// A spell number a card or a list may read: one inside the table. Any other
// is logged as a warning naming who asked, and the caller skips it.
bool spellinrange(int spell, const char *who);

// The card's lines between its title and the description.
std::vector<std::string> cardlines(int spell);

// One line of a spell list.
enum { LR_HEADER, LR_NOTE, LR_SPELL };
struct listrow {
    int kind;          // LR_
    int id;            // 0 for headers and notes
    int spell;         // -1 for headers and notes
    std::string text;
    float alpha;       // 1, or 0.5 for levels beyond the research reached
    bool band;         // on a lighter band (every second line)
    bool blue;         // carries a national restriction
    bool grey;         // the caster cannot cast it as he stands
    std::string tip;   // "" none
};

// The school's list: levels 0..9 with their headers, the levels from limit
// on at half alpha; nation >= 0 hides what that nation may not cast.
std::vector<listrow> schoolrows(int nation, int school, int limit, const int filter[NFILTERS]);

// The caster's list: his items' spells (or rituals), then his nation's book
// grouped by school. The commander must stand in a body of a nation.
std::vector<listrow> choicerows(int cnr, int ritual, const int filter[NFILTERS]);

// A filter key's id applied to the flags: ID_ALLPATHS shows every path;
// ID_PATHONLY + p shows p alone, or every path again when p was already
// shown alone. 1 when the id was a filter key.
int filterkey(int filter[NFILTERS], int id);
