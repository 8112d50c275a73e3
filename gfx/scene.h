// State of the frame function that other subsystems set.
#pragma once

struct bviewstate {
    int grid;  // draw the battlefield's square grid
    int spritepool;
};
extern bviewstate bview;

// Animates the scene behind the main menu.
extern int animmenuscene;
