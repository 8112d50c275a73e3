#include "gfx/window.h"

#include "core/str.h"

static char iconpath[PATHLEN];

void SetIconPath(const char *path) { strcpyn(iconpath, path, sizeof iconpath); }

// Until the video layer exists every mode is accepted and no window opens.
int TestVideoMode(int width, int height, int depth) { return 1; }

int OpenWindow(const char *caption, int width, int height, int depth, int zbits, int doublebuf, int fullscreen)
{
    return 1;
}

void SetFullscreenSize(int width, int height) {}
void SetWindowSize(int width, int height) {}
