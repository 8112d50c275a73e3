/*
 * Applies wounds and carries out what follows from them. damage is the centre: it lowers the hit
 * points, rolls a lasting affliction, sends homesick units away and passes a unit at 0 or less to
 * finaldeath; killunit is the same path with fixed points. Field effects of a death happen only
 * while batland is 0 or more, whereas the commander's record is settled in either case.
 * shapechange stands apart and carries lost hit points over to a new type.
 */
#include "battle/damage.h"

#include <algorithm>
#include <cstdint>

#include "battle/battlespr.h"
#include "battle/btlfx.h"
#include "battle/btlstate.h"
#include "battle/grid.h"
#include "battle/squads.h"
#include "battle/deathitems.h"
#include "core/rules/combat.h"
#include "core/base/dbg.h"
#include "core/state/ench.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/content/monster.h"
#include "core/base/rng.h"
#include "core/rules/unitcheck.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"
#include "host/afflict.h"

constexpr uint32_t AFF_AFFLICTED = 1u << 1;    // raises the chance of a new affliction
constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr uint32_t BEN2_HOMESICK = 1u << 23;   // returns home when hurt
constexpr uint32_t BEN2_MIRROR = 1u << 24;
constexpr int SPECIALSIDE = 24;
constexpr int BLOODSLAVE = 326;
constexpr int PLACE_RETURNING = -6;
constexpr int PLACE_WAITING = -7;
// Extra chance of afflictions in per cent that the game adds to every wound.
constexpr int AFFLICTPCT = 0;

// The link must hold in both directions; a unit whose cnr names a record that points to another
// body counts as no commander.
static int commanderof(int unr)
{
    int c = unit[unr].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr ? c : -1;
}

static bool ishofhero(int cnr)
{
    for (int16_t s : score)
        if (s == cnr) return true;
    return false;
}

// The lasting mark a wound may leave.
static void woundaffliction(int unr, int p)
{
    unitrec &u = unit[unr];
    // The chance is in thousandths of the maximum hit points: 5 points against 20 give 250, a
    // quarter. The lower limit of 1 avoids a division by zero.
    int64_t v = (int64_t)p * 1000 / std::max(getmaxhp(unr), 1);
    v += v * AFFLICTPCT / 100;
    // An earlier affliction adds a flat 250, so the 250 of that example becomes 500.
    if (u.aff & AFF_AFFLICTED) v += 250;
    int regen = getunitfx(unr, UFX_REGENERATION, 0);
    // Regeneration 5 divides by 100 and so changes nothing; 10 halves the chance, and 20 leaves a
    // quarter.
    if (regen >= 5) v = v * 100 / (regen * 20);
    // Even a scratch keeps 2 chances in 1000, whatever the regeneration.
    if (v < 2) v = 2;
    if (rnd(1000) >= v) return;
    // The cap comes after the first roll, so a heavy wound keeps its full chance of leaving a
    // mark. It limits only the choice of randaff2 to 333 in 1500; an uncapped 250 gives one in
    // six.
    if (v > 333) v = 333;
    if (rnd(1500) < v) {
        randaff2(unr, 0);
        itemcheck(unr, 1);
    } else {
        randaff(unr, 0);
    }
}

// What a death during a battle leaves behind: a corpse on the field, one
// more loss for its side, a shaken squad, a free square.
static void battledeath(int unr)
{
    unitrec &u = unit[unr];
    const monsterrow &m = monster[u.type];
    if (!(m.mflags & (MF_UNDEAD | MF_ANIMAL | MF_NEEDNOTEAT | MF_ETHEREAL | MF_INANIMATE)) && batland < MAXLANDS) {
        // The corpse counter stops at the top of its 16 bits instead of wrapping round.
        int16_t &c = land[batland].corpses[0];
        if (c < INT16_MAX) c++;
    }
    // Index 0 counts the losses of leftplayer, index 1 those of everyone else. Temporary units and
    // type 326 are not counted.
    if (!u.tmp && u.type != BLOODSLAVE) btlstate.deaths[u.owner == leftplayer ? 0 : 1]++;
    sqdaddprob(u.snr, 100);
    bgremove(unr);
    unlinkbattlespr(unr);
}

