#include "ui/tools/mapeditscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/dialogs.h"
#include "core/base/files.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/map/arrows.h"
#include "ui/map/mapview.h"
#include "ui/map/overlays.h"
#include "ui/prefs/prefsbox.h"
#include "ui/tools/mapedit.h"
#include "ui/toolkit/gui.h"
#include "world/maps/mapfile.h"
#include "world/seed/landname.h"

enum {
    ID_NAME = 10,
    ID_RANDNAME = 11,
    ID_NONBORS = 21,
    ID_RANDNAMES = 22,
    ID_WRAP = 23,
    ID_GOTO = 25,
    ID_SAVE = 26,
    ID_INSERTED = 27,
    ID_REMOVED = 28,
    ID_EXIT = 999,
};

constexpr int NAMELEN = 35;
constexpr int NBORS = 20;

mapeditrec mapedit;

// The check boxes' values as this pass shows them: a click flips its own,
// a key leaves it as it was.
static int shown[TERRAINBOXES];

static void build()
{
    mapeditrec &m = mapedit;
    if (scenehooks.clearparticles) scenehooks.clearparticles();
    // Built anew every pass: the hover, tooltip and shown state go over.
    prefs::keptgui kept = prefs::keepgui();
    NewBox();
    box.decoration = 0;
    SetBoxFade(0);
    SetMapViewport(0, 0, 800, 600);
    int s = m.sel;
    if (s > 0)
        for (int i = 0; i < NBORS && geo[s].nbor[i] > 0; i++)
            AddLandArrows(s, geo[s].nbor[i], ARROW_NEIGHBOUR, 0, 10.0f);
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) flag(0, l, 1, l == s);

    SetTextScale(0.7f);
    if (s > 0) {
        AddBoxText(0, "Province %d", s);
        AddBoxText(ID_NAME, "%s", land[s].name[0] ? land[s].name : "(unnamed)");
        AddBoxText(ID_RANDNAME, "Randomize name");
        AddTooltip("(R) Get a random name for this province.");
        AddShortcut(ID_RANDNAME, 'R');
        for (int k = 0; k < TERRAINBOXES; k++) {
            const terrainbox &b = terrainboxes[k];
            shown[k] = (geo[s].spec & b.bit) != 0;
            AddToggle(b.id, &shown[k], "%s", b.label);
            AddTooltip("%s", b.hint);
            AddShortcut(b.id, b.key);
        }
        AddGap(3);
    }
    SetTextScale(0.85f);
    AddBoxText(ID_INSERTED, "Province inserted");
    AddTooltip("Use this if you have inserted a new province in your map and don't want to recreate all neighbors and "
               "terrains");
    AddBoxText(ID_REMOVED, "Province removed");
    AddTooltip("Use this before you remove the province from your map and most neighbors will still be correct "
               "afterwards");
    AddBoxText(ID_NONBORS, "Remove neighbors");
    AddTooltip("Remove all neighbors in the world");
    AddBoxText(ID_RANDNAMES, "Randomize names");
    AddTooltip("Random names for all provinces in the world. This is not necessary as any unnamed province will get a "
               "random name when creating a new game.");
    AddToggle(ID_WRAP, &m.wrap, "Wraparound");
    AddGap(2);
    AddBoxText(ID_SAVE, "Save map");
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_GOTO, '#');
    PlaceBox(10, -1);
    prefs::restoregui(kept);
}

// A key flips the box's bit; a click has flipped the shown value already.
static void toggle(int id)
{
    const terrainbox *b = terrainboxof(id);
    int s = mapedit.sel;
    if (!b || s <= 0) return;
    int k = int(b - terrainboxes);
    bool was = (geo[s].spec & b->bit) != 0;
    bool now = shown[k] != int(was) ? shown[k] != 0 : !was;
    setterrain(s, *b, now);
}

static bool anykeyheld()
{
    for (int k = 0; k < NKEYS; k++)
        if (keydown[k]) return true;
    return false;
}

