#include "host/rituals.h"

#include "core/base/dbg.h"
#include "core/rules/unitkind.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

// Not written yet: the phase only marks its place in the turn.
void host_c() { dbgprint("host: cast\n"); }

int mayretreat(int unr, int lnr)
{
    if (unr < 0 || unr >= MAXUNITS || lnr < 1 || lnr >= MAXLANDS) return 0;
    if (land[lnr].owner != unit[unr].owner) return 0;
    if (geo[lnr].spec & GEO_SEA) return canswim(unr) ? 1 : 0;
    return canleavesea(unr) ? 1 : 0;
}
