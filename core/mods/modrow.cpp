/*
 * Turns command arguments into a number, a row or a name for the table passes, through getquote
 * and modint.
 */
#include "core/mods/modrow.h"

#include "core/content/content.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/mods/modscan.h"
#include "core/base/str.h"
#include "core/mods/tokenize.h"

bool modneedint(const char *args, int *v, const char *msg)
{
    int got = modint(args, v);
    if (got < 0) fatal(msg);
    return got == 1;
}

int modrowarg(const char *args, int (*byname)(const char *), const char *notfound)
{
    char name[RESTOFLINELEN];
    // An empty quoted name is treated like no name: it goes on to modint, which finds no number,
    // and the result is -1.
    if (getquote(args, name, sizeof name) > 0) {
        int nr = byname(name);
        if (nr < 0) dbgprint1(notfound, name);
        return nr;
    }
    int v;
    if (modint(args, &v) != 1) return -1;
    return v;
}

void modname(const char *args, char *name)
{
    char buf[NAMELEN];
    if (getquote(args, buf, NAMELEN) == 0) fatal("#name, empty name");
    strcpyn(name, buf, NAMELEN);
}
