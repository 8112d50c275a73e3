/*
 * Fills a province with independent defenders by interpreting small step programs held in tables.
 * The unit names in the steps are first resolved to type numbers, which has to happen before a
 * template runs. For each province, popl classes the terrain, draws an outcome from the chooser
 * for that terrain and era, and hands its template to an interpreter that handles branches itself
 * and passes plain steps on to the unit and site calls. Steps for a commander work on the one in
 * popcur, so their order within a template matters.
 */
#include "world/seed/garrison.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/garrisons.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/landquery.h"
#include "core/rules/population.h"
#include "core/rules/recruit.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "core/state/popstate.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "world/seed/sites.h"

namespace {

// Scales with strength in whole numbers, multiplying before dividing: mul 3, div 2, add 1 at
// strength 5 gives 15 / 2 + 1 = 8. The divisor must not be zero.
int termvalue(const gterm &t, int s) { return t.mul * s / t.div + t.add; }

// Each die is drawn on its own, before the call that uses it.
int countvalue(const gcount &c, int s)
{
    int v = 0;
    switch (c.kind) {
    case GC_EXACT: v = termvalue(c.n, s); break;
    case GC_OPEN: v = openroll(termvalue(c.sides, s)); break;
    case GC_OPENS: v = openrolls(termvalue(c.sides, s), termvalue(c.n, s)); break;
    case GC_PLAIN: v = roll(termvalue(c.sides, s)); break;
    }
    return v + c.plus;
}

void warnmissing(int t, const char *name)
{
    dbgprint("*** Warning: garrison template %d: no unit called %s\n", t, name);
}

void step(int t, const gstep &g, int lnr, int s)
{
    int cnr = popcur.cnr;
    switch (g.op) {
    case GS_GANG: {
        // The count is drawn before the names are checked, so a missing unit uses up the same
        // dice.
        int n = countvalue(g.count, s);
        if (g.mnr < 0 || g.troopmnr < 0) return warnmissing(t, g.mnr < 0 ? g.name : g.troop);
        popgang(g.troopmnr, g.mnr, n, INDEPENDENTS, lnr);
        return;
    }
    case GS_COM:
        if (g.mnr < 0) return warnmissing(t, g.name);
        popcom(g.mnr, lnr);
        return;
    case GS_GUARDS:
    case GS_SQUAD:
    case GS_MORE: {
        int n = countvalue(g.count, s);
        if (g.troopmnr < 0) return warnmissing(t, g.troop);
        if (g.op == GS_GUARDS) addbodyguards(g.troopmnr, n);
        else if (g.op == GS_SQUAD) popsquad(g.troopmnr, n);
        else popmore(g.troopmnr, n);
        return;
    }
    case GS_EQ: addequip(g.value); return;
    case GS_ITEM: additem(g.name, g.value); return;
    case GS_NAMED:
        // Without a valid current commander the name is dropped.
        if (cnr >= 0 && cnr < MAXCOMS) strcpyn(com[cnr].name, g.name, sizeof com[cnr].name);
        return;
    case GS_MAGIC:
        if (cnr >= 0 && cnr < MAXCOMS)
            for (int k = 0; k < 9; k++)
                if (g.paths[k] >= 0) com[cnr].paths[k] = g.paths[k];
        return;
    case GS_ORDER: setubp(g.value, 0); return;
    case GS_SITE: {
        int slot = addfeatname(lnr, g.name);
        if (slot < 0) return;
        markusedsite(land[lnr].site[slot]);
        if (g.value) land[lnr].sitefound[slot] = 1;
        return;
    }
    case GS_KIND: land[lnr].poptype = int8_t(g.value); return;
    }
}

// Runs steps first .. stop - 1 of template t.
void run(int t, int first, int stop, int lnr, int s)
{
    // Jumps are absolute indexes into gsteps. With a chance at 10, its else at 13 and its end at
    // 16, success runs 11 to 12, failure runs 14 to 15, and both go on at 17.
    for (int i = first; i < stop;) {
        const gstep &g = gsteps[i];
        if (g.op == GS_CHANCE) {
            int mid = g.jump;  // its else or its end
            int end = gsteps[mid].op == GS_ELSE ? gsteps[mid].jump : mid;
            int die = roll(100);
            if (die < g.value) run(t, i + 1, mid, lnr, s);
            else if (mid != end) run(t, mid + 1, end, lnr, s);
            i = end + 1;
        } else if (g.op == GS_PICK) {
            int r = rnd(g.value);
            int sum = 0;
            // Variant values are weights compared with a running sum: for weights 2, 3 and 5, r =
            // 4 passes the first (2) and picks the second (5). If the weights sum to less than
            // g.value, a high r runs nothing.
            for (int v = i + 1; gsteps[v].op == GS_VARIANT; v = gsteps[v].jump) {
                sum += gsteps[v].value;
                if (r < sum) {
                    run(t, v + 1, gsteps[v].jump, lnr, s);
                    break;
                }
            }
            i = g.jump + 1;
        } else {
            step(t, g, lnr, s);
            i++;
        }
    }
}

const gchooser &chooserof(int terrain, int era)
{
    // Eras 2 and 4 share the middle chooser.
    int e = era == 1 ? 0 : era == 3 ? 2 : 1;
    return gchoosers[terrain][e];
}

}  // namespace

