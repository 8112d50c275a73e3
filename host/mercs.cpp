#include "host/mercs.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void hostm() { dbgprint("host: mercs\n"); }
