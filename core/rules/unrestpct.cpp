/*
 * Turns unrest into a rate that drops by 10 for every 5 points begun, from 100 to a floor of 50.
 */
#include "core/rules/unrestpct.h"

#include "core/base/fatal.h"
#include "core/state/lands.h"

int unrestpct(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "unrestpct: bad lnr");
    int u = land[lnr].unrest;
    if (u <= 0) return 100;
    // Rounds up: unrest 1 gives k 1 and 90, 16 gives 4 and 60, 21 gives 5 and 50.
    int k = (u + 4) / 5;
    return k < 5 ? 100 - 10 * k : 50;
}
