#include "gfx/scenery/scenery.h"

#include <cstring>

#include "gfx/terrain/heightfield.h"

statobjrec statobj[MAXSTATOBJS];
int hghstatobj = -1;
int16_t statbucket[STATCELLS][STATCELLS][STATBUCKET];

static void emptybuckets() { memset(statbucket, 0xff, sizeof statbucket); }

void clearstatobjs()
{
    hghstatobj = -1;
    emptybuckets();
}

// The bucket index of a coordinate, kept to the cells of the field.
static int cellof(float v, int size)
{
    int top = size / 16 - 1;
    if (top > STATCELLS - 1) top = STATCELLS - 1;
    int c = v > 0 ? int(v) / 16 : 0;
    if (c > top) c = top;
    return c < 0 ? 0 : c;
}

void rebuildso2b()
{
    emptybuckets();
    for (int n = 0; n <= hghstatobj && n < MAXSTATOBJS; n++) {
        const statobjrec &o = statobj[n];
        if (o.kind < 0) continue;
        int16_t *b = statbucket[cellof(o.x, hfield.width)][cellof(o.z, hfield.depth)];
        int i = 0;
        while (i < STATBUCKET && b[i] >= 0) i++;
        if (i < STATBUCKET) b[i] = (int16_t)n;
    }
}
