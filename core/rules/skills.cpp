// The fighting skills of a unit: precision, magic resistance, attack,
// defence, encumbrance, strength, morale and action points. Each starts from
// the type's value and takes the commander's magic and hero ability,
// experience, blessings, benefits and afflictions, the weather and the land
// in a fixed order; the order matters because every division truncates.
#include "core/content/armor.h"
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/rules/getters.h"
#include "core/rules/landweather.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"
#include "core/content/weapon.h"
#include "core/rules/wpnarm.h"

namespace {

int fx(int unr, int id) { return getunitfx(unr, id, 1); }

bool intable(int unr) { return unr >= 0 && unr <= highestunit && unr < MAXUNITS; }

// The armour the unit wears.
struct pieces {
    int a[16];
    int n;
    // The count is cut to the size of the array so that loops up to n stay inside it.
    explicit pieces(int unr) : n(armorpieces(unr, a, 16)) { n = n < 16 ? n : 16; }
};

// Storms, heat and cold, darkness and sun strengthen or weaken some beings.
int weather(int unr)
{
    const unitrec &u = unit[unr];
    if (!inland(u.lnr)) return 0;
    int v = 0, a;
    if ((a = fx(unr, UFX_STORMBONUS)) > 0 && stormench(u.lnr)) v += a;
    int cold = land[u.lnr].scale[2];
    // The scale is positive for cold and negative for heat, so each power also turns into a
    // penalty in the opposite climate: heat power 3 gives +6 at scale -2 and -6 at scale 2.
    if ((a = fx(unr, UFX_COLDPOWER)) > 0) v += a * cold;
    if ((a = fx(unr, UFX_HEATPOWER)) > 0) v -= a * cold;
    if ((a = fx(unr, UFX_DARKPOWER)) > 0) {
        if (isdark(u.lnr)) v += a;
        if (issunlit(u.lnr)) v -= a;
    }
    return v;
}

bool blind(int unr) { return fx(unr, UFX_BLIND) > 0; }

// Eyes lost beyond what the unit has: it cannot see to fight. A being that
// is blind by nature is not bothered.
bool eyeless(int unr)
{
    if (blind(unr)) return false;
    const unitrec &u = unit[unr];
    int eyes = fx(unr, UFX_EYES);
    // An eye value of -1 blinds only together with affliction 19. A lower value, or affliction 12,
    // is enough by itself.
    return (bitset(u.aff, 19) && eyes == -1) || eyes < -1 || bitset(u.aff, 12);
}

// Deep mud slows every fighter that is not at home in it.
bool bogged(int unr)
{
    const unitrec &u = unit[unr];
    if (!inland(u.lnr) || seaprov(u.lnr) || (monster[u.type].mflags & MF_SWAMPSURVIVAL)) return false;
    // Either the enchantment on the province or its own swamp terrain will do. Sea provinces and
    // types with swamp survival have been ruled out above.
    return findench(EN_QUAGMIRE, u.lnr, -1) >= 0 || (geo[u.lnr].spec & GEO_SWAMP);
}

// The darkness rule of attack and defence.
int indark(int unr, int v)
{
    const unitrec &u = unit[unr];
    if (inland(u.lnr) && isdark(u.lnr) && !(monster[u.type].mflags & MF_UNDEAD) && !blind(unr))
        v = v * (fx(unr, UFX_DARKVISION) / 2 + 50) / 100;
    return v;
}

// The strength of the owner's blessing on the path, or 0 for a unit that is not blessed. Callers
// grant their bonus from strength 4 upward.
int blessof(int unr, int path) { return isblessed(unr) ? getbless(unit[unr].owner, path) : 0; }

// Afflictions and places that hinder attack and defence alike.
int hindered(int unr, int v)
{
    const unitrec &u = unit[unr];
    v -= oldage(unr);
    if (bitset(u.aff, 19) && !blind(unr)) v -= 2;
    if (bitset(u.aff, 25)) v -= 1;
    // Affliction 24 replaces the penalty of 18; they do not add up.
    if (bitset(u.aff, 24)) v -= 4;
    else if (bitset(u.aff, 18)) v -= 1;
    // The halvings come after the subtractions above but before the sea penalty, which therefore
    // counts in full: 15 with afflictions 25 and 27 goes to 14, then 7, and at sea to 4.
    if (bitset(u.aff, 27)) v /= 2;
    if (invoid(unr)) v /= 2;
    if (seaprov(u.lnr) && !watertype(u.type)) v -= 3;
    return v;
}

}  // namespace

