#include "host/comstuff.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_magicitems() { dbgprint("host: magicitems\n"); }
void comstuff() { dbgprint("host: comstuff\n"); }
