#include "world/gods/save.h"

#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/newlords.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"

int dl(int n, const char *gname, int standalone, int sov, const char *password)
{
    if (n < 0 || n >= MAXNATIONS || sov < 0 || sov >= MAXNATIONS) fatal("dl: bad nation");
    int c = kingdom[n].king_cnr;
    if (c < 0 || c >= MAXCOMS || comfree(c)) fatal("dl: bad god");
    // Written beside its place and renamed over it when whole: a full disc
    // never leaves a half-written god behind.
    FILE *f = createtempfileheader(standalone ? "newlords" : gname, -1, 0, 0, n, password, 0);
    char path[sizeof lastfilepath];
    strcpyn(path, lastfilepath, sizeof path);
    putnewlord(com[c].unr, c, sov, f);
    commitfile(f, path, 1);
    dbgprint("Created newlord file here: %s\n", path);
    return 1;
}
