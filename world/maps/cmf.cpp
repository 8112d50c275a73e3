// The map editor's writer: the current world as a ".map" file.
#include <cstdio>
#include <cstring>

#include "core/base/fatal.h"
#include "core/base/str.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "world/maps/mapfile.h"
#include "world/maps/mapinfo.h"

// A '"' would end a quoted text early and a '#' start a command when the
// file is read back; both are written as blanks.
static void clean(const char *src, char *dst, int size)
{
    // The blanks go into the copy, so the text in memory keeps its own characters.
    strcpyn(dst, src, size);
    for (char *p = dst; *p; p++)
        if (*p == '"' || *p == '#') *p = ' ';
}

// Writes to a ".tmp" file beside the target and renames it only when all went well, so a failed
// write leaves an existing map as it was.
void cmf(const char *path, const char *imagefile)
{
    char tmp[PATHLEN + 8];
    snprintf(tmp, sizeof tmp, "%s.tmp", path);
    FILE *f = fopen(tmp, "w");
    if (!f) {
        fatal("cmf: can't create file");
        return;
    }
    // One buffer serves title, description and province names in turn, so each text must be
    // printed before the next is cleaned.
    static char text[MAPDESCRLEN];
    fprintf(f, "-- \n-- A map file of sov3\n-- \n-- Made with the sov3 map editor\n-- sov3, a game of pretender gods\n-- \n");
    fprintf(f, "\n-- Title and image file\n");
    clean(mapinfo.title, text, sizeof text);
    if (text[0]) fprintf(f, "#sov2title %s\n", text);
    else fprintf(f, "#sov2title A map based on %s.\n", imagefile);
    fprintf(f, "#imagefile %s\n", imagefile);
    fprintf(f, "#sovversion %d\n", 175);
    if (gameinfo.wraparound) fprintf(f, "#wraparound\n");
    fprintf(f, "#maptextcol %.2f %.2f %.2f %.2f\n", mapinfo.textcol[0], mapinfo.textcol[1], mapinfo.textcol[2],
            mapinfo.textcol[3]);
    clean(mapinfo.descr, text, sizeof text);
    if (text[0]) fprintf(f, "#description \"%s\"\n", text);
    else fprintf(f, "#description \"A newly created map.\"\n");

    fprintf(f, "\n-- Province names/terrains\n");
    for (int j = 1; j <= nbrlands && j < MAXLANDS; j++) {
        if (land[j].name[0]) {
            clean(land[j].name, text, sizeof land[j].name);
            fprintf(f, "#landname %d \"%s\"\n", j, text);
        }
        fprintf(f, "#terrain %d %u\n", j, geo[j].spec);
    }
    fprintf(f, "\n-- Province neighbours\n");
    // A neighbour list ends at its first entry of 0 or less, or after 20. A border between 3 and 7
    // stands in both lists but is written once, from the lower number, as "#neighbour 3 7"; this
    // relies on links being entered on both sides.
    for (int j = 1; j <= nbrlands && j < MAXLANDS; j++)
        for (int i = 0; i < 20 && geo[j].nbor[i] > 0; i++)
            if (j < geo[j].nbor[i]) fprintf(f, "#neighbour %d %d\n", j, geo[j].nbor[i]);
    fprintf(f, "\n--\n");

    // The error flag must be read before fclose ends the stream. fclose is checked too, because
    // the last buffered text may fail only when it is flushed there.
    bool ok = !ferror(f);
    if (fclose(f) != 0) ok = false;
    if (!ok || rename(tmp, path) != 0) {
        remove(tmp);
        fatal("cmf: can't create file");
    }
}
