#include "host/victory.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_winners() { dbgprint("host: winners\n"); }
void autotax() {}
void host_loosers() { dbgprint("host: loosers\n"); }
