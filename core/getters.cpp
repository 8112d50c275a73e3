/*
 * Answers questions about units, their ages and the calendar from the global tables without
 * changing them. Age works in layers: maxage derives a type's limit from its effects and flags,
 * getmaxage adjusts it by the unit's path levels, and oldage grades the unit's age against the
 * result from 0 to 6. Numbers out of range get a fallback, such as a limit of 50, before a table
 * is indexed.
 */
#include "core/getters.h"

#include "core/armies.h"
#include "core/combat.h"
#include "core/fatal.h"
#include "core/fxids.h"
#include "core/monster.h"
#include "core/spell.h"
#include "core/unitfx.h"
#include "core/units.h"

int curturn = 0;

int commontypes(int nation, int lnr, int *type1, int *count1, int *type2, int *count2)
{
    constexpr int MAXTYPES = 50;
    int type[MAXTYPES], count[MAXTYPES];
    int ntypes = 0, total = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation || (lnr != -1 && r.lnr != lnr)) continue;
        total++;
        int i = 0;
        while (i < ntypes && type[i] != r.type) i++;
        if (i < ntypes) {
            count[i]++;
        } else if (ntypes < MAXTYPES) {
            // Once MAXTYPES types are listed, units of further types still count in total but can
            // no longer be among the two returned.
            type[ntypes] = r.type;
            count[ntypes++] = 1;
        }
    }
    // The two largest counts, the earlier type winning a tie.
    int best[2] = {-1, -1};
    // Counts 4, 7, 7 give the second type first and the third type second: the tie does not
    // displace the leader, but 7 still beats the 4 that had moved down.
    for (int i = 0; i < ntypes; i++) {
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

// Turn 17 is month 5 and season 1; a negative turn counts as 0, which keeps the remainder from
// going negative.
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
    if (a <= 0) {
        // The first matching flag decides, so the order matters. A cold-blooded animal of size 3
        // with mr 5 gets 21, then 31. An age set by UFX_MAXAGE skips all this, but not the floor
        // for god types.
        uint32_t f = m.mflags;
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
    if (c < 0 || !hastype(type)) return m;
    uint32_t f = monster[type].mflags;
    // Undead is tested before demon here, unlike in maxage: a type with both flags has a demon's
    // base age but gains from death.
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
        // Each fire level costs 1 to 5 years. With m 50, nature 2 raises it to 100, k is 5, and
        // fire 3 brings it down to 85.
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
    // Tested from the highest grade down: with a limit of 50, age 75 passes 1.4 but not 1.6 and
    // gives 3.
    if (a >= 3 * m) return 6;
    if (a >= 2 * m) return 5;
    if (a >= 1.6 * m) return 4;
    if (a >= 1.4 * m) return 3;
    if (a >= 1.2 * m) return 2;
    return 1;
}
