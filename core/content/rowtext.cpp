/*
 * Splits content lines into keys and values and turns values into numbers, words or row numbers of
 * the game's tables. rownextfield yields one key with its values per call, and converters such as
 * rownumber or rowmonster take a value from there. Values point into the line being read and carry
 * a length instead of a terminator, so they last only as long as that text. Faults go through
 * rowfail, which reports the position held in rowfile and rowline, so a loader has to keep both up
 * to date.
 */
#include "core/content/rowtext.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/content/content.h"
#include "core/content/fort.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/base/str.h"

const char *rowfile = "";
int rowline = 0;

// Must not return: callers go on as if the fault could not have happened, and rowwordof ends with
// this call in place of a return value. Messages are cut at 399 characters.
void rowfail(const char *format, ...)
{
    char what[400];
    va_list ap;
    va_start(ap, format);
    vsnprintf(what, sizeof what, format, ap);
    va_end(ap);
    // The message is passed as an argument, not as the format, so a '%' quoted from the content is
    // printed as it stands.
    contentfail(rowfile, rowline, "%s", what);
}

const char *rowskip(const char *p, const char *end)
{
    while (p < end && (*p == ' ' || *p == '\t')) p++;
    return p;
}

bool rowdone(const char *p, const char *end)
{
    p = rowskip(p, end);
    return p >= end || *p == '#';
}

const char *rowquoted(const char *p, const char *end, rowvalue *v)
{
    // p stands on the opening quote. There is no escape character, so a text cannot hold a quote;
    // "Elf Lord" gives length 8, and the result points just behind the closing quote.
    const char *q = p + 1;
    while (q < end && *q != '"') q++;
    if (q >= end) rowfail("a text without its closing quote");
    *v = {true, p + 1, int(q - p - 1)};
    return q + 1;
}

static bool isbarechar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

const char *rowbare(const char *p, const char *end, rowvalue *v)
{
    const char *q = p;
    while (q < end && isbarechar(*q)) q++;
    if (q == p) rowfail("a value is missing");
    *v = {false, p, int(q - p)};
    return q;
}

bool rownextfield(const char *&p, const char *end, rowfield *f)
{
    p = rowskip(p, end);
    if (p >= end || *p == '#') return false;
    // Keys are lower-case letters and digits with '=' directly behind. For path=fire,2 the key is
    // path with length 4, and the loop below stores fire and 2 as two values.
    const char *k = p;
    while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9'))) p++;
    if (p == k || p >= end || *p != '=') {
        const char *q = k;
        while (q < end && *q != ' ' && *q != '\t') q++;
        rowfail("expected key=value, found '%.*s'", int(q - k), k);
    }
    f->key = k;
    f->keylen = int(p - k);
    f->n = 0;
    p++;
    for (;;) {
        if (f->n >= ROWVALUES) rowfail("%.*s: more than %d values", f->keylen, f->key, ROWVALUES);
        rowvalue &v = f->v[f->n++];
        p = (p < end && *p == '"') ? rowquoted(p, end, &v) : rowbare(p, end, &v);
        if (p < end && *p == ',') {
            p++;
            continue;
        }
        break;
    }
    // The last value must be followed by a blank or the line's end; even a '#' comment needs a
    // blank before it.
    if (p < end && *p != ' ' && *p != '\t') rowfail("unexpected '%c' after %.*s", *p, f->keylen, f->key);
    return true;
}

bool rowiskey(const rowfield &f, const char *key)
{
    // The field's key has no terminator, so the lengths are compared first; otherwise a key that
    // only begins alike would match.
    return int(strlen(key)) == f.keylen && strncmp(f.key, key, size_t(f.keylen)) == 0;
}

bool rowis(const rowvalue &v, const char *word)
{
    return !v.quoted && int(strlen(word)) == v.len && strncmp(v.s, word, size_t(v.len)) == 0;
}

const rowvalue &rowone(const rowfield &f)
{
    if (f.n != 1) rowfail("%.*s takes one value", f.keylen, f.key);
    return f.v[0];
}

