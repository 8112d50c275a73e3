/*
 * Reports no open window, so OkMsg prints its text instead.
 */
#include "gfx/msgbox.h"

bool WindowIsOpen() { return false; }
void ShowMessageBox(const char *caption, const char *text) {}
