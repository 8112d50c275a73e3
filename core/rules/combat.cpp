/*
 * Derives magic levels, blessings and hit points afresh at each call from the unit, its type, its
 * commander record and items, and the province's Sovrant and enchantments. getpathlvl is the
 * centre: unitpath and maxpathlvl go through it, and its path sums call it again for each path.
 * Functions that start from a unit find its commander record with unit2com, where a negative
 * answer means it has none.
 */
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"

#include <cstdint>

#include "core/state/armies.h"
#include "core/rules/economy.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/rules/getters.h"
#include "core/content/item.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

// Enchantments these rules ask about.
constexpr int EN_STORM = 1;
constexpr int EN_PERPETUALSTORM = 16;
constexpr int EN_GIFTOFHEALTH = 30;
constexpr int EN_NORTHERNSTAR = 40;

static constexpr bool bit(uint32_t w, int b) { return (w >> b) & 1u; }

int getbless(int n, int path)
{
    if (n < 0 || n >= MAXNATIONS || specialnation(n) || path < 0 || path > 8) return 0;
    return kingdom[n].godpaths[path];
}

int isblessed(int unr)
{
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    return !bit(u.ben2, 10) && (bit(u.ben, 0) || bit(u.ben, 25));
}

// The item bonuses of one path: a run of the same item in neighbouring slots
// counts once.
static int itemboost(const comrec &c, int path)
{
    int v = 0;
    for (int s = 0; s < 8; s++) {
        int it = c.items[s];
        // Only the slot just before is compared: items 7, 7, 9, 7 count item 7 twice, once for the
        // pair and once for the last slot.
        if (it <= 0 || it >= MAXITEM || (s > 0 && it == c.items[s - 1])) continue;
        for (int k = 0; k < ITEMFX; k++) {
            int id = item[it].fxid[k], val = item[it].fxval[k];
            if (id >= UFX_FIREBOOST && id <= UFX_HOLYBOOST) {
                // Relies on the boost ids from UFX_FIREBOOST to UFX_HOLYBOOST being consecutive
                // and in path order, so that the difference is the path number.
                if (id - UFX_FIREBOOST == path) v += val;
            } else if (id == UFX_MAGICBOOST) {
                if (path != PATH_HOLY) v += val;
            } else if (id == UFX_ELEMENTALBOOST) {
                if (path <= PATH_EARTH) v += val;
            } else if (id == UFX_SORCERYBOOST) {
                if (path >= PATH_ASTRAL && path <= PATH_BLOOD) v += val;
            } else if (id == UFX_FIREASTRALBOOST) {
                // The gain is a fixed 2 here, whatever val holds.
                if (path == PATH_FIRE || path == PATH_ASTRAL) v += 2;
            } else if (id == UFX_PATHBOOST) {
                // Here val names the path and the gain is 1.
                if (val == path) v += 1;
            }
        }
    }
    return v;
}