static bool tolong(const rowvalue &v, long *out)
{
    // Eleven characters leave room for a sign and ten digits. A lone '-' is refused by the check
    // after the sign.
    if (v.quoted || v.len == 0 || v.len > 11) return false;
    int i = v.s[0] == '-' ? 1 : 0;
    if (i == v.len) return false;
    long n = 0;
    for (; i < v.len; i++) {
        if (v.s[i] < '0' || v.s[i] > '9') return false;
        n = n * 10 + (v.s[i] - '0');
    }
    *out = v.s[0] == '-' ? -n : n;
    return true;
}

long rownumber(const rowvalue &v, long lo, long hi, const char *what)
{
    long n;
    if (!tolong(v, &n)) rowfail("%s: '%.*s' is not a number", what, v.len, v.s);
    if (n < lo || n > hi) rowfail("%s: %ld is outside %ld..%ld", what, n, lo, hi);
    return n;
}

bool rowfindword(const rowvalue &v, const rowword *words, int *out)
{
    if (v.quoted) return false;
    for (const rowword *w = words; w->word; w++)
        if (rowis(v, w->word)) {
            *out = w->value;
            return true;
        }
    return false;
}

int rowwordof(const rowvalue &v, const rowword *words, const char *what)
{
    int r;
    if (rowfindword(v, words, &r)) return r;
    char list[300] = "";
    for (const rowword *w = words; w->word; w++) {
        if (list[0]) strcatn(list, " ", sizeof list);
        strcatn(list, w->word, sizeof list);
    }
    rowfail("%s: '%.*s' is none of: %s", what, v.len, v.s, list);
}

// Matching is case-sensitive, so these words stay lower case. Path 8 is holy here, though pathname
// shows it as Priest.
const rowword rowpaths[] = {{"fire", 0},  {"air", 1},    {"water", 2}, {"earth", 3}, {"astral", 4},
                            {"death", 5}, {"nature", 6}, {"blood", 7}, {"holy", 8},  {nullptr, 0}};

// Each side as scale + 1, negated for the first (negative) side.
static const rowword sidewords[] = {{"order", -1},      {"turmoil", 1},    {"productivity", -2}, {"sloth", 2},
                                    {"heat", -3},       {"cold", 3},       {"growth", -4},       {"death", 4},
                                    {"luck", -5},       {"misfortune", 5}, {"magic", -6},        {"drain", 6},
                                    {nullptr, 0}};

rowside rowscaleside(const rowvalue &v, const char *what)
{
    int w = rowwordof(v, sidewords, what);
    // Undoes the offset of 1, which is needed because 0 has no sign to tell the first scale's
    // sides apart: heat is -3 and gives scale 2, false; cold is 3 and gives scale 2, true.
    return w > 0 ? rowside{w - 1, true} : rowside{-w - 1, false};
}

int rowlistline(const char *p, const char *end, const char *const *words, int n, bool *given)
{
    if (end - p <= 5 || strncmp(p, "list ", 5) != 0) return -1;
    rowvalue w;
    const char *r = rowbare(rowskip(p + 5, end), end, &w);
    if (!rowdone(r, end)) rowfail("a list line holds one word");
    for (int k = 0; k < n; k++) {
        if (!rowis(w, words[k])) continue;
        if (given[k]) rowfail("list %s given twice", words[k]);
        given[k] = true;
        return k;
    }
    char list[200] = "";
    for (int k = 0; k < n; k++) {
        if (list[0]) strcatn(list, " ", sizeof list);
        strcatn(list, words[k], sizeof list);
    }
    rowfail("list: '%.*s' is none of: %s", w.len, w.s, list);
}

// A quoted name as a terminated string; a name longer than any row's is a fault.
static void namebuf(const rowvalue &v, char *buf, const char *what)
{
    if (v.len == 0) rowfail("%s: an empty name", what);
    if (v.len > NAMELEN - 1) rowfail("%s: name \"%.*s\" is longer than %d characters", what, v.len, v.s, NAMELEN - 1);
    // The lookups need a terminated string and v.s runs on into the line, hence the copy; buf must
    // hold NAMELEN characters.
    memcpy(buf, v.s, size_t(v.len));
    buf[v.len] = 0;
}

