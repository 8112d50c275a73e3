#include "core/state/mapobjects.h"

#include <cstring>

#include "core/base/dbg.h"

massobjrec massobj[MAXMASSOBJS];
massboxrec massbox[MAXMASSBOXES];
int hghmassobj = -1;
int hghmassbox = -1;
int16_t masscells[MASSCELLS][MASSCELLS];
int16_t statcells[MASSCELLS][MASSCELLS];
int16_t grassmap[1024][1024];

// Whether grassmap may hold anything but 0 (it starts as zeros).
static bool grassnoted = false;

void notegrass() { grassnoted = true; }

void ResetMassBoxes()
{
    dbgprint1("ResetMassBoxes\n");
    memset(masscells, 0, sizeof masscells);
    memset(statcells, 0, sizeof statcells);
    // A battle map without vegetation leaves the grass as the last reset
    // did: hosting loads a map for every battle and writes no grass.
    if (grassnoted) memset(grassmap, 0, sizeof grassmap);
    grassnoted = false;
    massbox[0] = {0, 0};
    hghmassbox = -1;
}
