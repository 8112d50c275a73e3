// The progress screen shown while a long job runs (hosting, the computer
// players, battles, game creation): a title, a pulsing label and a tip.
// In text-only mode nothing is shown and nothing is drawn.
#pragma once

struct hostprogressrec {
    char title[500];
    char label[200];
    char tip[2000];
    int tipshown;
    int lastdraw;     // program clock, ms
    int open;
    float pulse;      // the label's opacity, 0.3..1
    float pulsestep;  // per second
    int redraws;      // frames drawn since the screen opened
};
extern hostprogressrec hostprogress;

// The model drawn behind screens, -1 none: 3 while the progress screen is
// shown, -1 when it opens and when it closes. No frame draws it yet.
extern int backdropmodel;

// Opens the screen; with tip set a random tip goes with it.
void startprogress(const char *title, int tip);
// A non-empty label other than "refresh" replaces the label; "refresh"
// redraws at once; otherwise a redraw comes at most every 50 ms.
void progress(const char *label);
// Closes the screen: the screens fade in again, the backdrop model goes.
void endprogress();