int getprec(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    fatalif(!validtype(u.type), "getprec: bad m");
    const monsterrow &m = monster[u.type];
    int ab, lvl;
    unithero(unr, &ab, &lvl);
    bool blindtype = blind(unr);
    int v = m.prec;
    if (ab == 9) v += lvl / 50;
    if (ab == 104) v += lvl / 75;
    v += fx(unr, UFX_PRECBONUS) + fx(unr, UFX_GIANTSTRENGTH) / 2;
    if (bitset(u.ben, 25)) v += 2;
    v -= oldage(unr) / 2;
    if (bitset(u.aff, 19) && !blindtype) v -= 3;
    if (bitset(u.ben, 2)) v += 5;
    if (bitset(u.aff, 25)) v -= 1;
    if (bitset(u.ben2, 17)) v += 4;

    // The cuts by place, darkness and weather apply to what has been summed so far. Air magic and
    // experience are added after them and stay whole: 12 in both storm and mist falls to 6, then
    // 3, and an air path of 2 brings it to 5.
    if (invoid(unr)) v /= 2;
    if (isdark(u.lnr) && !(m.mflags & (MF_UNDEAD | MF_DEMON)) && !blindtype)
        v = v * (fx(unr, UFX_DARKVISION) * 75 / 100 + 25) / 100;
    if (stormench(u.lnr) && fx(unr, UFX_STORMBONUS) <= 0 && fx(unr, UFX_STORMIMMUNE) <= 0) v /= 2;
    if (ismist(u.lnr)) v /= 2;

    v += unitpath(unr, PATH_AIR);
    v += xplevel(u.xp);
    // Tested last, so that no bonus above can give an eyeless unit precision.
    if (eyeless(unr)) return 0;
    return v > 0 ? v : 0;
}

int getmr(int unr)
{
    fatalif(unr >= MAXUNITS, "getmr: bad unr");
    if (unr < 0) return 0;
    const unitrec &u = unit[unr];
    fatalif(!validtype(u.type), "getmr: bad m");
    int ab, lvl;
    unithero(unr, &ab, &lvl);
    int v = monster[u.type].mr;
    // Half the scale, truncated toward 0: 3 adds 1 and -3 takes 1. Drain is positive and so raises
    // resistance.
    if (inland(u.lnr)) v += land[u.lnr].scale[5] / 2;
    if (ab == 4) v += lvl / 50;
    if (ab == 104) v += lvl / 100;
    if (ab == 105) v += lvl / 50;
    v += fx(unr, UFX_MRBONUS);
    if (bitset(u.ben, 26)) v += 4;
    if (bitset(u.ben2, 17)) v += 2;

    int astral = blessof(unr, PATH_ASTRAL);
    // The blessing lifts resistance to 18 at most and leaves units already there alone: 17 with
    // astral 8 would reach 20 and is cut to 18. Bonuses added further down may still pass 18.
    if (astral >= 4 && v < 18) {
        v += (astral - 2) / 2;
        if (v > 18) v = 18;
    }
    int d = sovvalue(unr);
    if (bitset(u.ben2, 10)) v += d / 2;
    if (bitset(u.ben, 25)) v += d / 2;
    if (bitset(u.aff, 25)) v -= 5;
    if (invoid(unr)) v /= 2;
    // No lower bound is applied, so the result can be negative, unlike that of getprec or getatt.
    return v;
}

