// The display switches of the video screens.
#pragma once

// Switches to the mode (w, h -1: the stored size of the target state). When
// the display refuses it, the mode shown before comes back and a message
// box says so (0); only when that fails too does the program end.
int SetDisplay(int width, int height, int fullscreen);
