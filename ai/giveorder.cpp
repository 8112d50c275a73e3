#include "ai/giveorder.h"

#include <cstdint>

#include "ai/airun.h"
#include "core/state/units.h"
#include "host/orderrules.h"

int giveorder(int cnr, int score, int order, int a1, int a2, int a3, int a4)
{
    if (cnr < 0 || cnr >= MAXCOMS || score <= aibest[cnr]) return 0;
    if (!rho(cnr)) return 0;
    comrec &c = com[cnr];
    c.hostord = int8_t(order);
    c.hosta1 = a1;
    c.hosta2 = a2;
    c.hosta3 = a3;
    c.hosta4 = a4;
    aibest[cnr] = score;
    return 1;
}

int ownbody(int nation, int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return -1;
    int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) return -1;
    return u;
}