int getatt(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    fatalif(!validtype(u.type), "getatt: bad m");
    int ab, lvl;
    unithero(unr, &ab, &lvl);
    int v = monster[u.type].att + unitpath(unr, PATH_FIRE);
    if (ab == 2) v += lvl / 50;
    if (ab == 12) v += lvl / 100;
    if (ab == 105) v += lvl / 100;
    v += xplevel(u.xp);
    v += weather(unr);

    v += fx(unr, UFX_ATTBONUS);
    if (bitset(u.ben, 25)) v += 2;
    // The same bonus is added to strength in getstr and taken from defence in getdef.
    if (raging(u)) v += berserkbonus(unr);
    if (bitset(u.ben2, 17)) v += 4;
    v += fx(unr, UFX_GIANTSTRENGTH) / 2;
    if (bitset(u.ben2, 25)) v += 4;
    if (bitset(u.ben, 18)) v += 3;
    if (bitset(u.aff, 28)) v -= 3;

    if (bogged(unr)) v -= 1;
    int fire = blessof(unr, PATH_FIRE);
    // Blessing strength 4 gives 2 and 9 gives 4. It is added before hindered, so afflictions that
    // halve attack halve this bonus as well.
    if (fire >= 4) v += fire / 2;
    v = hindered(unr, v);

    // Darkness scales the value left after all bonuses and hindrances. Paralysis and lost sight
    // then override everything with 0.
    v = indark(unr, v);
    if (fx(unr, UFX_PARALYZED) > 0) return 0;
    if (eyeless(unr)) return 0;
    return v > 0 ? v : 0;
}

int getdef(int unr, int mode)
{
    fatalif(!intable(unr), "getdef: bad unr");
    const unitrec &u = unit[unr];
    fatalif(!validtype(u.type), "gd: bad m");
    const monsterrow &m = monster[u.type];
    int ab, lvl;
    unithero(unr, &ab, &lvl);
    int v = m.def;
    if (m.mflags & MF_MOUNTED) v += 3;
    v += unitpath(unr, PATH_WATER);

    // Mode 3 leaves out armour and weapons altogether. Below 1 a shield gives only its weight as a
    // penalty, from 1 it protects, and 2 also adds the defence of the melee weapons.
    if (mode != 3) {
        pieces p(unr);
        for (int i = 0; i < p.n; i++) {
            const armorrow &a = armor[p.a[i]];
            // Held only to stop blows, a shield is just weight.
            if (a.type == ARMTYPE_SHIELD && mode < 1) v -= a.enc;
            else v += a.def;
        }
        if (mode == 2) {
            int w[10];
            int n = meleeweapons(unr, w, 10);
            for (int i = 0; i < n && i < 10; i++) v += weapon[w[i]].def;
        }
    }

    if (ab == 3) v += lvl / 50;
    if (ab == 12) v += lvl / 100;
    v += xplevel(u.xp);
    if (bitset(u.ben, 25)) v += 2;
    if (bitset(u.ben, 18)) v += 3;
    if (bitset(u.aff, 28)) v -= 3;
    if (bitset(u.ben2, 17)) v += 4;
    // This benefit helps only in a sea province.
    if (bitset(u.ben2, 5) && seaprov(u.lnr)) v += 5;
    v += fx(unr, UFX_GIANTSTRENGTH) / 2;
    v += weather(unr);
    if (raging(u)) v -= berserkbonus(unr);

    // Orders 3 and 5 leave no thought for guarding oneself.
    if ((u.order == 5 || u.order == 3) && !raging(u) && !(m.mflags & MF_IMMOBILE)) v -= 4;
    if (bogged(unr)) v -= 1;
    int water = blessof(unr, PATH_WATER);
    if (water >= 4) v += water / 2;
    v = hindered(unr, v);

    static constexpr int helpless[] = {29, 6, 14, 16, 17};
    // Each of these afflictions leaves a quarter, and they compound: with two of them 16 falls to
    // 4 and then to 1. All flat bonuses must be in by now, or they would escape the cut.
    for (int b : helpless)
        if (bitset(u.aff, b)) v /= 4;
    v = indark(unr, v);
    // Entanglement takes away all defence, though getatt does not look at it.
    if (fx(unr, UFX_PARALYZED) > 0 || fx(unr, UFX_ENTANGLED) > 0) return 0;
    if (eyeless(unr)) return 0;
    return v > 0 ? v : 0;
}

