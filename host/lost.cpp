#include "host/lost.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_lostintime() { dbgprint("host: lostintimeandspace\n"); }
void host_lostinhell() { dbgprint("host: lost in some hell\n"); }
