/*
 * Changes the four attribute slots a unit holds itself and strips what lasts for one battle. Since
 * a value of 0 makes a slot free, clrbtlfx removes a resistance by adding its negated value
 * through addunitfx.
 */
#include "battle/damage/btlfx.h"

#include <cstdint>

#include "core/base/dbg.h"
#include "core/content/fxids.h"
#include "core/state/units.h"

int addunitfx(int unr, int id, int value, int add)
{
    if (unr < 0 || unr >= MAXUNITS) return -1;
    if (id <= 0 || id > INT16_MAX) return -1;  // id 0 marks an empty slot
    unitrec &u = unit[unr];
    int slot = -1;
    // All four slots are searched for the id before a free one is taken; otherwise an id behind a
    // free slot would be stored twice.
    for (int i = 0; i < 4 && slot < 0; i++)
        if (u.fxid[i] == id) slot = i;
    long v;
    if (slot >= 0) {
        long old = u.fxval[slot];
        v = add ? old + value : (value > old ? value : old);
    } else {
        for (int i = 0; i < 4 && slot < 0; i++)
            if (u.fxid[i] == 0 || u.fxval[i] == 0) slot = i;
        if (slot < 0) return -1;
        v = value;
    }
    // The slots are 16 bits wide; a sum past the end must not turn round.
    if (v > INT16_MAX) v = INT16_MAX;
    if (v < INT16_MIN) v = INT16_MIN;
    u.fxid[slot] = (int16_t)id;
    u.fxval[slot] = (int16_t)v;
    dbgprint1("addunitfx: unr%d fx%d fxattr%d\n", unr, id, (int)v);
    return slot;
}

void clrbtlfx(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    unitrec &u = unit[unr];
    u.aff &= AFF_LASTING;
    u.ben &= BEN_LASTING;
    u.ben2 &= BEN2_LASTING;
    static const int battleres[] = {UFX_BLOODVENGEANCE, UFX_FIRERES, UFX_POISONRES, UFX_COLDRES, UFX_SHOCKRES};
    for (int id : battleres) {
        for (int i = 0; i < 4; i++) {
            if (u.fxid[i] != id) continue;
            // Negative values are kept. Stopping at the first match relies on an id having one
            // slot.
            if (u.fxval[i] > 0) addunitfx(unr, id, -u.fxval[i], 1);
            break;
        }
    }
}
