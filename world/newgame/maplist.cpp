/*
 * Finds map files, reads their texts and sorts out which of them a new game can offer. findmaps
 * fills maplist with names, loadmaptexts reads each one's text into maptexts, and scanmapentries
 * turns the usable ones into mapentries; each relies on the one before. The first two tables and
 * mapunusable share the file index, while an entry has its own index and points back through its
 * file field. A file that cannot be used is logged and left out, and the rest go on.
 */
#include "world/newgame/maplist.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/dirlist.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/mods/modscan.h"
#include "core/mods/tokenize.h"
#include "world/maps/mapdirs.h"
#include "world/maps/mapfault.h"

maplistrec maplist = {{}, -1};
maptextsrec maptexts = {};
mapentriesrec mapentries = {};
char mapunusable[MAXMAPLIST][MAPWHYLEN];

static bool ismapname(const char *name, int withrandom)
{
    int n = int(strlen(name));
    if (n <= 4 || nocasecmp(name + n - 4, ".map") != 0) return false;
    return withrandom || strncmp(name, "__randommap", 11) != 0;
}

static void listdir(const char *dir, const char *logformat, int withrandom)
{
    int h = diropen(dir);
    if (!h) return;
    while (const char *entry = dirnext(h)) {
        dbgprint(logformat, entry);
        // A full list does not end the loop: further names are still logged but not added.
        if (maplist.last >= MAXMAPLIST - 1 || !ismapname(entry, withrandom)) continue;
        // A name cut to fit would stand for another file.
        if (strlen(entry) >= MAPLISTNAMELEN) {
            dbgprint("***** Warning: the map file name %s is too long; it is not listed\n", entry);
            continue;
        }
        if (direxists("%s/%s", dir, entry)) continue;
        strcpyn(maplist.name[++maplist.last], entry, MAPLISTNAMELEN);
    }
    dirclose(h);
}

void findmaps(int withrandom)
{
    dbgprint("findmaps\n");
    maplist.last = -1;
    listdir(mappath, "findmaps: %s\n", withrandom);
    // With both settings naming one directory, a second pass would list every map twice.
    if (strcmp(mappath, localmappath) != 0) listdir(localmappath, "findlocalmaps: %s\n", withrandom);
}

// When neither directory has the file the local path is returned, and loadmaptexts then stores an
// empty text.
void maptextpath(int file, char *path, int size)
{
    snprintf(path, size_t(size), "%s/%s", mappath, maplist.name[file]);
    if (!fileexists("%s", path)) snprintf(path, size_t(size), "%s/%s", localmappath, maplist.name[file]);
}

void freemaptexts()
{
    // Goes over the whole table, not just up to maplist.last, because findmaps may have made the
    // list shorter since the texts were loaded.
    for (int i = 0; i < MAXMAPLIST; i++) {
        if (maptexts.text[i]) myfree(maptexts.text[i]);
        maptexts.text[i] = nullptr;
        maptexts.len[i] = 0;
    }
    maptexts.total = 0;
}

void loadmaptexts()
{
    freemaptexts();
    for (int i = 0; i <= maplist.last; i++) {
        char path[PATHLEN];
        maptextpath(i, path, sizeof path);
        int size = filesize("%s", path);
        if (size < 0) size = 0;
        char *text = static_cast<char *>(mymalloc(size + 1));
        int got = size > 0 ? readfile(path, text, size) : 0;
        if (got < 0) got = 0;
        // The extra byte ends the text after what was really read, even when that is less than the
        // file's size.
        text[got] = 0;
        maptexts.text[i] = text;
        maptexts.len[i] = got;
        maptexts.total += got;
        dbgprint("map nr %d name %s len %d\n", i, maplist.name[i], got);
    }
    dbgprint("LMlength %d\n", maptexts.total);
}

static bool inscan(int l) { return l >= 1 && l <= 1504; }

