/*
 * Plays out one visit by a commander to a magic site. Up to three trap chances alternate with two
 * treasure chances, then comes an even chance of an attack, and last the reward for a survivor.
 * The visits count decides which trap rows and treasure tiers can come up. All texts go into one
 * message opened at the start, while gold is only summed on the way and paid out at the end.
 */
#include "host/magic/explore.h"

#include <algorithm>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/grammar.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/rules/equip.h"
#include "core/rules/population.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "host/events/horrors.h"
#include "core/state/messages.h"

// Bounds the redrawing in both draw loops. With 0 visits no trap row fits, so without a bound
// h_rndt would never return.
constexpr int MAXDRAWS = 10000;
constexpr int SHADOW = 675, GHOST = 566, LONGDEAD = 195, SHADE = 676;
constexpr int INFERNO = -12;

namespace {

struct traprow {
    int needs;
    const char *text;
    bool second;  // the text names him twice: the second time "he" or "she"
    int times;
    int amount;   // -1: openroll(roll) instead
    int roll;
    int effect, spec, power, path, location;
};

const traprow traps[10] = {
    {1, "A crossbow bolt shot out from a trap and hit %s. ", false, 1, 12, 0, 2, 0x40, 1, 3, 0},
    {2, "A huge ballista bolt shot out from a trap and hit %s. ", false, 1, 25, 0, 2, 0x40, 1, 3, 0},
    {3, "A dozen crossbow bolt shot out from a trap and most of them hit %s. ", false, 6, 12, 0, 2, 0x40, 1, 3, 0},
    {5, "A huge burst of flame hit %s when %s touched a loose stone. ", true, 1, -1, 50, 2, 0x60, 1, 0, 0},
    {5, "A deadly cold hit %s when %s entered a magic area. ", true, 1, -1, 50, 2, 0x280, 1, 2, 0},
    {1, "A sword swiped out from a trap and hit %s. ", false, 1, 10, 0, 2, 0, 1, 3, 0},
    {4, "%s got cursed. ", false, 1, 2, 0, 11, 0, 1, 4, 0},
    {10, "%s got blasted by a major magic discharge. ", false, 1, -1, 200, 2, 0x80, 1, 4, 0},
    {6, "%s got hit by a disintegration trap as %s examined some loot. ", true, 1, 999, 0, 2, 0x1080, 1, 5, 2},
    {7, "%s entered a one way gate to Inferno. ", false, 1, INFERNO, 0, 108, 0, 1, 4, 0},
};

bool alive(int u) { return unit[u].hp > 0; }

}  // namespace

void h_rndt(int cnr, int visits, int msg)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "h_rndt");
    int u = com[cnr].unr;
    for (int i = 0; i < MAXDRAWS; i++) {
        const traprow &t = traps[rnd(10)];
        // Unfit rows are redrawn, so the fitting rows stay equally likely: at 3 visits four rows
        // fit and each has one chance in four.
        if (visits < t.needs) continue;
        if (t.second) t2msg(msg, t.text, com[cnr].name, heshe(u));
        else t2msg(msg, t.text, com[cnr].name);
        for (int k = 0; k < t.times; k++) {
            // Rolled anew for each hit. The row with times 6 strikes six separate blows of 12, not
            // one of 72.
            int amount = t.amount == -1 ? openroll(t.roll) : t.amount;
            hitunit(-1, u, amount, t.effect, t.spec, t.power, t.path, t.location);
        }
        return;
    }
}

int h_treasure(int cnr, int visits, int msg)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "h_rndt");
    int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS || unit[u].owner < 0, "h_rndt2");
    for (int i = 0; i < MAXDRAWS; i++) {
        // An 11 fits no branch and is redrawn, as is a tier the visits do not reach yet. With 0
        // visits only 7 to 10 pass, which gives the small gold roll.
        int r = rnd(12), gold = 0, level = -1;
        if (r == 0 && visits >= 1) gold = openroll(350 * visits);
        else if ((r == 1 || r == 2) && visits >= 1) level = 0;
        else if (r == 3 && visits >= 3) level = 1;
        else if (r == 4 && visits >= 5) level = 2;
        else if (r == 5 && visits >= 7) level = 3;
        else if (r == 6 && visits >= 9) level = 4;
        else if (r >= 7 && r <= 10) gold = openroll(50);
        else continue;
        if (level >= 0) {
            t2msg(msg, "%s found a magic item. ", com[cnr].name);
            int it = randitem(level);
            if (it > 0) getitem(cnr, it);
            return 0;
        }
        t2msg(msg, "%s found treasures worth %d pounds of gold. ", com[cnr].name, gold);
        return gold;
    }
    return 0;
}

void h_par(int cnr, int s, int b)
{
    dbgprint("host: par. %d %d %d\n", cnr, s, b);
    fatalif(cnr < 0 || cnr >= MAXCOMS || s < 0 || s >= MAXSITE, "h_par");
    int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "h_par");
    // Read before the first trap can move him: lnr is what here() compares against, and n is the
    // nation paid at the end.
    int n = unit[u].owner, lnr = unit[u].lnr;
    int m = newmsg(-1, n, MSG_COM, cnr);
    t2msg(m, "%s has entered %s. ", com[cnr].name, site[s].name);
    int gold = 0;
    auto here = [&] { return alive(u) && unit[u].lnr == lnr; };
    auto treasure = [&](int pct) {
        // Two hurdles: the percentage, then a roll on b that must come out below b itself.
        if (rnd(100) < pct && openroll(b) < b) gold += h_treasure(cnr, b, m);
    };
    auto trap = [&](int pct) {
        if (rnd(100) < pct) h_rndt(cnr, b, m);
    };
    // Each step only while he still stands in the site's province.
    if (here()) trap(50);
    if (here()) treasure(10);
    if (here()) trap(50);
    if (here()) treasure(50);
    if (here()) trap(10);
    if (rnd(100) < 50) {
        int type, count = 1;
        // An astral site sends a negative type, -3 in 5 of 100 cases. Elsewhere the chained rolls
        // give SHADOW 25%, GHOST about 19%, LONGDEAD about 42% and SHADE about 14%; a branch that
        // sets no count sends one.
        if (site[s].path == PATH_ASTRAL) {
            type = rnd(100) < 5 ? -3 : -roll(2);
        } else if (rnd(100) < 25) {
            type = SHADOW, count = openroll(6);
        } else if (rnd(100) < 25) {
            type = GHOST;
        } else if (rnd(100) < 75) {
            type = LONGDEAD, count = openroll(25);
        } else {
            type = SHADE;
        }
        horrorattack(cnr, type, count);
    }
    if (!alive(u)) {
        t2msg(m, "%s died before %s managed to return with any treasure. ", com[cnr].name, heshe(u));
        return;
    }
    // The sum is capped as an int before it is narrowed, so 32760 becomes 32767 and does not wrap
    // to a negative value.
    unit[u].xp = int16_t(std::min(unit[u].xp + 20, 32767));
    if (n >= 0 && n < MAXKINGDOMS) kingdom[n].gold += gold;
}
