/*
 * Brings the program up in one fixed sequence and then hands over to start. Settings are built in
 * layers, with defaults first, then the configuration, then the command line, so a later source
 * overrides an earlier one. Window, sound, content and the temporary directory follow, each
 * relying on the settings being final. The first run with a window may also measure the frame
 * rate, choose the graphics settings from it and save them. Several paths leave through fatal with
 * an empty message, which is used here as an ordinary exit.
 */
#include "app/startup.h"

#include <cstdio>
#include <cstring>

#include "battle/setup/battlemap.h"
#include "core/state/btlstate.h"
#include "core/content/loadall.h"
#include "core/base/dbg.h"
#include "core/base/clock.h"
#include "core/content/casterspells.h"
#include "core/base/config.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/base/fatal.h"
#include "core/state/lands.h"
#include "core/mods/mods.h"
#include "core/content/monmagic.h"
#include "core/base/options.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/signals.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/glsetup.h"
#include "gfx/frame/scene.h"
#include "gfx/sound/sound.h"
#include "gfx/sprites/trs.h"
#include "gfx/terrain/detail.h"
#include "gfx/window/window.h"
#include "net/packet/packet.h"
#include "ui/net/clientscreens.h"
#include "ui/tools/perftest.h"
#include "ui/prefs/prefs.h"
#include "ui/toolkit/gui.h"
#include "app/dispatch.h"

// A leading dash is tested before a pending value, so a value that starts with a dash is read as
// switches. A bare word is the value of the switch before it if one is pending, otherwise the game
// name; with several names the last one stays.
void readcommandline(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (a[0] == '-' && a[1] == '-') {
            parsearg(a);
        } else if (a[0] == '-') {
            // "-wm" is "-w" then "-m", even while a value is pending.
            for (int k = 1; a[k]; k++) {
                // parsearg takes a string, so each letter is rebuilt as a dash, the letter and the
                // closing zero.
                char one[3] = {'-', a[k], 0};
                parsearg(one);
            }
        } else if (argpending()) {
            parsearg(a);
        } else {
            strcpyn(settings.gamename, a, sizeof settings.gamename);
        }
    }
}

// Lowers a refused fullscreen mode to 800x600, then 640x480; never raises it.
static void fitvideomode()
{
    // Width and height are lowered separately: a refused 1280x600 becomes 800x600, and if that is
    // refused too, 640x480. The mode is tested before each lowering, so an accepted one is left as
    // it is.
    static const int fallback[2][2] = {{800, 600}, {640, 480}};
    for (const auto &m : fallback) {
        if (TestVideoMode(settings.fsw, settings.fsh, settings.colordepth) > 0) return;
        if (settings.fsw >= m[0]) settings.fsw = m[0];
        if (settings.fsh >= m[1]) settings.fsh = m[1];
    }
}

// Measures twice and, unless the second run was slower, a third time, because the rate may still
// be climbing. Runs of 20 and 18 keep 20; runs of 20 and 24 take whatever the third run gives.
static float bestfps()
{
    float fps = BenchmarkFPS(250, 1);
    float f = BenchmarkFPS(250, 1);
    if (!(f < fps)) fps = BenchmarkFPS(250, 1);
    // Only a machine above 3 frames a second goes through another round; a slower one is spared
    // the wait.
    if (fps > 3.0f) {
        f = BenchmarkFPS(250, 1);
        if (!(f < fps)) fps = BenchmarkFPS(250, 1);
    }
    return fps;
}

static void firststartbenchmark();

