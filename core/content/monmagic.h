// The monster magic table: the innate magic of the unit types, as rows of
// (unit type, path code, level) that new commanders draw their path levels
// from. The table ends at the first row whose unit type is -1; every writer
// keeps such a row behind the last entry, so at most 1999 rows are in use.
#pragma once

#include <cstdint>

constexpr int MAXMONMAGIC = 2000;

// Path codes of a row.
// 0..8: a fixed path (fire .. holy); the level column is its level.
constexpr int MM_RANDOM = 50;     // one random path of 0..7, levels added
constexpr int MM_ELEMENTAL = 51;  // one random path of 0..3, levels added
constexpr int MM_SORCERY = 52;    // one random path of 4..7, levels added
// 128..65535: a random path from a mask (bit 7 fire .. bit 14 blood); the
// level column is the chance in per cent of one level (200 two, 300 three).
constexpr int MM_MASK = 128;
constexpr int mmmaskbit(int path) { return 1 << (7 + path); }

// Queries of monmagic beyond the path codes.
constexpr int MMQ_NONHOLY = 53;  // sum of the levels of the rows below 128, holy left out
constexpr int MMQ_ALL = 55;      // sum of the levels of the rows below 128
constexpr int MMQ_CHANCES = 57;  // sum of the chances of the mask rows

struct monmagicrow {
    int16_t mnr;    // -1 ends the table
    uint16_t path;  // path code
    int16_t level;  // level, levels added or chance
};

extern monmagicrow monmagictab[MAXMONMAGIC];

// For a path code: the level of the type's first row with exactly that
// code, 0 if none; for the queries 53, 55 and 57 the sums above.
int monmagic(int mnr, int query);
// With on set, holds the table still for a run of queries (world seeding
// asks for every unit it makes): each query then walks only its type's rows.
// Any change through the calls below ends the hold, as does on = 0; the
// table must not be written directly while held.
void holdmonmagic(int on);
// Whether the table is held still now.
bool monmagicheld();
// Sets the level of the type's row with a path code below 25, or appends a
// row (also for every other code). Nothing happens unless mnr >= 0, the code
// is 0..65535 and the level 1..32767, nor when the table is full.
void settriple(int mnr, int path, int level);
// Removes every row of the type.
void deltriples(int mnr);
// The number of rows in use.
int countmonmagic();

// Reads the built-in table (content/monmagic.txt) after the content tables;
// a fault in the text ends the program with the file and line.
void loadmonmagic();
// Reads the table from a text instead (for tests).
void loadmonmagicfrom(const char *file, const char *text);
