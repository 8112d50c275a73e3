/*
 * Walks a spell's chain from link to link, works out damage, area and power for each and passes
 * them to blastsquare on the same square, until the next spell number leaves the table or the link
 * limit is reached.
 */
#include "battle/spells/spellhit.h"

#include <algorithm>

#include "battle/damage/blast.h"
#include "battle/spells/castspell.h"
#include "core/base/dbg.h"
#include "core/content/fxids.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

namespace {

// Effects whose damage names a type, a mask or an id, not an amount.
bool namesathing(int e) { return e == 1 || e == 10 || e == 11 || e == 21 || e == 23 || e == 31 || e == 43; }

// From 10000 up the excess is scaled in every link. Below that, a first link turns 1 to 599 and
// 1000 or more into 1, while a later link scales 1000 or more and keeps the rest.
int linkarea(int a, int k, int level)
{
    if (a >= 10000) return scaledval(a - 10000, level);
    if (k == 0) return (a >= 1 && a <= 599) || a >= 1000 ? 1 : a;
    return a >= 1000 ? scaledval(a, level) : a;
}

}  // namespace

void mspellhit(int cnr, int splnr, int level, int x, int y)
{
    if (x < 1 || y < 1) return;
    bool caster = cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS;
    int a = caster ? com[cnr].unr : -1;
    int s = splnr;
    for (int k = 0; s > 0 && s < MAXSPELL; k++) {
        if (k >= MAXSPELLLINKS) {
            dbgprint1("***** Warning: spell %d chains on past %d links\n", splnr, MAXSPELLLINKS);
            return;
        }
        const spellrow &sp = spell[s];
        int e = sp.effect >= 1000 ? sp.effect % 1000 : sp.effect;
        int dmg = namesathing(e) ? sp.damage : scaledval(sp.damage, level);
        int area = linkarea(sp.aoe, k, level);
        int power = 1;
        if (caster) {
            int p = sp.path[0];
            int lvl = p >= 0 ? getpathlvl(cnr, p) : 0;
            // Two levels above the requirement add one: level 5 against 2 gives (5 + 1 - 2) / 2 =
            // 2, plus penetration.
            power = std::max(0, (lvl + 1 - std::max(0, int(sp.pathlevel[0]))) / 2 + getunitfx(a, UFX_PENETRATION, 1));
        }
        blastsquare(a, x, y, dmg, area, sp.effect, sp.spec, sp.explspr, sp.explframes, power, sp.path[0]);
        s = sp.nextspell;
    }
}
