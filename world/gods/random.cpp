/*
 * Designs a random god for a nation within a point budget. randgod makes the commander through
 * cgu, enters it as the nation's king, then draws awakening, Sovrant strength and scales, buys
 * magic and lastly adjusts the scales to the budget. The later steps ask gdp for the price of the
 * design so far, so the nation's records must be filled in before them. The god's paths are kept
 * twice, in the commander and in the kingdom, and have to move together. A design still above the
 * budget ends in fatal.
 */
#include "world/gods/random.h"

#include <algorithm>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/scales.h"
#include "core/state/units.h"
#include "world/gods/cost.h"
#include "world/gods/forms.h"
#include "world/gods/title.h"

namespace {

constexpr int MAGICTRIES = 300;
constexpr int HALF = 50;  // a rnd(100) below it: the first of two even outcomes

void raisepath(int n, int c, int k)
{
    com[c].paths[k]++;
    kingdom[n].godpaths[k]++;
}

void drawawakening(int n)
{
    int &awake = sovrant[n].awake;
    int first = roll(100);
    if (first < 50) {
        awake = 0;
        return;
    }
    // A nation effect of 0 never passes this test, 1 passes it half the time, and 2 or more does
    // so without fail.
    int dark = rnd(2);
    if (dark < nationfx(n, LFX_DEATHS)) {
        awake = 0;
        return;
    }
    int second = roll(100);
    awake = second < 90 ? 1 : 2;
}

void drawscales(int n, int budget)
{
    int8_t *s = sovrant[n].scale;
    for (int k = 0; k < NSCALES; k++) {
        int v = rnd(7) - 3;
        // Half of the +3 draws become 0, so +3 comes up 1 time in 14 while -3 keeps its 1 in 7;
        // heat is left even at both ends.
        if (k != SC_HEAT && v == 3) {
            int half = rnd(100);
            if (half < HALF) v = 0;
        }
        s[k] = int8_t(v);
    }
    int dark = nationfx(n, LFX_DEATHS);
    if (dark > 0) {
        s[SC_GROWTH] = 3;
        s[SC_ORDER] = 3;
        s[SC_LUCK] = int8_t(-2 - rnd(2));
        int half = rnd(100);
        s[SC_HEAT] = half < HALF ? -3 : 3;
    }
    // An effect of 1 redraws order, luck and heat over a milder range; the values of the block
    // above stand only from 2 upward.
    if (dark == 1) {
        s[SC_GROWTH] = 3;
        s[SC_ORDER] = int8_t(rnd(4));
        s[SC_LUCK] = int8_t(-1 - rnd(3));
        int half = rnd(100);
        if (half < HALF) s[SC_HEAT] = int8_t(-2 - rnd(2));
        else s[SC_HEAT] = int8_t(2 + rnd(2));
    }
    // A nation's ideal replaces the heat drawn so far: with an ideal of 2, a v of 1 gives 2 and a
    // v of 3 gives 3.
    int ideal = getidealcold(n);
    if (ideal > 0) {
        int v = 1 + rnd(3);
        s[SC_HEAT] = int8_t(std::max(v, ideal));
    } else if (ideal < 0) {
        int v = -1 - rnd(3);
        s[SC_HEAT] = int8_t(std::min(v, ideal));
    }
    if (budget > GODPOINTS) {
        if (s[SC_ORDER] > 0 && s[SC_LUCK] > 0) {
            int half = rnd(100);
            s[SC_ORDER] = half < HALF ? 3 : -3;
            s[SC_LUCK] = half < HALF ? -3 : 3;
        }
        if (s[SC_ORDER] > 1 && s[SC_LUCK] > 1) s[SC_LUCK] = int8_t(-rnd(4));
        if (s[SC_ORDER] == -3 && s[SC_LUCK] == -3) s[SC_LUCK] = int8_t(rnd(4));
    }
    // Within the nation's limits, as the designer keeps every god.
    fsds(n);
}

// Buys magic while points are left; p is the god's price of a new path.
// Returns the points left as last reckoned (before the last purchase).
int buymagic(int n, int c, int budget, int p)
{
    int left = budget - gdp(n);
    dbgprint("  Buy magic %d\n", left);
    int favoured = -1;
    for (int k = PATH_FIRE; k <= PATH_BLOOD && favoured < 0; k++)
        if (nationfx(n, LFX_FAVOURFIRE + k) > 0) favoured = k;
    // Levels the form came with are left out of the price: from base 2, the step from 3 to 4 is
    // tested at (3 - 2 + 1) * 8 = 16 points.
    int8_t base[9];
    for (int k = 0; k < 9; k++) base[k] = com[c].paths[k];
    for (int t = 0; t < MAGICTRIES && left >= 10; t++) {
        // A favoured path is pressed up to level 3 first. The free draw covers paths 0 to 6, so a
        // higher one can rise only as the favoured path.
        int k = favoured >= 0 && com[c].paths[favoured] < 3 ? favoured : rnd(7);
        int level = com[c].paths[k];
        if (level == 0) {
            // The very first try takes a new path without asking its price. Later ones get rarer
            // as p grows: r may be at most 22 for p = 10, but at most 2 for p = 80.
            bool take = t == 0;
            if (!take) {
                int r = rnd(100);
                left = budget - gdp(n);
                take = r <= 220 / p && p <= left;
            }
            if (take) raisepath(n, c, k);
            continue;
        }
        left = budget - gdp(n);
        if ((level - base[k] + 1) * 8 <= left && level < 9) {
            raisepath(n, c, k);
            level++;
            left = budget - gdp(n);
            if ((level == 3 || level == 8) && (level - base[k] + 1) * 8 <= left) raisepath(n, c, k);
        }
    }
    for (int k = 0; k < 9; k++)
        if (com[c].paths[k] != kingdom[n].godpaths[k]) fatal("randgod");
    return left;
}

void finetune(int n, int budget, int left)
{
    int8_t *s = sovrant[n].scale;
    dbgprint("  Fine tune %d\n", left);
    // Lowering a scale spends spare points and raising one wins points back, so this loop and the
    // next work in opposite directions.
    for (int k : {SC_LUCK, SC_MAGIC})
        while (left >= 50 && s[k] > scalelow(n, k)) {
            s[k]--;
            left = budget - gdp(n);
        }
    for (int k : {SC_LUCK, SC_GROWTH, SC_PROD, SC_MAGIC})
        while (gdp(n) > budget && s[k] < scalehigh(n, k)) s[k]++;
}

}  // namespace

