/*
 * Puts each enchantment into the first free slot and searches by linear scan up to highestench.
 * Freed slots leave gaps below that index, so matches skips entries whose id is not above 0.
 */
#include "core/state/enchlist.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/state/ench.h"
#include "core/base/fatal.h"
#include "core/state/units.h"

int addench(int id, int lnr, int caster, int value)
{
    fatalif(caster >= MAXUNITS, "addench: bad unr");
    // With ids 7, 0, 9 the new entry takes slot 1; without a gap it takes slot 3 and highestench
    // rises to 3.
    int e = 0;
    while (e <= highestench && e < MAXENCH && ench[e].id > 0) e++;
    if (e >= MAXENCH) {
        dbgprint1("*** Warning: out of ench\n");
        return -1;
    }
    enchrec &r = ench[e];
    memset(&r, 0, sizeof r);
    r.id = int16_t(id);
    r.lnr = int16_t(lnr);
    r.value = int16_t(value);
    r.unr = caster;
    // Copied now, so the entry keeps this nation if the caster changes owner later.
    r.nation = caster < 0 ? -1 : unit[caster].owner;
    if (e > highestench) highestench = e;
    return e;
}

static bool matches(const enchrec &r, int id, int lnr, int nation)
{
    return r.id > 0 && (id == -1 || r.id == id) && r.lnr == lnr && (nation == -1 || r.nation == nation);
}

int findench(int id, int lnr, int nation)
{
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (matches(ench[e], id, lnr, nation)) return e;
    return -1;
}

int nbrofench(int id, int lnr, int nation)
{
    int n = 0;
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (matches(ench[e], id, lnr, nation)) n++;
    return n;
}
