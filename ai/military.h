// The routines the computer players' military choosers share: where the
// front lies, random marches, and how far towards a far province one move
// order takes an army.
#pragma once

#include "core/state/lands.h"
#include "core/state/terrain.h"

// The province itself when one of its neighbours is hostile to the nation
// and enterable with the movement word; else, while depth lasts, up to five
// picks among its own enterable neighbours, each searched one level
// shallower; -1 when no front is found.
int findfront(int nation, int lnr, int depth, int moveflags);
// A random march over provinces of the province's owner, depth steps at
// most; a province with a single such neighbour is left half of the time.
int randownmove(int lnr, int depth, int moveflags);
// A random enterable neighbour, the hostile ones three times as likely;
// the province itself when there is none.
int randmovetarget(int nation, int lnr, int moveflags);
// The farthest province on the commander's way to the target that a
// single move order reaches this turn (asked without any dialog); 0 when
// he stands in no province his nation holds, may not be ordered, or the
// first step is out of reach.
int ai_travel(int cnr, int target);

// The neighbours of the province on the map (up to 20, in list order, the
// list ending at a value <= 0); f returns false to stop the walk.
template <class F> void fornbors(int lnr, F f)
{
    if (lnr < 0 || lnr >= MAXLANDS) return;
    for (int i = 0; i < 20; i++) {
        int n = geo[lnr].nbor[i];
        if (n <= 0) break;
        if (n > nbrlands || n >= MAXLANDS) continue;
        if (!f(n)) return;
    }
}
