/*
 * Carries each province's scales, people, unrest and corpses forward by one turn, working straight
 * on the land table. host_scales lets season, Sovrant, enchantments and neighbours nudge a scale
 * by single points, each on its own draw, and clamps only when all have acted. host_sovrantfx
 * settles unrest, corpses and population first and then hands the Sovrant nation's attributes to
 * dofeat, so those effects act on the settled figures. host_hybrids adds units in coastal
 * fortresses.
 */
#include "host/economy/scales.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/nation.h"
#include "core/mods/general.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/landquery.h"
#include "core/rules/population.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "host/economy/provfx.h"

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int EN_SECONDSUN = 41;
constexpr int EN_QUARNHOLT = 44;
constexpr int EN_FATAMORGANA = 53;
constexpr int HYBRID = 967;  // the first of three
// The widest value a scale may hold before the final clamp; beyond it host_scales stops as fatal.
constexpr int SCALEBOUND = 10;

namespace {

void toward(int8_t &scale, int target)
{
    if (scale < target) scale++;
    else if (scale > target) scale--;
}

// Sites of a neighbour under another Sovrant pull a scale towards their
// value: down to -a, or up to a.
void pulldown(int8_t &scale, int a)
{
    // The chance is the distance to -a in ninths: from 0 with a = 3 it is 3 in 9, so the pull
    // weakens as the scale nears its goal.
    if (scale > -a && rnd(9) < std::abs(scale + a)) scale--;
}
void pullup(int8_t &scale, int a)
{
    if (scale < a && rnd(9) < std::abs(scale - a)) scale++;
}

// The neighbour list ends at its first entry below 1. Scales change in place, so each neighbour
// draws against the value the one before it left, and several can move the same scale in one turn.
void neighbourpull(int lnr)
{
    landrec &l = land[lnr];
    for (int i = 0; i < 20 && geo[lnr].nbor[i] > 0; i++) {
        int nb = geo[lnr].nbor[i];
        if (nb >= MAXLANDS || land[nb].sovnation == l.sovnation) continue;
        pulldown(l.scale[SC_HEAT], landfx(nb, LFX_COLDPULL, 1, 1));
        pullup(l.scale[SC_HEAT], landfx(nb, LFX_HEATPULL, 1, 1));
        pullup(l.scale[SC_ORDER], landfx(nb, LFX_ORDERPULL, 1, 1));
        pullup(l.scale[SC_PROD], landfx(nb, LFX_PRODPULL, 1, 1));
        pullup(l.scale[SC_GROWTH], landfx(nb, LFX_GROWTHPULL, 1, 1));
    }
}

}  // namespace

void host_scales()
{
    dbgprint("host: scales\n");
    bool sun = findench(EN_SECONDSUN, -1, -1) >= 0;
    bool quarnholt = findench(EN_QUARNHOLT, -1, -1) >= 0;
    int fata = findench(EN_FATAMORGANA, -1, -1);
    int target = getseason() < 2 ? -1 : 1;
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        landrec &l = land[lnr];
        int8_t &heat = l.scale[SC_HEAT];
        // Heat 3 against target -1 gives 2 * 4 + 2 = 10 chances in 20; at the target a hit changes
        // nothing.
        if (rnd(20) < 2 * std::abs(heat - target) + 2) toward(heat, target);
        int unrest = l.unrest;
        if (l.sovstr >= 1) {
            fatalif(l.sovnation < 0 || l.sovnation >= MAXNATIONS, "host_scales: bad p");
            const sovrantrec &god = sovrant[l.sovnation];
            // Strength 4 and a distance of 3 give 4 + 6 = 10 chances in 20; a strength of 20 or
            // more always moves a scale that is off the god's.
            for (int s = 0; s < NSCALES; s++)
                if (rnd(20) < l.sovstr + 2 * std::abs(l.scale[s] - god.scale[s])) toward(l.scale[s], god.scale[s]);
        }
        if (fata >= 0 && l.owner == ench[fata].nation) unrest -= 10;
        if (sun && rnd(100) < 75) heat--;
        if (quarnholt && rnd(100) < 50) {
            heat++;
            unrest += openroll(4);
        }
        neighbourpull(lnr);
        // The bound is tested before the clamp, which would otherwise hide a scale gone astray.
        for (int s = 0; s < NSCALES; s++) {
            fatalif(std::abs(l.scale[s]) > SCALEBOUND, "scale bounds check");
            l.scale[s] = int8_t(std::clamp<int>(l.scale[s], -SCALEMAX, SCALEMAX));
        }
        l.unrest = int16_t(std::clamp(unrest, 0, 500));
    }
}

void host_sovrantfx()
{
    dbgprint("host: sovrantfx\n");
    unitindexscope index;
    int deathdeath = generalvals.deathdeath;
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        landrec &l = land[lnr];
        l.pop = std::max<int16_t>(l.pop, 0);
        for (int16_t &c : l.corpses) c = std::max<int16_t>(c, 0);

        int unrest = l.unrest - rnd(3);
        if (l.owner != l.sovnation && l.sovstr > 0) unrest += (l.sovstr + 1) / 2;
        unrest = std::clamp(unrest, 0, 500);
        // Unrest never exceeds the population figure, so an empty province has none.
        l.unrest = int16_t(std::min<int>(unrest, l.pop));

        for (int16_t &c : l.corpses) c = int16_t(2 * c / 3);

        int g = l.scale[SC_GROWTH];
        int pop = l.pop;
        // A positive scale shrinks the population. The 500 takes the sign of the product because
        // division cuts towards zero: g = 2, pop = 5000 and deathdeath = 2 lose 20500 / 1000 = 20.
        if (g > 0) pop -= (g * pop * deathdeath + 500) / 1000;
        else if (g < 0) pop -= (g * pop * deathdeath - 500) / 1000;
        l.pop = int16_t(std::clamp(pop, 0, 32767));

        int n = l.sovnation;
        if (n < 0 || n >= MAXNATIONS || l.sovstr <= 0) continue;
        if (kingdom[n].controller != CTRL_HUMAN && kingdom[n].controller != CTRL_COMPUTER) continue;
        const nationrow &row = nation[n];
        // The attribute list ends at the first code 0.
        for (int i = 0; i < NATFX && row.fxid[i] != 0; i++) dofeat(n, lnr, row.fxid[i], row.fxval[i]);
    }
}

int randhybrid() { return HYBRID + rnd(3); }

void host_hybrids()
{
    dbgprint("host: hybrids\n");
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        const landrec &l = land[lnr];
        int h = l.castle;
        if (h < 0 || nationfx(h, LFX_HYBRIDS) == 0 || l.sovnation != h || l.fort <= 0 || !lic(lnr)) continue;
        if (l.owner == h) popgang(randhybrid(), -1, 1, h, lnr);
        // Two further draws, each with the Sovrant strength in tenths, come even when another
        // nation owns the province around the fortress.
        for (int i = 0; i < 2; i++)
            if (rnd(10) < land[lnr].sovstr) popgang(randhybrid(), -1, 1, h, lnr);
    }
}
