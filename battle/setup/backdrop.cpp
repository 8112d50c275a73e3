// What the frame function asks of the battle layer: the menu backdrop's
// battle map, the battlefield the camera is kept over, and the square grid
// drawn over it.
#include <SDL_opengl.h>
#include <cstdio>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "battle/setup/mapcolour.h"
#include "battle/view/btlview.h"
#include "core/state/btlstate.h"
#include "core/state/mapobjects.h"
#include "core/base/paths.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/terrain/hfdraw.h"

static void loadbackdrop(int variant)
{
    const char *map = variant == 3 ? "city" : variant == 4 ? "snowcity" : "plain0";
    char path[PATHLEN + 40];
    snprintf(path, sizeof path, "%s/battlemaps/%s.d3m", datapath, map);
    LoadBackdropMap(path, 0, 0);
    // A map without vegetation of its own takes the colours of the battle
    // land when there is one.
    if (hghmassobj < 0 && batland >= 0) CB();
}

static camfieldrec battlefield() { return {bgoriginx, bgoriginz, bgsize.w, bgsize.h}; }

// White lines at alpha 0.36 one unit inside the grid's edge, hugging the
// ground; nothing while the grid is off or has no origin. Then whatever
// the battle's viewer marks on the field.
static void battlemarks(int mode)
{
    if (bview.grid && bgoriginx >= 0 && bgoriginz >= 0) {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 0.36f);
        DrawHfGrid(bgoriginx + 1, bgoriginz + 1, bgsize.w - 2, bgsize.h - 2, 0.5f, -0.25f, 0.05f);
        glColor4f(1, 1, 1, 1);
        glDisable(GL_BLEND);
    }
    if (btlview.marks) btlview.marks(mode);
}

[[maybe_unused]] static const int registered =
    (scenehooks.backdrop = loadbackdrop, camerafield = battlefield, scenehooks.battlemarks = battlemarks, 0);
