// The frame function every screen runs: input polled, the GUI asked, the 3D
// scene of the scene mode and the GUI drawn, the buffers swapped, the frame
// paced and the animated things of the scene moved on.
#pragma once

#include <cstdint>

// `wait` 0 draws one frame and returns 0 (the mode-2 pre-run aside);
// otherwise frames repeat until the GUI answers (its id: > 0 a left
// activation, < 0 a right click), the world-map view changes or the GL
// objects were reloaded (then 0).
int RunScreen(int wait, int mode);

// The sky and fog of the 3D scenes, filled per battle province by the
// battle set-up and by the menu backdrop.
struct skyfogrec {
    char sky[100];  // sky picture, "" no sky box
    int fog;        // fog on
    int fogmode;    // GL enum
    float fogstart, fogend, fogdensity;
    float fogcol[4];
    float fogamp;   // the fog end swings by this much...
    int fogperiod;  // ...over this many ms (a power of two)
    float skyoffset;  // added to the sky's horizon
};
extern skyfogrec skyfog;

// The ground point under the mouse in the battle scene, (-1, -1) none.
extern float groundpick[2];

// Which scene mode 9 builds: 3 city, 4 snowy city, others plain.
extern int backdropvariant;

struct framerec {
    uint32_t clock;     // end of the last paced frame; 0 not started
    int framems;        // time the last frame moved things on, 0..500
    int detailpct;      // adaptive detail, 80..120
    int hold;           // ms the detail stays put (negative after a step down)
    int adaptive;       // adapt the detail to the frame rate
    int noswap;         // frames are drawn but not shown (the frame-rate benchmark)
    int countdown;      // frames of the mode-2 pre-run left
    int strip;          // world-map band drawn by the fastest setting, 0..4
    int spawn;          // ms to the next burst of modes 2 and 9
    float mapbright;    // world-map brightness
    float phase;        // background picture drift, 0..1
    float flash;        // seconds to the background picture's next flash
    int entrywheel;     // the wheel counter when the call began
    // Tooltip rectangles in virtual units (800, 600, 0, 0 none): the GUI
    // writes this frame's into tip; the last frame's is kept in lasttip.
    float tip[4], lasttip[4];
    // The lowest ground of the battle map loaded and its highest raised
    // by 10, as its loader stores them.
    float groundlow, groundhigh;
    int drawn;          // frames drawn, for those who count them
    int lastdrawnmode;  // scene mode of the last frame drawn, -1 none
};
extern framerec frame;

// What the frame function calls of other parts of the program. A null hook
// is a step with nothing to do (yet); each owner sets its hooks, so the
// frame function includes nothing of the layers above it.
struct scenehooksrec {
    // The GUI toolkit: hit-testing and input (result as RunScreen returns
    // it), then drawing the box.
    int (*guihandleinput)(float dt, int x, int y, int wheel, int buttons, int flag);
    void (*guiinput)();
    // Battle detail distances for this frame (level, percentage).
    void (*viewdistances)(int level, int pct);
    // The battle view: lightning advanced; terrain (render path); the model
    // drawing state; grid, selected square and blocked squares; the lowest
    // ground of a heightfield row; grass and scenery (visibletiles and the
    // camera say where); floating texts; ground picking at a mouse point
    // in window pixels (fills groundpick); paused; on the void plane.
    void (*lightning)(float dt);
    void (*terrain)(int renderpath);
    void (*modelstate)();
    void (*battlemarks)(int mode);
    float (*rowminheight)(int row);
    void (*grass)();
    void (*scenery)();
    void (*floattexts)();
    void (*pickground)(int sx, int sy);
    int (*paused)();
    int (*voidplane)();
    // Sky box at the horizon argument; the deferred billboards.
    void (*skybox)(float horizon);
    void (*overlays)();
    // Particles: drawn; the small billboard flakes drawn and moved; moved by
    // dt seconds; all cleared; the flakes cleared; one burst; the mode-2
    // drift against the camera's z; flakes added in a box.
    void (*particles)();
    void (*grums)();
    void (*movegrums)(float dt);
    void (*moveparticles)(float dt);
    void (*clearparticles)();
    void (*cleargrums)();
    void (*burst)(float x, float y, float z, float radius, float r, float g, float b, int count, float size);
    void (*driftparticles)(float camz);
    void (*addgrums)(int n, float x, float y, float z, float sx, float sy, float sz);
    // The world map: drawn at its centre and zoom with a brightness (band
    // -1 all, else 0..4 of five 120-unit bands); panned and zoomed for dt
    // seconds, 1 when the view changed (reset: forget the mouse pan).
    void (*worldmap)(float brightness, int band);
    int (*worldmapmove)(float dt, int reset);
    // The background picture of mode 10 at a brightness and drift.
    void (*picture)(float brightness, float s);
    // Mode 9's backdrop: loads the variant's battle map and colours it.
    void (*backdrop)(int variant);
    // Wind moved on by dt seconds.
    void (*wind)(float dt);
};
extern scenehooksrec scenehooks;
