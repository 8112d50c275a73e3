/*
 * Clears group numbers in the commander table: fixgroups goes through the commanders in order and
 * calls dropgroup to release members standing elsewhere.
 */
#include "ui/map/groups.h"

#include "core/state/units.h"

namespace {

int unitof(int cnr)
{
    // Gives -1 for a unit number outside the table, so callers must test it before reading unit.
    int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS ? u : -1;
}

}  // namespace

void dropgroup(int nation, int group, int lnr)
{
    if (group == 0) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = unitof(c);
        if (u < 0 || com[c].armynr != group) continue;
        if (unit[u].owner == nation && unit[u].lnr != lnr) com[c].armynr = 0;
    }
}

void fixgroups()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = unitof(c);
        if (u < 0) continue;
        // A dead commander is off the map as well: his body keeps no province.
        if (unit[u].lnr <= 0 || unit[u].hp <= 0) com[c].armynr = 0;
        else if (com[c].armynr != 0) dropgroup(unit[u].owner, com[c].armynr, unit[u].lnr);
    }
}
