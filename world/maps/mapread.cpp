// Finding and loading a map file, and its header, allowed-player and
// geometry passes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/mods/modscan.h"
#include "core/mods/tokenize.h"
#include "core/state/lands.h"
#include "core/state/mapallowed.h"
#include "core/state/terrain.h"
#include "core/base/okmsg.h"
#include "world/maps/mapdirs.h"
#include "world/maps/mapfault.h"
#include "world/maps/mapfile.h"
#include "world/maps/mapinfo.h"
#include "world/maps/nbors.h"
#include "world/maps/picname.h"

constexpr int MAPVERSION = 304;  // the newest map format this program reads

// Empty while no file is named; the messages then show "(text)" in its place.
static char reading[PATHLEN];

const char *readingmap() { return reading; }
void setreadingmap(const char *path) { strcpyn(reading, path ? path : "", PATHLEN); }

void mapfaultline()
{
    const char *name = reading[0] ? reading : "(text)";
    fprintf(stderr, "In the map file %s:\n", name);
    fflush(stderr);
    dbgprint("In the map file %s:\n", name);
}

void mapfatal(const char *message)
{
    mapfaultline();
    fatal(message);
}

int readmapfile(const char *gname, const char *mapname, int kind)
{
    char path[PATHLEN];
    // On a miss, path still holds the last candidate tried, so the fault line can name a file
    // either way.
    findmapfile(path, sizeof path, gname, mapname);
    // Set ahead of the load, so that a failed load is reported with the file's name too.
    setreadingmap(path);

    // The readers scan up to a terminator, so the text gets one.
    int size = filesize("%s", path);
    // An empty file counts as a failed load, and so does a directory, whatever size is reported
    // for it.
    if (size <= 0 || direxists("%s", path)) mapfatal("sovloadmalloc: load failed");
    char *text = static_cast<char *>(mymalloc(size + 1));
    int got = readfile(path, text, size);
    if (got != size) mapfatal("sovloadmalloc: load failed");
    text[size] = 0;

    int r;
    switch (kind) {
    case MAPSCENARIO: r = mapscenario(text, size, 0); break;
    case MAPEDITSCENARIO: r = mapscenario(text, size, 1); break;
    case MAPGEOMETRY: r = mapgeometry(text, size); break;
    case MAPALLOWED: r = allowedplayers(text, size); break;
    // Any other kind, MAPHEADER included, is read as a header.
    default: r = mapheader(text, size); break;
    }
    myfree(text);
    setreadingmap("");
    return r;
}

int mapints(const char *args, int *v, int n)
{
    while ((*args >= 'a' && *args <= 'z') || (*args >= 'A' && *args <= 'Z') || *args == '_') args++;
    // For "#neighbours 12 15" matched as "neighbour", args begins at "s 12 15" and the loop leaves
    // " 12 15". A blank, digit, sign or quote ends the stepping.
    return modints(args, v, n);
}

int takepicname(const char *args, char *dst)
{
    char line[RESTOFLINELEN];
    restofline(args, line);
    if (!validpicname(line)) {
        dbgprint("***** Warning: %s: the picture \"%s\" is not a bare .tga or .rgb file name; ignored\n",
                 reading[0] ? reading : "(text)", line);
        return 0;
    }
    // dst must have room for PATHLEN characters; a refused name leaves it as it was.
    strcpyn(dst, line, PATHLEN);
    return 1;
}

int mapheader(const char *text, int len)
{
    int found = 0;
    // Only the description is emptied here. Title, picture, zoom and text colour keep their
    // earlier values when the text does not give them.
    mapinfo.descr[0] = 0;
    eachmodcommand(text, len, [&](const char *w) {
        char line[RESTOFLINELEN];
        if (modkeyword(w, "sov2title")) {
            restofline(modargs(w, "sov2title"), mapinfo.title);
        } else if (modkeyword(w, "description")) {
            getquotetrim(modargs(w, "description"), mapinfo.descr, MAPDESCRLEN);
        } else if (modkeyword(w, "imagefile")) {
            if (takepicname(modargs(w, "imagefile"), mapinfo.imagefile)) found = 1;
        } else if (modkeyword(w, "defaultmapzoom")) {
            if (restofline(modargs(w, "defaultmapzoom"), line) > 0) mapinfo.defzoom = strtof(line, nullptr);
        } else if (modkeyword(w, "maptextcol")) {
            restofline(modargs(w, "maptextcol"), line);
            float c[4];
            // Read into c first, so a line with only three numbers leaves the stored colour whole
            // instead of half changed.
            if (sscanf(line, "%f %f %f %f", &c[0], &c[1], &c[2], &c[3]) == 4) memcpy(mapinfo.textcol, c, sizeof c);
            dbgprint("maptextcol = %s\n", line);
        }
    });
    return found;
}

