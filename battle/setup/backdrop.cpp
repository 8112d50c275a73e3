// What the frame function asks of the battle layer: the menu backdrop's
// battle map, and the battlefield the camera is kept over.
#include <cstdio>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "core/base/paths.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/terrain/heightfield.h"

static void loadbackdrop(int variant)
{
    const char *map = variant == 3 ? "city" : variant == 4 ? "snowcity" : "plain0";
    char path[PATHLEN + 40];
    snprintf(path, sizeof path, "%s/battlemaps/%s.d3m", datapath, map);
    LoadBattleMap(path, 0, 0, 0);
    HfMinMax(&frame.groundlow, &frame.groundhigh);
}

static camfieldrec battlefield() { return {bgoriginx, bgoriginz, bgsize.w, bgsize.h}; }

static const int registered = (scenehooks.backdrop = loadbackdrop, camerafield = battlefield, 0);
