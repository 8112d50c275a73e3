#include "host/scores.h"

#include "core/base/dbg.h"
#include "core/rules/getters.h"

// Not written yet: each phase only marks its place in the turn.
void host_scorelist() { dbgprint("host: scorelist\n"); }
void updateendstats() { dbgprint("host: updateendstats (turn %d)\n", curturn); }
void finalscores() {}
void host_becomehero() { dbgprint("host: becomehero\n"); }
