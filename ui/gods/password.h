// A password typed into a box that shows one '*' a character: the design
// password and the game's master password never stand on the screen in
// clear, nor in the log.
#pragma once

// Asks for up to length characters into buffer (length + 1). 1 Ok (Enter),
// 0 Cancel (Escape) with the buffer emptied.
int passwordentry(const char *title, char *buffer, int length);
