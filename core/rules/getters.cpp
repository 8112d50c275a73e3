/*
 * Computes army make-up, the calendar, ages and recruitment cost from the unit, commander and
 * monster tables; curturn is the only state kept here. The age functions build on each other:
 * maxage gives the type's limit, getmaxage alters it for a commander's paths, oldage grades a
 * unit's age against that, and startage derives a new unit's age from maxage. startage also draws
 * random numbers, so adding, dropping or moving a call shifts the draws that follow.
 */
#include "core/rules/getters.h"

#include "core/state/armies.h"
#include "core/rules/combat.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/armor.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/base/rng.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"
#include "core/content/weapon.h"

int curturn = 0;

int commontypes(int nation, int lnr, int *type1, int *count1, int *type2, int *count2)
{
    constexpr int MAXTYPES = 50;
    int type[MAXTYPES], count[MAXTYPES];
    int ntypes = 0, total = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation || (lnr != -1 && r.lnr != lnr)) continue;
        // Counted before the type is looked up, so the total stays right even when the type table
        // is full.
        total++;
        int i = 0;
        while (i < ntypes && type[i] != r.type) i++;
        if (i < ntypes) {
            count[i]++;
        } else if (ntypes < MAXTYPES) {
            type[ntypes] = r.type;
            count[ntypes++] = 1;
        }
    }
    // The two largest counts, the earlier type winning a tie.
    int best[2] = {-1, -1};
    for (int i = 0; i < ntypes; i++) {
        // A new leader pushes the old one into second place: counts 3, 5, 4 end with 5 first and 4
        // second. The strict comparison is what lets the earlier type win a tie.
        if (best[0] < 0 || count[i] > count[best[0]]) {
            best[1] = best[0];
            best[0] = i;
        } else if (best[1] < 0 || count[i] > count[best[1]]) {
            best[1] = i;
        }
    }
    if (type1) *type1 = best[0] >= 0 ? type[best[0]] : -1;
    if (count1) *count1 = best[0] >= 0 ? count[best[0]] : 0;
    if (type2) *type2 = best[1] >= 0 ? type[best[1]] : -1;
    if (count2) *count2 = best[1] >= 0 ? count[best[1]] : 0;
    return total;
}

// Negative turns count as turn 0; turn 14 gives month 2 and season 0.
int getmonth() { return (curturn > 0 ? curturn : 0) % 12; }
int getseason() { return getmonth() / 3; }

static bool hastype(int type) { return type >= 0 && type < MAXMONSTER; }

int isgodtype(int type)
{
    return monfx(type, UFX_STARTSOV, -1) > 0 || monfx(type, UFX_PATHCOST, -1) > 0;
}

int maxage(int type)
{
    if (!hastype(type)) return 50;
    const monsterrow &m = monster[type];
    int a = monfx(type, UFX_MAXAGE, -1);
    // A positive age attribute replaces the whole flag table, the cold-blood half included; only
    // the god's minimum below can still raise it.
    if (a <= 0) {
        uint32_t f = m.mflags;
        // The first matching flag wins, so the order matters: an undead demon gets 1000, not 500.
        // An animal of size 3 gets 21 with mr 5 but 45 with mr 6.
        if (f & MF_DEMON) a = 1000;
        else if (f & MF_UNDEAD) a = f & MF_ETHEREAL ? 1000 : 500;
        else if (f & MF_INANIMATE) a = m.size * 400;
        else if (f & MF_ETHEREAL) a = 150;
        else if (f & MF_HEAL) a = 90;
        else if (f & MF_ANIMAL) a = m.mr < 6 ? m.size * 7 : m.size * 15;
        else a = 50;
        if (f & MF_COLDBLOOD) a += a / 2;
    }
    if (isgodtype(type)) {
        int floor = m.size < 5 ? 500 : 1000;
        if (a < floor) a = floor;
    }
    return a;
}

