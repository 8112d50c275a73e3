#include "host/recruitment.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_buildarmies() { dbgprint("host: buildarmies\n"); }
void host_unitfx() { dbgprint("host: unitfx\n"); }
void host_deadeater() { dbgprint("host: deadeater\n"); }
