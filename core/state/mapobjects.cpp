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

void ResetMassBoxes()
{
    dbgprint1("ResetMassBoxes\n");
    memset(masscells, 0, sizeof masscells);
    memset(statcells, 0, sizeof statcells);
    memset(grassmap, 0, sizeof grassmap);
    massbox[0] = {0, 0};
    hghmassbox = -1;
}
