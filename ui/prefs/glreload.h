// Every GL object released before a video-mode change and reloaded after
// it; the window layer, the debug console, the main menu and the exit
// routine call these.
#pragma once

void flushopengl();
void reloadopengl();
