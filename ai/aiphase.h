// The computer players' phase of a hosted turn. While it is open, nothing
// the choosers read about the map changes except what they write
// themselves: owners and castle holders of provinces, storms and the
// controllers of nations stay fixed, because the orders are carried out
// only by the phases after it. Tables derived from those facts may be kept
// while the phase is open and must be thrown away when it ends. The unit
// lists by province and squad (core/state/unitindex.h) are open with it:
// a chooser that puts units into a province calls reindexunits() before
// the next walk; one that puts a unit into a squad announces it with
// notesquad, as tu1 does.
#pragma once

#include <cstdint>

#include "core/state/lands.h"
#include "core/state/unitindex.h"

// Open from the constructor to the destructor; phases do not nest.
struct aiphasescope {
    aiphasescope();
    ~aiphasescope();
    aiphasescope(const aiphasescope &) = delete;
    aiphasescope &operator=(const aiphasescope &) = delete;

private:
    unitindexscope units;
};

// Whether the phase is open now.
bool aiphaseopen();
// Changes at every opening and closing: a table stamped with the present
// value was made in the phase that is open now.
uint32_t aiphasestamp();

// The commanders whose unit lives in the province (0..1504), in number
// order. Within the phase they are listed once (comsinland gives the list)
// and every entry is tested again when reached; outside it the walk goes
// over the commanders.
int comsinland(int lnr, const int **list);
template <class F> void forcomsin(int lnr, F f)
{
    if (lnr < 0 || lnr >= MAXLANDS) return;
    auto here = [lnr](int c) {
        int u = com[c].unr;
        return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr == lnr;
    };
    if (aiphaseopen()) {
        const int *l = nullptr;
        int n = comsinland(lnr, &l);
        for (int i = 0; i < n; i++)
            if (here(l[i])) f(l[i]);
        return;
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (here(c)) f(c);
}
// Whether the unit is the own unit of a commander in use.
bool isbody(int unr);
