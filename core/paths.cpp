/*
 * Fills the path buffers with defaults, most of which an environment variable of their own can
 * replace. The data path is settled first and the configuration path, which falls back on it,
 * second, because the remaining defaults except the temporary one are built from these two.
 */
#include "core/paths.h"

#include <cstdio>
#include <cstdlib>

#include "core/dbg.h"
#include "core/files.h"

char datapath[PATHLEN];
char confpath[PATHLEN];
char savepath[PATHLEN];
char mappath[PATHLEN];
char localmappath[PATHLEN];
char modpath[PATHLEN];
char temppath[PATHLEN];

static void fromenv(char *dst, const char *var)
{
    const char *v = getenv(var);
    if (v) strcpyn(dst, v, 2000);
}

void setpaths()
{
    strcpyn(datapath, ".", PATHLEN);
    fromenv(datapath, "SOV3_DATA");
    // With only SOV3_DATA set, to /d, confpath becomes /d too and savepath /d/savedgames.
    strcpyn(confpath, datapath, PATHLEN);
    fromenv(confpath, "SOV3_CONF");
    snprintf(savepath, PATHLEN, "%s/savedgames", confpath);
    fromenv(savepath, "SOV3_SAVE");
    snprintf(mappath, PATHLEN, "%s/maps", datapath);
    fromenv(mappath, "SOV3_MAPS");
    snprintf(localmappath, PATHLEN, "%s/maps", confpath);
    fromenv(localmappath, "SOV3_LOCALMAPS");
    snprintf(modpath, PATHLEN, "%s/mods", confpath);
    fromenv(modpath, "SOV3_MODS");
    const char *tmp = getenv("TMPDIR");
    snprintf(temppath, PATHLEN, "%s/sov%d", tmp && tmp[0] ? tmp : "/tmp", rand() % 50000);
}

void makemoddir()
{
    if (direxists("%s", modpath)) return;
    dbgprint1("Creating mod directory '%s'\n", modpath);
    if (mkdirs(modpath) < 0) dbgprint1("Failed to create mod directory");
}
