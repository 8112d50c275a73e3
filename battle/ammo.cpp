#include "battle/ammo.h"

#include <cstdint>

#include "core/base/fatal.h"
#include "core/state/units.h"
#include "core/content/weapon.h"
#include "core/rules/wpnarm.h"

void fullammo(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "fullammo: bad unr");
    int8_t *am[4] = {&unit[unr].am0, &unit[unr].am1, &unit[unr].am2, &unit[unr].am3};
    for (int i = 0; i < 4; i++) {
        int w = grw(unr, i);
        int n = w > 0 ? weapon[w].ammo : 0;
        // A counter above AMMOFULL marks a weapon that is reloading, and the
        // counters are bytes: a row with more shots starts just full.
        *am[i] = (int8_t)(n < 0 ? 0 : n > AMMOFULL ? AMMOFULL : n);
    }
}