int rowmonster(const rowvalue &v, const char *what)
{
    int m = -1;
    if (v.quoted) {
        char name[NAMELEN];
        namebuf(v, name, what);
        m = name2mon(name);
        if (m < 0) rowfail("%s: no unit type called \"%s\"", what, name);
    } else {
        m = int(rownumber(v, 1, MAXMONSTER - 1, what));
        // The range covers the whole array, so a row that nothing has filled is recognised by its
        // empty name.
        if (!monster[m].name[0]) rowfail("%s: unit type %d has no row", what, m);
    }
    return m;
}

int rownation(const rowvalue &v, const char *what)
{
    int n = -1;
    if (v.quoted) {
        char name[NAMELEN];
        namebuf(v, name, what);
        // Stops at the first match, so the lowest number wins among equal names. Number 0 is
        // accepted below, while sites and fortresses start at 1.
        for (int i = 0; i < MAXNATION && n < 0; i++)
            if (nation[i].inuse != NATIONUNUSED && nocasecmp(nation[i].name, name) == 0) n = i;
        if (n < 0) rowfail("%s: no nation called \"%s\"", what, name);
    } else {
        n = int(rownumber(v, 0, MAXNATION - 1, what));
        if (nation[n].inuse == NATIONUNUSED) rowfail("%s: nation %d has no row", what, n);
    }
    return n;
}

int rowsite(const rowvalue &v, const char *what)
{
    int s = -1;
    // Read once so that the search and the number check share one bound; row 0 can be reached by
    // neither.
    int end = siteend();
    if (v.quoted) {
        char name[NAMELEN];
        namebuf(v, name, what);
        for (int i = 1; i < end && s < 0; i++)
            if (nocasecmp(site[i].name, name) == 0) s = i;
        if (s < 0) rowfail("%s: no site called \"%s\"", what, name);
    } else {
        s = int(rownumber(v, 1, end - 1, what));
        if (!site[s].name[0]) rowfail("%s: site %d has no row", what, s);
    }
    return s;
}

int rowfort(const rowvalue &v, const char *what)
{
    int f = -1;
    if (v.quoted) {
        char name[NAMELEN];
        namebuf(v, name, what);
        for (int i = 1; i < FORTS && f < 0; i++)
            if (fort[i].name && nocasecmp(fort[i].name, name) == 0) f = i;
        if (f < 0) rowfail("%s: no fortress type called \"%s\"", what, name);
    } else {
        f = int(rownumber(v, 1, FORTS - 1, what));
        // The name is a pointer here and may be null, so that is tested before its first
        // character.
        if (!fort[f].name || !fort[f].name[0]) rowfail("%s: fortress type %d has no row", what, f);
    }
    return f;
}

int rowitem(const rowvalue &v, const char *what)
{
    if (!v.quoted) rowfail("%s: an item is named by its quoted name", what);
    char name[NAMELEN];
    namebuf(v, name, what);
    int i = name2item(name);
    if (i <= 0) rowfail("%s: no magic item called \"%s\"", what, name);
    return i;
}

void rowcopy(char *dst, int size, const rowvalue &v, const char *what)
{
    if (!v.quoted) rowfail("%s takes a quoted text", what);
    if (v.len == 0) rowfail("%s: an empty text", what);
    if (v.len > size - 1) rowfail("%s: \"%.*s\" is longer than %d characters", what, v.len, v.s, size - 1);
    // The checks all come before the copy, so dst is only written with a text that fits together
    // with its terminator.
    rownopercent(v.s, v.len, what);
    memcpy(dst, v.s, size_t(v.len));
    dst[v.len] = 0;
}

void rownopercent(const char *s, int len, const char *what)
{
    if (memchr(s, '%', size_t(len))) rowfail("%s: a text holds a '%%'", what);
}
