// The caster list text:
//
//     "Cloud Mage": "Shocking Grasp", "Resist Lightning",
//         "Mistform", "Charge Body"
//     321: "Spell A", "Spell B", list "Spectral Mage"
//     default: "Flame Bolt", "Cold Bolt"
//
// A list starts in the first column with its key (a unit type number, a
// quoted unit type name or `default`) and a colon; indented lines continue
// it. `list KEY` copies a list given further up. Names are matched when a
// battle asks, so a list may name types and spells that a mod later removes.
#include "core/content/casterspells.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/content/content.h"
#include "core/base/fatal.h"
#include "core/content/monster.h"
#include "core/base/str.h"

namespace {

enum { KEY_NUMBER, KEY_NAME, KEY_DEFAULT };

struct casterlist {
    int kind;
    int mnr;               // KEY_NUMBER
    char name[NAMELEN];    // KEY_NAME
    int first, n;          // its run of spell names
};

casterlist lists[MAXCASTERLISTS];
int nlists = 0;
char spellname[MAXCASTERSPELLS][NAMELEN];
const char *spellptr[MAXCASTERSPELLS];
int nspells = 0;

const char *curfile = "";
int curline = 0;

#define fail(...) contentfail(curfile, curline, __VA_ARGS__)

const char *skipblanks(const char *p, const char *end)
{
    while (p < end && (*p == ' ' || *p == '\t')) p++;
    return p;
}

// A quoted name at p into out; returns the position after the closing quote.
const char *readquoted(const char *p, const char *end, char *out)
{
    const char *q = p + 1;
    while (q < end && *q != '"') q++;
    if (q >= end) fail("a name without its closing quote");
    int len = int(q - p - 1);
    if (len == 0) fail("an empty name");
    if (len > NAMELEN - 1) fail("name \"%.*s\" is longer than %d characters", len, p + 1, NAMELEN - 1);
    memcpy(out, p + 1, size_t(len));
    out[len] = 0;
    return q + 1;
}

// A key at p into *k; returns the position after it.
const char *readkey(const char *p, const char *end, casterlist *k)
{
    if (p < end && *p == '"') {
        k->kind = KEY_NAME;
        return readquoted(p, end, k->name);
    }
    if (end - p >= 7 && strncmp(p, "default", 7) == 0) {
        k->kind = KEY_DEFAULT;
        return p + 7;
    }
    if (p < end && *p >= '0' && *p <= '9') {
        long v = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            v = v * 10 + (*p++ - '0');
            if (v >= MAXMONSTER) fail("unit type number above %d", MAXMONSTER - 1);
        }
        k->kind = KEY_NUMBER;
        k->mnr = int(v);
        return p;
    }
    fail("a list key is a unit type number, a quoted unit type name or \"default\"");
}

bool samekey(const casterlist &a, const casterlist &b)
{
    if (a.kind != b.kind) return false;
    if (a.kind == KEY_NUMBER) return a.mnr == b.mnr;
    if (a.kind == KEY_NAME) return nocasecmp(a.name, b.name) == 0;
    return true;
}

void addname(const char *name)
{
    if (nspells >= MAXCASTERSPELLS) fail("more than %d spell names in all lists", MAXCASTERSPELLS);
    strcpyn(spellname[nspells], name, NAMELEN);
    nspells++;
    lists[nlists - 1].n++;
}

// The items of one line: quoted spell names and `list KEY`, comma-separated.
void readitems(const char *p, const char *end)
{
    bool needcomma = false;
    for (;;) {
        p = skipblanks(p, end);
        if (p >= end || *p == '#') return;
        if (needcomma) {
            if (*p != ',') fail("a comma between two spells");
            p = skipblanks(p + 1, end);
            if (p >= end || *p == '#') return;  // the list goes on on the next line
        }
        if (*p == '"') {
            char name[NAMELEN];
            p = readquoted(p, end, name);
            addname(name);
        } else if (end - p > 5 && strncmp(p, "list ", 5) == 0) {
            casterlist k = {};
            p = readkey(skipblanks(p + 5, end), end, &k);
            int found = -1;
            for (int i = 0; i < nlists - 1 && found < 0; i++)
                if (samekey(lists[i], k)) found = i;
            if (found < 0) fail("\"list\" names no list given above");
            for (int i = 0; i < lists[found].n; i++) addname(spellname[lists[found].first + i]);
        } else {
            fail("a spell is a quoted name or \"list\" and a key");
        }
        needcomma = true;
    }
}

}  // namespace

void loadcasterspellsfrom(const char *file, const char *text)
{
    curfile = file;
    curline = 0;
    nlists = 0;
    nspells = 0;
    for (int i = 0; i < MAXCASTERSPELLS; i++) spellptr[i] = spellname[i];
    eachcontentline(text, &curline, [](const char *p, const char *le) {
        const char *q = skipblanks(p, le);
        if (q < le && *q != '#') {
            if (q == p) {
                if (nlists >= MAXCASTERLISTS) fail("more than %d lists", MAXCASTERLISTS);
                casterlist &l = lists[nlists];
                l = casterlist{};
                q = skipblanks(readkey(p, le, &l), le);
                if (q >= le || *q != ':') fail("a colon after the list key");
                for (int i = 0; i < nlists; i++)
                    if (samekey(lists[i], l)) fail("a list given twice");
                l.first = nspells;
                nlists++;
                q++;
            } else if (nlists == 0) {
                fail("spells before the first list key");
            }
            readitems(q, le);
        }
    });
    curfile = "";
    curline = 0;
}

void loadcasterspells()
{
    loadcasterspellsfrom("content/casterspells.txt", needbuiltintext("casterspells.txt"));
}

const char *const *casterspells(int mnr, int *n)
{
    int found = -1;
    for (int i = 0; i < nlists && found < 0; i++)
        if (lists[i].kind == KEY_NUMBER && lists[i].mnr == mnr) found = i;
    if (found < 0 && mnr >= 0 && mnr < MAXMONSTER && monster[mnr].name[0])
        for (int i = 0; i < nlists && found < 0; i++)
            if (lists[i].kind == KEY_NAME && nocasecmp(lists[i].name, monster[mnr].name) == 0) found = i;
    for (int i = 0; i < nlists && found < 0; i++)
        if (lists[i].kind == KEY_DEFAULT) found = i;
    if (found < 0) {
        *n = 0;
        return nullptr;
    }
    *n = lists[found].n;
    return &spellptr[lists[found].first];
}
