// The reading conventions that the smaller content tables share (random
// events, mercenary bands, epithets, province names, tips, prophecies): the
// line walk of the row tables, `key=value` fields with comma-separated
// values, quoted texts and quoted row names, `#` comments where a word
// starts, and faults that name the file and line being read.
#pragma once

// Where the table being read stands: every fault below names it.
extern const char *rowfile;
extern int rowline;

// Ends the program with a content fault at rowfile:rowline.
[[noreturn]] void rowfail(const char *format, ...) __attribute__((format(printf, 1, 2)));

// One value: a bare word or number, or a quoted text (without its quotes).
struct rowvalue {
    bool quoted;
    const char *s;
    int len;
};

constexpr int ROWVALUES = 8;
struct rowfield {
    const char *key;
    int keylen;
    rowvalue v[ROWVALUES];
    int n;
};

// Skips blanks and tabs.
const char *rowskip(const char *p, const char *end);
// Whether nothing but blanks or a comment is left of the line.
bool rowdone(const char *p, const char *end);
// The quoted text at p into *v; returns the position behind the closing
// quote. A text that runs to the line's end is a fault.
const char *rowquoted(const char *p, const char *end, rowvalue *v);
// The bare word at p (letters, digits, '-', '_', '.') into *v; returns the
// position behind it.
const char *rowbare(const char *p, const char *end, rowvalue *v);
// The next key=value field of the line into *f; false when only blanks or a
// comment are left. Anything else is a fault.
bool rownextfield(const char *&p, const char *end, rowfield *f);

bool rowiskey(const rowfield &f, const char *key);
bool rowis(const rowvalue &v, const char *word);
// The field's only value; more than one is a fault.
const rowvalue &rowone(const rowfield &f);

// A bare decimal number (a leading '-' allowed) within lo..hi.
long rownumber(const rowvalue &v, long lo, long hi, const char *what);

// A word of a table ended by a null word: its value; any other value is a
// fault that lists the words.
struct rowword {
    const char *word;
    int value;
};
int rowwordof(const rowvalue &v, const rowword *words, const char *what);
// The same, or false when the value is no word of the table.
bool rowfindword(const rowvalue &v, const rowword *words, int *out);

// The path words, fire 0 .. blood 7 and holy 8.
extern const rowword rowpaths[];

// A side of one of the six scales (Order/Turmoil, Productivity/Sloth,
// Heat/Cold, Growth/Death, Luck/Misfortune, Magic/Drain): the scale and
// whether the word names its second, positive side.
struct rowside {
    int scale;
    bool up;
};
rowside rowscaleside(const rowvalue &v, const char *what);

// A line "list WORD" in the first column: the index of WORD among the n
// words, marked in given[]; -1 for a line that is no list line. An unknown
// word, or one given before, is a fault.
int rowlistline(const char *p, const char *end, const char *const *words, int n, bool *given);

// Rows of the loaded content tables, by quoted name (the first row of that
// name) or by number. A name or number that names no row is a fault.
int rowmonster(const rowvalue &v, const char *what);  // a named unit type
int rownation(const rowvalue &v, const char *what);   // a nation in use
int rowsite(const rowvalue &v, const char *what);
int rowfort(const rowvalue &v, const char *what);
int rowitem(const rowvalue &v, const char *what);     // a quoted item name only

// Copies a quoted value of at most size - 1 characters; longer, empty or
// unquoted is a fault.
void rowcopy(char *dst, int size, const rowvalue &v, const char *what);

// Code hands these texts to formatted output as arguments, never as the
// format; a text still holds no '%', so none can turn into a directive on
// its way to a box or a report.
void rownopercent(const char *s, int len, const char *what);
