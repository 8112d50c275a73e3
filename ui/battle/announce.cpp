// "Get Ready": who attacks whom and where, over the world map zooming in
// on the province, which then fades to show the battlefield.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "battle/setup/mapcolour.h"
#include "core/base/dbg.h"
#include "core/content/nation.h"
#include "core/state/btlstate.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/overlays.h"
#include "gfx/text/font.h"
#include "gfx/window/input.h"
#include "gfx/window/window.h"
#include "ui/battle/viewer.h"
#include "ui/map/mapdraw.h"
#include "ui/toolkit/gui.h"

namespace {

enum { ID_GO = 1, ID_CANCEL = 2 };
constexpr float TEXTSIZE = 30;

struct {
    int lnr;
    float zoom, alpha;
} mapshown;

// The world map under everything else the frame's GUI draws; nothing
// while no map picture was loaded (a host's run).
void drawmap(float, float, float, float, int)
{
    const georec &g = geo[mapshown.lnr];
    DrawMapImage(gameinfo.wraparound, g.x, g.y, mapshown.zoom, 0, 0, 800, 600, 1, mapshown.alpha);
}

void build(const char *text)
{
    NewBox();
    AddAreaCallback(0, 0, drawmap, 0, 0, 800, 600);
    float w = TextWidth(text) * TEXTSIZE;
    AddAreaText(0, 400 - w / 2, 300 - TEXTSIZE / 2, TEXTSIZE, 1, 1, 1, 1, "%s", text);
    for (int key : {int(' '), key_return}) AddShortcut(ID_GO, key);
    AddShortcut(ID_CANCEL, key_escape);
}

const char *nationof(int n) { return n >= 0 && n < MAXNATION ? nation[n].name : ""; }

}  // namespace

int viewgetready(int defender, int attacker, int showland)
{
    if (!btlstate.watching || !HaveGLWindow() || batland < 0) return 1;
    // The battle's lines are written in the colour its sky asks for.
    memcpy(viewer.textcol, box.textcol, sizeof viewer.textcol);
    viewer.textset = 1;
    if (strcasecmp(land[batland].name, "the test arena") == 0) {
        udb(batland);
        SetTextColour(btltextcol[0], btltextcol[1], btltextcol[2], btltextcol[3]);
        return 1;
    }
    dbgprint1("Get Ready Message\n");
    int l = showland >= 0 && showland < MAXLANDS ? showland : batland;
    char text[300];
    if (land[l].name[0])
        snprintf(text, sizeof text, "%s attacking %s in %s", nationof(attacker), nationof(defender), land[l].name);
    else
        snprintf(text, sizeof text, "%s attacking %s", nationof(attacker), nationof(defender));

    mapshown = {l, 1, 1};
    int id = 0;
    uint32_t last = viewtime.now();
    auto elapsed = [&last] {
        uint32_t now = viewtime.now();
        float ms = float(now - last);
        last = now;
        return ms;
    };
    // The map zooms in on the province until a key ends it. The box stays
    // as built: its map follows the zoom and fade as they change.
    build(text);
    while (mapshown.zoom < 1.25f) {
        id = RunScreen(0, 4);
        if (id == ID_GO || id == ID_CANCEL) break;
        mapshown.zoom += 0.00015f * elapsed();
        if (mapshown.zoom > 2) mapshown.zoom = 2;
    }
    udb(batland);
    SetTextColour(btltextcol[0], btltextcol[1], btltextcol[2], btltextcol[3]);
    // Then the battlefield shows through as the map fades.
    if (id != ID_CANCEL) {
        elapsed();
        while (mapshown.alpha > 0) {
            battleclock();
            drawbattlescene();
            id = RunScreen(0, 1);
            ClearOverlays();
            if (id == ID_GO || id == ID_CANCEL) break;
            float ms = elapsed();
            mapshown.alpha -= 0.0004f * ms;
            mapshown.zoom += 0.00015f * ms;
            if (mapshown.zoom > 3) mapshown.zoom = 3;
        }
    }
    NewBox();
    return id == ID_CANCEL ? 0 : 1;
}
