// The monster magic table and its text:
//
//     # unit type, then its rows in order
//     12 fire=1 holy=2
//     "Cloud Mage" air=2 random=1 pick(air+water)=100
//
// A line starts with a unit type (number or quoted name) and holds one row
// per field: a path word (fire air water earth astral death nature blood
// holy) with its level, `random`, `elemental` or `sorcery` with the levels
// added, or `pick(path+path...)` with the chance of a level from those paths.
// A type may appear on several lines; its rows keep the order of the text.
#include "core/content/monmagic.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/content/content.h"
#include "core/base/fatal.h"
#include "core/content/monster.h"

monmagicrow monmagictab[MAXMONMAGIC];

// The bound stops the count at MAXMONMAGIC even if no end row is found.
int countmonmagic()
{
    int n = 0;
    while (n < MAXMONMAGIC && monmagictab[n].mnr != -1) n++;
    return n;
}

// While the table is held still (holdmonmagic), each type's rows are
// chained in table order, so a query walks its own rows only and answers as
// the walk over the whole table would.
static bool held = false;
// The index of each type's first row, or -1 for a type without rows. Both arrays are meaningful
// only while held is true.
static int16_t firstrow[MAXMONSTER];
static int16_t nextrow[MAXMONMAGIC];

// Builds the chains in one pass. For each type, last points to the nextrow slot of its latest row,
// which is filled in when another row turns up. With type 12 in rows 0 and 3, firstrow[12] is 0,
// nextrow[0] is 3 and nextrow[3] is -1.
void holdmonmagic(int on)
{
    held = false;
    if (!on) return;
    for (int16_t &f : firstrow) f = -1;
    int16_t *last[MAXMONSTER] = {};
    for (int i = 0; i < MAXMONMAGIC && monmagictab[i].mnr != -1; i++) {
        nextrow[i] = -1;
        int m = monmagictab[i].mnr;
        // Such a row joins no chain; monmagic walks the whole table when asked for a type outside
        // this range.
        if (m < 0 || m >= MAXMONSTER) continue;
        if (last[m]) *last[m] = int16_t(i);
        else firstrow[m] = int16_t(i);
        last[m] = &nextrow[i];
    }
    held = true;
}

bool monmagicheld() { return held; }

// Rows "fire=1 holy=2 random=1" answer 2 to MMQ_NONHOLY, 4 to MMQ_ALL and 1 to a query for path 0.
// The query numbers 53, 55 and 57 are free for this use because no path code the text can produce
// has those values.
int monmagic(int mnr, int query)
{
    int sum = 0;
    bool chain = held && mnr >= 0 && mnr < MAXMONSTER;
    // A chain ends at index -1, so a type without rows skips the loop and gets 0. The plain walk
    // ends at the table's end row instead.
    for (int i = chain ? firstrow[mnr] : 0; i >= 0 && i < MAXMONMAGIC && monmagictab[i].mnr != -1;
         i = chain ? nextrow[i] : i + 1) {
        const monmagicrow &r = monmagictab[i];
        // This filters the plain walk; within a chain each row already has the right type.
        if (r.mnr != mnr) continue;
        switch (query) {
        case MMQ_NONHOLY:
            if (r.path < MM_MASK && r.path != 8) sum += r.level;
            break;
        case MMQ_ALL:
            if (r.path < MM_MASK) sum += r.level;
            break;
        case MMQ_CHANCES:
            if (r.path >= MM_MASK) sum += r.level;
            break;
        default:
            if (r.path == query) return r.level;
        }
    }
    return sum;
}

static void endrow(int i)
{
    monmagictab[i].mnr = -1;
    monmagictab[i].path = 0xffff;
    monmagictab[i].level = -1;
}

// Replaces the level of a fixed path but lets other codes pile up: setting MM_RANDOM twice for a
// type leaves it with two random rows.
void settriple(int mnr, int path, int level)
{
    // The hold ends even if the arguments are then refused.
    held = false;
    if (mnr < 0 || path < 0 || path > 0xffff || level < 1 || level > 32767) return;
    int n = 0;
    for (; n < MAXMONMAGIC && monmagictab[n].mnr != -1; n++) {
        if (path < 25 && monmagictab[n].mnr == mnr && monmagictab[n].path == path) {
            monmagictab[n].level = int16_t(level);
            return;
        }
    }
    // n is the end row here. The new entry takes its place and the end moves to n + 1, so the last
    // row of the table can never be filled.
    if (n >= MAXMONMAGIC - 1) return;
    monmagictab[n] = {int16_t(mnr), uint16_t(path), int16_t(level)};
    endrow(n + 1);
}

// Moves the kept rows down in their order and turns the freed ones into end rows. Removing type 5
// from rows of types 5, 7, 5, 9 leaves 7, 9 and two end rows.
void deltriples(int mnr)
{
    held = false;
    if (mnr < 0) return;
    int n = countmonmagic();
    int k = 0;
    for (int i = 0; i < n; i++)
        if (monmagictab[i].mnr != mnr) monmagictab[k++] = monmagictab[i];
    for (int i = k; i < n && i < MAXMONMAGIC; i++) endrow(i);
    // With nothing removed, the loop above does not run and this rewrites the end row already
    // there.
    if (k < MAXMONMAGIC) endrow(k);
}

// ---------------------------------------------------------------- the text

static const char *curfile = "";
// The position that fail reports; eachcontentline is handed this counter during a load.
static int curline = 0;

