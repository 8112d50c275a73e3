// Menu entries whose screens are not drawn yet: each leaves a line in the
// log and returns to the menu.
#include "ui/menus/elsewhere.h"

#include "core/base/dbg.h"

void debugconsole(int) { dbgprint1("debugconsole: not available yet\n"); }
