// Ammunition of the four missile weapon slots of a unit, and the reloading
// of weapons that fire only every second or third opportunity.
#pragma once

#include <cstdint>

// The most shots a counter holds; above it the weapon is reloading.
constexpr int AMMOFULL = 30;

// Fills each counter am0..am3 with the ammunition of the unit's missile
// weapon of that slot (at most AMMOFULL), or 0 where it has none. A unit
// outside 0..99999 is fatal.
void fullammo(int unr);
// fullammo over many units in a row (a whole table): a unit without a
// commander holds only its type's weapons, so its counters follow from its
// type and a lost arm, and the last such unit's answer serves the next one
// of the same kind.
struct ammomemo {
    int type = -1;
    bool lostarm = false;
    int8_t am[4] = {};
};
void fullammo(int unr, ammomemo &memo);

// The counter of missile weapon slot 0..3.
int8_t &ammoof(int unr, int slot);
// A reloading counter (above AMMOFULL) moves one opportunity on: 1 when it
// was reloading, 0 when the weapon is ready.
int reloadstep(int8_t &am);
// One shot taken by a weapon that attacks nratt times: the counter falls by
// one; a weapon firing every second (-2) or third (-3) opportunity then
// starts reloading while it has shots left (a counter of at most 29 + 60
// still fits its byte).
void spendshot(int8_t &am, int nratt);