// The chooser's commands of one file; entry e is filled when the file has
// a title. Returns whether it had one.
static bool scanfile(int file, mapentryrec &e)
{
    const char *text = maptexts.text[file];
    int len = maptexts.len[file];
    // Cleared first, as the slot may still hold a rejected map.
    e = mapentryrec{};
    e.file = file;
    bool begun = false, done = false;
    eachmodcommand(text, len, [&](const char *w) {
        if (done) return;
        int v[2];
        bool title = modkeyword(w, "sov2title"), old = !title && modkeyword(w, "title");
        if (title || old) {
            if (begun) {
                dbgprint("***** Warning: %s holds a second map title; only the first map is used\n", readingmap());
                done = true;
                return;
            }
            begun = true;
            // Offset of the character before the command word: for a file starting with #sov2title
            // it is 0, and scanchosenmap starts at 1.
            e.titleat = int(w - 1 - text);
            e.firstedition = old;
            restofline(modargs(w, title ? "sov2title" : "title"), e.title);
            return;
        }
        // A firstedition map gives nothing but its title, so it never gets an image; whyunusable
        // must test the edition first to give the right reason.
        if (!begun || e.firstedition) return;
        if (modkeyword(w, "scenari")) {
            e.scenario = 1;
        } else if (modkeyword(w, "imagefile")) {
            if (takepicname(modargs(w, "imagefile"), e.image)) e.hasimage = 1;
        } else if (modkeyword(w, "computerplayer")) {
            if (mapints(modargs(w, "computerplayer"), v, 2) == 2 && v[0] >= 0 && v[0] < 80 && v[1] >= 1 &&
                v[1] <= 4)
                e.wantai[v[0]] = 1;
        } else if (modkeyword(w, "neighbour")) {
            if (mapints(modargs(w, "neighbour"), v, 2) == 2 && inscan(v[0]) && inscan(v[1])) {
                if (v[0] > e.highest) e.highest = v[0];
                if (v[1] > e.highest) e.highest = v[1];
            }
        } else if (modkeyword(w, "terrain")) {
            // The sign is tested as well because a negative number can have the 0x4 bit too: -1 &
            // 4 is 4. A terrain of 20 (16 + 4) counts.
            if (mapints(modargs(w, "terrain"), v, 2) == 2 && inscan(v[0]) && v[1] >= 0 && (v[1] & 0x4)) e.sea++;
        }
    });
    return begun;
}

// Why the chooser cannot offer the entry's map, into why ("" when it can).
static void whyunusable(const mapentryrec &e, char *why, int size)
{
    char path[PATHLEN];
    why[0] = 0;
    if (e.firstedition)
        snprintf(why, size_t(size), "map %s is from Sovrants I\n", e.title);
    else if (!e.hasimage)
        snprintf(why, size_t(size), "map %s has no imagefile\n", e.title);
    else if (!findmapfile(path, sizeof path, nullptr, e.image) || direxists("%s", path))
        snprintf(why, size_t(size), "Can't find map image: %s", e.image);
}

void scanmapentries()
{
    mapentries.last = -1;
    for (int i = 0; i < MAXMAPLIST; i++) mapunusable[i][0] = 0;
    for (int i = 0; i <= maplist.last && mapentries.last < MAXMAPENTRIES - 1; i++) {
        if (!maptexts.text[i]) continue;
        char path[PATHLEN];
        maptextpath(i, path, sizeof path);
        setreadingmap(path);
        // Scanned into the slot past the last entry; only the last++ at the end of the loop keeps
        // it, so a rejected map's slot is used again.
        mapentryrec &e = mapentries.e[mapentries.last + 1];
        if (!scanfile(i, e)) {
            dbgprint("***** Warning: the map file %s has no #sov2title; it is not listed\n", path);
            continue;
        }
        // One map that cannot be used keeps no other from being chosen.
        whyunusable(e, mapunusable[i], MAPWHYLEN);
        if (mapunusable[i][0]) {
            char why[MAPWHYLEN];
            // The newline is cut from a copy for the log line; mapunusable keeps the full reason
            // for unlisted.
            strcpyn(why, mapunusable[i], sizeof why);
            why[strcspn(why, "\n")] = 0;
            dbgprint("***** Warning: the map file %s cannot be used (%s); it is not listed\n", path, why);
            continue;
        }
        mapentries.last++;
    }
    setreadingmap("");
}
