/*
 * Walks the unit table and stops the program at the first broken link between a unit and its
 * commander.
 */
#include "core/state/unittable.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/state/units.h"

void unitcheck(int level)
{
    if (highestunit >= MAXUNITS) fatal("unit overflow");
    if (level <= 0) return;
    for (int u = 0; u <= highestunit; u++) {
        const unitrec &r = unit[u];
        if (unitfree(u) || r.cnr < 0) continue;
        // The range test stands first, so a bad cnr is never used to index com[].
        if (r.cnr >= MAXCOMS || com[r.cnr].unr != u) {
            dbgprint("unitcheck: unit %d heads commander %d\n", u, r.cnr);
            fatal("damn inconsistency!");
        }
    }
}