int allowedplayers(const char *text, int len)
{
    int last = 80;
    // The description is emptied by this pass as well, so one that mapheader read earlier does not
    // outlive it.
    mapinfo.descr[0] = 0;
    allowedlist = 0;
    memset(allowedplayer, 0, sizeof allowedplayer);
    eachmodcommand(text, len, [&](const char *w) {
        int n;
        if (modkeyword(w, "allowedplayer") && mapints(modargs(w, "allowedplayer"), &n, 1) == 1) {
            // The result follows any number, the list only 0 to 79: "#allowedplayer 90" returns 90
            // but marks nobody and leaves allowedlist as it was.
            last = n;
            if (n >= 0 && n < 80) {
                allowedplayer[n] = 1;
                allowedlist = 1;
            }
        }
    });
    return last;
}

void mapversion(const char *args)
{
    int v;
    // A map of version 304 passes and 305 ends the program; a line without a number is passed
    // over.
    if (mapints(args, &v, 1) == 1 && v > MAPVERSION) {
        OkMsg("This scenario requires a newer version of Sovrants.");
        mapfatal("Sovrants version is too old");
    }
}

static bool inmap(int l) { return l >= 1 && l <= MAXMAPLAND; }

// Neighbour lines that name a province the picture does not have.
static void dropbeyondpicture()
{
    // A negative nbrlands gives no limit to test against, so every link stays.
    if (nbrlands < 0) return;
    for (int a = 1; a <= MAXMAPLAND; a++)
        for (int i = 0; i < 20 && geo[a].nbor[i] > 0;) {
            // The index moves on only past a link that is kept. After a removal the same slot is
            // read again, so the loop needs removenbor to take b out of a's row in order to end.
            int b = geo[a].nbor[i];
            if (a <= nbrlands && b <= nbrlands) {
                i++;
                continue;
            }
            // mapgeometry enters a link in both rows, so warning only from the smaller province
            // gives one line per link.
            if (a < b)
                dbgprint("***** Warning: %s: #neighbour %d %d names a province beyond the picture's %d; dropped\n",
                         reading[0] ? reading : "(text)", a, b, nbrlands);
            removenbor(a, b);
        }
}

int mapgeometry(const char *text, int len)
{
    int found = 0;
    // Only the links are cleared. The spec of a province that the text gives no #terrain for stays
    // as it was.
    for (int l = 0; l <= MAXMAPLAND; l++) memset(geo[l].nbor, 0, sizeof geo[l].nbor);
    eachmodcommand(text, len, [&](const char *w) {
        int v[2];
        if (modkeyword(w, "sov2title")) {
            found = 1;
        } else if (modkeyword(w, "sovversion")) {
            mapversion(modargs(w, "sovversion"));
        } else if (modkeyword(w, "neighbour") || modkeyword(w, "neighbor")) {
            const char *args = modkeyword(w, "neighbour") ? modargs(w, "neighbour") : modargs(w, "neighbor");
            if (mapints(args, v, 2) == 2 && inmap(v[0]) && inmap(v[1])) {
                // Entered from both sides, so either province's row shows the link.
                addnbor(v[0], v[1]);
                addnbor(v[1], v[0]);
            }
        } else if (modkeyword(w, "terrain")) {
            // The new terrain replaces the old but keeps GEO_NOSTART, so #nostart may stand before
            // or after #terrain.
            if (mapints(modargs(w, "terrain"), v, 2) == 2 && inmap(v[0]) && v[1] >= 0)
                geo[v[0]].spec = uint32_t(v[1]) | (geo[v[0]].spec & GEO_NOSTART);
        } else if (modkeyword(w, "nostart")) {
            if (mapints(modargs(w, "nostart"), v, 1) == 1 && inmap(v[0])) geo[v[0]].spec |= GEO_NOSTART;
        }
    });
    dropbeyondpicture();
    return found;
}
