/*
 * Runs the frame loop behind the screens. RunScreen settles the scene mode once through enter,
 * then repeats: poll input, let the interface answer, draw, adapt the detail, swap, wait out the
 * frame time, and simulate. Simulation also runs for passes that are not drawn, by the
 * milliseconds left in frame.framems, which is why each path sets that first. Game content is
 * drawn through scenehooks. What lasts between calls sits in frame, skyfog, camera and scenemode,
 * and enter compares the mode with scenemode.last to see whether a scene must be set up.
 */
#include "gfx/frame/frame.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cmath>
#include <initializer_list>

#include "core/base/clock.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/state/btlstate.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/views.h"
#include "gfx/gl/glsetup.h"
#include "gfx/particles/grums.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/window/input.h"
#include "gfx/frame/scene.h"
#include "gfx/window/window.h"
#include "gfx/window/seam.h"

skyfogrec skyfog = {"", 0, GL_LINEAR, 10, 280, 1, {0, 0, 0, 1}, 0, 1024, 0};
float groundpick[2] = {-1, -1};
int backdropvariant = 3;
framerec frame = {0, 0, 100, 0, 1, 0, 0, 0, 1000, 1, 0, 0, 0, {800, 600, 0, 0}, {800, 600, 0, 0}, 0, 0, 0, -1};
scenehooksrec scenehooks;

// A hook that is not set is skipped and its arguments are not evaluated. The do-while makes the
// macro one statement, so it can follow an if without braces.
#define HOOK(name, ...)                                       \
    do {                                                      \
        if (scenehooks.name) scenehooks.name(__VA_ARGS__);    \
    } while (0)

// Modes 1, 3 and 9 share the terrain, sky and fog.
static bool battlescene(int mode) { return mode == 1 || mode == 3 || mode == 9; }
static bool onvoidplane() { return scenehooks.voidplane && scenehooks.voidplane(); }

static void setcamera(float x, float y, float z)
{
    camera.x = x;
    camera.y = y;
    camera.z = z;
}

// Mode 9's scene: a battle map with its sky and fog under the camera path.
static void buildbackdrop()
{
    // Loading a map draws from the game's generator and reseeds it; the
    // menu behind a screen must leave the game's numbers as they were.
    rngstaterec keep = rngstate;
    HOOK(backdrop, backdropvariant);
    rngstate = keep;
    ResetCamPath();
    SetCamPath(backdropvariant);
    skyfog.fog = 1;
    // The fog closes before the view distance cuts the ground off. A distance of 300 gives an end
    // of 120 and a start of 30; at 210 the end is 30 and the start is held at 10.
    float end = viewdistance - 180;
    if (end > 280) end = 280;
    skyfog.fogend = end;
    skyfog.fogstart = end * 0.25f > 10 ? end * 0.25f : 10;
    skyfog.fogperiod = 1024;
    skyfog.fogdensity = 1.0f;
    skyfog.fogmode = GL_LINEAR;
    skyfog.fogamp = 0;
    skyfog.skyoffset = 0;
    auto colour = [](float r, float g, float b) {
        skyfog.fogcol[0] = r, skyfog.fogcol[1] = g, skyfog.fogcol[2] = b, skyfog.fogcol[3] = 1;
    };
    if (backdropvariant == 3) {
        strcpyn(skyfog.sky, "dustsky1.tga", sizeof skyfog.sky);
        colour(0.74f, 0.53f, 0.37f);
    } else if (backdropvariant == 4) {
        // An empty sky name makes draw skip the sky box and swapandclear wipe the colour buffer,
        // so the background is the fog colour. The fog is therefore set close, from 0 to 80.
        skyfog.sky[0] = 0;
        colour(0.8f, 0.8f, 0.8f);
        skyfog.fogend = 80;
        skyfog.fogstart = 0;
    } else {
        strcpyn(skyfog.sky, "skybox1.tga", sizeof skyfog.sky);
        colour(0.55f, 0.64f, 0.69f);
    }
    FollowCamPath(0);
}