void resolvegarrisons()
{
    for (int t = 1; t < MAXGTEMPLATES; t++)
        for (int i = gtemplates[t].first; i < gtemplates[t].first + gtemplates[t].n; i++) {
            gstep &g = gsteps[i];
            bool unit = g.op == GS_GANG || g.op == GS_COM;
            bool troop = g.op == GS_GANG || g.op == GS_GUARDS || g.op == GS_SQUAD || g.op == GS_MORE;
            // Steps that name no unit get -1 as well, but step tests these numbers only for the
            // kinds that use them.
            g.mnr = int16_t(unit ? name2mon(g.name) : -1);
            g.troopmnr = int16_t(troop ? name2mon(g.troop) : -1);
        }
}

void runtemplate(int t, int lnr, int strength)
{
    if (t < 1 || t >= MAXGTEMPLATES || gtemplates[t].n == 0) return;
    const gtemplate &r = gtemplates[t];
    run(t, r.first, r.first + r.n, lnr, strength);
}

// The first match wins, so a province with both farm and forest counts as farm. The coastal draw
// comes before the land types and can override them.
int garrisonterrain(int lnr, int era)
{
    uint32_t spec = geo[lnr].spec;
    if ((spec & GEO_SEA) && (spec & GEO_DEEPSEA)) return GT_DEEPSEA;
    if (spec & GEO_SEA) return GT_SEA;
    if (spec & GEO_CAVE) return GT_CAVE;
    if (lic(lnr)) {
        int coast = rnd(100);
        if (coast < (era == 1 ? 5 : era == 3 ? 3 : 4)) return GT_COAST;
    }
    if (spec & GEO_FARM) return GT_FARM;
    if (spec & GEO_FOREST) return GT_FOREST;
    if (spec & GEO_MOUNTAIN) return GT_MOUNTAIN;
    if (spec & GEO_SWAMP) return GT_SWAMP;
    if (spec & GEO_WASTE) return GT_WASTE;
    return GT_LAND;
}

void popl(int lnr, int strength)
{
    int era = gameinfo.era;
    if (era < 1 || era > 4) fatal("popl: Bad Era");
    const gchooser &c = chooserof(garrisonterrain(lnr, era), era);
    int r = rnd(100);
    int tier;
    if (r < c.tier1) {
        tier = 0;
        int v = rnd(1000);
        int row = pickgarrison(v, 1);
        // When a garrison row is found it replaces the template entirely, and poptype is not set
        // here. Otherwise the draw carries on with the outcomes of tier 0.
        if (row >= 0 && strength > 0) {
            popgarrison(lnr, strength, row);
            return;
        }
    } else {
        int second = rnd(100);
        // tier2 is a percentage of what tier1 left: with 60 and 75, the tiers get 60, 30 and 10
        // percent.
        tier = second < c.tier2 ? 1 : 2;
    }
    int pick = rnd(c.n[tier]);
    const goutcome &o = goutcomes[c.first[tier] + pick];
    // Template 0 means no garrison: kind and population stay untouched.
    if (o.tmpl == 0) return;
    // The kind first: a template may set its own.
    land[lnr].poptype = int8_t(o.kind);
    // The cut applies even at strength 0, when no template runs.
    if (gtemplates[o.tmpl].quarterpop) land[lnr].pop = int16_t(land[lnr].pop / 4);
    if (strength > 0) runtemplate(o.tmpl, lnr, strength);
}
