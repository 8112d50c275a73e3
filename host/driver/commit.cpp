#include "host/driver/commit.h"

#include <cstring>

#include "core/base/fatal.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"

// The world file, a turn file per nation, the statistics and the score page.
constexpr int MAXTURNFILES = 90;

static char files[MAXTURNFILES][PATHLEN];
static int nfiles = 0;

void newturn() { nfiles = 0; }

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
    for (int i = 0; i < nfiles; i++)
        if (!last || strcmp(files[i], last) != 0) placefile(files[i]);
    if (last)
        for (int i = 0; i < nfiles; i++)
            if (!strcmp(files[i], last)) placefile(files[i]);
    nfiles = 0;
}
