#include "host/events.h"

#include "core/base/dbg.h"

// Not written yet: each phase only marks its place in the turn.
void luck() { dbgprint("host: luck\n"); }
void host_conscription() { dbgprint("host: conscription\n"); }
void host_heroes() { dbgprint("host: heroes\n"); }

spelleventrec spellevents[MAXSPELLEVENTS];
int hghspellevent = -1;
