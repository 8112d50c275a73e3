/*
 * Takes the previous insane mark off the living units, then rolls each insane commander's insanity
 * as a percentage and marks those it overcomes with UFX_ACTEDINSANE.
 */
#include "host/insanity.h"

#include "battle/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/afflict.h"

// Until orders can be cancelled with their refund, the insane keep theirs.
void insanecom(int) {}

void host_insanity()
{
    dbgprint("host: insanity\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0) continue;
        int acted = unitfx(u, UFX_ACTEDINSANE);
        // Adding the negated value brings the mark back to zero, so it does not pile up.
        if (acted != 0) addunitfx(u, UFX_ACTEDINSANE, -acted, 1);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0) continue;
        int insanity = getunitfx(u, UFX_INSANE, 1);
        if (insanity <= 0) continue;
        int c = unit2com(u);
        // With insanity 30, rolls of 0 to 29 act; the feebleminded are passed by whatever the
        // roll.
        if (c < 0 || rnd(100) >= insanity || (r.aff & AFF_FEEBLEMIND)) continue;
        insanecom(c);
        addunitfx(u, UFX_ACTEDINSANE, 1, 1);
    }
    fixunitsquads();
}
