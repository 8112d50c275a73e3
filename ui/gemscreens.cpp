/*
 * Prices a commander's next path level and counts the gems there to pay it.
 */
#include "ui/gemscreens.h"

#include "core/base/fatal.h"
#include "core/rules/combat.h"
#include "core/state/units.h"

int traincost(int cnr, int path)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "traincost: bad cnr");
    fatalif(path < 0 || path > 8, "traincost: bad path");
    int level = com[cnr].paths[path];
    // Level 0 is a flat 50; level 1 costs 2 x 15 = 30, level 3 costs 4 x 15 = 60.
    return level == 0 ? 50 : (level + 1) * 15;
}

int comgems(int cnr) { return nbrofgems(cnr); }
