// How a chooser of the computer players gives a commander an order: only
// when its score beats the order he was given so far this run, and only
// when his present order may be cancelled; and the commanders it walks.
#pragma once

#include "core/state/units.h"

// When score > aibest[cnr] and rho(cnr) cancels the present order (giving
// back what it reserved): writes the order code and its four arguments,
// sets aibest[cnr] to the score and returns 1. Otherwise the commander is
// left as he was and 0 is returned. Whatever the new order costs is paid
// by the caller after a 1.
int giveorder(int cnr, int score, int order, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0);

// The body of the commander when it lives and belongs to the nation: the
// commanders every chooser walks. -1 otherwise (a free slot too).
int ownbody(int nation, int cnr);

// Within the computer players' phase the commanders of each nation are
// listed once, in number order (no commander is made, and none changes
// nation, while the phase is open; making units renews the lists). Null
// outside the phase.
const int16_t *keptowncoms(int nation, int *n);

// The nation's living commanders numbered up to last, in number order,
// into out (room for MAXCOMS): taken from the kept lists within the phase,
// so that a chooser walking them, once or several times, does not walk
// every commander's slot. The copy stays as it is whatever the walk makes;
// each entry is to be tested again (ownbody) when reached, as the walk over
// every slot tests it.
int owncoms(int nation, int last, int16_t *out);

// f(cnr, body) for every living commander of the nation, in number order.
template <class F> void forowncoms(int nation, F f)
{
    int n = 0;
    if (const int16_t *l = keptowncoms(nation, &n)) {
        for (int i = 0; i < n; i++) {
            int u = ownbody(nation, l[i]);
            if (u >= 0) f(int(l[i]), u);
        }
        return;
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = ownbody(nation, c);
        if (u >= 0) f(c, u);
    }
}