// The steps each call runs before its first frame; returns the mode the
// frames draw.
static int enter(int mode)
{
    if (mode == 5) mode = 10;
    if (mode == 0) mode = scenemode.last == -1 ? scenemode.deflt : scenemode.last;
    int last = scenemode.last;
    // Set-up runs just when the mode changes, so repeated calls for the same screen keep their
    // camera, particles and brightness.
    if (mode != last) {
        if (mode == 2 || mode == 6) HOOK(cleargrums);
        HOOK(clearparticles);
        if (scenehooks.worldmapmove) scenehooks.worldmapmove(0, 1);
        if (!battlescene(mode)) skyfog.fog = 0;
        if (mode == 8) {
            frame.mapbright = 0.9f;
            setcamera(0, 10, 0);
        } else {
            frame.mapbright = 1.0f;
            if (mode == 10) frame.flash = dvfrnd() * 30;
            // Modes 1 and 4 leave the camera where it was.
            if (mode != 1 && mode != 4) setcamera(0, 10, 0);
        }
        camera.pitch = camera.heading = camera.roll = camera.eyeheight = 0;
        camera.spare1 = camera.spare2 = 0;
        if (mode == 9) {
            if (settings.fastgrx || !settings.animbg) mode = 4;
            else buildbackdrop();
        }
        if (mode == 2) frame.countdown = 1000;
        if (mode == 1) {
            // Written as a negation so that a NaN position is replaced as well as one at or below
            // 0.
            if (!(camera.x > 0) || !(camera.z > 0)) {
                camera.x = 270;
                camera.z = 300;
            }
            camera.y = HfHeight(camera.x, camera.z);
            camera.eyeheight = 3.0f;
            camera.pitch = 21;
        }
    }
    if (mode == 2) camera.y = 100;

    // The fallbacks to the plain mode 4 come after the set-up above, so the pre-run that mode 2
    // just asked for has to be cancelled here.
    if (!settings.animbg && (mode == 2 || mode == 10)) {
        mode = 4;
        frame.countdown = 0;
    }
    if (settings.fastgrx && (mode == 7 || mode == 8)) mode = 4;
    if (mode == 4) {
        glClearColor(0, 0, 0, 0);
        glClear(last != 4 ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
        // An empty rectangle at the far corner: any real one wins the minimum in blackquad.
        for (float *r : {frame.tip, frame.lasttip}) r[0] = 800, r[1] = 600, r[2] = 0, r[3] = 0;
    }
    if ((mode == 6 || mode == 8) && last != 4 && last != 6 && last != 8) glClear(GL_DEPTH_BUFFER_BIT);

    // Holds the mode after the fallbacks, which is the one the next call is compared with.
    scenemode.last = mode;
    frame.entrywheel = GetWheel();
    // Set on the first call alone. Later calls count the time spent between them as part of their
    // first frame.
    if (frame.clock == 0) frame.clock = getticks();
    return mode;
}

static void blackquad()
{
    const float *a = frame.tip, *b = frame.lasttip;
    if (!(a[2] > 0) && !(b[2] > 0)) return;
    float x = a[0] < b[0] ? a[0] : b[0], y = a[1] < b[1] ? a[1] : b[1];
    float w = a[2] > b[2] ? a[2] : b[2], h = a[3] > b[3] ? a[3] : b[3];
    // The rectangles are in the 800 by 600 units of the interface and are stretched to the real
    // screen.
    float sx = screenw / 800.0f, sy = screenh / 600.0f;
    glColor4f(0, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(x * sx, y * sy);
    glVertex2f((x + w) * sx, y * sy);
    glVertex2f((x + w) * sx, (y + h) * sy);
    glVertex2f(x * sx, (y + h) * sy);
    glEnd();
    glColor4f(1, 1, 1, 1);
}

static void draw(int mode, int draw3d, int mx, int my)
{
    glViewport(0, 0, screenw, screenh);
    Set3D();
    glPushMatrix();
    HOOK(lightning, frame.framems / 1000.0f);

    bool fog = skyfog.fog && !settings.fastgrx && battlescene(mode);
    if (fog) {
        glFogfv(GL_FOG_COLOR, skyfog.fogcol);
        glFogf(GL_FOG_DENSITY, skyfog.fogdensity);
        glFogf(GL_FOG_START, skyfog.fogstart);
        float end = skyfog.fogend;
        if (skyfog.fogperiod > 0)
            end += skyfog.fogamp * std::sin(float(frame.clock % unsigned(skyfog.fogperiod)) * 6.283f /
                                             float(skyfog.fogperiod));
        glFogf(GL_FOG_END, end);
        glFogi(GL_FOG_MODE, skyfog.fogmode);
        glEnable(GL_FOG);
        // The clear at the end of the frame uses this colour, so where nothing is drawn the
        // background matches the fog.
        glClearColor(skyfog.fogcol[0], skyfog.fogcol[1], skyfog.fogcol[2], skyfog.fogcol[3]);
    } else {
        glDisable(GL_FOG);
        glClearColor(0, 0, 0, 0);
    }

    // Must come before the light is placed, because OpenGL transforms a light's position by the
    // matrix in force at that moment. The 0 as fourth value makes it a direction.
    CameraTransform();
    if (battlescene(mode)) VisibleTiles(frame.groundlow, frame.groundhigh);
    static const GLfloat lightpos[] = {0.1f, 1.0f, -1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightpos);

    bool ground = draw3d && !onvoidplane();
    if (battlescene(mode)) {
        if (ground) HOOK(terrain, settings.renderpath);
        HOOK(modelstate);
        HOOK(battlemarks, mode);
    }

    glEnable(GL_LIGHTING);
    if (battlescene(mode)) {
        if (draw3d && skyfog.sky[0]) {
            // The sky lies beyond the end of the fog and would vanish in it, so fog is off for
            // this one step.
            glDisable(GL_FOG);
            int row = int(camera.z - viewdistance);
            if (row < 1) row = 1;
            float low = scenehooks.rowminheight ? scenehooks.rowminheight(row) : 0;
            HOOK(skybox, 0.54f - (camera.y + camera.eyeheight - low) * 0.003f + skyfog.skyoffset);
            if (fog) glEnable(GL_FOG);
        }
        HOOK(overlays);
        if (draw3d) {
            if (settings.grass) HOOK(grass);
            HOOK(scenery);
        }
    }

    HOOK(particles);
    HOOK(floattexts);
    if (draw3d) HOOK(grums);
    // Reset on each drawn frame, so an old pick does not outlast a frame in which the pointer is
    // over a box or the button is held.
    groundpick[0] = groundpick[1] = -1.0f;
    if (mode == 1 && !(mouse.held & 4) && !SeamOverBox(float(mx), float(my)))
        HOOK(pickground, mouse.x, screenh - mouse.y);

    UnbindTex();
    glPopMatrix();
    Set2D();
    if (mode == 4 && settings.fastgrx) {
        blackquad();
    } else if (mode == 6 || mode == 8) {
        // At fastgrx 2 or more the map gets one of five bands, 0 to 4, per drawn frame; -1 asks
        // for no band.
        int band = settings.fastgrx >= 2 ? frame.strip : -1;
        HOOK(worldmap, frame.mapbright, band);
        if (band >= 0) frame.strip = (frame.strip + 1) % 5;
    } else if (mode == 10) {
        // The flash starts as the timer passes 0, at 0.3 + 0.15 = 0.45, and fades back to 0.3 by
        // -2 seconds, where pace sets a new wait of 15 to 45 seconds.
        float bright = frame.flash >= 0 ? 0.3f : 0.3f + 0.15f * std::sin((0.5f - frame.flash * 0.25f) * 3.1415f);
        HOOK(picture, bright, std::sin(frame.phase * 2 * 3.1415f));
    }

    HOOK(guiinput);
    frame.drawn++;
    frame.lastdrawnmode = mode;
    SeamFrameDrawn(mode);
}

static void adapt(uint32_t start)
{
    if (!frame.adaptive) return;
    float ms = float(getticks() - start);
    float target = 1000.0f / float(settings.fps > 0 ? settings.fps : 15);
    if (target < settings.minframems) target = float(settings.minframems);
    // At 25 frames a second the target is 40 ms: over 60 ms lowers the detail by 2, and 30 ms or
    // less raises it. A negative hold bars a rise for two seconds but allows further drops; a
    // positive one bars a drop for a quarter second.
    if (ms > 1.5f * target && frame.hold <= 0) {
        frame.detailpct = frame.detailpct - 2 < 80 ? 80 : frame.detailpct - 2;
        frame.hold = -2000;
    } else if (ms <= 0.75f * target && frame.hold >= 0) {
        frame.detailpct = frame.detailpct + 2 > 120 ? 120 : frame.detailpct + 2;
        frame.hold = 250;
    }
}

static void swapandclear(int mode, int draw3d)
{
    if (!frame.noswap) SDL_GL_SwapBuffers();
    if (battlescene(mode)) {
        // A sky that fills the screen paints over the old colours, so just the depth needs
        // clearing.
        bool skyfills = skyfog.sky[0] && !onvoidplane() && draw3d;
        glClear(skyfills ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (mode == 4) {
        if (!settings.fastgrx) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    } else if (mode != 6 && mode != 8 && mode != 10) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    GLError();
}

// Sleeps out the rest of the frame time and moves the clocks on.
static void pace(int mode)
{
    int elapsed = int(getticks() - frame.clock);
    if (elapsed < settings.minframems) {
        sleepms(settings.minframems - elapsed);
        elapsed = int(getticks() - frame.clock);
    }
    if (elapsed < 0) elapsed = 0;
    // The clock takes the whole elapsed time but framems at most 500, so after a stall of three
    // seconds the scene moves on by half a second and does not catch up later.
    frame.clock += unsigned(elapsed);
    frame.framems = elapsed > 500 ? 500 : elapsed;
    if (frame.hold > 0) frame.hold = frame.hold > elapsed ? frame.hold - elapsed : 0;
    else if (frame.hold < 0) frame.hold = -frame.hold > elapsed ? frame.hold + elapsed : 0;
    // One full turn takes 40,000 ms.
    frame.phase += float(elapsed) * 0.000025f;
    while (frame.phase >= 1) frame.phase -= 1;
    if (mode == 10) {
        frame.flash -= float(elapsed) / 1000.0f;
        if (frame.flash < -2) frame.flash = 15 + dvfrnd() * 30;
    }
    HOOK(wind, frame.framems / 1000.0f);
}

// What moves on after every frame, drawn or not; 1 when the world-map view
// changed.
static int simulate(int mode)
{
    float dt = frame.framems / 1000.0f;
    bool paused = scenehooks.paused && scenehooks.paused();
    if (!paused && mode != 2) HOOK(moveparticles, dt);
    if (mode == 8) {
        if (settings.fade) {
            // From 0.9 down to 0.6 takes about 1,050 ms.
            frame.mapbright -= frame.framems / 3500.0f;
            if (frame.mapbright < 0.6f) frame.mapbright = 0.6f;
        } else {
            frame.mapbright = 0.6f;
        }
    }
    if (mode == 2) {
        camera.z -= frame.framems * 0.0005f;
        HOOK(driftparticles, camera.z);
        frame.spawn -= frame.framems;
        if (frame.spawn < 1) {
            float x = camera.x + (dvfrnd() - 0.5f) * 16;
            float y = camera.y + (dvfrnd() - 0.5f) * 12;
            float r = 0.4f + dvfrnd() * 0.25f, g = 0.5f + dvfrnd() * 0.05f, b = 0.4f + dvfrnd() * 0.25f;
            int n = 75 + dvrnd(50);
            HOOK(burst, x, y, camera.z - 20, 2.75f, r, g, b, n, 0.7f);
            // Added and not set, so the overshoot carries over: at -20 the next burst comes after
            // 530 ms.
            frame.spawn += 550;
        }
    }
    if (mode == 1) KeyCamera(dt);
    int changed = 0;
    if (mode == 6) {
        if (scenehooks.worldmapmove && scenehooks.worldmapmove(dt, 0)) changed = 1;
        if (GetWheel() != frame.entrywheel) changed = 1;
    }
    if (mode == 9 && backdropvariant == 4) {
        HOOK(movegrums, dt);
        frame.spawn -= frame.framems;
        if (frame.spawn < 1) {
            setgrums(24, 73, 0.1f, -0.75f, 0, 10.0f);
            HOOK(addgrums, frame.framems > 1 ? frame.framems : 1, camera.x - 11, camera.y + 3, camera.z - 15, 20, 5,
                 22);
            // The next frame of a millisecond or more takes this below 1 again, so the stream is
            // fed nearly every frame, in amounts that follow the frame time.
            frame.spawn = 1;
        }
    }
    if (mode == 3 || mode == 9) FollowCamPath(dt);
    return changed;
}

int RunScreen(int wait, int mode)
{
    mode = enter(mode);
    int draw3d = 0;
    if (settings.fastgrx) draw3d = 0;
    else if (mode == 1) draw3d = bview.terrain;
    else if (battlescene(mode)) draw3d = settings.animbg;

    for (;;) {
        uint32_t start = getticks();
        // Asked on each pass, since adapt may have changed the detail in the one before.
        HOOK(viewdistances, settings.battledetail, frame.detailpct);
        // The pre-run and frames nobody sees take no line of a script.
        seam.hold = frame.countdown > 0 || frame.noswap;
        PollEvents();
        seam.hold = 0;
        // The interface works in 800 by 600 units: on a screen 1,024 wide, pixel 512 becomes 400.
        // A width of 0 gives 0 instead of a division by it.
        int mx = screenw > 0 ? GetMouseX() * 800 / screenw : 0;
        int my = screenh > 0 ? GetMouseY() * 600 / screenh : 0;
        int wheel = GetWheel();
        int buttons = GetMouseButtons();
        // The last rectangle is kept before the new one is emptied, so that blackquad can also
        // cover what the previous frame left.
        for (int i = 0; i < 4; i++) frame.lasttip[i] = frame.tip[i];
        frame.tip[0] = 800, frame.tip[1] = 600, frame.tip[2] = 0, frame.tip[3] = 0;

        int result = 0;
        // The pre-run takes no input. From 1,000 it makes 999 undrawn steps of 20 ms while the
        // window is active, about 20 seconds of particles, and the pass that reaches 0 is drawn.
        if (frame.countdown > 0) frame.countdown--;
        else if (scenehooks.guihandleinput)
            result = scenehooks.guihandleinput(frame.framems / 1000.0f, mx, my, wheel, buttons, 1);

        if (result != 0) {
            // An answer ends the call, so no time passes in the simulate step that still follows.
            frame.framems = 0;
        } else if (!windowactive) {
            pace(mode);
        } else if (frame.countdown > 0) {
            frame.framems = 20;
        } else {
            draw(mode, draw3d, mx, my);
            adapt(start);
            swapandclear(mode, draw3d);
            pace(mode);
        }
        int changed = simulate(mode);
        // A moved map view or reloaded graphics also ends a waiting call, then with 0, so the
        // caller gets control without an answer from the interface.
        if (result != 0 || changed || glreloaded) {
            glreloaded = 0;
            return result;
        }
        if (!wait && frame.countdown <= 0) return 0;
    }
}
