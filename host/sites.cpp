#include "host/sites.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_se() { dbgprint("host: search\n"); }
void host_app() { dbgprint("host: appoint\n"); }
void host_reb() { dbgprint("host: rebirth\n"); }
void host_awa() { dbgprint("host: awakening\n"); }
void host_b() { dbgprint("host: blood\n"); }
