#include "host/economy/unitunrest.h"

#include <algorithm>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/state/lands.h"
#include "core/state/units.h"

// Mercenaries waiting for hire stand in the last province; they stir no one.
constexpr int LASTMAPLAND = MAXLANDS - 2;

void host_unitfx()
{
    dbgprint("host: unitfx\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr < 1 || r.lnr > LASTMAPLAND) continue;
        // Tenths of a point a turn; the tenths of a small amount come by
        // chance.
        int v = getunitfx(u, UFX_UNREST, 1);
        if (v == 0) continue;
        int d = v / 10;
        if (v >= 1 && v <= 9 && rnd(10) < v) d++;
        landrec &l = land[r.lnr];
        l.unrest = int16_t(std::clamp(l.unrest + d, 0, 500));
    }
}
