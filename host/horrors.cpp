#include "host/horrors.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_horrors() { dbgprint("host: horror attacks\n"); }
void host_spechorrors2() { dbgprint("host: special horrors2\n"); }
void host_spechorrors1() { dbgprint("host: special horrors1\n"); }
void host_assassin() { dbgprint("host: assassin\n"); }
