/*
 * Keeps the battle's unit numbers in a sorted array, with a mark per unit that changes along with
 * it. btlunitsinit fills both by an ascending scan of the unit table, btlunitadd inserts later
 * units in place, and the walks find their next entry by binary search.
 */
#include "core/state/btlunits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/state/btlstate.h"
#include "core/state/units.h"

// Sorted unit numbers, and a mark per unit so that none is listed twice.
int32_t btllist[MAXUNITS];
int btlnlist = 0;
static int32_t *const list = btllist;
static int &nlist = btlnlist;
uint8_t btllisted[MAXUNITS];
static uint8_t *const listed = btllisted;
static bool holdall = false;
uint32_t btlsidegen = 0;
uint32_t btltypegen = 0;

void btlunitsholdall() { holdall = true; }
bool btlunitsholdingall() { return holdall; }

void btlunitsclear()
{
    // Resets only the marks of listed units, so this must run before nlist drops to 0.
    for (int i = 0; i < nlist; i++) listed[list[i]] = 0;
    nlist = 0;
    holdall = false;
}

void btlunitsinit(int lnr)
{
    btlunitsclear();
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
        list[nlist++] = u;
        listed[u] = 1;
    }
}

void btlunitadd(int unr)
{
    btlownerchange();
    if (batland < 0 || unr < 0 || unr >= MAXUNITS || listed[unr]) return;
    int32_t *at = std::upper_bound(list, list + nlist, unr);
    // Opens a gap: adding 5 to 2, 4, 9 moves only the 9.
    memmove(at + 1, at, (list + nlist - at) * sizeof *list);
    *at = unr;
    nlist++;
    listed[unr] = 1;
}

int btlunitnext(int after)
{
    const int32_t *at = std::upper_bound(list, list + nlist, after);
    return at == list + nlist ? -1 : *at;
}

int btlunitstepslow(int after, int *pos)
{
    int p = int(std::upper_bound(list, list + nlist, after) - list);
    *pos = p;
    return p < nlist ? list[p] : -1;
}
