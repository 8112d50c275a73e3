#include "host/research.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_research() { dbgprint("host: research\n"); }
void h_train() { dbgprint("host: train\n"); }
void host_makeitems() { dbgprint("host: makeitems\n"); }
void upditemsinplay() { dbgprint("host: upditemsinplay\n"); }
