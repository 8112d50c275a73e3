/*
 * Runs the choice of a map from listing to filled-in mapinfo. choosemap builds the file list,
 * loads the texts and scans them into entries, then takes a choice from the settings, the window
 * or the text list, all in one numbering: 5 to 7 random, 1000 and up an entry. For a listed map it
 * copies the names out and lets scanchosenmap apply the map's commands to mapinfo, geo and
 * kingdom. The map texts live only from the load to the end of choosemap, so scanchosenmap must
 * run between these.
 */
#include "world/newgame/choosemap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/mods/modscan.h"
#include "core/mods/tokenize.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/base/dialogs.h"
#include "world/maps/mapfault.h"
#include "world/maps/mapinfo.h"
#include "world/maps/picname.h"
#include "world/newgame/boxes.h"
#include "world/newgame/maplist.h"

// Up to 12 is small, 13 to 17 medium, and 18 or more large: 15 gives CHOOSEMEDIUM.
int randmapchoice(int n) { return n <= 12 ? CHOOSESMALL : n <= 17 ? CHOOSEMEDIUM : CHOOSELARGE; }

// True when a nation the map's text asks to be a computer player is now held with controller 1; 80
// matches the nation numbers the scan accepts.
static bool wantshuman(const mapentryrec &e)
{
    for (int n = 0; n < 80; n++)
        if (e.wantai[n] && kingdom[n].controller == 1) return true;
    return false;
}

int mapentryoffered(int i) { return i >= 0 && i <= mapentries.last && !wantshuman(mapentries.e[i]); }

// The file in the local map directory, else the map directory: 1 and its
// path when it is there.
static int localormap(char *path, int size, const char *name)
{
    snprintf(path, size_t(size), "%s/%s", localmappath, name);
    if (fileexists("%s", path)) return 1;
    snprintf(path, size_t(size), "%s/%s", mappath, name);
    return fileexists("%s", path);
}

// Both names are checked before either file is touched, so one bad name leaves both files alone.
// An empty image is allowed and skips only the picture; a failed unlink is not counted, so the
// result is 0 to 2.
int deletemapfiles(const char *mapfile, const char *image)
{
    // The names came from a directory listing and a map's text: only bare
    // names inside the map directories are removed.
    bool bare = mapfile[0] && !strchr(mapfile, '/') && !strchr(mapfile, '\\') && !strstr(mapfile, "..");
    if (!bare || (image[0] && !validpicname(image))) return 0;
    int removed = 0;
    for (const char *name : {image, mapfile}) {
        char path[PATHLEN + 200];
        if (!name[0] || !localormap(path, sizeof path, name)) continue;
        dbgprint("Delete %s\n", path);
        if (unlink(path) == 0) removed++;
    }
    return removed;
}

static int textlist()
{
    printf("--------------\n");
    printf("5 <small random map>\n");
    printf("6 <medium random map>\n");
    printf("7 <large random map>\n");
    for (int i = 0; i <= mapentries.last; i++) {
        const mapentryrec &e = mapentries.e[i];
        // Hidden entries keep their index, so the numbers may have gaps: with entry 1 hidden the
        // list goes from 1000 to 1002.
        if (wantshuman(e)) continue;
        printf(e.scenario ? "%d * %s\n" : "%d %s\n", CHOOSEFIRSTMAP + i, e.title);
    }
    printf("1 Cancel\n");
    char answer[12];
    inpstr("Choose map number", answer, 10, 1);
    // Text that is no number gives 0, which choosemap takes as a cancel.
    return atoi(answer);
}

static bool inmap(int l) { return l >= 1 && l <= MAXMAPLAND; }

void scanchosenmap(int entry)
{
    const mapentryrec &e = mapentries.e[entry];
    const char *text = maptexts.text[e.file];
    int len = maptexts.len[e.file];
    char path[PATHLEN];
    maptextpath(e.file, path, sizeof path);
    setreadingmap(path);
    bool done = false;
    // The entry's own title is where the scan starts, not where it ends.
    eachmodcommand(text + e.titleat + 1, len - e.titleat - 1, [&](const char *w) {
        // The callback cannot stop the walk through the text, so done makes the commands after the
        // next title do nothing.
        if (done) return;
        int v[2];
        char line[RESTOFLINELEN];
        if (modkeyword(w, "sov2title")) {
            done = true;
        } else if (modkeyword(w, "scenario")) {
            mapinfo.scenario = 1;
        } else if (modkeyword(w, "imagefile") || modkeyword(w, "players")) {
        } else if (modkeyword(w, "startspell")) {
            // A scenario's spell line: its nation number is no start province.
        } else if (modkeyword(w, "description")) {
            getquotetrim(modargs(w, "description"), mapinfo.descr, MAPDESCRLEN);
        } else if (modkeyword(w, "independents")) {
            if (mapints(modargs(w, "independents"), v, 1) == 1) mapinfo.indepstr = v[0] > 10 ? 10 : v[0];
        } else if (modkeyword(w, "features")) {
            if (mapints(modargs(w, "features"), v, 1) == 1) mapinfo.sitefreq = v[0] > 100 ? 100 : v[0];
        } else if (modkeyword(w, "start")) {
            if (mapints(modargs(w, "start"), v, 1) == 1) {
                // laststart is the index of the last start used, so the check comes before the
                // increment to keep the write inside start.
                if (mapinfo.laststart >= MAXSTARTS - 1) mapfatal("too many #start");
                mapinfo.start[++mapinfo.laststart] = v[0];
            }
        } else if (modkeyword(w, "specstart")) {
            if (mapints(modargs(w, "specstart"), v, 2) == 2 && v[0] >= 0 && v[0] < 80 && inmap(v[1])) {
                mapinfo.specstart[v[0]] = v[1];
                dbgprint("scanning specstart %d %d\n", v[0], v[1]);
            }
        } else if (modkeyword(w, "nostart")) {
            if (mapints(modargs(w, "nostart"), v, 1) == 1 && inmap(v[0])) geo[v[0]].spec |= GEO_NOSTART;
        } else if (modkeyword(w, "computerplayer")) {
            if (mapints(modargs(w, "computerplayer"), v, 2) == 2 && v[0] >= 0 && v[0] < 80 && v[1] >= 1 &&
                v[1] <= 9) {
                kingdom[v[0]].controller = 2;
                kingdom[v[0]].ailevel = int16_t(v[1]);
                dbgprint("computerplayer %d %d\n", v[0], v[1]);
            }
        } else if (modkeyword(w, "nohomelandnames")) {
            mapinfo.nohomelandnames = 1;
        } else if (modkeyword(w, "defaultmapzoom")) {
            if (restofline(modargs(w, "defaultmapzoom"), line) > 0) mapinfo.defzoom = strtof(line, nullptr);
        }
    });
    dbgprint("fileoffs %d mapinfolen %d\n", e.titleat, len);
    setreadingmap("");
}

