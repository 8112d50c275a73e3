#include "core/content/descrlookup.h"

#include <cstdarg>
#include <cstdio>

#include "core/content/descr.h"
#include "core/base/fatal.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/base/str.h"

static bool iskey(const char *e) { return e && e[0] == ':'; }
static bool isend(const char *e) { return e && nocasecmp(e, ":end") == 0; }

int finddescr(const char *const *table, int size, const char *text)
{
    for (int i = 0; i < size && table[i] && !isend(table[i]); i++) {
        if (!iskey(table[i]) || nocasecmp(table[i] + 1, text) != 0) continue;
        int t = i;
        while (t < size && iskey(table[t]) && !isend(table[t])) t++;
        // A run of keys that reaches the end of the table has no text.
        if (t >= size || !table[t] || iskey(table[t])) return 0;
        return t;
    }
    return 0;
}

int getdscr(const char *format, ...)
{
    char key[2501];
    va_list ap;
    va_start(ap, format);
    vsnprintf(key, sizeof key, format, ap);
    va_end(ap);
    return finddescr(descr, MAXDESCR, key);
}

int getmondscr(int mnr)
{
    int d = getdscr("mon%d", mnr);
    if (d != 0 || mnr < 0 || mnr >= MAXMONSTER) return d;
    return getdscr("%s", monster[mnr].name);
}

// Every row a mod can create has its description looked up, not only the
// first thousand.
int getspldscr(int splnr)
{
    fatalif(splnr < 0 || splnr >= MAXSPELL, "getspldscr: bad splnr");
    return finddescr(spelldescr, MAXSPELLDESCR, spell[splnr].name);
}
