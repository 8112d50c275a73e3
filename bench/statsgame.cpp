/*
 * Clears the game state, then writes kingdoms, score history and Hall of Fame straight into the
 * global tables, with values worked out from the loop indices rather than drawn at random.
 */
#include "bench/statsgame.h"

#include <cstdio>

#include "core/content/content.h"
#include "core/content/descr.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"

void largeststatsgame()
{
    if (!descr[0]) loadcontent();
    cleargame(1);
    constexpr int NATIONS = 24;
    for (int n = 0; n < NATIONS; n++) {
        kingdom[n].controller = n == 0 ? 1 : 2;
        snprintf(kingdom[n].godname, sizeof kingdom[n].godname, "Pretender %d", n);
    }
    endstats.lastturn = MAXSTATTURNS - 1;
    // The remainder keeps scores within 0 to 399, so curves wrap: series 1, nation 2, turn 10
    // gives 10 * 5 + 7 = 57.
    for (int s = 0; s < NSTATSERIES; s++)
        for (int t = 0; t < MAXSTATTURNS; t++)
            for (int n = 0; n < NATIONS; n++) endstats.series[s][t][n] = int16_t((t * (n + 3) + s * 7) % 400);
    gameinfo.hofsize = HOFLEN;
    gameinfo.victorycond = 5;
    gameinfo.victoryvalue = 300;
    // Unit and commander i point at each other through cnr and unr, so both indices must stay
    // equal.
    for (int i = 0; i < HOFLEN; i++) {
        unit[i] = unitrec{};
        unit[i].type = 1;
        unit[i].hp = 10;
        unit[i].owner = int8_t(i % NATIONS);
        unit[i].xp = int16_t(400 - i);
        unit[i].cnr = i;
        com[i] = comrec{};
        com[i].unr = i;
        snprintf(com[i].name, sizeof com[i].name, "Hero %d", i);
        com[i].kills = int16_t(100 - i);
        com[i].deathcount = int8_t(i % 9);
        score[i] = int16_t(i);
    }
    highestunit = highestcom = HOFLEN - 1;
}
