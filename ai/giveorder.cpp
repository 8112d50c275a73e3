/*
 * Writes a commander's order when a chooser outbids the previous one, and supplies the commanders
 * that choosers walk. The lists in start and listed hold for one phase stamp and one unit change
 * count; keptowncoms rebuilds them when either differs. owncoms copies from them, or tests each
 * slot when there are none.
 */
#include "ai/giveorder.h"

#include <cstdint>

#include "ai/aiphase.h"
#include "ai/airun.h"
#include "core/state/kingdoms.h"
#include "core/state/unitindex.h"
#include "host/orders/orderrules.h"

int giveorder(int cnr, int score, int order, int a1, int a2, int a3, int a4)
{
    // A tie is refused, so of two equal scores the earlier order stays.
    if (cnr < 0 || cnr >= MAXCOMS || score <= aibest[cnr]) return 0;
    // Comes after the score test because it cancels the present order, which a losing bid must
    // leave alone.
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

namespace {

// The living commanders by nation: those of nation n are
// listed[start[n] .. start[n + 1] - 1].
uint32_t liststamp;  // the phase the lists belong to; 0 none
unsigned listchanges;
int16_t start[MAXNATIONS + 1];
int16_t listed[MAXCOMS];

void listcoms()
{
    int count[MAXNATIONS] = {};
    int top = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
    auto nationof = [](int c) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
        int n = unit[u].owner;
        return n >= 0 && n < MAXNATIONS ? n : -1;
    };
    for (int c = 0; c <= top; c++)
        if (int n = nationof(c); n >= 0) count[n]++;
    start[0] = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        // Counts 2, 0, 3 give starts 0, 2, 2, 5; count then turns into each nation's next write
        // position for the second pass.
        start[n + 1] = int16_t(start[n] + count[n]);
        count[n] = start[n];
    }
    for (int c = 0; c <= top; c++)
        if (int n = nationof(c); n >= 0) listed[count[n]++] = int16_t(c);
    liststamp = aiphasestamp();
    listchanges = unitchanges();
}

}  // namespace

int owncoms(int nation, int last, int16_t *out)
{
    if (last >= MAXCOMS) last = MAXCOMS - 1;
    int n = 0, kept = 0;
    if (const int16_t *l = keptowncoms(nation, &kept)) {
        // Stopping at the first number past last relies on the ascending order in which listcoms
        // fills the list.
        for (int i = 0; i < kept && l[i] <= last; i++) out[n++] = l[i];
        return n;
    }
    for (int c = 0; c <= last; c++)
        if (ownbody(nation, c) >= 0) out[n++] = int16_t(c);
    return n;
}

const int16_t *keptowncoms(int nation, int *n)
{
    if (!aiphaseopen() || nation < 0 || nation >= MAXNATIONS) return nullptr;
    if (liststamp != aiphasestamp() || listchanges != unitchanges()) listcoms();
    *n = start[nation + 1] - start[nation];
    return listed + start[nation];
}
