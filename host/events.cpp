#include "host/events.h"

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/state/lands.h"

// Not written yet: each phase only marks its place in the turn.
void luck() { dbgprint("host: luck\n"); }
void host_conscription() { dbgprint("host: conscription\n"); }
void host_heroes() { dbgprint("host: heroes\n"); }

spelleventrec spellevents[MAXSPELLEVENTS];
int hghspellevent = -1;

int randnbr(int lnr)
{
    if (lnr <= 0 || lnr >= MAXLANDS) return -1;
    int16_t found[20];
    int n = 0;
    for (int16_t v : geo[lnr].nbor)
        if (v > 0) found[n++] = v;
    return n > 0 ? found[rnd(n)] : -1;
}
