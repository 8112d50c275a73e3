#include "core/rules/ammo.h"

#include <cstdint>

#include "core/base/fatal.h"
#include "core/state/units.h"
#include "core/content/weapon.h"
#include "core/rules/wpnarm.h"

void fullammo(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "fullammo: bad unr");
    // The list once for the four slots: a battle fills every slot of the
    // unit table up to the highest one in use.
    int ws[4];
    int nw = missileweapons(unr, ws, 4);
    for (int i = 0; i < 4; i++) {
        int w = i < nw ? ws[i] : 0;
        int n = w > 0 ? weapon[w].ammo : 0;
        // A counter above AMMOFULL marks a weapon that is reloading, and the
        // counters are bytes: a row with more shots starts just full.
        ammoof(unr, i) = (int8_t)(n < 0 ? 0 : n > AMMOFULL ? AMMOFULL : n);
    }
}

void fullammo(int unr, ammomemo &memo)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "fullammo: bad unr");
    const unitrec &u = unit[unr];
    bool lostarm = (u.aff >> 30) & 1u;
    if (u.cnr >= 0) {
        fullammo(unr);
        return;
    }
    if (u.type != memo.type || lostarm != memo.lostarm) {
        fullammo(unr);
        memo.type = u.type;
        memo.lostarm = lostarm;
        for (int i = 0; i < 4; i++) memo.am[i] = ammoof(unr, i);
        return;
    }
    for (int i = 0; i < 4; i++) ammoof(unr, i) = memo.am[i];
}

int8_t &ammoof(int unr, int slot)
{
    unitrec &u = unit[unr];
    switch (slot) {
    case 0: return u.am0;
    case 1: return u.am1;
    case 2: return u.am2;
    default: return u.am3;
    }
}

int reloadstep(int8_t &am)
{
    if (am <= AMMOFULL) return 0;
    am = (int8_t)(am - AMMOFULL);
    return 1;
}

void spendshot(int8_t &am, int nratt)
{
    am = (int8_t)(am - 1);
    if (am <= 0 || nratt >= 1) return;
    if (nratt == -2) am = (int8_t)(am + AMMOFULL);
    else if (nratt == -3) am = (int8_t)(am + 2 * AMMOFULL);
}
