#include "host/driver/commit.h"

#include <cstring>

#include "core/base/fatal.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/turncommit.h"

// The world file, a turn file per nation, the statistics and the score page.
constexpr int MAXTURNFILES = 90;

static char files[MAXTURNFILES][PATHLEN];
static int nfiles = 0;
static char game[PATHLEN];

void newturn(const char *gname)
{
    nfiles = 0;
    strcpyn(game, gname, sizeof game);
}

void turnfile(const char *path)
{
    fatalif(nfiles >= MAXTURNFILES, "turnfile: too many files");
    strcpyn(files[nfiles++], path, PATHLEN);
}

FILE *newturnfile(const char *path)
{
    FILE *f = createtempfile(path);
    if (f) turnfile(path);
    return f;
}

void doneturnfile(FILE *f, const char *path, int crc) { finishfile(f, path, crc); }

void placeturn(const char *last)
{
    static const char *order[MAXTURNFILES];
    int n = 0;
    for (int i = 0; i < nfiles; i++)
        if (!last || strcmp(files[i], last) != 0) order[n++] = files[i];
    if (last)
        for (int i = 0; i < nfiles; i++)
            if (!strcmp(files[i], last)) order[n++] = files[i];
    committurn(game, order, n);
    nfiles = 0;
}
