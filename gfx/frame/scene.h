// State of the frame function that other subsystems set.
#pragma once

// Animates the scene behind the main menu.
extern int animmenuscene;

// The scene the frame function draws behind the screens: the mode it drew
// last (-1 none) and the mode it falls back to when asked to keep the scene
// with no last mode.
struct scenemoderec {
    int last;
    int deflt;
};
extern scenemoderec scenemode;

// Makes m the default scene and forgets the last one, so that the next
// frame that keeps the scene draws m.
void SetSceneMode(int m);
