// The preference screens: the Preferences menu, the video screen with its
// sub-screens (texture filtering, tree quality, full-screen resolution,
// battle graphics detail) and the audio screen; and the frame-rate
// benchmark of the battle scene that the first start and the detail screen
// run. Each screen is a modal loop; the video and audio screens write the
// preferences file when left.
#pragma once

void preferences();
void videoprefs();
void audioprefs();
void filterprefs();
void treeprefs();
void resolutionprefs();
void battlegfxprefs();

// Frames per second of the battle scene along camera path 3 at full detail,
// drawn for ms milliseconds after a first frame that is not counted; with
// hidden set the frames are drawn but never shown.
float BenchmarkFPS(int ms, int hidden);

// The sound system when the audio screen was first opened in this run, -1
// not yet: the mixer was started at start-up unless it was 0.
extern int firstsoundsystem;

// The mod preferences screen the menu's "Mod preferences" opens, set by
// the screen's owner; while null the row does nothing.
extern void (*modprefsscreen)();