int getenc(int unr, int inbattle)
{
    fatalif(!intable(unr), "getenc: bad unr");
    const unitrec &u = unit[unr];
    fatalif(!validtype(u.type), "get: bad m");
    const monsterrow &m = monster[u.type];
    int e = m.enc;
    // A type without encumbrance stays at 0 on the march whatever it wears. In battle it pays for
    // its armour like the others.
    if (!inbattle && m.enc == 0) return 0;
    // A mount carries the armour on the march; in battle it weighs double.
    int per = inbattle ? 2 : (m.mflags & MF_MOUNTED) ? 0 : 1;
    pieces p(unr);
    for (int i = 0; i < p.n; i++) e += armor[p.a[i]].enc * per;
    int ab, lvl;
    unithero(unr, &ab, &lvl);
    bool onland = inland(u.lnr);
    int cold = onland ? land[u.lnr].scale[2] : 0;
    // Cold-blooded types suffer from neutral climate upward: +1 at scale 0 and +10 at scale 3. In
    // heat nothing is added.
    if ((m.mflags & MF_COLDBLOOD) && onland && cold >= 0) e += 3 * cold + 1;
    if (ab == 11) e += 3;
    e += oldage(unr);
    if (bitset(u.aff, 23)) e += 5;
    if (u.xp >= 200) e -= 1;

    if (onland) {
        // Only the extreme climates tire, and only types with encumbrance of their own. No
        // resistance costs 2 and a partial one 1. The bounds differ: a resistance of 25 still
        // costs 1 in cold but nothing in heat.
        if (cold == 3 || cold == -3) {
            int res = fx(unr, cold == 3 ? UFX_COLDRES : UFX_FIRERES);
            int bound = cold == 3 ? 26 : 25;
            if (res < 1 && m.enc > 0) e += 2;
            else if (res < bound && m.enc > 0) e += 1;
        }
        if (!seaprov(u.lnr)) {
            if (bogged(unr)) e += 2;
        } else {
            e += watertype(u.type) ? -1 : 1;
            // Together with the line above, a water type at sea gets -3 with its owner's currents
            // and +1 without. Other types get -1 and +3.
            e += findench(EN_FRIENDLYCURRENTS, -1, u.owner) >= 0 ? -2 : 2;
        }
    }
    return e > 0 ? e : 0;
}

int getstr(int unr)
{
    fatalif(!intable(unr), "getstr: bad unr");
    const unitrec &u = unit[unr];
    // A type with strength 0 stays at 0, and no bonus below is added.
    if (!validtype(u.type) || monster[u.type].str == 0) return 0;
    int ab, lvl;
    unithero(unr, &ab, &lvl);
    int s = monster[u.type].str;
    // The hero bonus is a share of the type's own strength, so it must come before the flat
    // bonuses: level 100 on strength 12 adds 6, and ability 11 adds half as much.
    if (ab == 1) s += lvl * s / 200;
    if (ab == 11) s += lvl * s / 400;
    s += weather(unr);
    s += fx(unr, UFX_STRBONUS);
    if (bitset(u.ben, 7)) s += 4;
    if (raging(u)) s += berserkbonus(unr);
    if (bitset(u.ben2, 17)) s += 4;
    s += fx(unr, UFX_GIANTSTRENGTH) * 2;
    int blood = blessof(unr, PATH_BLOOD);
    if (blood >= 4) s += blood / 2;
    int d = sovvalue(unr);
    // The two benefits each add the full value, and both together add it twice. In getmr they add
    // half.
    if (bitset(u.ben2, 10)) s += d;
    if (bitset(u.ben, 25)) s += d;
    // Experience counts here in two steps of its own, at 100 and 400, not through xplevel.
    if (u.xp >= 100) s += 1;
    if (u.xp >= 400) s += 1;
    s -= oldage(unr);
    if (bitset(u.aff, 20)) s -= 4;
    if (bitset(u.aff, 23)) s -= 1;
    if (bitset(u.aff, 30)) s -= 1;
    return s;
}

