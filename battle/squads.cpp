/*
 * Resolves squad numbers by scanning the commander and unit tables up to their highest index in
 * use. squadcom first tries the commander it found last time and scans only if that one is free or
 * no longer lists the squad.
 */
#include "battle/squads.h"

#include "core/state/units.h"

// The last answer of squadcom.
static int lastsqd = -1;
static int lastcom = -1;

static int linkof(int cnr, int sqd)
{
    for (int k = 0; k < 5; k++)
        if (com[cnr].sqd[k] == sqd) return k;
    return -1;
}

int squadcom(int sqd, int *link)
{
    if (link) *link = -1;
    if (sqd == -1) return -1;
    int c = -1, k = -1;
    if (sqd == lastsqd && lastcom >= 0 && lastcom < MAXCOMS && !comfree(lastcom))
        k = linkof(lastcom, sqd);
    if (k >= 0) {
        c = lastcom;
    } else {
        for (int i = 0; i <= highestcom && i < MAXCOMS; i++) {
            if (comfree(i)) continue;
            k = linkof(i, sqd);
            if (k >= 0) {
                c = i;
                break;
            }
        }
        if (c < 0) return -1;
        // Reached only after a successful scan, so a miss leaves the older answer standing.
        lastsqd = sqd;
        lastcom = c;
    }
    if (link) *link = k;
    return c;
}

int squadcount(int sqd)
{
    if (sqd == -1) return -1;
    int n = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].snr == sqd) n++;
    return n;
}
