/*
 * Turns a commander's paths, items, experience and province into research points, and prices the
 * levels of the schools. getresearch adds its parts in a fixed order and asks scaleeff what the
 * province's scale is worth. totresearch sums researchcost over the levels a player has reached.
 */
#include "core/rules/research.h"

#include "core/rules/combat.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/state/gameinfo.h"
#include "core/mods/general.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

constexpr int HERO_SCHOLAR = 103;  // hero ability: research + level / 20
constexpr int SCHOOLS = 7;
constexpr int MAXRESLEVEL = 10;

int scaleeff(int v)
{
    if (v < -3) v = -3;
    if (v > 3) v = 3;
    int r = generalvals.researchscale;
    if (r == 2) {
        // Setting 2 has its own steps, which the division below would not give: scales -1 and -2
        // both yield 1.
        static constexpr int effect[7] = {2, 1, 1, 0, -1, -1, -2};
        return effect[v + 3];
    }
    // The division truncates toward 0: with setting 1 a scale of -2 gives 0 and -3 gives 1.
    return r * v / -3;
}

int getresearch(int cnr, int bonus)
{
    if (cnr < 0 || cnr >= MAXCOMS || comfree(cnr) || com[cnr].unr >= MAXUNITS) return 0;
    const comrec &c = com[cnr];
    const unitrec &u = unit[c.unr];
    int r = getpathlvl(cnr, PATHS_MAGIC) + bonus;
    if (r > 0) r += 2;
    // The item minimum is applied before the test for 0, so it can make a researcher of a
    // commander whose paths give nothing.
    int least = getitemfx(cnr, UFX_MINRESEARCH, 0);
    if (least > r) r = least;
    if (r == 0) return 0;
    r += xplevel(u.xp);
    r += getitemfx(cnr, UFX_RESEARCHBONUS, 1);
    if (c.heroab == HERO_SCHOLAR) r += c.hlvl / 20;
    if (u.lnr >= 0 && u.lnr < MAXLANDS) {
        const landrec &l = land[u.lnr];
        r += l.scale[1] * getitemfx(cnr, UFX_PRODRESEARCH, 1);
        int e = scaleeff(l.scale[5]);
        bool own = l.sovnation == u.owner;
        // Without the effect, a province of one's own sovereignty counts fully and another only
        // when it harms. With it, only gains in one's own count.
        if (getitemfx(cnr, UFX_MAGICRESEARCH, 1) < 1) r += own ? e : (e < 0 ? e : 0);
        else if (own) r += e > 0 ? e : 0;
    }
    return r > 1 ? r : 1;
}

int bestpath(int cnr)
{
    int best = 0, lvl = 0;
    for (int p = 0; p <= PATH_BLOOD; p++) {
        int v = getpathlvl(cnr, p);
        if (v > lvl) best = p, lvl = v;
    }
    return best;
}

int researchcost(int level)
{
    static constexpr int cost[14] = {0, 20, 40, 60, 100, 160, 260, 420, 680, 1100, 1780, 3000, 4000, 5000};
    // The difficulty and the levels come from game files: keep the sum in the
    // table whatever they hold.
    int i = gameinfo.researchdiff + level;
    if (i < 0) i = 0;
    if (i > 13) i = 13;
    return cost[i];
}

int totresearch(int player)
{
    fatalif(player < 0 || player >= MAXKINGDOMS, "grs: bad p");
    const researchrec &r = spellstuff[player].research;
    int sum = 0;
    for (int s = 0; s < SCHOOLS; s++) {
        // Costs of the levels reached are added one by one, then the points already put toward the
        // next.
        for (int j = 1; j <= r.level[s] && j <= MAXRESLEVEL; j++) sum += researchcost(j);
        sum += r.points[s];
    }
    return sum;
}
