/*
 * Sets up a repeatable battle in the global game state: two armies of the same make-up stand in
 * one province, whose owner also holds its fort. world() seeds the generator and clears the game
 * before side() adds each nation's commanders, squads and spells.
 */
#include "bench/refbattle.h"

#include <cstdio>
#include <initializer_list>

#include "core/base/rng.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/rules/create.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

namespace refbattle {
namespace {

constexpr int CAPTAIN = 34, LEGION = 1, LONGBOW = 75, KNIGHT = 151;

void side(int owner, int n)
{
    int kinds[3] = {LEGION, LONGBOW, KNIGHT};
    // The last kind takes the remainder, so rounding loses nobody: n = 25 gives 15, 7 and 3.
    int counts[3] = {n * 6 / 10, n * 3 / 10, n - n * 6 / 10 - n * 3 / 10};
    // Starting k at 5, a full commander, makes the first squad create one; k carries over between
    // kinds, so one commander may lead several.
    int c = -1, k = 5;
    for (int kind = 0; kind < 3; kind++)
        for (int left = counts[kind]; left > 0;) {
            if (k == 5) {
                c = newcom(CAPTAIN, owner);
                unit[com[c].unr].lnr = unit[com[c].unr].home = FIELD;
                k = 0;
            }
            int men = left < 50 ? left : 50;
            int s = newsquad(owner);
            com[c].sqd[k] = s;
            com[c].sqdxpos[k] = (int8_t)(kind == 1 ? 6 : kind == 2 ? -4 : 2);
            // Slots 0 to 4 stand at -8, -4, 0, 4 and 8.
            com[c].sqdypos[k] = (int8_t)(4 * k - 8);
            com[c].sqdord[k] = (int8_t)(kind == 1 ? 2 : 1);
            addunits(kinds[kind], owner, men, FIELD, s);
            left -= men;
            k++;
        }
    for (const char *sp : {"Fireball", "Flame Bolt", "Fire Darts"}) addtospellbook(name2spell(sp), owner);
    for (int i = 0; i < 5; i++) {
        int m = newcom(CAPTAIN, owner);
        unit[com[m].unr].lnr = unit[com[m].unr].home = FIELD;
        com[m].paths[0] = 3;
        com[m].gems[0] = 5;
    }
}

}  // namespace

void world(int perside, int fort)
{
    seedrnd(1);
    cleargame(1);
    nbrlands = 12;
    for (int l = 0; l <= 12; l++) {
        snprintf(land[l].name, sizeof land[l].name, "Land%d", l);
        land[l].owner = land[l].castle = 25;
        geo[l].spec = GEO_FARM;
    }
    // Must follow the loop, which gives every province to 25.
    land[FIELD].owner = land[FIELD].castle = DEF;
    land[FIELD].fort = (int8_t)fort;
    for (int k : {DEF, ATT}) kingdom[k].controller = 1;
    side(DEF, perside);
    side(ATT, perside);
}

}  // namespace refbattle
