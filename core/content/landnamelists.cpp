/*
 * Parses the province names into fixed storage and publishes them as lists of pointers. A list
 * line selects the list that later lines add to; those lines are cut at their commas, trimmed and
 * passed to addname, which checks a name, copies it and stores its pointer. After the text, each
 * list must have been given and hold a name before its end mark is set. A new load overwrites the
 * same storage, so pointers kept from an earlier one show the new text.
 */
#include "core/content/landnamelists.h"

#include <cstring>

#include "core/content/rowtext.h"

// Before a load each list is just its end mark, so a scan for "end" stops at once.
const char *landnamelist[LANDNAMELISTS][MAXLANDNAMES + 1] = {{"end"}, {"end"}, {"end"}, {"end"},
                                                             {"end"}, {"end"}, {"end"}};

namespace {

const char *const listwords[LANDNAMELISTS] = {"plains", "farm", "swamp", "forest", "mountain", "sea", "deepsea"};

char names[LANDNAMELISTS][MAXLANDNAMES][NAMELEN];
int count[LANDNAMELISTS];
bool given[LANDNAMELISTS];
int list = -1;

void addname(const char *a, const char *b)
{
    int n = int(b - a);
    if (n == 0) rowfail("an empty name");
    if (n > NAMELEN - 1) rowfail("name \"%.*s\" is longer than %d characters", n, a, NAMELEN - 1);
    // Scans of a list stop at the first "end", so a name spelled that way would hide those behind
    // it.
    if (n == 3 && strncmp(a, "end", 3) == 0) rowfail("\"end\" cannot be a name");
    // Map files write a province's name in quotes, and their readers take
    // every '#' for the start of a command.
    for (const char *c = a; c < b; c++)
        if (*c == '"' || *c == '#' || *c == '%') rowfail("name \"%.*s\" holds a '%c'", n, a, *c);
    // This limit leaves the last pointer slot of a list free for the end mark.
    if (count[list] >= MAXLANDNAMES) rowfail("list %s holds more than %d names", listwords[list], MAXLANDNAMES);
    char *d = names[list][count[list]];
    memcpy(d, a, size_t(n));
    d[n] = 0;
    landnamelist[list][count[list]++] = d;
}

}  // namespace

const char *landlistword(int k) { return k >= 0 && k < LANDNAMELISTS ? listwords[k] : ""; }

void loadlandnamesfrom(const char *file, const char *text)
{
    rowfile = file;
    rowline = 0;
    memset(count, 0, sizeof count);
    memset(given, 0, sizeof given);
    list = -1;
    eachcontentline(text, &rowline, [](const char *p, const char *end) {
        const char *q = rowskip(p, end);
        if (q >= end || *q == '#') return;
        if (q == p) {
            int k = rowlistline(p, end, listwords, LANDNAMELISTS, given);
            if (k >= 0) {
                list = k;
                return;
            }
        }
        if (list < 0) rowfail("names before the first \"list\" line");
        // "Oak, Elm" adds two names, while "Oak,,Elm" hands addname an empty one and fails.
        while (q < end) {
            const char *e = q;
            while (e < end && *e != ',') e++;
            const char *a = q, *b = e;
            while (a < b && (*a == ' ' || *a == '\t')) a++;
            while (b > a && (b[-1] == ' ' || b[-1] == '\t')) b--;
            // A line may end with its comma and go on on the next.
            if (a == b && e == end && q > p) break;
            addname(a, b);
            q = e < end ? e + 1 : e;
        }
    });
    for (int k = 0; k < LANDNAMELISTS; k++) {
        if (!given[k]) rowfail("no list %s", listwords[k]);
        if (count[k] == 0) rowfail("list %s holds no name", listwords[k]);
        landnamelist[k][count[k]] = "end";
    }
    rowfile = "";
    rowline = 0;
}

void loadlandnames() { loadlandnamesfrom("content/landnames.txt", needbuiltintext("landnames.txt")); }
