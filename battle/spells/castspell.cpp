/*
 * Carries one cast from its checks to its landing. castspell settles the levels, range, gems and
 * path needs first, and only then takes gems, fatigue and action points. Each effect then gets its
 * own landing point from hitwhere, which blastwalk spreads into squares and addmvspl turns into
 * missiles; animmissiles runs them all at the end. scaledval decodes the range, area and number of
 * effects for the caster's level.
 */
#include "battle/spells/castspell.h"

#include <algorithm>
#include <cstring>

#include "battle/damage/blast.h"
#include "core/state/btlstate.h"
#include "battle/setup/grid.h"
#include "battle/round/missilefire.h"
#include "battle/round/missiles.h"
#include "battle/damage/slaves.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/sound/sound.h"
#include "battle/spells/communion.h"

namespace {

constexpr uint32_t SPEC_UNDERWATER = 0x800000;
constexpr int EN_RAIN = 7;
constexpr int CASTANIM = 4;
constexpr int BATTLESQUADS = 200;
constexpr int MAXCASTSQUARES = 100;

// The area of one effect of a cast: the whole field and the lasting kinds
// (10,000 and more, 650..699) count as one square, then it grows with the
// level.
int castarea(int aoe, int level)
{
    int a = aoe >= 10000 || (aoe >= 650 && aoe <= 699) ? 1 : aoe;
    a = scaledval(a, level);
    return a < 2 ? 1 : a;
}

}  // namespace

int scaledval(int v, int level)
{
    if (v < 1000) return v;
    // Each step takes 1000 and gives the level back: as many steps as bring
    // the value below 1000, counted at once (a level of 1000 or more would
    // never get there, and is none a caster has).
    int64_t d = 1000 - std::min(level, 999);
    // Division rounded up: 2003 at level 4 takes two steps of 996 and gives 11, that is 3 + 2 * 4.
    // When the sum itself reaches 1000 one more step is taken: 1995 at level 10 passes 1005 and
    // ends at 15.
    int64_t k = (int64_t(v) - 999 + d - 1) / d;
    return int(v - k * d);
}

