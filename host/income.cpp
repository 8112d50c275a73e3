#include "host/income.h"

#include "core/base/dbg.h"
#include "core/state/lands.h"

// Not written yet: each phase only marks its place in the turn.
void h_inc() { dbgprint("host: inc\n"); }
void h_sd() { dbgprint("host: spreadsov\n"); }
void host_scales() { dbgprint("host: scales\n"); }
void host_sovrantfx() { dbgprint("host: sovrantfx\n"); }
void host_hybrids() { dbgprint("host: hybrids\n"); }
void host_featfx() { dbgprint("host: featfx (highestland %d)\n", nbrlands); }
