#include "host/globalench.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_ench() { dbgprint("host: enchar\n"); }
