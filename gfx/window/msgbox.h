// The fatal-error message box: a modal box drawn in the GL window itself,
// shown only while a window is open.
#pragma once

#include <SDL.h>

// Whether a window is open that someone can see.
bool WindowIsOpen();
// Shows the box until Enter, Escape, a click on OK or a quit request, or,
// with a timeout above 0, until that many milliseconds have passed.
void ShowMessageBox(const char *caption, const char *text, int timeoutms = 0);
// Whether the event closes the box on a sw x sh window.
int MessageBoxInput(int sw, int sh, const char *caption, const char *text, const SDL_Event &e);
