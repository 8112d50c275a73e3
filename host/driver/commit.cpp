#include "host/driver/commit.h"

#include <cstring>

#include "core/base/fatal.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/turncommit.h"

// The world file, a turn file per nation, the statistics and the score page.
constexpr int MAXTURNFILES = 90;

static char files[MAXTURNFILES][PATHLEN];
// A finished file's descriptor while its writeback runs; -1 none.
static int writing[MAXTURNFILES];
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
    writing[nfiles] = -1;
    strcpyn(files[nfiles++], path, PATHLEN);
}

FILE *newturnfile(const char *path)
{
    FILE *f = createtempfile(path);
    if (f) turnfile(path);
    return f;
}

// Each file of the turn starts its way to the disc when it is done, and
// the turn waits for all of them at once before they take their places:
// the same files on the disc before the first rename, with one wait where
// there was one a file.
void doneturnfile(FILE *f, const char *path, int crc)
{
    int i = 0;
    while (i < nfiles && strcmp(files[i], path) != 0) i++;
    if (i == nfiles) {
        finishfile(f, path, crc);
        return;
    }
    int sum = 0;
    writing[i] = finishfilestart(f, path, crc, &sum);
}

void placeturn(const char *last)
{
    for (int i = 0; i < nfiles; i++)
        if (writing[i] >= 0) {
            int fd = writing[i];
            writing[i] = -1;
            finishfilewait(fd, files[i]);
        }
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
