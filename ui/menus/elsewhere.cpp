// Menu entries whose screens are not drawn yet: each leaves a line in the
// log and returns to the menu.
#include "ui/menus/elsewhere.h"

#include "core/base/dbg.h"

void gametools() { dbgprint1("gametools: not available yet\n"); }
void rollcredits() { dbgprint1("rollcredits: not available yet\n"); }
