#include "gfx/sprites.h"

#include "core/str.h"

static char sprpath[PATHLEN];

void initspr(const char *datapath) { strcpyn(sprpath, datapath, sizeof sprpath); }