int getmaxmorale(int unr)
{
    fatalif(!intable(unr), "getmaxmorale: bad unr");
    const unitrec &u = unit[unr];
    if (!validtype(u.type)) return 0;
    int v = monster[u.type].mor;
    // Such a type skips everything below, also the 99 of a raging unit.
    if (v >= 30) return v;  // beyond fear
    int ab, lvl;
    unithero(unr, &ab, &lvl);
    if (ab == 5) v += lvl / 25;
    if (ab == 105) v += lvl / 25;
    v += xplevel(u.xp);
    if (u.home > 0 && u.lnr == u.home) v += 1;
    if (bitset(u.ben2, 17)) v += 4;
    bool onland = inland(u.lnr);
    // A province under some nation's sovereignty gives 1 to that nation's units and takes 1 from
    // all others. With no strength or no nation there it does nothing.
    if (onland && land[u.lnr].sovstr > 0 && land[u.lnr].sovnation >= 0)
        v += land[u.lnr].sovnation == u.owner ? 1 : -1;
    if (isblessed(unr)) v += 2;
    if (bitset(u.ben, 15)) v += 2;
    // The effect bonus lifts morale to 30 at most. Afflictions follow and are felt in full: 28
    // with a bonus of 5 stops at 30, and affliction 21 then leaves 25.
    if (v < 31) {
        v += fx(unr, UFX_MORALEBONUS);
        if (v > 30) v = 30;
    }
    if (bitset(u.aff, 2)) v -= 4;
    if (bitset(u.aff, 21)) v -= 5;
    if (onland) {
        int sn = land[u.lnr].sovnation;
        // The enchantment is looked up by the nation holding sovereignty, and its penalty grows
        // with the strength of that sovereignty in the province.
        if (sn >= 0 && sn != u.owner && findench(EN_DARKSKIES, -1, sn) >= 0) v -= land[u.lnr].sovstr;
        if (findench(EN_BLOODRAIN, u.lnr, -1) >= 0) v -= 4;
    }
    // The two benefits replace all that was summed before, penalties included, and leave out
    // morbns. Rage is set after them and wins.
    if (bitset(u.ben, 25) || bitset(u.ben2, 10)) v = 30;
    else v += u.morbns;
    if (raging(u)) v = 99;
    return v;
}

int getmaxap(int unr, int inbattle)
{
    fatalif(unr >= MAXUNITS, "getmaxap: bad unr");
    if (unr < 0) return 0;
    const unitrec &u = unit[unr];
    fatalif(!validtype(u.type), "getmaxap: bad m");
    const monsterrow &m = monster[u.type];
    int ap = m.ap;
    // Armour weight slows only types that go on their own feet.
    if (!(m.mflags & MF_MOUNTED)) {
        pieces p(unr);
        for (int i = 0; i < p.n; i++) ap -= armor[p.a[i]].enc;
    }
    int old = oldage(unr);
    // Each point of age takes a twentieth: 12 points at age value 3 lose 36 / 20 = 1.
    if (old > 0) ap -= old * ap / 20;
    ap += weather(unr);
    if (bitset(u.ben2, 25)) ap += 4;
    // The halvings follow each other, so 14 with afflictions 27 and 18 falls to 7 and then 3.
    if (bitset(u.aff, 27)) ap /= 2;
    if (bitset(u.aff, 18)) ap /= 2;
    if (bitset(u.aff, 12) && !blind(unr)) ap /= 2;

    if (inbattle) {
        int ab, lvl;
        unithero(unr, &ab, &lvl);
        if (ab == 8) ap += lvl * ap / 200;
        // The doubling and the gain of half from a water blessing of 9 or more exclude each other;
        // the benefit goes first.
        if (bitset(u.ben, 18)) ap *= 2;
        else if (blessof(unr, PATH_WATER) >= 9) ap = ap * 3 / 2;
        if (bitset(u.aff, 28)) ap /= 2;
    }
    if (seaprov(u.lnr)) {
        if (!watertype(u.type)) ap /= 2;
        // Currents are searched by province here, and by owner in getenc. The 4 points come after
        // the halving for types not at home in water, so they count in full.
        int e = findench(EN_FRIENDLYCURRENTS, u.lnr, -1);
        if (e >= 0) ap += ench[e].nation == u.owner ? 4 : -4;
    }
    if (bitset(u.aff, 24)) return 2;
    // The result is at least 2, and affliction 24 sets exactly that whatever was summed.
    return ap < 3 ? 2 : ap;
}
