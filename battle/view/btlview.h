// What the battle engine asks of whoever draws a battle while it is fought:
// the redraws and waits between its steps, the announcement, the numbers
// floating over the units. The viewer (ui/battle) fills the hooks as the
// program loads and answers only with a window open; with a hook unset or
// the battle not watched each call here does nothing, so that a battle
// fights the same whether anyone looks or not. Nothing here changes the
// battle or draws from the game's generator.
#pragma once

#include <cstdint>

struct btlviewhooks {
    // One redraw of the battle: the id the frame activated, 0 none.
    int (*draw)();
    // A redraw when that many frame times have passed since the last one.
    void (*tick)(int frames);
    // Redraws until ms milliseconds have passed.
    void (*delay)(int ms);
    // The viewer's clock (ms), and a wait until ms have passed since start
    // by it (ending early should the clock wrap).
    uint32_t (*clock)();
    void (*wait)(uint32_t start, int ms);
    // The black frame and the battle music before the map is loaded; the
    // camera's start over the loaded field; the announcement (1 unless it
    // was left by the toolkit's cancel); the 1.5 s hold of the aftermath
    // with its music; the end of a battle, fought or broken off.
    void (*begin)();
    void (*camerastart)();
    int (*getready)(int defender, int attacker, int showland);
    void (*hold)();
    void (*end)();
    // A new battle: its floating texts and the view's own state emptied.
    void (*reset)();
    // A text over a unit, a number of points lost at a point of the field.
    void (*unittext)(int unit, float r, float g, float b, float a, float fade, const char *text);
    void (*dmgtext)(float x, float z, int number);
    // What the frame draws over the grid in the battle scenes.
    void (*marks)(int mode);
    // The missiles' animation while watched: the clock and scene update of
    // one drawn step, a missile's flight or impact drawn in it, the frame
    // that shows the step; the flash of a blast kind.
    void (*msscene)();
    void (*missile)(int slot);
    void (*msframe)();
    void (*flash)(int kind);
    // The clock (ms) the missiles' steps are paced by; unset, the viewer's.
    // A clock that only their drawn frames move on never waits.
    uint32_t (*msclock)();
};
extern btlviewhooks btlview;

// The engine's calls; each returns at once unless the battle is watched.
int drawbattle();
void battletick();
void battletick5();
void battledelay(int ms);
// The clock the step and strike waits are measured by (0 unwatched), and
// the wait itself.
uint32_t viewclock();
void viewwait(uint32_t start, int ms);
int getready(int defender, int attacker, int showland);
void unittext(int unit, float r, float g, float b, float a, float fade, const char *text);
void dmgtext(float x, float z, int number);
// The view's flash for blast kinds -3..-8 (only while watched).
void blastflash(int kind);

// Where the unit stands on the field, from its square and its slot there:
// (-1, -1) for a unit not on the field.
void unitpos(int unit, float *x, float *z);

// A unit's place and hit points before something may hurt it, and the
// points it lost floating where it stood: only while watched, since a
// blow may take it off the field.
struct viewspot {
    float x = -1, z = -1;
    int hp = 0;
};
viewspot spotof(int unit);
void showloss(const viewspot &s, int unit);
