// Tools whose screens are not drawn yet: each leaves a line in the log and
// returns to the menu that started it.
#include "ui/tools/tools.h"

#include "core/base/dbg.h"

void BattlegroundEditor() { dbgprint1("BattlegroundEditor: not available yet\n"); }
