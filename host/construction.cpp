#include "host/construction.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void build() { dbgprint("host: build\n"); }
