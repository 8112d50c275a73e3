/*
 * Pulls a commander or one of his squads back inside the formation map, clamping each axis on its
 * own with a margin that grows with the squad's size.
 */
#include "core/rules/formation.h"

#include "core/rules/squads.h"
#include "core/base/fatal.h"
#include "core/state/units.h"

int isqrt(int n)
{
    if (n <= 0) return 0;
    // Starting at 25 is exact for n above 624, since 24 * 24 is only 576.
    for (int i = n > 624 ? 25 : 0; i < 10000; i++)
        if (i * i >= n) return i;
    return 10000;
}

static void clamp(int8_t &c, int half)
{
    if (c < half - 9) c = int8_t(half - 9);
    if (c > 10 - half) c = int8_t(10 - half);
}

void enfpos(int cnr, int squad)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || squad < -1 || squad > 4, "enfpos");
    comrec &c = com[cnr];
    if (squad < 0) {
        clamp(c.cxpos, 1);
        clamp(c.cypos, 1);
        return;
    }
    // A squad of 60 gives 60 / 6 + 1 = 11, side 4 and half 2, so each axis is held to -7..8.
    int s = isqrt(squadsize(c.sqd[squad]) / 6 + 1);
    int half = (s > 2 ? s : 2) / 2;
    clamp(c.sqdxpos[squad], half);
    clamp(c.sqdypos[squad], half);
}
