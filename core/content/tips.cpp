/*
 * Parses the tip text into fixed buffers and publishes each list as pointers closed by the text
 * "end". In loadtipsfrom() a "list" line selects the current list, another unindented line starts
 * a tip and an indented one extends the latest tip, both through append(). The parse state is
 * static and reset by each load, which also overwrites the texts of the load before.
 */
#include "core/content/tips.h"

#include <cstring>

#include "core/content/content.h"
#include "core/content/rowtext.h"

const char *tips[TIPLISTS][MAXTIPS + 1] = {{"end"}, {"end"}};

namespace {

const char *const listwords[TIPLISTS] = {"interface", "game"};

char texts[TIPLISTS][MAXTIPS][TIPLEN + 1];
int count[TIPLISTS];
bool given[TIPLISTS];
int list = -1;

void append(const char *a, const char *b, bool fresh)
{
    int n = int(b - a);
    rownopercent(a, n, "tip");
    if (fresh) {
        if (count[list] >= MAXTIPS) rowfail("list %s holds more than %d tips", listwords[list], MAXTIPS);
        texts[list][count[list]][0] = 0;
        tips[list][count[list]] = texts[list][count[list]];
        count[list]++;
    }
    char *d = texts[list][count[list] - 1];
    int have = int(strlen(d));
    // The joining blank counts towards TIPLEN: 10 characters continued by 5 need 16.
    int need = have + (have ? 1 : 0) + n;
    if (need > TIPLEN) rowfail("a tip longer than %d characters", TIPLEN);
    if (have) d[have++] = ' ';
    memcpy(d + have, a, size_t(n));
    d[need] = 0;
}

}  // namespace

int tipcount(int k) { return k >= 0 && k < TIPLISTS ? count[k] : 0; }

void loadtipsfrom(const char *file, const char *text)
{
    rowfile = file;
    rowline = 0;
    memset(count, 0, sizeof count);
    memset(given, 0, sizeof given);
    list = -1;
    eachcontentline(text, &rowline, [](const char *p, const char *end) {
        const char *q = rowskip(p, end);
        if (q >= end || *q == '#') return;
        const char *b = end;
        while (b > q && (b[-1] == ' ' || b[-1] == '\t')) b--;
        if (q == p) {
            int k = rowlistline(p, end, listwords, TIPLISTS, given);
            if (k >= 0) {
                list = k;
                return;
            }
        }
        if (list < 0) rowfail("a tip before the first \"list\" line");
        if (q == p) {
            // Such a tip would read as the mark that closes the list.
            if (b - q == 3 && strncmp(q, "end", 3) == 0) rowfail("\"end\" cannot be a tip");
            append(q, b, true);
        } else {
            // append() extends tip count[list] - 1, so one must exist.
            if (count[list] == 0) rowfail("an indented line before the list's first tip");
            append(q, b, false);
        }
    });
    for (int k = 0; k < TIPLISTS; k++) {
        if (!given[k] || count[k] == 0) rowfail("no %s tips", listwords[k]);
        tips[k][count[k]] = "end";
    }
    rowfile = "";
    rowline = 0;
}

void loadtips() { loadtipsfrom("content/tips.txt", needbuiltintext("tips.txt")); }
