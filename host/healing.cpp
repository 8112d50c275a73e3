#include "host/healing.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void host_starve() { dbgprint("host: starve\n"); }
void host_age() { dbgprint("host: age\n"); }
void hallelujah() { dbgprint("host: heal\n"); }
void host_insanity() { dbgprint("host: insanity\n"); }
