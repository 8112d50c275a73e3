// The units a battle may touch, by number: every unit living in the battle
// province when the battle was prepared and every unit made or put on the
// field since. A pass over "the units in the battle" walks this list in
// number order and tests each unit as it reaches it, so it sees what a walk
// over the whole unit table would see (a unit made above its position, not
// one below) without visiting the empty slots of a large table.
#pragma once

#include <cstdint>

#include "core/state/units.h"

// 1 for a listed unit, by number.
extern uint8_t btllisted[MAXUNITS];
// Whether the unit is listed (u within 0..MAXUNITS-1).
inline bool btlunitlisted(int u) { return btllisted[u] != 0; }

// Empties the list and fills it with the living units of the province.
void btlunitsinit(int lnr);
// Adds a unit (nothing between battles, or when it is listed already).
// Every call counts as a change of hands below: the makers of units call it
// once the new unit has its owner, on a reused listed slot too.
void btlunitadd(int unr);
// Moves on whenever a unit may have joined the list or a listed unit may
// have changed hands: a pass that sets aside the units of one side may keep
// them aside while it stays the same. Whatever writes a unit's owner during
// a battle calls btlownerchange.
extern uint32_t btlsidegen;
inline void btlownerchange() { btlsidegen++; }
// Moves on whenever a battle gives a unit another type (shape changes,
// deaths that leave another being): what is kept of the units standing in
// each square holds while it and btlsidegen stay.
extern uint32_t btltypegen;
inline void btltypechange() { btltypegen++; }
// The smallest listed unit number above after (-1 starts the walk), or -1
// at the end.
int btlunitnext(int after);
// Empties the list.
void btlunitsclear();
// Says that every living unit of the table is listed, until the list is
// emptied: the host parks the rest of the world before a battle, so a pass
// over the living units may walk the list alone.
void btlunitsholdall();
bool btlunitsholdingall();

// The list itself, sorted: read by the walks below.
extern int32_t btllist[MAXUNITS];
extern int btlnlist;

// The unit after `after` when the list's entry at pos is `after` (the
// common case: a walk goes on in place, answered here); otherwise as
// btlunitnext. pos is moved to the entry returned.
int btlunitstepslow(int after, int *pos);
inline int btlunitstep(int after, int *pos)
{
    int p = *pos;
    if (p >= 0 && p < btlnlist && btllist[p] == after) {
        *pos = ++p;
        return p < btlnlist ? btllist[p] : -1;
    }
    return btlunitstepslow(after, pos);
}

// for (int u : battleunits()) visits the list in number order; a unit
// added behind the current one is visited too.
struct battleunits {
    struct iter {
        int u, pos;
        int operator*() const { return u; }
        iter &operator++()
        {
            u = btlunitstep(u, &pos);
            return *this;
        }
        bool operator!=(const iter &o) const { return u != o.u; }
    };
    iter begin() const
    {
        int pos = -1;
        return {btlunitstep(-1, &pos), pos};
    }
    iter end() const { return {-1, -1}; }
};