#define fail(...) contentfail(curfile, curline, __VA_ARGS__)

// The index of a word is its path code, so the order must not change.
static const char *const pathwords[] = {"fire", "air", "water", "earth", "astral",
                                        "death", "nature", "blood", "holy"};

// The lengths are compared too, because w points into the text and has no terminator of its own.
static int pathword(const char *w, int len)
{
    for (int p = 0; p < 9; p++)
        if (int(strlen(pathwords[p])) == len && strncmp(pathwords[p], w, size_t(len)) == 0) return p;
    return -1;
}

static bool lowerch(char c) { return c >= 'a' && c <= 'z'; }

// One field at p; returns the position after it.
static const char *readfield(const char *p, const char *end, int mnr, int *n)
{
    const char *w = p;
    while (p < end && lowerch(*p)) p++;
    int wl = int(p - w);
    int code = -1;
    if (wl == 4 && strncmp(w, "pick", 4) == 0 && p < end && *p == '(') {
        code = 0;
        p++;
        for (;;) {
            const char *a = p;
            while (p < end && lowerch(*p)) p++;
            int path = pathword(a, int(p - a));
            // Holy, path 8, is refused because the mask has bits only for paths 0 to 7.
            if (path < 0 || path > 7) fail("pick() takes the paths fire .. blood");
            // pick(air+water) gives 1 << 8 | 1 << 9, that is 256 + 512 = 768. Naming a path twice
            // sets the same bit again and changes nothing.
            code |= mmmaskbit(path);
            if (p < end && *p == '+') {
                p++;
                continue;
            }
            if (p < end && *p == ')') break;
            fail("pick() without its closing parenthesis");
        }
        p++;
    } else if (wl == 6 && strncmp(w, "random", 6) == 0) {
        code = MM_RANDOM;
    } else if (wl == 9 && strncmp(w, "elemental", 9) == 0) {
        code = MM_ELEMENTAL;
    } else if (wl == 7 && strncmp(w, "sorcery", 7) == 0) {
        code = MM_SORCERY;
    } else {
        code = pathword(w, wl);
        // With no lower-case letter at this place the word is empty, so the message shows the one
        // offending character instead.
        if (code < 0) fail("unknown field \"%.*s\"", int(wl ? wl : 1), w);
    }
    if (p >= end || *p != '=') fail("a field is written field=level");
    p++;
    // Reading stops once v passes 32767, so a long run of digits cannot overflow; v reaches 327679
    // at most and is refused below.
    long v = 0;
    const char *d = p;
    while (p < end && *p >= '0' && *p <= '9' && v <= 32767) v = v * 10 + (*p++ - '0');
    if (p == d) fail("a level is a number");
    if (v < 1 || v > 32767) fail("a level is 1..32767");
    // A level must be followed by a blank, a comment or the line's end, so "fire=2x" fails.
    if (p < end && *p != ' ' && *p != '\t' && *p != '#') fail("a level is a number");
    // The last row is kept as the end row.
    if (*n >= MAXMONMAGIC - 1) fail("more than %d rows", MAXMONMAGIC - 1);
    monmagictab[*n] = {int16_t(mnr), uint16_t(code), int16_t(v)};
    (*n)++;
    return p;
}

void loadmonmagicfrom(const char *file, const char *text)
{
    held = false;
    curfile = file;
    curline = 0;
    // With each row an end row from the start, the table is properly ended after each field that
    // readfield appends.
    for (int i = 0; i < MAXMONMAGIC; i++) endrow(i);
    int n = 0;
    eachcontentline(text, &curline, [&n](const char *p, const char *le) {
        const char *q = p;
        while (q < le && (*q == ' ' || *q == '\t')) q++;
        if (q < le && *q != '#') {
            int mnr = -1;
            if (*q == '"') {
                const char *a = ++q;
                while (q < le && *q != '"') q++;
                if (q >= le) fail("a name without its closing quote");
                char name[NAMELEN];
                // The length is checked before the copy, leaving room for the terminator.
                if (q - a > NAMELEN - 1) fail("name \"%.*s\" is longer than %d characters", int(q - a), a, NAMELEN - 1);
                memcpy(name, a, size_t(q - a));
                name[q - a] = 0;
                mnr = name2mon(name);
                if (mnr < 0) fail("no unit type \"%s\"", name);
                q++;
            } else if (*q >= '0' && *q <= '9') {
                // The loop stops as soon as v reaches MAXMONSTER, so a long number is refused
                // without overflowing.
                long v = 0;
                while (q < le && *q >= '0' && *q <= '9' && v < MAXMONSTER) v = v * 10 + (*q++ - '0');
                if (v >= MAXMONSTER) fail("unit type number above %d", MAXMONSTER - 1);
                mnr = int(v);
            } else {
                fail("a line starts with a unit type number or quoted name");
            }
            // f marks where the blanks should begin. If none were skipped, as in "12fire=1", the
            // line fails. A unit type with no fields after it is accepted and adds no rows.
            for (;;) {
                const char *f = q;
                while (q < le && (*q == ' ' || *q == '\t')) q++;
                if (q >= le || *q == '#') break;
                if (q == f) fail("fields are separated by blanks");
                q = readfield(q, le, mnr, &n);
            }
        }
    });
    curfile = "";
    curline = 0;
}

void loadmonmagic()
{
    loadmonmagicfrom("content/monmagic.txt", needbuiltintext("monmagic.txt"));
}