int getmaxage(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 50;
    int type = unit[unr].type;
    int m = maxage(type);
    int c = unit2com(unr);
    // Units that are not commanders keep the limit of their type.
    if (c < 0 || !hastype(type)) return m;
    uint32_t f = monster[type].mflags;
    // One path lengthens life for each kind, by half the limit per level: an inanimate limit of
    // 800 with earth 3 becomes 2000.
    if (f & MF_INANIMATE) {
        m += m * getpathlvl(c, PATH_EARTH) / 2;
    } else if (f & MF_UNDEAD) {
        m += m * getpathlvl(c, PATH_DEATH) / 2;
    } else if (f & MF_DEMON) {
        m += m * getpathlvl(c, PATH_BLOOD) / 2;
    } else {
        // The type's own regeneration: asking the unit would come back here
        // through the regeneration rule.
        if (monfx(type, UFX_REGENERATION, -1) > 0) m *= 2;
        m += m * getpathlvl(c, PATH_NATURE) / 2;
        // Each fire level takes a twentieth of the limit, at least 1 and at most 5 years. It is
        // measured after nature has been added: limit 50 with nature 2 is 100, and fire 3 lowers
        // that to 85.
        int k = (m < 100 ? m : 100) / 20;
        if (k < 1) k = 1;
        m -= getpathlvl(c, PATH_FIRE) * k;
    }
    return m;
}

int oldage(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    double a = unit[unr].age;
    double m = getmaxage(unr);
    if (a < m) return 0;
    // Tested from the highest threshold down, so the first match is the right grade. With a limit
    // of 50, age 50 already gives 1, 65 gives 2 and 100 gives 5.
    if (a >= 3 * m) return 6;
    if (a >= 2 * m) return 5;
    if (a >= 1.6 * m) return 4;
    if (a >= 1.4 * m) return 3;
    if (a >= 1.2 * m) return 2;
    return 1;
}

int startage(int type)
{
    if (type < 0) return 20;
    fatalif(type >= MAXMONSTER, "startage: bad mnr");
    int m = maxage(type);
    // A limit of 50 starts at 16 + 4 = 20; a limit of 10 starts at 4.
    int s = m < 11 ? m / 3 + 1 : m / 3 + 4;
    int a = monmagic(type, MMQ_NONHOLY), h = monmagic(type, PATH_HOLY);
    // Magic years are reckoned on a limit of at least 40, so short-lived casters still gain a
    // noticeable amount.
    int mm = m > 40 ? m : 40;
    auto larger = [](int x, int y) { return x > y ? x : y; };
    // Only the larger of the two magic shares counts, not their sum: with limit 50, other magic 3
    // gives 21 and holy 2 gives 20, so 21 is added.
    if (m < 200) s += larger(a * mm / 7, h * mm / 5);
    else if (m < 400) s += larger(a * mm / 9, h * mm / 6);
    else {
        if (mm > 750) mm = 750;
        s += larger(a * mm / 12, h * mm / 8);
    }
    uint32_t f2 = monster[type].mflags2;
    // Leadership years stop growing at a limit of 100. The three flags are tested separately, so a
    // type with several gets the sum.
    int lead = m < 100 ? m : 100;
    if (f2 & MF2_GOODLEADER) s += lead / 10;
    if (f2 & MF2_EXPERTLEADER) s += lead / 5;
    if (f2 & MF2_SUPERIORLEADER) s += lead / 2;
    // The die is rolled even when a fixed age replaces the result, so that
    // the game's random numbers run the same either way.
    s += monfx(type, UFX_OLDER, -1) + openroll(monfx(type, UFX_AGEDIE, -1));
    int fixed = monfx(type, UFX_STARTAGE, -1);
    // Zero means no fixed age, so a fixed age of 0 has to be given as a negative value.
    if (fixed != 0) s = fixed > 0 ? fixed : 0;
    return s;
}

int nbrofmontypes() { return monsterend(); }

int monrescost(int type)
{
    if (!hastype(type)) return 0;
    const monsterrow &m = monster[type];
    int size = m.size;
    int rs = monfx(type, UFX_RESSIZE, -1);
    // A positive attribute replaces the body size for the cost of gear only.
    if (rs > 0) size = rs;
    int gear = 0;
    // The weapon list ends at its first zero, while the armour list is read through to the end.
    for (int i = 0; i < MONWPN && m.weapons[i] != 0; i++)
        if (m.weapons[i] > 0 && m.weapons[i] < MAXWEAPON) gear += weapon[m.weapons[i]].rcost;
    for (int i = 0; i < MONARM; i++)
        if (m.armors[i] > 0 && m.armors[i] < MAXARMOR) gear += armor[m.armors[i]].rcost;
    // Gear costs its face value at size 2 and twice that at size 4: own cost 1 with gear 10 at
    // size 4 gives 21.
    int r = m.rcost + size * gear * 50 / 100;
    return r > 0 ? r : 0;
}
