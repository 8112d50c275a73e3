#include "battle/spells/spellscore.h"

#include <algorithm>
#include <cstring>

#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/spells/castspell.h"
#include "battle/setup/grid.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/rules/combat.h"
#include "core/state/units.h"

long spellunitscores = 0;
long spellslotvalues = 0;

// The unit values by effect family (battle/spells/spellvalue.cpp).
int32_t unitvalue(int cnr, int splnr, int u, int turn, int depth);

namespace {

bool living(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

// The square sums of one spellscore call.
struct squarecache {
    struct slot {
        int x = -1, y = -1;
        int32_t sum = 0;
    } slots[64];
};

// Effects aimed only at the enemy's squares when their area is small, and
// those aimed only at one's own.
bool harmful(int e)
{
    switch (e) {
    case 2: case 24: case 107: case 105: case 4: case 103: case 7: case 11: case 3: return true;
    default: return false;
    }
}

// Every square's sum and enemy note of one scoring, kept whole when the
// scoring cannot reach the nested one (whose draws a second count of a
// square would repeat): a square the 64 slots would count again is taken
// from here instead, with the note its count would take.
uint32_t sumgen = 0;
uint32_t sqgen[BGW * BGH];
int32_t sqsum[BGW * BGH];
bool sqenemy[BGW * BGH];

struct scorer {
    int cnr, s, turn, depth;
    int a, owner;  // the caster's body and side
    bool whole;    // the squares' sums are kept whole
    squarecache cache;
    bool enemyraised = false;

    // The square's units counted: their sum and whether an enemy left it
    // positive on the way.
    int32_t count(int x, int y, bool *enemy)
    {
        int32_t sum = 0;
        *enemy = false;
        for (int i = 0; i < BGSLOTS && bg[x][y][i] >= 0; i++) {
            int v = bg[x][y][i];
            sum = wadd(sum, unitvalue(cnr, s, v, turn, depth));
            if (unit[v].owner != owner && sum > 0) *enemy = true;
        }
        return sum;
    }
    // The sum of the square's units, from the cache or counted now.
    int32_t squaresum(int x, int y)
    {
        squarecache::slot &k = cache.slots[(x + 4 * y) & 63];
        if (k.x == x && k.y == y) return k.sum;
        for (int i = 0; i < BGSLOTS && bg[x][y][i] >= 0; i++) spellslotvalues++;
        int32_t sum;
        bool enemy;
        int at = x * BGH + y;
        if (whole && sqgen[at] == sumgen) {
            sum = sqsum[at];
            enemy = sqenemy[at];
        } else {
            sum = count(x, y, &enemy);
            if (whole) {
                sqgen[at] = sumgen;
                sqsum[at] = sum;
                sqenemy[at] = enemy;
            }
        }
        if (enemy) enemyraised = true;
        k = {x, y, sum};
        return sum;
    }
};

// Whether the spell's worth on a unit may ask for the nested scoring.
bool nests(const spellrow &sp, int depth)
{
    int e = sp.effect >= 1000 ? sp.effect % 1000 : sp.effect;
    return depth == 0 && e == 10 && (uint32_t(sp.damage) & 0x2000);
}

}  // namespace

int spellscore(int cnr, int s, int turn, int *x, int *y) { return spellscoreat(cnr, s, turn, x, y, 0); }

int spellscoreat(int cnr, int s, int turn, int *ox, int *oy, int depth)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "spellscore: bad caster");
    int a = com[cnr].unr;
    fatalif(a < 0 || a >= MAXUNITS, "spellscore: bad unr");
    const unitrec &c = unit[a];
    const spellrow &sp = spell[s];
    if (depth == 0) spellmemoreset();
    int L = sp.path[0] >= 0 ? getpathlvl(cnr, sp.path[0]) : 0;
    int R = scaledval(sp.range, L);
    int A = scaledval(sp.aoe >= 10000 ? sp.aoe % 10000 : sp.aoe, L);
    int n = scaledval(sp.nreff, L);
    int e = sp.effect >= 1000 ? sp.effect % 1000 : sp.effect;
    *ox = c.x;
    *oy = c.y;
    int32_t best = -9999;
    int32_t seen = 0;

    if (A >= 601) {
        best = 0;
        for (int u : battleunits()) {
            if (!living(u) || unit[u].lnr != c.lnr) continue;
            best = wadd(best, unitvalue(cnr, s, u, turn, depth));
            seen |= best;
        }
        if (seen != 0) best = wadd(best, openroll(10));
    } else if (R == 0 && A == 0) {
        best = unitvalue(cnr, s, a, turn, depth);
    } else {
        bool whole = spellmemo && !nests(sp, depth);
        if (whole && ++sumgen == 0) {
            memset(sqgen, 0, sizeof sqgen);
            sumgen = 1;
        }
        scorer sc{cnr, s, turn, depth, a, c.owner, whole, {}, false};
        int w = bgsize.w, h = bgsize.h;
        for (int yy = std::max(c.y - R, 0); yy <= std::min(c.y + R, h - 1); yy++)
            for (int xx = std::max(c.x - R, 0); xx <= std::min(c.x + R, w - 1); xx++) {
                int first = bg[xx][yy][0];
                if (first < 0) continue;
                bool ours = unit[first].owner == c.owner;
                if (harmful(e) && sp.aoe < 4 && ours) continue;
                if ((e == 13 || e == 8) && !ours) continue;
                int dd = sqdist(c.x, c.y, xx, yy);
                if (dd > R) continue;
                int spread, centre, side;
                if (A < 11 && (n < 16 || dd < 6)) {
                    spread = 1;
                    if (A < 2 && n < 2) {
                        if (sp.precision < 20) centre = 36, side = 8;
                        else spread = 0, centre = 100, side = 0;
                    } else {
                        centre = side = std::max(A, 1) * n * 100 / 9;
                    }
                } else {
                    spread = 2;
                    centre = side = std::max(A, 1) * n * 100 / 25;
                }
                sc.enemyraised = false;
                int32_t total = 0;
                for (int sy = std::max(yy - spread, 0); sy <= std::min(yy + spread, h - 1); sy++)
                    for (int sx = std::max(xx - spread, 0); sx <= std::min(xx + spread, w - 1); sx++) {
                        int32_t sum = sc.squaresum(sx, sy);
                        // A single target's worth is shared among the units
                        // of its square; the count is taken only then.
                        if (A == 0 && sum > 0) {
                            int k = squarecount(sx, sy);
                            if (k > 1) sum = std::max(sum / k, 1);
                        }
                        total = wadd(total, wmul(sum, sx == xx && sy == yy ? centre : side));
                    }
                int32_t t = total / 100;
                if (total > 0 && t < 1) t = 1;
                if (t > 0) {
                    t = std::max(wadd(t - 5, roll(10)), 1);
                    if (sc.enemyraised && dd < 10) t = wmul(t, 10) / std::max(2, dd);
                    else if (sp.precision < 20) t = wmul(t, 10) / std::max(10, dd);
                    else t = wmul(t, 15) / std::max(15, dd);
                    if (t < 1) t = 1;
                }
                if (t > best) {
                    dbgprint2("best %s this far, %d %d (%d pnts)\n", sp.name, xx, yy, t);
                    best = t;
                    *ox = xx;
                    *oy = yy;
                }
            }
    }
    int32_t boost = openroll(40);
    int32_t raw = best;
    if (best > 0) best = std::max(wadd(openroll(10) - 5, wmul(boost + 80, best) / 100), 1);
    dbgprint2("spellscore, %s score %d (boost %d scorat %d)\n", sp.name, best, boost, raw);
    if (best < 1 && seen != 0) best = 1;
    return best;
}

int spellunitscore(int cnr, int s, int u, int turn)
{
    spellmemoreset();
    return unitvalue(cnr, s, u, turn, 0);
}
