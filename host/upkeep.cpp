#include "host/upkeep.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_upkeep() { dbgprint("host: upkeep\n"); }
void revertlands() {}
void host_aftermath() { dbgprint("host: aftermath\n"); }
