/*
 * Each total is counted afresh by a walk over the land table, so it reflects the table at the time
 * of the call.
 */
#include "core/rules/provcounts.h"

#include "core/state/lands.h"

// Keeps the walk inside the table even if nbrlands is too large.
static int lastland() { return nbrlands < MAXLANDS ? nbrlands : MAXLANDS - 1; }

int totsov(int nation)
{
    int sum = 0;
    // A strength of 5 counts 15; strength 0 or less counts nothing, not even the 10.
    for (int lnr = 1; lnr <= lastland(); lnr++)
        if (land[lnr].sovnation == nation && land[lnr].sovstr > 0) sum += land[lnr].sovstr + 10;
    return sum;
}

int nbroflands(int nation)
{
    int n = 0;
    for (int lnr = 1; lnr <= lastland(); lnr++)
        if (land[lnr].castle == nation) n++;
    return n;
}

int victpoints(int nation)
{
    int sum = 0;
    for (int lnr = 1; lnr <= lastland(); lnr++)
        if (nation == -1 || land[lnr].castle == nation) sum += land[lnr].flags & 7;
    return sum;
}

int nbroftemples(int nation)
{
    int n = 0;
    for (int lnr = 1; lnr <= lastland(); lnr++)
        if (land[lnr].castle == nation && land[lnr].temple > 0) n++;
    return n;
}
