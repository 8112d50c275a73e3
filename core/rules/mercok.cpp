/*
 * Judges a slot by its commander and the province by its terrain, and writes to the slot in one
 * case: a dead commander is cleared, so a repeated call stops at the cnr test.
 */
#include "core/rules/mercok.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/rules/unitkind.h"
#include "core/state/gamelists.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

int mercok(int slot, int lnr)
{
    if (slot < 0 || slot >= MAXMERCSLOTS) return 0;
    mercslotrec &m = mercslot[slot];
    if (m.cnr < 0) return 0;
    int u = m.cnr < MAXCOMS ? com[m.cnr].unr : -1;
    fatalif(u >= MAXUNITS, "mercok: bad u");
    // Tested before lnr, so the slot is cleared even when the province is off the table.
    if (u < 0 || unit[u].hp <= 0) {
        dbgprint("*** Warning: merc commander dead\n");
        m.cnr = -1;
        return 0;
    }
    if (lnr < 0 || lnr >= MAXLANDS) return 0;
    if ((geo[lnr].spec & GEO_SEA) && !canswim(u)) return 0;
    return 1;
}
