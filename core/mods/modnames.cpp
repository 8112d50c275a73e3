// The name-list commands of mod files and the names they add.
#include "core/mods/modnames.h"

#include <cstring>

#include "core/content/content.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/mods/modpasses.h"
#include "core/mods/modtables.h"
#include "core/mods/modvalue.h"
#include "core/content/namelist.h"
#include "core/base/str.h"

namespace {

const char endname[] = "end";

// Every name a mod adds is kept in the store slot of the list entry it goes
// to. Nothing is allocated, so re-applying the mods any number of times
// neither leaks nor runs out of blocks; once the lists are restored from
// their copy no entry points here any more.
char store[NAMELISTS][NAMELISTLEN][NAMELEN];

bool isend(const char *s) { return !s || strcmp(s, endname) == 0; }

// Outside a block only `selectnametype` counts, with a name type 100..149.
// Returns the list opened, -1 when none.
int openlist(const char *w)
{
    if (!modkeyword(w, "selectnametype")) return -1;
    int v = 0;
    if (modint(modargs(w, "selectnametype"), &v) != 1 || v < 100 || v >= 100 + NAMELISTS) {
        fatal("Bad #selectnametype command");
        return -1;
    }
    openmodtable(MT_NAMES);
    return v - 100;
}

int listblock(const char *w, int cur)
{
    if (modkeyword(w, "end")) return -1;
    if (modkeyword(w, "addname")) {
        char name[NAMELEN];
        getquote(modargs(w, "addname"), name, NAMELEN);
        dbgprint1("  #addname %d %s\n", cur, name);
        if (!name[0]) {
            fatal("#addname (name), empty name");
            return cur;
        }
        addname(cur, name);
    } else if (modkeyword(w, "clear")) {
        namelist[cur][0] = endname;
    }
    return cur;
}

}  // namespace

void addname(int list, const char *name)
{
    if (list < 0 || list >= NAMELISTS || !name) return;
    // The lists are copied before the first name goes in, so that putting
    // the copy back removes every added name.
    openmodtable(MT_NAMES);
    const char **l = namelist[list];
    int i = 0;
    while (i < NAMELISTLEN - 1 && !isend(l[i])) i++;
    if (i >= NAMELISTLEN - 1) {
        dbgprint1("Namelist %d is full\n", list);
        return;
    }
    strcpyn(store[list][i], name, NAMELEN);
    l[i] = store[list][i];
    l[i + 1] = endname;
}

void parsenames(const char *text, int len, const char *modname)
{
    int cur = -1;
    eachmodcommand(text, len, [&cur](const char *w) { cur = cur >= 0 ? listblock(w, cur) : openlist(w); });
}
