// The battle viewer: a battle drawn while the engine fights it. Every unit
// stands as a sprite on its square of the 3D field, the last battle
// messages and floating numbers show, and the player may pause, speed up,
// stop watching or leave a replay, inspect a square and move the camera.
// The engine reaches it only through battle/view's hooks, set here; it
// changes nothing the battle reads and draws only from the drawing state
// of the visual generator.
#pragma once

#include <cstdint>

// The view's own state, one battle at a time.
struct viewerrec {
    int paused;
    uint32_t lastframe;  // clock of the last interactive frame, 0 none yet
    uint32_t now;        // the clock of this redraw (ms)
    int phase;           // (now / 256) mod 4
    float blink;         // 0..1..0 over 2,048 ms
    int tick;            // 1 in the scene update whose countdown ran out
    int tickcount;       // 5-ms units to the next tick
    uint32_t scenetime;  // clock of the last scene update, 0 none
    int bubble;          // 0..15 in deep-sea battles
    int outx, outy;      // the square under the mouse, -1 none
    int shown;           // a click showed a square's units; until the buttons are up
    float turnrate, tiltrate;  // of a middle-button drag
    float lastmx, lastmy;
    int blocked;         // the blocked squares marked
    int textset;         // the battle's text colour is in use...
    float textcol[4];    // ...and this the GUI's before it
    struct {
        int active;
        float elapsed, duration;  // seconds
        int r, g, b;
    } flash;
    float startx, startz;  // where the camera started over this field
    // Since the program started: interactive frames (and those of them
    // paused), scene updates, ticks that found it too early to draw,
    // floating texts shown. A battle fought unwatched adds to none.
    long frames, pausedframes, scenes, skipped, texts;
};
extern viewerrec viewer;

// The clock the viewer paces by: the program's own unless a test puts in
// a clock of its own; framems < 0 takes the program's frame time.
struct viewtimerec {
    uint32_t (*now)();
    void (*sleep)(int ms);
    int framems;
};
extern viewtimerec viewtime;
// The frame time battletick waits for (ms).
int viewframems();

// Ids of the view's keys.
enum {
    BV_GRID = 1,
    BV_LEAVE = 2,
    BV_PAUSE = 3,
    BV_BLOCKED = 4,
    BV_CAMLOG = 5,
    BV_FREECAM = 6,
    BV_TERRAIN = 7,
    BV_SKIP = 8,
    BV_FAST = 9,
    BV_DETAIL = 20,  // + 1..9
    BV_SPAWN = 30,
    BV_BLAST = 31,
};

// The clock of this redraw: now, phase and blink.
void battleclock();
// The scene update of one redraw: the units as billboards, their
// animations run down, the floating texts moved.
void drawbattlescene();
// The units of square (x, y) as billboards in the overlay list.
void drawunitsinsq(int x, int y, int step);
// One interactive frame, repeated while paused: the activated id.
int bviewframe();
// The outline of the square under the mouse.
void drawsqoutline();
// The flash of a blast played over the scene's fog for the frame's
// seconds.
void lightningfx(float seconds);
// Asks for a monster and a number and puts them on the square as
// temporary units (debugging).
void spawndebug(int x, int y);
// The square of the field under a ground point, false off the field.
bool fieldsquare(float gx, float gz, int *x, int *y);
// Where the camera starts over the field: its centre, behind the near
// edge, as far back as the field's four corners need at this aspect, held
// by the camera's own bounds.
void camerastartpoint(float aspect, float *x, float *z);
// The sprite a unit is drawn with and its width (negative: mirrored), its
// height in world units.
int unitsprite(int unr, float *w, float *h);
