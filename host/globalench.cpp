#include "host/globalench.h"

#include "core/base/dbg.h"

int16_t arenarequest = 0;

// Not written yet: each phase only marks its place in the turn.
void host_ench() { dbgprint("host: enchar\n"); }
