// The Map Editor's entry: a new map from a province picture, or a map file
// loaded, then the editing screen on it. Names and files come from the
// user: each is judged before anything is read, and refused with a message.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/dialogs.h"
#include "core/base/files.h"
#include "core/base/okmsg.h"
#include "core/base/str.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/tools/mapedit.h"
#include "ui/tools/mapeditscreen.h"
#include "ui/tools/tools.h"
#include "ui/toolkit/gui.h"
#include "world/maps/bigmap.h"
#include "world/maps/mapdirs.h"
#include "world/maps/mapfile.h"
#include "world/maps/mapinfo.h"
#include "world/maps/maptiles.h"
#include "world/maps/picjudge.h"
#include "world/maps/picname.h"

enum { ID_NEW = 1, ID_LOAD = 2, ID_EXIT = 9 };

constexpr int NAMELEN = 35;

// The picture of a typed name: as written, then with ".rgb", then with
// ".tga" appended, in either map directory. Only names the picture rule
// takes are tried, since the saved map names its picture.
static int findpicture(const char *typed, char *pic, char *path)
{
    char name[PATHLEN];
    for (const char *ext : {"", ".rgb", ".tga"}) {
        snprintf(name, sizeof name, "%s%s", typed, ext);
        if (!validpicname(name)) continue;
        if (findmapfile(path, PATHLEN, "", name)) {
            strcpyn(pic, name, PATHLEN);
            return 1;
        }
    }
    return 0;
}

// The picture loaded afresh (a picture changed on disk since is read
// again), numbered, and cut into tiles; 0 when it cannot be used.
static int loadpicture(const char *pic, const char *path)
{
    if (const char *why = judgemappic(path)) {
        dbgprint("Mapeditor: %s: %s\n", path, why);
        return 0;
    }
    FreeMapTextures();
    freebigmap();
    FindCapitals("", pic);
    return bigmap.px != nullptr;
}

// The editor works on a world of its own.
static void freshworld()
{
    cleargame(1);
    clearmapinfo();
    gameinfo.wraparound = 0;
}

int mapeditornew(const char *typed)
{
    char pic[PATHLEN], path[PATHLEN];
    if (!barefilename(typed) || !findpicture(typed, pic, path)) {
        OkMsg("Cannot open file");
        return 0;
    }
    dbgprint("Mapeditor load: %s (%s)\n", pic, path);
    freshworld();
    if (!loadpicture(pic, path)) {
        OkMsg("Cannot open file");
        return 0;
    }
    FindNbors();
    CreateMapTextures("", pic);
    strcpyn(mapedit.picture, pic, sizeof mapedit.picture);
    return 1;
}

int mapeditorload(const char *typed)
{
    char name[PATHLEN], path[PATHLEN];
    strcpyn(name, typed, sizeof name);
    if (barefilename(typed) && !findmapfile(path, sizeof path, "", name)) snprintf(name, sizeof name, "%s.map", typed);
    if (!barefilename(typed) || !findmapfile(path, sizeof path, "", name) || filesize("%s", path) <= 0 ||
        direxists("%s", path)) {
        OkMsg("Cannot open file");
        return 0;
    }
    freshworld();
    if (!readmapfile("", name, MAPHEADER)) {
        OkMsg("Bad map file");
        return 0;
    }
    char pic[PATHLEN], picpath[PATHLEN];
    strcpyn(pic, mapinfo.imagefile, sizeof pic);
    if (!findmapfile(picpath, sizeof picpath, "", pic) || !loadpicture(pic, picpath)) {
        OkMsg("Cannot open file");
        return 0;
    }
    CreateMapTextures("", pic);
    readmapfile("", name, MAPGEOMETRY);
    if (readmapfile("", name, MAPEDITSCENARIO) != 1) {
        OkMsg("Bad map file");
        return 0;
    }
    strcpyn(mapedit.picture, pic, sizeof mapedit.picture);
    return 1;
}

// Asks for the name; an empty answer asks nothing more.
static void askandedit(const char *prompt, int (*load)(const char *))
{
    char typed[NAMELEN + 1] = "";
    inpline(prompt, typed, NAMELEN, 1, 1);
    if (typed[0] && load(typed)) mapeditscreen();
}

void mapeditor()
{
    for (;;) {
        NewBox();
        SetBoxTitle("Map Editor");
        SetTextScale(0.85f);
        AddBoxText(ID_NEW, "New map");
        AddBoxText(ID_LOAD, "Load map");
        AddGap(2);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 0);
        if (id == ID_NEW) askandedit("Enter name of RGB or TGA file", mapeditornew);
        else if (id == ID_LOAD) askandedit("Enter name of MAP file", mapeditorload);
        else if (id == ID_EXIT) return;
    }
}
