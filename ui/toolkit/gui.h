// The GUI toolkit every screen is built with: the box and its items
// (ui/toolkit/box.h), the areas they are laid out into, drawn and hit-tested
// through (ui/toolkit/areas.h), its start values and its sounds.
#pragma once

#include "ui/toolkit/areas.h"
#include "ui/toolkit/box.h"

// Sample numbers of the hover, click and toggle sounds (-1 none) and their
// volumes (1..255).
void SetGUISounds(int hover, int click, int toggle);
void SetGUISoundVolumes(int hover, int click, int toggle);
enum { SND_HOVER, SND_CLICK, SND_TOGGLE };
// Plays one of the three at pan 128, not looped.
void GUISound(int which);

struct guistartrec {
    int scrollstyle;  // bar style of boxes taller than the screen
    int fade;         // the Fade effect: frames and pop-ups fade in
    int fastgrx;      // the fastest-graphics level
};
extern guistartrec guistart;