int randgodbudget(int ailevel) { return std::max(GODPOINTS, 50 * (ailevel + 8)); }

int cgu(int t, int *pathcost)
{
    if (t < 1 || t >= MAXMONSTER) fatal("cgu: bad type");
    int shape = monfx(t, UFX_SHAPECHANGE, -1);
    if (shape >= 1 && shape < MAXMONSTER && monster[shape].hp < monster[t].hp) t = shape;
    int c = newcom(t, 0);
    if (c < 0) fatal("bad godunit");
    com[c].extra = 0;
    *pathcost = newpathcost(c);
    com[c].sovstr = int8_t(basesovstr(c));
    return c;
}

int randgod(int n, int budget)
{
    dbgprint("randgod %d %d\n", n, budget);
    if (n < 0 || n >= MAXNATIONS) fatal("randgod: bad nation");
    int t = randgodtype(n, 1);
    int p = DEFAULTPATHCOST;
    int c = cgu(t, &p);
    if (c < 0) fatal("randgod: failed to created god unit");
    comrec &g = com[c];
    kingdom[n].king_cnr = int16_t(c);
    for (int k = 0; k < 9; k++) kingdom[n].godpaths[k] = g.paths[k];
    // cgu made the unit for nation 0. ge writes the title to the record of the unit's owner, so
    // the owner must be set before it runs.
    unit[g.unr].owner = int8_t(n);
    for (int8_t &s : sovrant[n].scale) s = 0;
    dbgprint("  Start %d\n", budget - gdp(n));

    drawawakening(n);
    int extra = openroll(4);
    g.sovstr = int8_t(g.sovstr + std::min({extra, 6, GODMAXSOVSTR - g.sovstr}));
    drawscales(n, budget);
    int left = buymagic(n, c, budget, p);
    finetune(n, budget, left);

    ge(n, c);
    dbgprint("Epitet: %s\n", sovrant[n].title);
    int points = gdp(n);
    dbgprint("randgod design points: %d\n", points);
    if (points > budget) {
        dbgprint("%d pnts > %d\n", points, budget);
        fatal("randgod");
    }
    return c;
}