int sov3main(int argc, char **argv)
{
    catchsignals();
    dbglevel = 0;
    defaultsettings();
    dbgreset();
    srand_time();
    seedrnd_time();
    setpaths();
    readconfig();
    // Cleared between the configuration and the command line, so only switches of this run can set
    // the nation controls.
    memset(settings.nationctl, 0, sizeof settings.nationctl);
    readcommandline(argc, argv);

    // A check needs no window, and text mode in turn needs no sound, so these two lines must keep
    // their order.
    if (settings.verify) settings.textonly = 1;
    if (settings.textonly) settings.soundsystem = 0;

    dbgprint1("\n-------------------------\n");
    dbgprint1("----- SOVRANTS ---------\n");
    dbgprint1("-------------------------\n\n");
    dbgprint1("Version %s (%d)", "version 3.04", 304);
    dbgprint1("dbglevel %d", dbglevel);
    dbgprint1(" pc_endian");
    dbgprint1("\n");

    utilinit();

    dbgprint1("datapath='%s'\n", datapath);
    dbgprint1("confpath='%s'\n", confpath);
    dbgprint1("savepath='%s'\n", savepath);
    dbgprint1("modpath='%s'\n", modpath);
    dbgprint1("mappath='%s'\n", mappath);
    dbgprint1("localmappath='%s'\n", localmappath);
    dbgprint1("temppath='%s'\n", temppath);

    makemoddir();
    initspr(datapath);

    if (!settings.textonly) {
        char icon[PATHLEN];
        snprintf(icon, sizeof icon, "%s/horror_32x32.bmp", datapath);
        SetIconPath(icon);
        // Must run before w and h are read below, since it may lower the fullscreen size.
        fitvideomode();
        int w = settings.fullscreen ? settings.fsw : settings.winw;
        int h = settings.fullscreen ? settings.fsh : settings.winh;
        if (!OpenWindow("Sovrants 3", w, h, settings.colordepth, settings.depthbits, 1, settings.fullscreen))
            fatal("Failed to init OpenGL");
        SetFullscreenSize(settings.fsw, settings.fsh);
        SetWindowSize(settings.winw, settings.winh);
        InitGLStuff();
        // The network's waits keep the window alive with real frames, and
        // its questions are the window's boxes.
        netframe = RunScreen;
        installnetscreens();
    }

    if (settings.soundsystem != 0) {
        dbgprint1("-- sound_init --\n");
        sound_init(settings.soundsystem, datapath);
    }
    // The volumes and interface sounds are set even when sound_init was skipped.
    sound_mastervol(50);
    SetGUISounds(-1, 6, 5);
    SetGUISoundVolumes(settings.clickvol, settings.clickvol, settings.clickvol);

    guistart.scrollstyle = 2;
    guistart.fade = settings.fade;
    guistart.fastgrx = settings.fastgrx;

    loadgamecontent();
    defaultgeneral();
    SetBattleDetail(settings.battledetail);

    // The grid is switched on at level 1 exactly, while the menu scene stops moving at level 1 and
    // above.
    if (settings.fastgrx == 1) bview.grid = 1;
    if (settings.fastgrx >= 1) animmenuscene = 0;

    // Text mode has no menu to fall back on, so some switch must say what to do. A check is let
    // through as well, because it turned text mode on itself above.
    if (settings.textonly && settings.netmode != 1 && !settings.makemap[0] && !settings.hostmode &&
        !settings.superhost && !settings.verify)
        fatal("Text only mode can only be used with --tcpserver, --makemap or --host");

    // Runs ahead of general_init, so the temporary directory has not been made when this exit is
    // taken.
    if (settings.perftest) {
        PerformanceTest();
        fatal("");
    }

    // Clears the game state and makes the temporary directory, both of which must be done before
    // start creates or plays a game.
    general_init();

    // Needs the open window, and runs only while the battle detail or the render path is still
    // unset (-1).
    if (settings.fastgrx == 0 && !settings.textonly && (settings.battledetail == -1 || settings.renderpath == -1))
        firststartbenchmark();

    start();
    return 0;
}

// Draws a plain battle scene at fixed settings, times it and derives the detail level from the
// result. 50 frames a second give detail 12 and filtering 3, 30 give 10 and filtering 3, 17 give
// 10 with filtering unchanged, and 4 give 8 with the animated background off.
static void firststartbenchmark()
{
    // Grass is off while measuring. The old value is kept here, since -1, meaning no choice made,
    // is tested for again below.
    int grass = settings.grass;
    settings.battledetail = 10;
    settings.grass = 0;
    // The benchmark scene is a neutral plain in the scratch land.
    batland = 0;
    geo[0].spec = 0;
    land[0].scale[2] = 0;
    land[0].scale[3] = 0;
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/battlemaps/plain0.d3m", datapath);
    LoadBackdropMap(path, 1, 1);

    float fps = bestfps();
    // The scene was no battle.
    batland = -1;
    dbgprint1("Benchmark, fps %f (renderpath %d)\n", fps, settings.renderpath);

    settings.grass = grass;
    if (fps >= 15) {
        settings.battledetail = fps >= 45 ? 12 : 10;
    } else {
        // Only an unset grass setting is turned off; an explicit choice stays even on a slow
        // machine.
        if (grass == -1) settings.grass = 0;
        if (fps < 5) settings.animbg = 0;
        settings.battledetail = 8;
    }
    if (fps >= 20) settings.filtering = 3;
    // Saves the chosen values along with the other settings, so that later starts can read them
    // back.
    writeconfig();
}
