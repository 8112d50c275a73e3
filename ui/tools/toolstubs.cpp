// Tools whose screens are not drawn yet: each leaves a line in the log and
// returns to the menu that started it.
#include "ui/tools/tools.h"

#include "core/base/dbg.h"

void mapeditor() { dbgprint1("mapeditor: not available yet\n"); }
void RandomMapCreator() { dbgprint1("RandomMapCreator: not available yet\n"); }
