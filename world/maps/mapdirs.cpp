/*
 * Builds each candidate path in the caller's own buffer and stops at the first one that exists, so
 * a later candidate overwrites an earlier miss.
 */
#include "world/maps/mapdirs.h"

#include <cstdio>

#include "core/base/files.h"
#include "core/base/paths.h"

int findmapfile(char *path, int size, const char *gname, const char *name)
{
    if (gname && gname[0]) {
        snprintf(path, size_t(size), "%s/%s/%s", savepath, gname, name);
        if (fileexists("%s", path)) return 1;
    }
    snprintf(path, size_t(size), "%s/%s", localmappath, name);
    if (fileexists("%s", path)) return 1;
    snprintf(path, size_t(size), "%s/%s", mappath, name);
    return fileexists("%s", path) ? 1 : 0;
}