int castspell(int cnr, int s, int gems, int x, int y, int mode, int sound)
{
    fatalif(cnr < 0 || s < 0 || cnr >= MAXCOMS || s >= MAXSPELL, "castspell");
    int u = com[cnr].unr;
    fatalif(u < 0 || u > highestunit || u >= MAXUNITS, "castspell: bad unr");
    unitrec &c = unit[u];
    fatalif(c.lnr < 0 || c.lnr >= MAXLANDS, "castspell: bad lnr");
    fatalif(c.type < 0 || c.type >= MAXMONSTER, "castspell: bad mnr");
    const spellrow &sp = spell[s];
    dbgprint1("castspell: cnr%d spl%d (%s) vis%d x%d y%d spldmg%d\n", cnr, s, sp.name, gems, x, y, sp.damage);

    int w = bgsize.w, h = bgsize.h;
    if (x < 2) x = 1;
    if (y < 2) y = 1;
    if (x >= w - 1) x = w - 1;
    if (y >= h - 1) y = h - 1;

    if (c.hp < 1) return CS_DEAD;
    if (c.ap < 1) return CS_NOAP;
    if (c.fatigue >= 100) return CS_TIRED;

    int p1 = sp.path[0], p2 = sp.path[1];
    int l1, l2;
    if (mode == CAST_SKILL) {
        l1 = p1 >= 0 ? getpathlvl(cnr, p1) + commbonus(cnr, p1) : 0;
        l2 = p2 >= 0 ? getpathlvl(cnr, p2) + commbonus(cnr, p2) : 0;
    } else {
        // Outside skill casting the spell's own levels are used, so the level check below passes.
        l1 = sp.pathlevel[0];
        l2 = p2 >= 0 ? sp.pathlevel[1] : 0;
    }

    // Uses the level before the bonus for extra gems, so added gems don't lengthen the reach.
    int range = scaledval(sp.range, l1);
    if (range < sqdist(c.x, c.y, x, y)) return CS_RANGE;

    if (p1 == PATH_BLOOD) {
        int have = nofslaves(cnr);
        // Asking for more than he has is no error: the number is cut to his stock, and the checks
        // below judge what is left.
        if (have < gems) {
            dbgprint1("Only got %d blood slaves\n", have);
            gems = have;
        }
    } else if (p1 >= 0 && p1 < 9) {
        int have = com[cnr].gems[p1];
        if (have < gems) {
            dbgprint1("Only got %d mg\n", have);
            gems = have;
        }
    } else {
        gems = 0;
    }
    if (gems < 0) gems = 0;
    // Every full 100 of fatigue cost needs one gem: a cost of 250 needs 2, so putting in 3 leaves
    // 1 extra.
    int extra = gems - sp.fatiguecost / 100;
    dbgprint2("vis %d xvis %d\n", gems, extra);
    if (mode == CAST_SKILL && extra < 0) return CS_GEMS;
    if (extra > 0) {
        // One level however many extra gems there are; the rest only lower the fatigue further
        // down.
        l1++;
        if (l2 > 0) l2++;
    }
    if ((p1 >= 0 && l1 < sp.pathlevel[0]) || (p2 >= 0 && l2 < sp.pathlevel[1])) return CS_LEVEL;

    // No refusal follows from here on, so gems are never lost to a cast that fails its checks.
    if (gems > 0) {
        if (p1 == PATH_BLOOD) killslaves(cnr, gems);
        else com[cnr].gems[p1] = (int8_t)(com[cnr].gems[p1] - gems);
    }

    if (mode == CAST_ITEM) {
        c.fatigue = (int16_t)(c.fatigue + 5);
        c.ap = (int16_t)(c.ap - getmaxap(u, 1));
    } else if (mode == CAST_SKILL) {
        int margin = l1 - sp.pathlevel[0];
        // The first extra gem is already in l1, so only the others are added.
        if (extra > 1) margin += extra - 1;
        // The cost is divided by the margin plus one, and each step of scale[5] moves it by a
        // tenth. A cost of 100 with margin 1, scale 2 and encumbrance 3 gives 50, then 60, then
        // 63.
        int cost = sp.fatiguecost / (margin + 1) * (land[batland >= 0 ? batland : c.lnr].scale[5] + 10) * 10 / 100 +
                   getenc(u, 1);
        bool wet = findench(EN_RAIN, batland, -1) >= 0 || btlstate.rain;
        // Doubles the whole sum, encumbrance included.
        if (p1 == PATH_FIRE && !(sp.spec & SPEC_UNDERWATER) && wet) cost *= 2;
        if (cost < 1) cost = 1;
        // Also takes the caster's action points, which is why this branch doesn't.
        draincommunion(cnr, p1, cost);
    }

    int n = scaledval(sp.nreff, l1);
    uint32_t terrain = geo[c.lnr].spec;
    if (strcmp(sp.name, "Howl") == 0 && (terrain & (GEO_MOUNTAIN | GEO_FOREST))) n *= 2;

    clearmissiles();
    if (mode != CAST_PREBATTLE) {
        c.animkind = CASTANIM;
        c.animtime = (int16_t)(100 + rnd(150));
    }
    casttmpsqd = newsquad(BATTLESQUADS);

    int area = castarea(sp.aoe, l1);
    for (int i = 0; i < n; i++) {
        int p = getprec(u) + sp.precision;
        // Many effects scatter more: precision 6 becomes 3 with three effects and 2 with five or
        // more. A precision of 1 or less is left as it is.
        if (p > 1) p = std::max(p - std::min(n, 5), 2);
        hitwhere(p, c.x, c.y, x, y, range);
        int xs[MAXCASTSQUARES], ys[MAXCASTSQUARES];
        // Starts from landx and landy, so it must follow its own hitwhere call. The area is cut to
        // the size of the two arrays.
        int k = blastwalk(landx, landy, std::min(area, MAXCASTSQUARES), xs, ys, MAXCASTSQUARES);
        for (int j = 0; j < k; j++) addmvspl(u, s, l1, xs[j], ys[j], c.owner);
    }
    if (sound && sp.sound > 0 && btlstate.watching) sound_play(sp.sound, 255, 128, 0);
    animmissiles();
    // The temporary squad number stays set until the missiles have run, then is withdrawn.
    casttmpsqd = -1;
    return CS_CAST;
}
