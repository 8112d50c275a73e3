// The fatal-error message box, shown only while a window is open.
#pragma once

bool WindowIsOpen();
void ShowMessageBox(const char *caption, const char *text);