// A map asked for by name that the chooser does not offer: a map it could
// not use ends the program with its own reason.
static void unlisted(const char *name)
{
    // mapunusable goes by file index like maplist, not by entry index. A file with no reason
    // stored, such as one without a title, falls through to the general message.
    for (int i = 0; i <= maplist.last; i++) {
        if (strcmp(maplist.name[i], name) != 0 || !mapunusable[i][0]) continue;
        char path[PATHLEN];
        maptextpath(i, path, sizeof path);
        setreadingmap(path);
        mapfatal(mapunusable[i]);
    }
    fatal("Map specified by --mapfile was not found");
}

int choosemap(int offerrandom, char *mapfile, char *image)
{
    resetmapchoice();
    // Each step reads what the one before filled: names, then texts, then entries.
    findmaps(0);
    loadmaptexts();
    scanmapentries();

    int choice = 0;
    for (;;) {
        // Choices from the settings leave the loop on the first pass; only an interactive answer
        // can be asked for again. A --mapfile name skips the wantshuman test below.
        if (settings.mapfile[0]) {
            choice = -1;
            for (int i = 0; i <= mapentries.last && choice < 0; i++)
                if (!strcmp(maplist.name[mapentries.e[i].file], settings.mapfile)) choice = CHOOSEFIRSTMAP + i;
            dbgprint("Map preselction '%s' %d\n", settings.mapfile, choice);
            if (choice < 0) unlisted(settings.mapfile);
        } else if (settings.randmap >= 1) {
            choice = randmapchoice(settings.randmap);
            dbgprint("Map preselction random %d %d\n", settings.randmap, choice);
        } else {
            choice = boxesshown() && newgameboxes.choosemap ? newgameboxes.choosemap(offerrandom) : textlist();
        }
        if (choice <= 1) break;
        if (choice >= CHOOSESMALL && choice <= CHOOSELARGE) break;
        // An entry the list did not show (it wants a human's nation as a
        // computer player) cannot be taken by its number either.
        if (choice >= CHOOSEFIRSTMAP && choice <= CHOOSEFIRSTMAP + mapentries.last &&
            (settings.mapfile[0] || !wantshuman(mapentries.e[choice - CHOOSEFIRSTMAP])))
            break;
    }

    int result = MAPCANCEL;
    if (choice >= CHOOSESMALL && choice <= CHOOSELARGE) {
        static const char *const names[] = {"__smallrandommap", "__mediumrandommap", "__largerandommap"};
        // 6 - 5 = 1 picks __mediumrandommap, so the names must keep the order of the numbers.
        strcpyn(mapfile, names[choice - CHOOSESMALL], PATHLEN);
        image[0] = 0;
        result = MAPRANDOM;
    } else if (choice >= CHOOSEFIRSTMAP) {
        int i = choice - CHOOSEFIRSTMAP;
        const mapentryrec &e = mapentries.e[i];
        dbgprint("Map choice %d offs%d maptxt%d\n", i, e.titleat, maptexts.len[e.file]);
        strcpyn(mapfile, maplist.name[e.file], PATHLEN);
        strcpyn(image, e.image, PATHLEN);
        strcpyn(mapinfo.mapfile, mapfile, PATHLEN);
        strcpyn(mapinfo.imagefile, e.image, PATHLEN);
        strcpyn(mapinfo.title, e.title, PATHLEN);
        // Set before the scan because the map may lack these commands, and a zoom or description
        // from an earlier choice must not stay.
        mapinfo.defzoom = 1.0f;
        mapinfo.descr[0] = 0;
        scanchosenmap(i);
        result = MAPLISTED;
    }
    // Every outcome, a cancel included, lets go of the texts here; the names and entries stay
    // filled after the return.
    freemaptexts();
    return result;
}
