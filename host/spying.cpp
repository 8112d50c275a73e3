#include "host/spying.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_spy() { dbgprint("host: spy\n"); }
