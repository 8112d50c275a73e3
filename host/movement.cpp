#include "host/movement.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_move() { dbgprint("host: move\n"); }
void host_destealth() { dbgprint("host: destealth\n"); }
void battlesweep() {}
