#include "core/base/paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/rng.h"

char datapath[PATHLEN];
char confpath[PATHLEN];
char savepath[PATHLEN];
char mappath[PATHLEN];
char localmappath[PATHLEN];
char modpath[PATHLEN];
char temppath[PATHLEN];

// Environment values are taken at most this long, so that the names built
// under them still fit a path buffer.
constexpr int ENVLEN = 2000;
// The data path is cut here for the same reason.
constexpr int DATALEN = 2450;
// Tries at an unused temporary name before the start-up reports the clash.
constexpr int TEMPTRIES = 1000;

void expandpath(char *path, int size)
{
    const char *home = getenv("HOME");
    if (home && path[0] == '~' && path[1] == '/') {
        char tmp[PATHLEN];
        if (path[2] == 0)
            strcpyn(tmp, home, sizeof tmp);
        else
            snprintf(tmp, sizeof tmp, "%s/%s", home, path + 2);
        strcpyn(path, tmp, size);
    }
    int len = int(strlen(path));
    while (len > 1 && (path[len - 1] == '/' || path[len - 1] == '\\')) path[--len] = 0;
}

int installlocation(const char *name, char *path, int size)
{
    char file[PATHLEN];
    snprintf(file, sizeof file, "/usr/local/.install_locations/%s", name);
    if (readshorttext(file, path, size)) return 1;
    const char *home = getenv("HOME");
    if (!home) return 0;
    snprintf(file, sizeof file, "%s/.install_locations/%s", home, name);
    return readshorttext(file, path, size);
}

// Copies an environment variable into path when it is set.
static int fromenv(char *path, const char *var)
{
    const char *v = getenv(var);
    if (!v) return 0;
    strcpyn(path, v, ENVLEN);
    expandpath(path);
    return 1;
}

static int pathexists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

// How the temporary path was made: the parent a drawn name goes under, or
// SOV3_TEMP's path taken whole; the generator further names are drawn from
// and how many have been tried.
static char tempparent[PATHLEN];
static bool tempfixed = false;
static rngstaterec tempnames;
static int temptries = 0;

int nexttempname()
{
    if (tempfixed || temptries >= TEMPTRIES) return 0;
    temptries++;
    // A copy of the game's generator, taken after the first name's draw: a
    // run that has to step aside draws the game's numbers a run that did
    // not would draw, and so writes the same files from the same seed.
    rngstaterec game = rngstate;
    rngstate = tempnames;
    int n = rnd(50000);
    tempnames = rngstate;
    rngstate = game;
    snprintf(temppath, PATHLEN, "%s/sov%d", tempparent, n);
    return 1;
}

void setpaths()
{
    int n = rnd(50000);
    tempnames = rngstate;
    temptries = 0;
    char parent[PATHLEN];
    // The system's temporary directory stands in for the parent the
    // variables below may name.
    const char *tmpdir = getenv("TMPDIR");
    strcpyn(parent, tmpdir && tmpdir[0] ? tmpdir : "/tmp", ENVLEN);
    expandpath(parent);

    strcpyn(datapath, ".", PATHLEN);
    installlocation("sovrants3", datapath);
    fromenv(datapath, "SOV3_DATA");

    fromenv(parent, "TEMP");
    fromenv(parent, "TMP");
    strcpyn(tempparent, parent, PATHLEN);
    snprintf(temppath, PATHLEN, "%s/sov%d", parent, n);
    tempfixed = fromenv(temppath, "SOV3_TEMP");

    datapath[DATALEN] = 0;

    snprintf(mappath, PATHLEN, "%s/maps", datapath);
    strcpyn(confpath, datapath, PATHLEN);
    fromenv(confpath, "SOV3_CONF");
    snprintf(savepath, PATHLEN, "%s/savedgames", confpath);
    fromenv(savepath, "SOV3_SAVE");
    fromenv(mappath, "SOV3_MAPS");
    if (!fromenv(localmappath, "SOV3_LOCALMAPS")) snprintf(localmappath, PATHLEN, "%s/maps", confpath);
    snprintf(modpath, PATHLEN, "%s/mods", confpath);
    fromenv(modpath, "SOV3_MODS");

    // A name in use is drawn again; a fixed temporary path cannot change,
    // and its clash is reported when the directory is made.
    while (pathexists(temppath) && nexttempname()) {
    }
}

void makemoddir()
{
    if (direxists("%s", modpath)) return;
    dbgprint1("Creating mod directory '%s'\n", modpath);
    if (mkdirs(modpath) < 0) dbgprint1("Failed to create mod directory");
}
