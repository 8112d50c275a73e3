#include "host/mercs.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"

// Not written yet: the phase only marks its place in the turn.
void hostm() { dbgprint("host: mercs\n"); }

void refundbids(int slot)
{
    fatalif(slot < 0 || slot >= MAXMERCSLOTS, "refundbids: bad slot");
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (k.bid[slot] > 0) k.gold += k.bid[slot];
        k.bid[slot] = 0;
        k.bidlnr[slot] = -1;
    }
    mercslot[slot].cnr = -1;
}