int getpathlvl(int cnr, int path)
{
    if (cnr < 0 || cnr >= MAXCOMS || comfree(cnr)) return 0;
    const comrec &c = com[cnr];
    int unr = c.unr;
    if (unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    if (bit(u.aff, 25) || getunitfx(unr, UFX_NOMAGIC, 1) > 0) return 0;
    if (path == PATHS_ALL || path == PATHS_MAGIC || path == PATHS_NOBLOOD) {
        int last = path == PATHS_ALL ? PATH_HOLY : path == PATHS_MAGIC ? PATH_BLOOD : PATH_NATURE;
        int sum = 0;
        // Each path is worked out whole, with its own boosts and rounding, before it is added. The
        // sum codes lie above 8, so the inner calls cannot recurse again.
        for (int p = 0; p <= last; p++) sum += getpathlvl(cnr, p);
        return sum;
    }
    if (path < 0 || path > 8) return 0;

    int v = c.paths[path];
    // Blessings, items and the type only raise a path the commander has.
    if (v > 0) {
        uint32_t b2 = u.ben2;
        if (path == PATH_EARTH && bit(b2, 12)) v++;
        if (bit(b2, 17)) v += 2;
        if (bit(b2, 7)) v++;
        if (path == PATH_FIRE && bit(b2, 18)) v++;
        if (path == PATH_WATER && bit(b2, 19)) v++;
        if (path == PATH_NATURE && bit(b2, 20)) v++;
        bool onmap = u.lnr >= 0;  // a place off the map has no province enchantments
        // A storm in the province and a perpetual storm together still add only one level.
        if (path == PATH_AIR && bit(b2, 13) &&
            ((onmap && (findench(EN_STORM, u.lnr, -1) >= 0)) || (findench(EN_PERPETUALSTORM, -1, -1) >= 0)))
            v++;
        if (path == PATH_ASTRAL && onmap && (findench(EN_NORTHERNSTAR, u.lnr, -1) >= 0)) v++;
    }
    // v is tested again after each stage: once it has dropped to 0 or below, later bonuses no
    // longer apply.
    if (v > 0) v += itemboost(c, path);
    if (v > 0) {
        v += monfx(u.type, UFX_MAGICBOOST, u.lnr);
        if (path == PATH_FIRE) v += monfx(u.type, UFX_FIREBOOST, u.lnr);
        if (path == PATH_EARTH) v += monfx(u.type, UFX_EARTHBOOST, u.lnr);
        if (path == PATH_AIR) v += monfx(u.type, UFX_AIRBOOST, u.lnr);
        if (path == PATH_WATER) v += monfx(u.type, UFX_WATERBOOST, u.lnr);
    }
    // Halving rounds up, so 1 stays 1. With this ability and affliction bit 22 together, 5 becomes
    // 3 and then 2.
    if (c.heroab == 105) v = (v + 1) / 2;
    if (v > 0) {
        if (bit(u.aff, 22)) v = (v + 1) / 2;
        int scale = getitemfx(cnr, UFX_PATHSCALE, 0);
        // The scale rounds down: level 3 at 50 gives 1, and level 1 gives 0.
        if (scale > 0) v = v * scale / 100;
    }
    return v > 0 ? v : 0;
}

int getmaxhp(int unr)
{
    fatalif(unr < 0 || unr > highestunit || unr >= MAXUNITS, "getmaxhp: bad unr");
    const unitrec &u = unit[unr];
    if (u.type < 0 || u.type >= MAXMONSTER) return 1;
    const monsterrow &m = monster[u.type];
    int c = unit2com(unr);
    // The order of the steps below matters: each percentage works on the total so far, and integer
    // division drops the fraction every time.
    int h = m.hp;
    if (c >= 0) {
        // At hlvl 10 and 40 hit points this adds 10 * 40 / 200 = 2; ability 11 would add 1.
        if (com[c].heroab == 7) h += com[c].hlvl * h / 200;
        if (com[c].heroab == 11) h += com[c].hlvl * h / 250;
    }
    // The Sovrant value: a foreign Sovrant weakens by at most 4.
    int d = 0;
    bool inland = u.lnr >= 0 && u.lnr < MAXLANDS;
    if (inland) {
        int s = land[u.lnr].sovstr;
        // A strength of 7 gives d = 7 to a unit of the Sovrant's nation and -4 to any other.
        d = land[u.lnr].sovnation == u.owner ? s : -(s < 4 ? s : 4);
    }
    // d = 0 leaves h as it is, 5 doubles it and -4 leaves a fifth. A unit with both this bit and
    // the next one is scaled twice.
    if (bit(u.ben2, 10)) h = (d + 5) * h * 2 / 10;
    if (bit(u.ben, 25)) h = (d + 5) * h * 2 / 10;
    // The loss is a fifth but at least 2: 30 loses 6, 8 loses 2.
    if (bit(u.aff, 26)) h -= h / 5 > 2 ? h / 5 : 2;
    int old = oldage(unr);
    if (old > 0) h -= old * h / 20;
    if (u.xp >= 200) h += 2;
    h += getunitfx(unr, UFX_GIANTSTRENGTH, 1) * 5;

    // Each season's strength grows in its season and wanes in the opposite one.
    int season = getseason();
    static const int seasonfx[4] = {UFX_SPRINGPOWER, UFX_SUMMERPOWER, UFX_AUTUMNPOWER, UFX_WINTERPOWER};
    for (int s = 0; s < 4; s++) {
        int v = getunitfx(unr, seasonfx[s], 1);
        if (v == 0) continue;
        // With v = 20, 50 hit points become 60 in the unit's own season and 40 in the opposite
        // one; the other two leave them alone.
        if (season == s) h = h * (100 + v) / 100;
        else if (season == (s + 2) % 4) h = h * (100 - v) / 100;
    }
    int eaten = getunitfx(unr, UFX_CORPSEHP, 1);
    if (eaten > 0) h += getunitfx(unr, UFX_CORPSESEATEN, 1) * eaten;
    if (d > 0 && (findench(EN_GIFTOFHEALTH, -1, u.owner) >= 0)) h = (d + 10) * h / 10;
    // Only lifeless types that are not undead and have a morale of exactly 50 gain here, and only
    // where d is positive.
    if ((m.mflags & MF_INANIMATE) && !(m.mflags & MF_UNDEAD) && m.mor == 50 && d > 0)
        h += landfx(u.lnr, LFX_MAXHP, 1, 0) * h * d / 100;
    return h > 0 ? h : 1;
}

int maxpathlvl(int nation, int lnr, int path)
{
    int best = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation || r.lnr != lnr) continue;
        // The result is never negative, so a 0 from maxpathlvl may mean no commander there or none
        // with the path.
        int v = getpathlvl(c, path);
        if (v > best) best = v;
    }
    return best;
}

int xplevel(int xp)
{
    static constexpr int steps[] = {15, 50, 100, 200, 400};
    int n = 0;
    // 120 experience passes 15, 50 and 100, which makes level 3.
    for (int s : steps)
        if (xp >= s) n++;
    return n;
}

int sovvalue(int unr)
{
    const unitrec &u = unit[unr];
    if (!inland(u.lnr)) return 0;
    int s = land[u.lnr].sovstr;
    // Unlike d in getmaxhp, a foreign strength is not capped at 4: 7 gives -7. The unit number is
    // not checked, so the caller must pass a valid one.
    return land[u.lnr].sovnation == u.owner ? s : -s;
}

int berserkbonus(int unr)
{
    // Reads the attribute alone and does not test raging; that is left to the caller.
    int v = getunitfx(unr, UFX_BERSERK, 1);
    return v > 1 ? v : 1;
}

int unitpath(int unr, int path)
{
    int c = unit2com(unr);
    return c >= 0 ? getpathlvl(c, path) : 0;
}

// Both outputs are written without a test, so neither pointer may be null.
void unithero(int unr, int *ab, int *lvl)
{
    int c = unit2com(unr);
    *ab = c >= 0 ? com[c].heroab : 0;
    *lvl = c >= 0 ? com[c].hlvl : 0;
}
