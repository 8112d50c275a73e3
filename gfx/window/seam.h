// The script seam: a file named by SOV3_EVENTS (or, in process, a string)
// plays keys, clicks and waits into the window as a player would, and takes
// shots and layout dumps of the frames drawn. Every screen test drives the
// real program through it.
#pragma once

#include <cstdio>

struct seamrec {
    int hold;    // set by the frame function around frames that take no line
    int active;  // a script is loaded (fatal shows no box)
};
extern seamrec seam;

// What the seam reads of the GUI toolkit. The toolkit fills these; until it
// does, lines that need them fault with "no toolkit". Rectangles are in
// virtual units (800 x 600, y up, x and y the lower-left corner).
struct seambox {
    const char *title;
    float x, y, w, h;
    int scroll;
    int drawn;  // drawn at least once since it was placed
};
struct seamarea {
    int live;   // 0: a free slot, skipped
    int kind, id;
    float x, y, w, h;
    int group;
    const char *text;  // "" none
    int drawn;  // drawn in the last frame
};
struct toolkithooksrec {
    // The box placed last; 0 when there is none.
    int (*box)(seambox *out);
    // Area slot i; 0 past the last slot.
    int (*area)(int i, seamarea *out);
};
extern toolkithooksrec toolkit;

// An in-process test's hook, called by the line `mark NAME` with the
// screen up.
extern void (*seammark)(const char *name);

// Reads SOV3_EVENTS, once, when the window opens. A bad line ends the
// program ("SOV3_EVENTS line %d: %s").
void SeamOpen();
// Loads a script from a string (replacing any), as SOV3_EVENTS would; null
// or "" drops the script.
void SeamScript(const char *text);
// Runs the script's lines up to one that takes a frame (PollEvents calls it
// first, unless seam.hold).
void SeamRun();
// Whether a real key or mouse event is to be dropped: the script has input
// lines still to run.
int SeamDropsReal();
// Marks an event as the script's.
constexpr int SEAMWHICH = 0xe5;
// The frame function, after the GUI is drawn and before the swap: takes the
// shots and dumps asked for and notes the mode drawn.
void SeamFrameDrawn(int mode);
// Whether a virtual point lies inside the placed box.
int SeamOverBox(float x, float y);
// The toolkit calls it after placing a box anew: with SOV3_LAYOUT set, the
// layout is appended to that file.
void SeamBoxPlaced();
// Writes the layout of the box placed last (0 with no toolkit).
int SeamDump(FILE *f);
// The number of the script line running now (0 none) and whether the
// script has run out.
int SeamLine();
int SeamDone();
