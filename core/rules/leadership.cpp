/*
 * Works out how many units a commander can lead in each of three classes and compares that with
 * those he leads now. maxcomunits does the main work, returning the ordinary capacity and handing
 * out the other two through pointers; leadcap and leadok build on it. The order of its steps
 * decides the result, because each halving, quartering or zeroing acts only on what was added
 * before it.
 */
#include "core/rules/leadership.h"

#include "core/state/armies.h"
#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/rules/magicclass.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

// Hero abilities that change leadership.
constexpr int HERO_LEADER = 5;          // ordinary + level / 4
constexpr int HERO_GREATLEADER = 100;   // ordinary + level / 2
constexpr int HERO_UNDEADLEADER = 102;  // undead + level / 2
constexpr int HERO_HALVES = 105;        // ordinary halved, as its path levels are

static constexpr bool bit(uint32_t w, int b) { return (w >> b) & 1u; }

// The first set bit of a group of five, lowest first, names the level.
static int classbase(uint32_t f2, int firstbit)
{
    static constexpr int base[5] = {10, 40, 80, 120, 160};
    for (int i = 0; i < 5; i++)
        if (bit(f2, firstbit + i)) return base[i];
    return 0;
}

int maxcomunits(int cnr, int *undead, int *magic)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "maxcomunits: bad cnr");
    // A commander in use is needed before his unit number can serve as an index.
    fatalif(comfree(cnr) || com[cnr].unr >= MAXUNITS, "maxcomunits: bad unr");
    const comrec &c = com[cnr];
    const unitrec &u = unit[c.unr];
    uint32_t f2 = u.type >= 0 && u.type < MAXMONSTER ? monster[u.type].mflags2 : 0;

    int base = 40, step = 30;
    // The bases add up but the step is overwritten, so the last matching flag sets it. A type with
    // none of these flags has base 40 and step 30; a superior leader has 160 and 60.
    if (f2 & MF2_POORLEADER) base = 10, step = 10;
    if (f2 & MF2_GOODLEADER) base += 40, step = 40;
    if (f2 & MF2_EXPERTLEADER) base += 80, step = 50;
    if (f2 & MF2_SUPERIORLEADER) base += 120, step = 60;

    int ord = base + getpathlvl(cnr, PATH_FIRE) * 5;
    if (u.xp >= 15) ord += step / 2;
    static constexpr int limits[4] = {50, 100, 200, 400};
    // Each limit reached adds one step, on top of the half step at 15: a plain leader with 100
    // experience and no fire has 40 + 15 + 30 + 30 = 115.
    for (int limit : limits)
        if (u.xp >= limit) ord += step;
    if (c.heroab == HERO_LEADER) ord += c.hlvl / 4;
    if (c.heroab == HERO_GREATLEADER) ord += c.hlvl / 2;
    // Halves the base, fire and experience shares, but not what items add further down.
    if (c.heroab == HERO_HALVES) ord /= 2;

    int und = classbase(f2, 8);
    if (c.heroab == HERO_UNDEADLEADER) und += c.hlvl / 2;
    int mag = classbase(f2, 3);

    if (ismagic(cnr)) {
        auto p = [cnr](int path) { return getpathlvl(cnr, path); };
        // Blood counts in both classes: death 2 and blood 1 add 65 undead and 5 magic beings.
        und += p(PATH_DEATH) * 30 + p(PATH_BLOOD) * 5;
        mag += 5 * (p(PATH_FIRE) + p(PATH_AIR) + p(PATH_WATER) + p(PATH_EARTH) + p(PATH_NATURE) + p(PATH_BLOOD)) +
               10 * p(PATH_ASTRAL);
        if (nationfx(u.owner, LFX_HOLYREANIMATE) > 0) und += p(PATH_HOLY) * 15;
    }
    // Clears what type, paths and experience gave. Items are added afterwards, so they can still
    // let such a commander lead.
    if (f2 & MF2_NOLEADER) {
        ord = und = 0;
        if (!(f2 & (MF2_POORMAGICLEADER | MF2_OKMAGICLEADER))) mag = 0;
    }
    ord += getitemfx(cnr, UFX_LEADERSHIP, 1);
    mag += getitemfx(cnr, UFX_MAGICLEADERSHIP, 1);
    und += getitemfx(cnr, UFX_UNDEADLEADERSHIP, 1);
    // This quarter is rounded up, the next ones down. With both afflictions an ordinary capacity
    // of 40 becomes 10 and then 2.
    if (bit(u.aff, 22)) ord = (ord + 3) / 4;
    if (bit(u.aff, 25)) ord /= 4, und /= 4, mag /= 4;

    if (undead) *undead = und;
    if (magic) *magic = mag;
    return ord;
}

int leadcap(int cnr, int type)
{
    // The array is indexed by the class constants, so leadclass has to return one of these three.
    int cap[3];
    cap[LC_NORMAL] = maxcomunits(cnr, &cap[LC_UNDEAD], &cap[LC_MAGIC]);
    return cap[leadclass(type)];
}

int totcomunits(int cnr)
{
    int und = 0, mag = 0;
    int ord = comunits(cnr, &und, &mag);
    return ord + und + mag;
}

int leadok(int cnr)
{
    if (cnr < 0) return 1;
    int und, mag, capund, capmag;
    int ord = comunits(cnr, &und, &mag);
    int cap = maxcomunits(cnr, &capund, &capmag);
    // Full means full in all three classes: 40 of 40 ordinary units with 3 of 10 undead still
    // gives 0.
    return ord >= cap && und >= capund && mag >= capmag;
}

int nbrofsquads(int cnr)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS || comfree(cnr)) return 0;
    int n = 0;
    for (int s : com[cnr].sqd)
        if (s != -1) n++;
    return n;
}