static void renameprovince(int s)
{
    char name[NAMELEN + 1] = "";
    if (inpline("Enter new name", name, NAMELEN, 1, 1) == 1) {
        for (char *p = name; *p; p++)
            if (*p == '%') *p = ' ';
        strcpyn(land[s].name, name, sizeof land[s].name);
    }
    // The key that closed the entry must not reach the panel's shortcuts.
    while (anykeyheld()) RunScreen(0, 6);
}

static void gotoprovince()
{
    int l = inpnbr(1, nbrlands, "Goto province number");
    if (l < 1 || l > nbrlands) return;
    mapedit.sel = l;
    mapview.cx = geo[l].x;
    mapview.cy = geo[l].y;
    fitmapview();
}

// Refused with "Map not saved" unless the name makes a bare ".map" file
// name and the local map directory takes a new file.
static void save()
{
    char typed[NAMELEN + 1] = "";
    inpline("Save map as", typed, NAMELEN, 1, 1);
    char name[100];
    if (!mapsavename(typed, name, sizeof name)) {
        OkMsg("Map not saved");
        return;
    }
    char path[PATHLEN + 110], probe[PATHLEN + 120];
    snprintf(path, sizeof path, "%s/%s", localmappath, name);
    snprintf(probe, sizeof probe, "%s.tmp", path);
    // The writer ends the program when it cannot make its file: asked first.
    mkdirs(localmappath);
    FILE *f = freshfile(probe, false);
    if (!f) {
        OkMsg("Map not saved");
        return;
    }
    fclose(f);
    remove(probe);
    cmf(path, mapedit.picture);
    dbgprint("Map saved: %s\n", path);
}

// What the mouse does after every pass: the right button selects the
// nearest province, the left button held outside the window links the one
// under the pointer (with Ctrl unlinks it).
static void mousepass()
{
    mapeditrec &m = mapedit;
    int held = GetMouseButtons();
    if (!(held & 1)) {
        m.armed = 1;
        m.refused = 0;
    }
    if (nbrlands < 1) return;
    float px = pointerx(), py = pointery();
    if (held & 2) {
        int l = S2L(px, py, gameinfo.wraparound);
        if (l >= 1 && l <= nbrlands) m.sel = l;
    }
    bool inside = px >= box.x && px <= box.x + box.w && py >= box.y && py <= box.y + box.h;
    if ((held & 1) && m.armed && !inside && m.sel > 0) {
        int l = S2L(px, py, gameinfo.wraparound);
        if (l < 1 || l > nbrlands || l == m.sel) return;
        if (keydown[key_lctrl] || keydown[key_rctrl]) {
            unlinkpair(m.sel, l);
        } else if (l != m.refused && !linkpair(m.sel, l)) {
            // Refused once and logged once while the button stays down.
            m.refused = l;
        }
    }
}

void mapeditscreen()
{
    mapeditrec &m = mapedit;
    m.sel = std::min(6, std::max(nbrlands, 0));
    m.wrap = gameinfo.wraparound;
    m.armed = 0;
    m.refused = 0;
    for (;;) {
        build();
        int id = RunScreen(0, 6);
        int s = m.sel;
        switch (id) {
        case ID_NAME:
            if (s > 0) renameprovince(s);
            break;
        case ID_RANDNAME:
            if (s > 0) setlandname(s);
            break;
        case ID_NONBORS:
            for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) memset(geo[l].nbor, 0, sizeof geo[l].nbor);
            break;
        case ID_RANDNAMES:
            for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) setlandname(l);
            break;
        case ID_WRAP: gameinfo.wraparound = int8_t(m.wrap ? 1 : 0); break;
        case ID_GOTO: gotoprovince(); break;
        case ID_INSERTED: provinceinserted(s); break;
        case ID_REMOVED: provinceremoved(s); break;
        case ID_SAVE: save(); break;
        case ID_EXIT:
            SetBoxFade(1);
            return;
        default:
            toggle(id);
            break;
        }
        if ((id == ID_NAME || id == ID_GOTO || id == ID_SAVE)) m.armed = 0;
        drysea();
        mousepass();
    }
}
