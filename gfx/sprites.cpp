#include "gfx/sprites.h"

#include "core/dbg.h"
#include "core/str.h"

static char sprpath[PATHLEN];

void initspr(const char *datapath) { strcpyn(sprpath, datapath, sizeof sprpath); }

// No replacement images exist yet, so there is nothing to remove.
void clearrs() { dbgprint1("Clearing replacment sprites\n"); }
