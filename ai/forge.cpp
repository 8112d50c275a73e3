// Magic items a computer player's mages forge in their laboratories.
#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "ai/items.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/item.h"
#include "core/rules/magicclass.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/gemcosts.h"

constexpr int ORD_FORGE = 11;
constexpr int CONSTRUCTION = 3;  // the research school
constexpr int STOREFULL = 5;     // items in store that stop the forging
constexpr int LASTROWLEVEL = 98; // a row above it ends the forgeable rows
constexpr int FORGETRIES = 8;
constexpr uint32_t NOFORGE = 0x2000000u | 0x1u;  // bits of the third ability word

namespace {

// The rows from 1 before the first one above the forgeable levels.
int forgeable()
{
    int n = 0;
    while (n + 1 < MAXITEM && item[n + 1].name && item[n + 1].constlevel <= LASTROWLEVEL) n++;
    return n;
}

bool refused(int nation, int it)
{
    const itemrow &r = item[it];
    int first = r.fxid[0];
    if (first == 102 && nation != 28) return true;
    if (r.ab[2] & NOFORGE) return true;
    if (first == 132 || first == 116 || first == 124 || first == 152 || first == 184) return true;
    for (int16_t s : kingdom[nation].store)
        if (s == it) return true;
    return false;
}

}  // namespace

void ai_forge(int nation)
{
    kingdomrec &k = kingdom[nation];
    int level = spellstuff[nation].research.level[CONSTRUCTION];
    if (level <= 1 || nbrstoreditems(nation, -1) >= STOREFULL) return;
    int N = forgeable();
    if (N < 1) return;  // 1 + rnd(0) would name a row of an empty range
    forowncoms(nation, [&](int c, int u) {
        if (!ismagic(c)) return;
        int value = openroll(15 * level);
        int P = unit[u].lnr;
        if (P < 1 || P >= MAXLANDS || land[P].castle != nation || !land[P].lab) return;
        if (aibest[c] >= value || !(rnd(100) < 90)) return;
        for (int t = 0; t < FORGETRIES; t++) {
            int it = 1 + rnd(N);
            int L = item[it].constlevel > 1 ? item[it].constlevel : 1;
            if (!(rnd(100) <= 25 * L)) continue;
            if (item[it].type == ICLASS_ONEHAND && item[it].constlevel < 2 && rnd(100) < 50) continue;
            if (refused(nation, it) || mayforge(c, it) != 1) continue;
            int first = forgeprices[0], second = forgeprices[1];
            if (!giveorder(c, value, ORD_FORGE, it, first, second)) return;
            if (item[it].mainpath >= 0 && item[it].mainpath <= 8)
                k.treasury[item[it].mainpath] = int16_t(k.treasury[item[it].mainpath] - first);
            if (item[it].secondarypath >= 0 && item[it].secondarypath <= 8)
                k.treasury[item[it].secondarypath] = int16_t(k.treasury[item[it].secondarypath] - second);
            dbgprint2("%s forging (good %d)\n", com[c].name, value);
            return;
        }
    });
}
