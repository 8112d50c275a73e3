// The GUI toolkit's start values and sounds.
#pragma once

void SetGUISounds(int hover, int click, int toggle);
void SetGUISoundVolumes(int hover, int click, int toggle);

struct guistartrec {
    int scrollstyle;  // bar style of boxes taller than the screen
    int fade;
    int fastgrx;
};
extern guistartrec guistart;
