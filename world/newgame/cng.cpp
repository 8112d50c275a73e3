#include "world/newgame/cng.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/files/fileheader.h"
#include "core/base/fatal.h"
#include "core/base/gamename.h"
#include "core/base/rng.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/worldfile.h"
#include "core/mods/mods.h"
#include "core/rules/create.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/building.h"
#include "core/base/okmsg.h"
#include "gfx/frame/scene.h"
#include "core/rules/mercband.h"
#include "core/state/progress.h"
#include "host/victory/scores.h"
#include "core/base/dialogs.h"
#include "world/newgame/savedgames.h"
#include "world/maps/bigmap.h"
#include "world/maps/mapdirs.h"
#include "world/maps/mapfault.h"
#include "world/maps/mapfile.h"
#include "world/maps/mapinfo.h"
#include "world/gods/designer.h"
#include "world/maps/maptiles.h"
#include "world/newgame/boxes.h"
#include "world/newgame/choosemap.h"
#include "world/newgame/gamefiles.h"
#include "world/newgame/nations.h"
#include "world/newgame/participants.h"
#include "world/newgame/textscreens.h"
#include "world/randmap/randmap.h"
#include "world/randmap/rmapstate.h"
#include "world/seed/seedlands.h"

constexpr int GAMENAMELEN = 100;

// The name of the new game, asked for until it is a valid one whose old
// game (if any) may go.
static void gamename(char *gname, int net)
{
    if (settings.gamename[0] && validgamename(gname)) {
        if (!net && !deleteoldgame(gname, "A game with this name already exists"))
            fatal("A game with this name already exists");
        return;
    }
    while (!validgamename(gname)) {
        inpline("Enter game name", gname, 25, 1, 1);
        for (char *c = gname; *c; c++)
            if (*c == ' ') *c = '_';
        if (!validgamename(gname))
            OkMsg("That is not a valid game name.\n\nOnly normal filenames can be used.");
        else if (!deleteoldgame(gname, "A game with this name already exists"))
            gname[0] = 0;
    }
}

static int players()
{
    int n = 0;
    for (int k = 0; k < MAXKINGDOMS; k++)
        if (kingdom[k].controller > 0 && kingdom[k].controller != 3) n++;
    return n;
}

// The listed map's picture, numbered; it must hold a province.
static void listedpicture(const char *gname, const char *image)
{
    clearlands();
    FindCapitals(gname, image);
    if (nbrlands < 1) {
        // Named by the file that was read: the same name may stand in more
        // than one of the map directories.
        char path[PATHLEN], msg[PATHLEN + 60];
        findmapfile(path, sizeof path, gname, image);
        snprintf(msg, sizeof msg, "The map picture %s holds no province", path);
        fatal(msg);
    }
}

// What play and the network read of the map from the game's settings.
static void mapsettings()
{
    if (strlen(mapinfo.imagefile) >= sizeof gameinfo.mappic) {
        char msg[PATHLEN + 60];
        snprintf(msg, sizeof msg, "The map picture name %s is too long", mapinfo.imagefile);
        mapfatal(msg);
    }
    strcpyn(gameinfo.mappic, mapinfo.imagefile, sizeof gameinfo.mappic);
    memcpy(gameinfo.textcolor, mapinfo.textcol, sizeof gameinfo.textcolor);
    mapdefaultzoom = mapinfo.defzoom;
}

void (*newgamestagehook)(const char *stage) = nullptr;

void newgamestage(const char *stage)
{
    if (newgamestagehook) newgamestagehook(stage);
}

int randmapprovinces(const char *kind, int players, float r)
{
    int per = !strcmp(kind, "__smallrandommap") ? 10 : !strcmp(kind, "__largerandommap") ? 20 : 15;
    int n = int(float(players * per) * (0.8f + 0.4f * r));
    return n <= 10 ? 10 : n >= 500 ? 500 : n;
}

// The random map of the game, made in the game's directory; mapfile and
// image then name its files.
static void randommap(const char *gname, char *mapfile, char *image, int players)
{
    SetSceneMode(4);
    int provinces = randmapprovinces(mapfile, players, vfrnd());
    int w, h;
    if (settings.mapw > 0 && settings.maph > 0) {
        w = settings.mapw;
        h = settings.maph;
    } else if (!strcmp(mapfile, "__smallrandommap")) {
        w = 1600;
        h = 1200;
    } else if (!strcmp(mapfile, "__largerandommap")) {
        w = 1920;
        h = 1440;
    } else {
        w = 1760;
        h = 1320;
    }
    float sea = float(settings.seapart) / 100.0f;
    int uw = 0, all = 0;
    for (int k = 0; k < MAXKINGDOMS; k++)
        if (kingdom[k].controller == 1 || kingdom[k].controller == 2) {
            all++;
            if (isuwnation(k)) uw++;
        }
    float want = float(uw) / float(all + 1);
    if (want > sea) {
        sea = want;
        dbgprint("Seapart inc to %f\n", sea);
    }
    char name[200], dir[PATHLEN], path[PATHLEN + 300];
    snprintf(name, sizeof name, "__randommap_%s", gname);
    snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
    snprintf(path, sizeof path, "%s/%s.rgb", dir, name);
    newgamefile(path);
    snprintf(path, sizeof path, "%s/%s.map", dir, name);
    newgamefile(path);
    rmap.impassable = settings.impassmount;
    CreateRandomMap(name, dir, w, h, provinces, 0.3f, sea, float(settings.mountpart) / 100.0f, 1, 0,
                    settings.riverpart);
    int made = nbrlands;
    CreateMapFile(path, name, 1);
    snprintf(image, PATHLEN, "%s.rgb", name);
    snprintf(mapfile, PATHLEN, "%s.map", name);
    strcpyn(mapinfo.imagefile, image, PATHLEN);
    strcpyn(mapinfo.mapfile, mapfile, PATHLEN);
    clearlands();
    FindCapitals(gname, image);
    if (nbrlands != made) {
        char msg[PATHLEN + 100];
        snprintf(msg, sizeof msg, "The random map picture %s holds %d provinces, not the %d made", image, nbrlands,
                 made);
        fatal(msg);
    }
}

