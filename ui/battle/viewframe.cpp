// One interactive frame of a watched battle: the message lines, the keys,
// the square under the mouse, a click's unit box and the middle-button
// drag of the camera. Repeated while paused.
#include <cstdio>
#include <cstdlib>

#include "battle/damage/blast.h"
#include "battle/setup/grid.h"
#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "core/content/spell.h"
#include "core/state/btlstate.h"
#include "gfx/battlemsg/battlemsg.h"
#include "gfx/frame/frame.h"
#include "gfx/particles/particles.h"
#include "gfx/gl/camera.h"
#include "gfx/sound/sound.h"
#include "gfx/terrain/detail.h"
#include "gfx/window/input.h"
#include "gfx/window/window.h"
#include "battle/setup/mapcolour.h"
#include "core/state/gameinfo.h"
#include "ui/battle/effects.h"
#include "ui/battle/sqinfo.h"
#include "ui/magic/spellcard.h"
#include "ui/battle/viewer.h"
#include "ui/toolkit/gui.h"

namespace {

// The key table pairs ids with keys, so one action may have several: both 'p' and the space bar
// give BV_PAUSE. bviewframe calls this after each NewBox, before RunScreen can answer with one of
// the ids.
void addkeys()
{
    static const struct {
        int id, key;
    } keys[] = {{BV_GRID, 'g'},     {BV_LEAVE, 'q'},   {BV_PAUSE, 'p'},   {BV_PAUSE, ' '}, {BV_BLOCKED, 'B'},
                {BV_CAMLOG, 'I'},   {BV_FREECAM, 'F'}, {BV_TERRAIN, 'w'}, {BV_SKIP, 'n'},  {BV_FAST, 'f'},
                {BV_SPAWN, 'U'},    {BV_BLAST, 'K'}};
    for (const auto &k : keys) AddShortcut(k.id, k.key);
    // Digit 3 gives id 23, which handle turns into detail 6.
    for (int d = 1; d <= 9; d++) AddShortcut(BV_DETAIL + d, '0' + d);
}

void addlines()
{
    const float *c = btltextcol;
    for (int k = 0; k <= btlmsgs.count && k < BTLMSGLINES; k++)
        AddAreaText(0, 10, 580 - 20.0f * k, 18, c[0], c[1], c[2], c[3], "%s", btlmsgs.line[k]);
    // One corner serves three notes, so the order decides: the square's coordinates when
    // debugging, then the pause, then the raised speed.
    if (dbglevel >= 2) AddAreaText(0, 700, 580, 15, c[0], c[1], c[2], c[3], "%d,%d", viewer.outx, viewer.outy);
    else if (viewer.paused) AddAreaText(0, 700, 580, 15, c[0], c[1], c[2], c[3], "Paused");
    else if (btlstate.speed > 100) AddAreaText(0, 700, 580, 15, c[0], c[1], c[2], c[3], "Fast Forward");
    drawbattleench();
}

// The view held still while something is shown over it.
template <typename F> void heldstill(F f)
{
    // The old value is put back, so a battle the player had paused stays paused.
    int was = viewer.paused;
    viewer.paused = 1;
    f();
    viewer.paused = was;
    // The click that closed the box must not open another: readmouse waits until all buttons are
    // up.
    viewer.shown = 1;
}

// Leaving: a replay is broken off, a hosted battle goes on unseen.
void leave()
{
    btlstaterec &b = btlstate;
    // Clearing watching also ends bviewframe's loop and makes the viewer's drawing hooks return at
    // once.
    b.watching = 0;
    viewer.paused = 0;
    b.abortreq = 1;
    if (soundopen) {
        sound_fade(-1, -1, 0, -0.2f);
        if (settings.mainmusic && settings.musicvol > 0)
            sound_play(randmusic(gameinfo.era), settings.musicvol, 128, 0);
    }
}

void handle(int id)
{
    btlstaterec &b = btlstate;
    viewerrec &v = viewer;
    switch (id) {
    case BV_GRID: bview.grid = !bview.grid; break;
    case BV_LEAVE: leave(); break;
    case BV_PAUSE: v.paused = !v.paused; break;
    case BV_BLOCKED:
        clearparts();
        v.blocked = !v.blocked;
        dbgprint1("bgd3d_visblock %d\n", v.blocked);
        break;
    case BV_CAMLOG:
        dbgprint("%f %f %f %f %f %f\n", camera.x, camera.y, camera.z, camera.pitch, camera.heading, camera.roll);
        break;
    case BV_FREECAM:
        // Swaps 0 and 2 and leaves 1 as it is; anything above 2 would go negative and is raised to
        // 0.
        bgd3d_freemove = 2 - bgd3d_freemove;
        if (bgd3d_freemove < 1) bgd3d_freemove = 0;
        dbgprint("bgd3d_freemove %d\n", bgd3d_freemove);
        break;
    case BV_TERRAIN:
        // Both switches flip, so terrain on with grid off becomes terrain off with grid on.
        bview.terrain = !bview.terrain;
        bview.grid = !bview.grid;
        break;
    case BV_SKIP:
        b.watching = 0;
        // Skipping in turn 7 sets watchfrom to 8.
        b.watchfrom = b.turn + 1;
        clearparts();
        break;
    case BV_FAST: b.speed = b.speed > 100 ? 100 : 300; break;
    // The square is the one readmouse noted on an earlier pass, as handle runs before it; -1 means
    // none.
    case BV_SPAWN:
        // Debugging only: it changes the battle being fought.
        if (dbglevel >= 1 && v.outx >= 0) heldstill([&v] { spawndebug(v.outx, v.outy); });
        break;
    case BV_BLAST:
        if (dbglevel >= 1 && v.outx >= 0)
            heldstill([&v] { blastsquare(-1, v.outx, v.outy, 9999, 1, 2, 128, -1, 0, 1, 4); });
        break;
    default:
        // Spell ids carry an offset of 10000 and may have either sign: 10012 and -10012 both show
        // spell 12.
        if (std::abs(id) > 10000 && std::abs(id) < 10000 + MAXSPELL) {
            heldstill([id] { spellcard(std::abs(id) - 10000); });
            break;
        }
        // The level stays for the frames that follow, which set their
        // view distances from it.
        if (id > BV_DETAIL && id <= BV_DETAIL + 9) {
            settings.battledetail = 2 * (id - BV_DETAIL);
            SetBattleDetail(settings.battledetail);
        }
        break;
    }
}

// Scales window pixels to the 800 by 600 box space and turns y over: in a 1600 by 1200 window,
// (400, 300) becomes (200, 450).
void mousevirtual(float *x, float *y)
{
    *x = screenw > 0 ? float(mouse.x) * 800 / float(screenw) : 0;
    *y = screenh > 0 ? float(screenh - mouse.y) * 600 / float(screenh) : 0;
}

void readmouse(float dt)
{
    viewerrec &v = viewer;
    int x, y;
    // x and y are set only when this is true, so each use below is guarded by onfield.
    bool onfield = fieldsquare(groundpick[0], groundpick[1], &x, &y);
    v.outx = v.outy = -1;
    float mx, my;
    mousevirtual(&mx, &my);
    int held = mouse.held;
    // A press off the field leaves shown at 0, so dragging it onto the field still opens the box.
    if ((held & 3) && !v.shown) {
        if (onfield) {
            heldstill([x, y] { sqinfo(x, y); });
        }
    } else if (held & 4) {
        // The rates die away unless the mouse goes on moving.
        v.turnrate = v.turnrate / (5 * dt + 1) + 0.75f * (mx - v.lastmx);
        // At 20 ms the old rate is divided by 1.1, and a move of 8 units takes 5.2 off it.
        v.tiltrate = v.tiltrate / (5 * dt + 1) - 0.65f * (my - v.lastmy);
        v.lastmx = mx, v.lastmy = my;
        MoveCamera(v.turnrate * dt, 0, v.tiltrate * dt);
    } else if (!held) {
        v.shown = 0;
        // Following the mouse while no button is down lets a drag start from no movement, without
        // a jump.
        v.lastmx = mx, v.lastmy = my;
        v.turnrate = v.tiltrate = 0;
        if (onfield) v.outx = x, v.outy = y;
    }
}

}  // namespace

int bviewframe()
{
    viewerrec &v = viewer;
    int id;
    do {
        v.frames++;
        if (v.paused) v.pausedframes++;
        NewBox();
        addkeys();
        uint32_t now = viewtime.now();
        uint32_t ms = v.lastframe ? now - v.lastframe : 0;
        // Time spent in a box or a slow frame would otherwise throw the camera far: a gap of 5,000
        // ms counts as 250.
        if (ms > 250) ms = 250;
        v.lastframe = now;
        addlines();
        id = RunScreen(0, 1);
        lightfield();
        handle(id);
        readmouse(float(ms) / 1000);
    } while (v.paused && btlstate.watching);
    return id;
}
