// Items and gems for the current commander.
#include "core/rules/population.h"

#include <algorithm>

#include "core/rules/combat.h"
#include "core/base/dbg.h"
#include "core/rules/equip.h"
#include "core/base/fatal.h"
#include "core/content/item.h"
#include "core/state/popstate.h"
#include "core/base/rng.h"
#include "core/state/units.h"

constexpr int BLOODPATH = 7;

static bool currentok() { return popcur.cnr >= 0 && popcur.cnr < MAXCOMS; }

int additem(const char *name, int chance)
{
    fatalif(!currentok(), "additem: bad cnr");
    // The roll comes before the lookup, so an unknown name is logged only when the roll succeeds.
    if (rnd(100) >= chance) return 0;
    int it = name2item(name);
    if (it == 0) {
        dbgprint1("*** Warning: additem, No item called %s\n", name ? name : "");
        return 0;
    }
    getitemf(popcur.cnr, it, 0);
    return it;
}

// Two passes over the items: the first counts the matches, the second walks to the one drawn. With
// three matches and r = 1 the second is returned. Both passes must use the same test, or the draw
// would no longer fit the count.
int randitem(int constlevel)
{
    int end = itemend();
    int n = 0;
    for (int i = 1; i < end; i++)
        if (item[i].constlevel == constlevel) n++;
    if (n == 0) return 0;
    int r = rnd(n);
    for (int i = 1; i < end; i++)
        if (item[i].constlevel == constlevel && r-- == 0) return i;
    return 0;
}

void addequip(int level)
{
    if (level <= 0) return;
    fatalif(!currentok(), "addequip: bad cnr");
    int c = popcur.cnr;
    comrec &r = com[c];
    for (int p = 0; p < 8; p++) {
        int lvl = getpathlvl(c, p);
        if (lvl <= 0) continue;
        // One open die for each path level, with level + 4 sides: level 1 and path level 3 roll
        // three dice of 5.
        int g = r.gems[p] + openrolls(level + 4, lvl);
        if (p == BLOODPATH) g += openroll(6) - 1;
        // gems is a signed byte, so the sum is held at 127.
        r.gems[p] = (int8_t)std::min(g, 127);
    }
    // Chance in per cent and construction level of the five item rolls.
    const int rolls[5][2] = {
        {10 * level, 0}, {5 * level, 1}, {20 * level - 40, 1}, {50 * level - 150, 1}, {10 * level - 20, 2},
    };
    for (const auto &roll : rolls) {
        if (rnd(100) >= roll[0]) continue;
        int it = randitem(roll[1]);
        if (it > 0) getitem(c, it);
    }
}
