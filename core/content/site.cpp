/*
 * Holds the site table and finds its end by content: the first row whose path is ENDPATH closes
 * it, so name searches stop there and the reset for mods starts there.
 */
#include "core/content/site.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/str.h"

siterow site[MAXSITE];

void clearsite(int nr)
{
    if (nr < 0 || nr >= MAXSITE) return;
    siterow &s = site[nr];
    s.name[0] = 0;
    s.path = 0;
    s.level = 0;
    s.rarity = -1;
    memset(s.fxid, 0, sizeof s.fxid);
    memset(s.fxval, 0, sizeof s.fxval);
    s.loc = SITELOC_DEFAULT;
}

static bool isend(int nr) { return site[nr].path == ENDPATH; }

void retermsites()
{
    // Stays 0 when no end row is found, so the whole table is then cleared.
    int first = 0;
    for (int i = 0; i < MAXSITE; i++)
        if (isend(i)) {
            first = i;
            break;
        }
    for (int i = first; i < MAXSITE; i++) clearsite(i);
    siterow &e = site[MAXSITE - 1];
    strcpyn(e.name, "end", NAMELEN);
    e.path = ENDPATH;
    e.level = ENDPATH;
    e.rarity = ENDPATH;
}

int siteend()
{
    for (int i = 0; i < MAXSITE; i++)
        if (isend(i)) return i;
    return MAXSITE;
}

int sitename2nr(const char *name)
{
    if (!name) fatal("sitename2nr: bad ptr");
    // Cleared rows have an empty name, which an empty search would match, so it goes straight to
    // the warning.
    if (name[0]) {
        int end = siteend();
        for (int i = 0; i < end; i++)
            if (nocasecmp(site[i].name, name) == 0) return i;
    }
    dbgprint1("***** Warning: no site called %s\n", name);
    return -1;
}
