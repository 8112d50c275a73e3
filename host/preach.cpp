#include "host/preach.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_preach() { dbgprint("host: preach\n"); }
void host_fhtagn() { dbgprint("host: fhtagn\n"); }