// The steps of the questions; a "back" runs an earlier step again with
// everything chosen so far kept.
enum { STEP_MAP, STEP_ERA, STEP_PARTICIPANTS, STEP_GODS, STEP_SETTINGS, STEP_WORLD };

// The listed map's picture as the window shows it, and its preview: 0 when
// the player goes back to the chooser.
static int showmap(const char *gname, const char *image)
{
    if (!boxesshown()) return 1;
    CreateMapTextures(gname, image);
    return newgameboxes.deletemap ? newgameboxes.deletemap() : 1;
}

// The gods the designer left in the game's directory belong to the game
// being made: an unfinished creation takes them away again.
static void designedgods(const char *gname)
{
    if (!boxesshown()) return;
    for (int k = 0; k < MAXNATIONS; k++) {
        if (kingdom[k].controller != 1) continue;
        char path[PATHLEN];
        gamefilepath(path, sizeof path, gname, 0, k);
        if (fileexists("%s", path)) newgamefile(path);
    }
}

int cng(const char *preset, int net, char *out)
{
    char gname[GAMENAMELEN] = "";
    if (!preset && !net) cleargame(1);
    if (out) out[0] = 0;
    updatemods();
    EM2GI();
    if (preset) strcpyn(gname, preset, sizeof gname);
    if (highestunit > MAXUNITS - 1) fatal("cng: bad highestunit");

    char mapfile[PATHLEN], image[PATHLEN];
    int kind = MAPCANCEL, gnumber = 0, era = 0, np = 0;
    newgamestage("map");
    for (int step = STEP_MAP; step != STEP_WORLD;) {
        switch (step) {
        case STEP_MAP:
            kind = choosemap(1, mapfile, image);
            if (kind < 1) return 0;
            // The map's tiles and its preview belong to the window.
            freebigmap();
            if (kind == MAPLISTED) {
                listedpicture(gname, image);
                if (!showmap(gname, image)) break;
            }
            gamename(gname, net);
            gnumber = vrand();
            if (kind == MAPLISTED) readmapfile(gname, mapfile, MAPALLOWED);
            step = STEP_ERA;
            break;
        case STEP_ERA:
            if (preset || net)
                era = gameinfo.era;
            else
                era = settings.era >= 1 ? settings.era : chooseera(1);
            step = era == 0 ? STEP_MAP : STEP_PARTICIPANTS;
            gameinfo.era = int16_t(era);
            break;
        case STEP_PARTICIPANTS:
            // Without a preset the list the screen fills is what the
            // kingdoms are given.
            if (!preset) {
                if (participants(0, era) < 1) {
                    step = STEP_ERA;
                    break;
                }
                s2k(era);
            }
            np = players();
            if (np == 0) fatal("no players");
            step = STEP_GODS;
            break;
        case STEP_GODS:
            beginnewgame(gname);
            if (!net) {
                designgods(era, gname);
                designedgods(gname);
            }
            step = STEP_SETTINGS;
            break;
        case STEP_SETTINGS:
            // A game named on the command line or by the lobby takes the
            // command line's settings, as it took its participants.
            if (preset || net) {
                textsettings(2);
                step = STEP_WORLD;
            } else {
                step = gamesettings(2) < 1 ? STEP_PARTICIPANTS : STEP_WORLD;
            }
            break;
        }
    }

    if (kind == MAPRANDOM) randommap(gname, mapfile, image, np);

    unitsrefused = 0;
    startprogress("Creating World", 0);
    progress("Please Wait");
    readmapfile(gname, mapfile, MAPHEADER);
    readmapfile(gname, mapfile, MAPGEOMETRY);
    mapsettings();
    newgamestage("seedlands");
    seedlands();

    for (int k = 0; k < MAXKINGDOMS; k++) {
        kingdom[k].spare0 = int16_t(k);
        if (kingdom[k].controller == 1 || kingdom[k].controller == 2) setupnation(k, gname, net);
    }
    progress("");
    newgamestage("scenario");
    readmapfile(gname, mapfile, MAPSCENARIO);
    extraprovinces();
    startgoods();
    checkgods();
    if (rnd(100) < 90) newmercband(era, 0);
    checkroom();
    updateendstats(0);
    progress("");

    newgamestage("files");
    writenewgame(gname, gnumber);
    progress("");
    endprogress();
    newgamestage("done");
    if (out) strcpyn(out, gname, GAMENAMELEN);
    dbgprint("cng: game %s created (%d players)\n", gname, np);
    return 1;
}
