// The viewer's answers to the engine's hooks: redraws and their pacing,
// the waits, the black frame and music around a battle, the camera's
// start, and the view's state reset for each battle.
#include "ui/battle/viewer.h"

#include <cmath>
#include <cstring>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "battle/view/btlview.h"
#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/state/btlstate.h"
#include "core/state/gameinfo.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/overlays.h"
#include "gfx/particles/particles.h"
#include "gfx/sound/sound.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/window/seam.h"
#include "gfx/window/window.h"
#include "ui/battle/effects.h"
#include "ui/battle/floattext.h"
#include "ui/toolkit/gui.h"

viewerrec viewer = {};
viewtimerec viewtime = {getticks, sleepms, -1};

int viewframems()
{
    int ms = viewtime.framems >= 0 ? viewtime.framems : settings.minframems;
    return ms > 0 ? ms : 1;
}

// The engine calls only while watched; the viewer answers only with a
// window to draw in.
static bool drawing() { return btlstate.watching && HaveGLWindow(); }

static int redraw()
{
    if (!drawing()) return 0;
    battleclock();
    drawbattlescene();
    int id = bviewframe();
    ClearOverlays();
    return id;
}

// A drawn step of the missiles: the scene, then the missiles' billboards
// the step adds, then the frame that shows them.
static void msscene()
{
    if (!drawing()) return;
    battleclock();
    drawbattlescene();
}

// Under a script the missiles are paced by their frames, not by time: each
// frame of theirs stands for 250 ms of flight, the most their animation
// falls behind on a slow machine, and nothing waits. A flight then takes
// the same frames on any machine, and a volley's seconds a few of them.
static uint32_t msframes = 0;
static uint32_t missileclock() { return seam.active ? 250 * msframes : viewtime.now(); }

static void msframe()
{
    msframes++;
    if (!drawing()) return;
    bviewframe();
    ClearOverlays();
}

static void tick(int frames)
{
    if (!drawing()) return;
    if (viewtime.now() - viewer.lastframe >= uint32_t(frames * viewframems())) redraw();
    else viewer.skipped++;
}

static void delay(int ms)
{
    if (!drawing() || ms < 0) return;
    uint32_t start = viewtime.now();
    do {
        redraw();
    } while (drawing() && viewtime.now() - start < uint32_t(ms));
}

static void wait(uint32_t start, int ms)
{
    if (!drawing()) return;
    for (;;) {
        uint32_t now = viewtime.now();
        // A clock that wrapped below the start ends the wait.
        if (now < start || now - start >= uint32_t(ms)) return;
        viewtime.sleep(1);
    }
}

static uint32_t viewnow() { return viewtime.now(); }

// The music of the game's era, faded in over whatever played.
static void eramusic(float fade)
{
    if (!soundopen) return;
    sound_fade(-1, -1, 0, fade);
    if (settings.battlemusic && settings.musicvol > 0)
        sound_play(randmusic(gameinfo.era), settings.musicvol, 128, 0);
}

static void begin()
{
    if (!HaveGLWindow()) return;
    NewBox();
    RunScreen(0, 4);
    eramusic(-0.33f);
}

static void reset()
{
    clearfloattexts();
    ForgetLitVerts();
    viewerrec &v = viewer;
    v.paused = 0;
    v.lastframe = v.scenetime = 0;
    v.tickcount = 20;
    v.tick = 0;
    v.bubble = 0;
    v.outx = v.outy = -1;
    v.shown = 0;
    v.turnrate = v.tiltrate = 0;
    v.flash.active = 0;
    orbx = orbz = -9999;
}

static void hold()
{
    if (!drawing()) return;
    delay(1500);
    eramusic(-0.2f);
}

static void end()
{
    viewer.paused = 0;
    viewer.outx = viewer.outy = -1;
    // The screens after a battle write in their own colour again.
    if (viewer.textset) memcpy(box.textcol, viewer.textcol, sizeof box.textcol);
    viewer.textset = 0;
}

bool fieldsquare(float gx, float gz, int *x, int *y)
{
    if (gx < 0 && gz < 0) return false;
    int sx = int(std::floor((gx - bgoriginx) * 2 + 0.5f)), sy = int(std::floor((gz - bgoriginz) * 2 + 0.5f));
    if (sx < 0 || sy < 0 || sx >= bgsize.w || sy >= bgsize.h) return false;
    *x = sx, *y = sy;
    return true;
}

// Whether a point at eye distance lies inside the view of a camera at
// (cx, cy, cz) looking down by pitch degrees along -z.
static bool inview(float aspect, float cx, float cy, float cz, float pitch, float px, float py, float pz)
{
    float dx = px - cx, dy = py - cy, dz = pz - cz;
    float a = pitch * 3.14159265f / 180;
    float vy = dy * std::cos(a) - dz * std::sin(a);
    float vz = dy * std::sin(a) + dz * std::cos(a);
    float depth = -vz;
    if (depth <= 1) return false;
    float t = std::tan(30 * 3.14159265f / 180) * 0.95f;
    return std::fabs(dx / depth) <= t * aspect && std::fabs(vy / depth) <= t;
}

void camerastartpoint(float aspect, float *x, float *z)
{
    float ox = bgoriginx, oz = bgoriginz, w = bgsize.w / 2.0f, d = bgsize.h / 2.0f;
    *x = ox + w / 2;
    float maxz = hfield.depth > 10 ? float(hfield.depth - 5) : oz + d + 1000;
    float corners[4][2] = {{ox, oz}, {ox + w, oz}, {ox, oz + d}, {ox + w, oz + d}};
    for (float cz = oz + d; cz <= maxz; cz += 0.5f) {
        float eye = HfHeight(*x, cz) + 3;
        bool all = true;
        for (const auto &c : corners)
            if (!inview(aspect, *x, eye, cz, 21, c[0], HfHeight(c[0], c[1]), c[1])) all = false;
        *z = cz;
        if (all) return;
    }
    *z = maxz;
}

// Where the first frame of the battle looks from: the same place the
// frame's entry to the battle scene puts a camera, with its height.
static void camerastart()
{
    if (!HaveGLWindow()) return;
    float x, z;
    camerastartpoint(screenh > 0 ? float(screenw) / float(screenh) : 4.0f / 3, &x, &z);
    camera.x = x;
    camera.z = z;
    camera.y = HfHeight(x, z);
    camera.eyeheight = 3;
    camera.pitch = 21;
    camera.heading = camera.roll = 0;
    MoveCamera(0, 0, 0);
    viewer.startx = camera.x, viewer.startz = camera.z;
}

static int paused() { return btlstate.watching && viewer.paused; }

int viewgetready(int defender, int attacker, int showland);
void viewmarks(int mode);

[[maybe_unused]] static const int hooked =
    (btlview.draw = redraw, btlview.tick = tick, btlview.delay = delay, btlview.clock = viewnow, btlview.wait = wait,
     btlview.begin = begin, btlview.camerastart = camerastart, btlview.getready = viewgetready, btlview.hold = hold,
     btlview.end = end, btlview.reset = reset, btlview.unittext = viewunittext, btlview.dmgtext = viewdmgtext,
     btlview.marks = viewmarks, scenehooks.lightning = lightningfx, scenehooks.floattexts = drawfloattexts,
     scenehooks.paused = paused, btlview.msscene = msscene, btlview.missile = drawmissile, btlview.msframe = msframe,
     btlview.flash = viewflash, btlview.msclock = missileclock, 0);
