/*
 * Threads the units of each province into a linked list of array indices ended by -1;
 * listlandunits must run before the two look-ups mean anything.
 */
#include "host/landunits.h"

#include "core/state/lands.h"
#include "core/state/units.h"

static int head[MAXLANDS];
static int tail[MAXLANDS];
static int next[MAXUNITS];

void listlandunits()
{
    for (int l = 0; l < MAXLANDS; l++) head[l] = tail[l] = -1;
    int last = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int u = 0; u <= last; u++) {
        const unitrec &r = unit[u];
        if (r.lnr < 0 || r.lnr >= MAXLANDS) continue;
        next[u] = -1;
        if (tail[r.lnr] < 0) head[r.lnr] = u;
        else next[tail[r.lnr]] = u;
        // Appending at the tail keeps each list in ascending unit order.
        tail[r.lnr] = u;
    }
}

int firstlandunit(int lnr) { return lnr >= 0 && lnr < MAXLANDS ? head[lnr] : -1; }

int nextlandunit(int unr) { return unr >= 0 && unr < MAXUNITS ? next[unr] : -1; }
