#include "core/base/dirlist.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>

#include "core/base/str.h"

constexpr int NDIRSLOTS = 10;
constexpr int HANDLEBASE = 10;

struct dirslot {
    DIR *dir;  // null when closed
    char path[1500];
};
static dirslot dirs[NDIRSLOTS];
static int highestdir = -1;
static char entryname[257];

static dirslot *slotof(int handle)
{
    int s = handle - HANDLEBASE;
    if (s < 0 || s >= NDIRSLOTS || !dirs[s].dir) return nullptr;
    return &dirs[s];
}

int diropen(const char *path)
{
    int s = 0;
    while (s < NDIRSLOTS && s <= highestdir && dirs[s].dir) s++;
    if (s >= NDIRSLOTS) return 0;
    // The slot keeps the listed directory's own path (the row the listing was started from).
    strcpyn(dirs[s].path, path, sizeof dirs[s].path);
    DIR *d = opendir(dirs[s].path);
    if (!d) return 0;
    dirs[s].dir = d;
    if (s > highestdir) highestdir = s;
    return s + HANDLEBASE;
}

int dirready(int handle) { return 1; }

// The directory's own entry "." is never returned, whatever position the
// platform gives it; ".." and every other entry are.
const char *dirnext(int handle)
{
    dirslot *d = slotof(handle);
    if (!d) return nullptr;
    for (;;) {
        dirent *e = readdir(d->dir);
        if (!e) return nullptr;
        if (strcmp(e->d_name, ".") == 0) continue;
        strcpyn(entryname, e->d_name, sizeof entryname);
        return entryname;
    }
}

int dirclose(int handle)
{
    int s = handle - HANDLEBASE;
    if (s < 0 || s >= NDIRSLOTS) return -1;
    if (dirs[s].dir) closedir(dirs[s].dir);
    dirs[s].dir = nullptr;
    return 0;
}
