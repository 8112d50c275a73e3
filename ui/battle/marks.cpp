// What the battle view draws over its ground: the outline of the square
// under the mouse, the occupied squares while they are marked, and the
// flash of a blast in the scene's fog.
#include <SDL_opengl.h>
#include <cstring>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "core/base/dbg.h"
#include "core/state/btlstate.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/terrain/heightfield.h"
#include "ui/battle/viewer.h"

void drawsqoutline()
{
    const viewerrec &v = viewer;
    if (v.outx < 0 || v.outy < 0) return;
    float cx = bgoriginx + 0.5f * float(v.outx), cz = bgoriginz + 0.5f * float(v.outy);
    const float corner[5][2] = {{-0.23f, -0.23f}, {0.23f, -0.23f}, {0.23f, 0.23f}, {-0.23f, 0.23f}, {-0.23f, -0.23f}};
    glBegin(GL_LINE_STRIP);
    for (const auto &c : corner) {
        float x = cx + c[0], z = cz + c[1];
        glVertex3f(x, HfHeight(x, z) + 0.04f, z);
    }
    glEnd();
}

// A mark at the centre of every square someone stands on.
static void drawoccupied()
{
    glPointSize(4);
    glColor4f(1, 0.2f, 0.2f, 0.8f);
    glBegin(GL_POINTS);
    for (int x = 0; x < bgsize.w; x++)
        for (int y = 0; y < bgsize.h; y++) {
            if (bg[x][y][0] < 0) continue;
            float wx = bgoriginx + 0.5f * float(x), wz = bgoriginz + 0.5f * float(y);
            glVertex3f(wx, HfHeight(wx, wz) + 0.1f, wz);
        }
    glEnd();
    glPointSize(1);
}

void viewmarks(int mode)
{
    if (mode != 1 || !btlstate.watching || batland < 0) return;
    UnbindTex();
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 0.36f);
    drawsqoutline();
    if (viewer.blocked) drawoccupied();
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
}

void lightningfx(float seconds)
{
    auto &f = viewer.flash;
    static skyfogrec kept;
    static bool keeping = false;
    if (!f.active) {
        if (keeping) skyfog = kept;
        keeping = false;
        return;
    }
    f.elapsed += seconds;
    dbgprint1("le %f  %f %f\n", seconds, f.elapsed, f.duration);
    if (f.elapsed >= f.duration) {
        f.active = 0;
        if (keeping) skyfog = kept;
        keeping = false;
        return;
    }
    // The flash borrows the scene's fog and gives it back when it is over.
    if (!keeping) kept = skyfog;
    keeping = true;
    float part = f.duration > 0 ? f.elapsed / f.duration : 1;
    skyfog.fog = 1;
    skyfog.fogcol[0] = float(f.r), skyfog.fogcol[1] = float(f.g), skyfog.fogcol[2] = float(f.b);
    skyfog.fogcol[3] = 0;
    skyfog.fogend = 100;
    skyfog.fogamp = 0;
    skyfog.fogstart = 50 - 100 * part;
    dbgprint1("le active part %f\n", part);
}
