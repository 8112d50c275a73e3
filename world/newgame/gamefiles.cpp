#include "world/newgame/gamefiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/state/kingdoms.h"
#include "core/state/progress.h"

// A god and a turn file a nation, the random map's two files.
constexpr int MAXMADE = 2 * MAXKINGDOMS + 4;

static struct {
    bool open;          // a creation is under way
    bool madedir;       // it made the game's directory
    char dir[PATHLEN];
    char made[MAXMADE][PATHLEN];
    int nmade;
} creation;

void beginnewgame(const char *gname)
{
    char dir[PATHLEN];
    snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
    // A creation gone back to an earlier step begins again where it was.
    if (creation.open && !strcmp(dir, creation.dir)) return;
    creation.open = true;
    creation.nmade = 0;
    strcpyn(creation.dir, dir, sizeof creation.dir);
    creation.madedir = !direxists("%s", creation.dir);
    if (creation.madedir && mkdirs(creation.dir) < 0) {
        int err = errno;
        creation.madedir = false;
        char msg[PATHLEN + 100];
        snprintf(msg, sizeof msg, "Failed to create the game's directory %s (%s)", creation.dir, strerror(err));
        fatal(msg);
    }
}

void newgamefile(const char *path)
{
    if (!creation.open) return;
    for (int i = 0; i < creation.nmade; i++)
        if (!strcmp(creation.made[i], path)) return;
    fatalif(creation.nmade >= MAXMADE, "newgamefile: too many files");
    strcpyn(creation.made[creation.nmade++], path, PATHLEN);
}

void dropnewgame()
{
    if (!creation.open) return;
    creation.open = false;
    for (int i = 0; i < creation.nmade; i++) unlink(creation.made[i]);
    creation.nmade = 0;
    if (creation.madedir) rmdir(creation.dir);
}

void writenewgame(const char *gname, int gnumber)
{
    dbgprint("create fatherland file\n");
    FILE *f = createtempfileheader(gname, gnumber, 1, 1, -1, WORLDPASSWORD, 0);
    char world[sizeof lastfilepath];
    strcpyn(world, lastfilepath, sizeof world);
    putfather(f);
    finishfile(f, world, 0);
    progress("");

    static char trn[MAXKINGDOMS][sizeof lastfilepath];
    int ntrn = 0;
    for (int k = 0; k < MAXKINGDOMS; k++) {
        int c = kingdom[k].controller;
        if (c != 1 && !(c == 2 && settings.comptrn)) continue;
        dbgprint("create return file %d\n", k);
        if (c == 2) nationpass[k][0] = 0;
        f = createtempfileheader(gname, gnumber, 1, 1, k, nationpass[k], 0);
        strcpyn(trn[ntrn], lastfilepath, sizeof trn[ntrn]);
        puttrndta(k, f);
        finishfile(f, trn[ntrn], 1);
        ntrn++;
    }
    // From here on a file in place belongs to the game being made: an end
    // before the world file is in place takes them away again.
    for (int i = 0; i < ntrn; i++) {
        newgamefile(trn[i]);
        placefile(trn[i]);
    }
    newgamefile(world);
    placefile(world);
    creation.open = false;
}