static void finaldeath(int unr)
{
    unitrec &u = unit[unr];
    // The death cry is chosen whether or not anyone hears it, so that a
    // battle watched and one not watched draw the same numbers.
    if (monster[u.type].mflags & MF_FEMALE) rnd(2);
    else if (rnd(100) < 50) rnd(5);
    // Has to come before snr is cleared below, because battledeath still reads the squad.
    if (batland >= 0) battledeath(unr);
    clrbtlfx(unr);
    u.snr = -1;

    int c = commanderof(unr);
    if (c < 0) return;
    comrec &r = com[c];
    if (r.deathcount < 127) r.deathcount++;
    looseallitems(c);
    // Enchantments tied to this unit end with it; an id of 0 marks the entry as free.
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].id > 0 && ench[e].unr == unr) ench[e].id = 0;
    r.hostord = 0;
    for (int32_t &s : r.sqd) s = -1;
    // A god or a hall hero keeps both halves of the link between body and record. For others both
    // are cut, and the loop below can then lower highestcom past records left empty at the end.
    if ((u.ben2 & BEN2_GOD) || ishofhero(c)) {
        u.lnr = PLACE_WAITING;
    } else {
        r.unr = -1;
        u.cnr = -1;
    }
    while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
}

int damage(int unr, int p, int spec, int kind)
{
    if (unr >= MAXUNITS) {
        dumpunit(unr);
        fatal("damage: bad vic");
        return 0;
    }
    // A unit already at 0 or less is turned away, so no death is carried out twice through this
    // path.
    if (unr < 0 || unit[unr].hp <= 0) return 0;
    dbgprint2("damage %d dmg%d spec%d ba%d\n", unr, p, spec, kind);
    unitrec &u = unit[unr];
    // A unit with an impossible owner stops the program when debugging is on. Otherwise it is
    // handed to side 24 and killed, so that the owner is valid in the steps below.
    if (u.owner < 0 || u.owner >= MAXKINGDOMS) {
        dbgprint1("*** Warning: damage: bad owner, unit %d owner %d\n", unr, u.owner);
        if (dbglevel >= 1) fatal("damage: bad o");
        u.owner = SPECIALSIDE;
        p = DMG_KILL;
    }
    fatalif(u.type < 0 || u.type >= MAXMONSTER, "damage: bad m");
    if (p < 0) p = 0;

    // Kinds 3 and 4 limit only the hit points lost. With 50 points against a type of 10, the unit
    // loses 10, but the affliction roll still uses 50.
    int loss = p;
    if ((kind == 3 || kind == 4) && loss > monster[u.type].hp) loss = monster[u.type].hp;
    // The floor keeps the result within the 16 bits of hp.
    u.hp = (int16_t)std::max(u.hp - loss, -30000);

    if (p > 0) {
        u.ben2 &= ~BEN2_MIRROR;
        woundaffliction(unr, p);
        // Any wound above 0 points sends such a unit off the field, and clearing the bit makes it
        // happen once.
        if (u.ben2 & BEN2_HOMESICK) {
            dbgprint2("auto returning (hp left %d)\n", u.hp);
            bgremove(unr);
            clrbtlfx(unr);
            u.lnr = PLACE_RETURNING;
            u.snr = -1;
            u.order = 0;
            u.ben2 &= ~BEN2_HOMESICK;
        }
    }
    if (u.hp > 0) return 0;
    finaldeath(unr);
    return 1;
}

// Kind 0 keeps the points from being cut down to the type's base hit points.
int killunit(int unr) { return damage(unr, DMG_KILL, 0, 0); }

int shapechange(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "shapechange: bad unr");
    unitrec &u = unit[unr];
    int t = getunitfx(unr, UFX_SHAPECHANGE, 0);
    if (t <= 0 || t >= MAXMONSTER) return 0;
    int old = u.type;
    // Measured while the old type still stands. With 12 of 20 left, 8 are lost: a shape with a
    // maximum of 30 gets 22, and one with 6 would get -2.
    int lost = getmaxhp(unr) - u.hp;
    // Hit points above the maximum count as no loss, so the surplus does not carry over.
    if (lost < 0) lost = 0;
    u.type = (int16_t)t;
    int hp = getmaxhp(unr) - lost;
    // A negative result is refused only if the new type has fewer base hit points than the old;
    // otherwise the change goes ahead with 1 hit point.
    if (monster[t].hp < monster[old].hp && hp <= 0) {
        u.type = (int16_t)old;
        return 0;
    }
    u.hp = (int16_t)(hp < 1 ? 1 : hp);
    return 1;
}
