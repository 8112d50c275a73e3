/*
 * Runs a screen on which a random map's parameters are set, maps are made and the last one is
 * saved. One global record holds the values; each pass of the main loop rebuilds the box from it,
 * waits for an answer and acts on it, so a changed value shows on the next pass. Making a map
 * writes it under a fixed temporary name in the local map directory and then loads its picture for
 * display. Saving copies that picture to the typed name and has a map file written beside it, so
 * it has to follow a creation, which the made flag guards.
 */
#include "ui/tools/randmapcreator.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/dialogs.h"
#include "core/base/files.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/state/gameinfo.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/map/mapview.h"
#include "ui/tools/mapedit.h"
#include "ui/tools/tools.h"
#include "ui/toolkit/gui.h"
#include "world/maps/bigmap.h"
#include "world/maps/maptiles.h"
#include "world/maps/picname.h"
#include "world/randmap/randmap.h"
#include "world/randmap/rmapstate.h"

enum {
    ID_RUGGED = 1,
    ID_WIDTH = 2,
    ID_HEIGHT = 3,
    ID_PROVINCES = 4,
    ID_SEA = 5,
    ID_MOUNTAIN = 6,
    ID_SAVE = 7,
    ID_ANTIALIAS = 8,
    ID_CREATE = 9,
    ID_RIVERS = 10,
    ID_HIDE = 11,
    ID_IMPASSABLE = 12,
    ID_EXIT = 999,
};

constexpr int MAXPROVINCES = 1500;
constexpr int64_t AAPIXELS = 30250000;
constexpr int SAVENAMELEN = 99;

randmapcreatorrec randmapcreator;

// 5500 x 5500 is exactly the limit and still allowed; 5501 x 5500 is 30,255,500 and is not. The
// product is taken in 64 bits, so large sides cannot overflow an int.
int randmapantialias(int w, int h, int ticked) { return ticked && int64_t(w) * h <= AAPIXELS; }

// The whole record is reset, so each visit starts with the window shown and nothing to save, even
// if an earlier visit made a map.
static void startvalues()
{
    randmapcreatorrec &r = randmapcreator;
    r = randmapcreatorrec{};
    r.w = settings.mapw > 0 ? settings.mapw : 1600;
    r.h = settings.maph > 0 ? settings.maph : 1200;
    r.provinces = 150;
    r.sea = 30;
    r.mountain = 20;
    r.rugged = 30;
    r.rivers = settings.riverpart;
    r.impassable = settings.impassmount;
    r.antialias = 0;
}

// When hidden, the box gets no lines but still gets its two shortcuts: space can bring the window
// back and Escape still leaves.
static void build()
{
    randmapcreatorrec &r = randmapcreator;
    NewBox();
    if (!r.hidden) {
        SetBoxTitle("Random Map Creator");
        SetTextScale(0.85f);
        AddBoxText(ID_WIDTH, "Set map width (%d pixels)", r.w);
        AddBoxText(ID_HEIGHT, "Set map height (%d pixels)", r.h);
        AddBoxText(ID_PROVINCES, "Set number of provinces (%d)", r.provinces);
        AddBoxText(ID_SEA, "Set sea area percentage (%d)", r.sea);
        AddTooltip("The area of the map that should be covered by water. Note that sea provinces are usually larger "
                   "than land provinces, so make sure you set this higher than the percentage of sea provinces you "
                   "want.");
        AddBoxText(ID_MOUNTAIN, "Set mountain percentage (%d)", r.mountain);
        AddBoxText(ID_RUGGED, "Set ruggedness (%d)", r.rugged);
        AddBoxText(ID_RIVERS, "Set river occurance (%d)", r.rivers);
        AddTooltip("A value between 0 and 1000, zero means no rivers");
        AddToggle(ID_IMPASSABLE, &r.impassable, "Impassable mountains");
        AddTooltip("If this is set there will only be mountains on provinces borders and they will be impassable. "
                   "Otherwise mountains can be placed inside provinces and will never be impassable.");
        AddToggle(ID_ANTIALIAS, &r.antialias, "Antialiasing");
        AddTooltip("Smooths the graphics to give a slightly higher quality map, but it also takes much longer time "
                   "to generate.");
        AddGap(2);
        AddBoxText(ID_CREATE, "Create a random map");
        if (r.made) AddBoxText(ID_SAVE, "Save map");
        SetTextScale(1);
        AddGap(2);
        AddBoxText(ID_EXIT, "Exit");
        SetTextScale(0.7f);
        AddGap(2);
        AddBoxText(ID_HIDE, "Press space to hide/show this window");
        PlaceBox(-1, -1);
    }
    AddShortcut(ID_HIDE, ' ');
    AddShortcut(ID_EXIT, key_escape);
}

// A cancelled or out-of-range answer keeps the value.
static void ask(int *value, int min, int max, const char *prompt)
{
    int v = inpnbr(min, max, prompt);
    if (v >= min && v <= max) *value = v;
}

static int scene() { return randmapcreator.made ? 6 : 4; }

