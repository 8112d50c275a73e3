#include "battle/record/checksum.h"

#include "core/state/btlunits.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/state/units.h"

int32_t btlchecksum()
{
    // Unsigned arithmetic: the sums wrap instead of overflowing.
    uint32_t hu = uint32_t(highestunit), hc = uint32_t(highestcom);
    uint32_t r = hu ^ (hu + hc);
    uint32_t s = hu + hc + uint32_t(peekrnd(10000));
    r ^= s;
    auto add = [&](const unitrec &u) {
        int32_t f = u.type + u.lnr + u.home + u.xp + u.owner + u.order + u.tmp + u.morbns + u.atk + u.facing + u.ap + u.x +
                    u.y + u.fatigue + u.am0 + u.am1 + u.am2 + u.am3 + u.psn;
        s += uint32_t(u.hp) + uint32_t(f) + u.aff + u.ben + u.ben2 + uint32_t(u.snr) + uint32_t(u.a1) + uint32_t(u.a2) +
             uint32_t(u.a3) + uint32_t(u.acted);
        r ^= s;
    };
    if (btlunitsholdingall()) {
        // With the rest of the world parked every living unit is listed: the
        // list in number order sums what the whole table would, without the
        // thousands of empty slots below the highest unit.
        for (int n : battleunits()) {
            if (n > highestunit) break;
            if (unit[n].hp > 0) add(unit[n]);
        }
    } else {
        for (int n = 0; n <= highestunit && n < MAXUNITS; n++)
            if (unit[n].hp > 0) add(unit[n]);
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const comrec &m = com[c];
        if (m.unr < 0) continue;
        s += uint32_t(m.unr) + uint32_t(m.items[0]) + uint32_t(m.items[1]) + uint32_t(m.kills) + uint32_t(m.heroab) +
             uint32_t(m.hlvl) + uint32_t(m.spellpos);
        r ^= s;
    }
    return int32_t(r);
}

void battle_incheck()
{
    if (dbglevel < 2) return;
    dbgprint2("battle_incheck\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        if (b < 0) continue;
        fatalif(b >= MAXUNITS || unit[b].cnr != c, "damn inconsistency!");
    }
}