static void create()
{
    randmapcreatorrec &r = randmapcreator;
    build();
    RunScreen(0, scene());
    rmap.impassable = r.impassable;
    // The tick itself is cleared when the map is too large, so the box then shows what was used:
    // 6000 x 6000 is 36,000,000 pixels and turns it off.
    r.antialias = randmapantialias(r.w, r.h, r.antialias);
    mkdirs(localmappath);
    // Ruggedness, sea and mountain go in as fractions, 30 as 0.3; the river value goes in as it
    // is, 0 to 1000.
    CreateRandomMap(TMPRANDOMMAP, localmappath, r.w, r.h, r.provinces, float(r.rugged) * 0.01f,
                    float(r.sea) * 0.01f, float(r.mountain) * 0.01f, 1, r.antialias, r.rivers);
    // The textures and map data in use are freed before the new picture is loaded, and gname and
    // wraparound are cleared so that neither carries over from an earlier map.
    FreeMapTextures();
    freebigmap();
    bigmap.gname[0] = 0;
    gameinfo.wraparound = 0;
    char pic[PATHLEN];
    snprintf(pic, sizeof pic, "%s.rgb", TMPRANDOMMAP);
    CreateMapTextures("", pic);
    mapview.cx = mapview.w / 2.0f;
    mapview.cy = mapview.h / 2.0f;
    fitmapview();
    // Set only after the picture is loaded, since scene() answers 6 from here on.
    r.made = 1;
    NewBox();
    SetMapViewport(0, 0, 800, 600);
    RunScreen(0, 6);
}

// The picture goes in under a temporary name and is renamed, then the map
// file (which its writer makes the same way): a failed save never leaves a
// map that the chooser lists without its picture.
static void save()
{
    char name[SAVENAMELEN + 1] = "";
    inpline("Save map as (e.g. my_pretty_world)", name, SAVENAMELEN, 1, 1);
    if (!name[0]) return;
    char pic[PATHLEN];
    snprintf(pic, sizeof pic, "%s.rgb", name);
    // The title and picture lines of the map file must read back as written.
    if (!barefilename(name) || strpbrk(name, "#\"") || !validpicname(pic)) {
        OkMsg("Map not saved");
        return;
    }
    // Beyond a path of PATHLEN there is room for the slash, a name of 99 characters and the
    // endings: the longest, ".map.tmp", makes 108 characters and the closing zero.
    char from[PATHLEN + 40], to[PATHLEN + 120], tmp[PATHLEN + 130], map[PATHLEN + 120], probe[PATHLEN + 130];
    snprintf(from, sizeof from, "%s/%s.rgb", localmappath, TMPRANDOMMAP);
    snprintf(to, sizeof to, "%s/%s", localmappath, pic);
    snprintf(tmp, sizeof tmp, "%s.tmp", to);
    snprintf(map, sizeof map, "%s/%s.map", localmappath, name);
    snprintf(probe, sizeof probe, "%s.tmp", map);
    FILE *f = freshfile(tmp, false);
    bool ok = f != nullptr;
    if (f) fclose(f);
    // A step runs only if those before it worked; a negative answer from copyfile counts as a
    // failure.
    ok = ok && copyfile(from, tmp) >= 0;
    // The map's writer ends the program when it cannot make its file.
    FILE *p = ok ? freshfile(probe, false) : nullptr;
    // The probe only tells whether the file can be made, and is removed at once.
    if (p) {
        fclose(p);
        remove(probe);
    }
    // The rename waits for the probe, so a picture already saved under this name stays as it was
    // if an earlier step fails.
    ok = ok && p && rename(tmp, to) == 0;
    if (!ok) {
        remove(tmp);
        OkMsg("Map not saved");
        return;
    }
    CreateMapFile(map, name, !settings.textonly);
    dbgprint("Random map saved: %s\n", map);
}

void RandomMapCreator()
{
    startvalues();
    randmapcreatorrec &r = randmapcreator;
    for (bool first = true;; first = false) {
        // Only the first box may fade in; without this the rebuilt box would fade again after
        // every answer.
        if (!first) SetBoxFade(0);
        build();
        int id = RunScreen(1, scene());
        switch (id) {
        case ID_WIDTH: ask(&r.w, 100, 10000, "Enter new image width in pixels (100-10000)"); break;
        case ID_HEIGHT: ask(&r.h, 100, 10000, "Enter new image height in pixels (100-10000)"); break;
        case ID_PROVINCES: {
            char prompt[60];
            snprintf(prompt, sizeof prompt, "Number of Provinces (10-%d)", MAXPROVINCES);
            ask(&r.provinces, 10, MAXPROVINCES, prompt);
            break;
        }
        case ID_SEA: ask(&r.sea, 0, 100, "Enter sea percentage (0-100)"); break;
        case ID_MOUNTAIN: ask(&r.mountain, 0, 100, "Enter mountain percentage (0-100)"); break;
        case ID_RUGGED: ask(&r.rugged, 0, 100, "Enter new value for ruggedness (0-100)"); break;
        case ID_RIVERS: ask(&r.rivers, 0, 1000, "Enter river occurance (0-1000) 100=normal amount"); break;
        case ID_CREATE: create(); break;
        case ID_SAVE:
            if (r.made) save();
            break;
        case ID_HIDE: r.hidden = !r.hidden; break;
        case ID_EXIT:
            // The fade setting outlives this screen, so it is turned on again before leaving.
            SetBoxFade(1);
            return;
        default: break;
        }
    }
}
