/*
 * Gives units their battle orders and keeps those orders usable from round to round. preord hands
 * each squad its first order from its commander's settings. Each round compturn lets roo drop
 * orders that no longer hold, gives idle squads a new one through ensureord and cro, then runs the
 * commanders' scripts, with giveselford as the fallback. An order is a code in unit.order with a1,
 * a2 and a3; when aimed, a1 is the target and a2 the target's squad. A code of 0 or less leaves
 * the unit free to take a new order.
 */
#include "battle/round/orders.h"

#include "core/rules/ammo.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/damage/deathfx.h"
#include "battle/damage/deathitems.h"
#include "battle/round/movement.h"
#include "battle/spells/spellchoice.h"
#include "core/rules/squads.h"
#include "battle/round/targeting.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/magicclass.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"

namespace {

constexpr uint32_t BEN_BERSERK = 1u << 8;
constexpr uint32_t BEN_COMMASTER = 1u << 29;
constexpr uint32_t BEN_COMSLAVE = 1u << 30;
// Lies above every script position (0 to 4), so spellpos < SCRIPTDONE tells that the script is
// still running.
constexpr int SCRIPTDONE = 100;
// Settings found in cord and sqdord, numbered apart from the ORD_ codes: retreat is 7 here but
// ORD_RETREAT is 3, and 9 here leads to ORD_FIREFLEE, which is 11.
constexpr int COM_RETREAT = 7, COM_FIREFLEE = 9, COM_BEHIND = 10;

bool inbattle(int u) { return unit[u].hp > 0 && unit[u].lnr == batland; }
bool enemyof(int t, int owner) { return t >= 0 && t < MAXUNITS && unit[t].hp > 0 && unit[t].owner != owner; }
int squadof(int t) { return t >= 0 ? unit[t].snr : -1; }
// The link must hold both ways: a unit whose cnr names a record that does not name it back counts
// as an ordinary unit.
bool commander(int u) { return unit[u].cnr >= 0 && unit[u].cnr < MAXCOMS && com[unit[u].cnr].unr == u; }

// The order for the unit's squad when it has one, else for it alone.
void squadorder(int u, int order, int a1, int a2, int a3)
{
    if (unit[u].snr >= 0) setsqdorder(unit[u].snr, order, a1, a2, a3);
    // Written even when the squad has been ordered, because roo reads r.order back straight after
    // the call to choose its next step.
    unitrec &r = unit[u];
    r.order = (int8_t)order;
    r.a1 = a1;
    r.a2 = a2;
    r.a3 = a3;
}

void orderat(int u, int order, int t)
{
    unitrec &r = unit[u];
    r.order = (int8_t)order;
    r.a1 = t;
    // Keeping the target's squad lets roo hold the order after the target dies, as long as the
    // squad's first unit is a living enemy.
    r.a2 = squadof(t);
    r.a3 = -1;
}

}  // namespace

int mayusegems(int side)
{
    if (sqdsizetab.routed >= 0 && sqdsizetab.routed != side) return 0;
    // An overwhelming side is held back through turn 7; from turn 8 this test no longer applies.
    if (overkill[side] && btlstate.turn < 8) return 0;
    return 1;
}

namespace {

// A communion slave is spent by a master of his side in the battle.
bool inacommunion(int b)
{
    if (!(unit[b].ben & BEN_COMSLAVE)) return false;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int m = com[c].unr;
        if (m >= 0 && m < MAXUNITS && inbattle(m) && unit[m].owner == unit[b].owner && (unit[m].ben & BEN_COMMASTER))
            return true;
    }
    return false;
}

void cast(int c, int spell, int gems)
{
    comp_castspell(c, spell, btlstate.watching, btlstate.turn, gems);
}

// A strike with even chances, then a spell, twice; each only while the
// commander has action points.
void castround(int c, int gems)
{
    int b = com[c].unr;
    for (int i = 0; i < 2; i++) {
        if (unit[b].ap > 0 && rnd(100) < 50) automeele(b);
        if (unit[b].ap > 0) cast(c, 0, gems);
    }
}

// One pass over the script: true when the commander is done for the round.
bool scriptpass(int c, int pass, int gems, bool *leave)
{
    comrec &m = com[c];
    int b = m.unr;
    unitrec &u = unit[b];
    if (u.order == ORD_BROKEN || (u.ben & BEN_BERSERK)) return false;
    fatalif(m.spellpos < 0, "bad spellpos");
    // The position is tested first, so the script is not read past its fifth entry.
    if (m.spellpos > 4 || m.script[m.spellpos] == -1) {
        // giveselford turns away a unit whose order is above 0, so the order is cleared here to
        // let the commander's own setting take over.
        u.order = 0;
        m.spellpos = SCRIPTDONE;
        *leave = true;
        return false;
    }
    int e = m.script[m.spellpos];
    // The entry is not used up: spellpos stays, and the commander takes it up again in a later
    // round.
    if (u.ap <= 0) return false;
    if (e > 0) {
        if (rnd(100) < 50) automeele(b);
        if (u.ap > 0) cast(c, e, gems);
        m.spellpos++;
    } else if (e == 0) {
        castround(c, gems);
        // Only what is left over is taken away; action points already below zero stay as they are.
        if (u.ap > 0) u.ap = 0;
        m.spellpos++;
    } else if (e == -2) {
        if (shapechange(b)) {
            btlstaterec &s = btlstate;
            if (s.hghshape < MAXSHAPES - 1) s.shape[++s.hghshape] = b;
            fullammo(b);
            itemcheck(b, 1);
            u.ap = (int16_t)(u.ap - getmaxap(b, 1));
        }
        m.spellpos++;
    } else if (e == -3) {
        automeele(b);
        if (u.ap > 0) automeele(b);
        if (u.ap > 0) u.ap = 0;
        m.spellpos++;
    } else if ((e == -4 || e == -5) && pass == 1) {
        automeele(b);
        automeele(b);
        int t = gettarget(u.owner, TG_CLOSEST, b, e == -4 ? FM_MISSILE : FM_MELEE);
        if (t >= 0) orderat(b, e == -4 ? ORD_FIRE : ORD_FLYATTACK, t);
        m.spellpos++;
        return true;
    }
    return false;
}

}  // namespace

void setsqdorder(int sqd, int order, int a1, int a2, int a3)
{
    for (int c = -1, u = squadwalk(sqd, &c); u >= 0; u = squadwalk(sqd, &c)) {
        unitrec &r = unit[u];
        r.order = (int8_t)order;
        r.a1 = a1;
        r.a2 = a2;
        r.a3 = a3;
    }
}

void putgrouporder(int u, int order, int a1, int a2, int a3)
{
    dbgprint2("putgrouporder %d %d %d %d\n", u, order, a1, a2);
    // A commander is ordered alone even if he has a squad number; his order must not spread to a
    // squad.
    if (!commander(u) && unit[u].snr >= 0) {
        setsqdorder(unit[u].snr, order, a1, a2, a3);
        return;
    }
    unitrec &r = unit[u];
    r.order = (int8_t)order;
    r.a1 = a1;
    r.a2 = a2;
    r.a3 = a3;
}

void preord(int player)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        if (b < 0 || b >= MAXUNITS || !inbattle(b) || unit[b].owner != player) continue;
        fatalif(unit[b].type < 0, "po: bad m");
        for (int k = 0; k < 5; k++) {
            int s = com[c].sqd[k];
            if (s == -1) continue;
            int f = squadfirst(s);
            if (f < 0) continue;
            int ord = com[c].sqdord[k], cls = com[c].sqdtarg[k];
            // A mode still at -1 after the switch means that the case needed no enemy target and
            // is finished.
            int mode = -1, give = 0;
            switch (ord) {
            case 1:
                dbgprint2("preord attack player %d u %d (com %s squad %d)\n", player, f, com[c].name, s);
                mode = FM_MELEE, give = ORD_FLYATTACK;
                break;
            case 3: mode = FM_MELEE, give = ORD_FLYATTACK; break;
            case 2: mode = FM_CAREFUL, give = ORD_FIRE; break;
            case 9: mode = FM_CAREFUL, give = ORD_FIREFLEE; break;
            case 6: mode = FM_MELEE, give = ORD_RANDOMFIRE; break;
            case 4:
                // Here a1 is the commander, not an enemy. roo's target checks leave ORD_GUARD and
                // ORD_RETREAT alone, so he is not mistaken for a lost target.
                if (batland != 0) setsqdorder(s, ORD_GUARD, b, -1, -1);
                break;
            case 7: setsqdorder(s, ORD_RETREAT, b, -1, -1); break;
            default: break;
            }
            if (mode < 0) continue;
            // The squad's first unit stands for all of it: the target is chosen for that unit and
            // then shared. Without a target the squad's orders are left as they were.
            int t = gettarget(player, cls, f, mode);
            if (ord == 2) dbgprint2("preord_fire com%d s%d targ%d\n", c, s, t);
            if (t >= 0) setsqdorder(s, give, t, squadof(t), -1);
        }
    }
}

int compturn(int side)
{
    fatalif(side < 0 || side >= MAXKINGDOMS, "compturn: bad p");
    // Must come before the loop below, which gives new orders only to units whose old one roo has
    // cleared or that had none.
    roo(side);
    int gems = mayusegems(side);
    for (int u : battleunits()) {
        const unitrec &r = unit[u];
        // cro orders the whole squad at once, so when it succeeds for one member the others are
        // passed over as the loop reaches them.
        if (inbattle(u) && r.owner == side && r.order <= 0 && r.snr != -1) ensureord(u);
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        if (b < 0 || b >= MAXUNITS || unit[b].owner != side || unit[b].lnr != batland) continue;
        unitrec &u = unit[b];
        // A negative balance is lifted to zero, which still keeps the slave from acting in this
        // turn.
        if (inacommunion(b) && u.ap < 0) u.ap = 0;
        bool done = false;
        if (com[c].spellpos < SCRIPTDONE && u.ap > 0) {
            bool leave = false;
            for (int pass = 0; pass < 2 && !done && !leave; pass++) done = scriptpass(c, pass, gems, &leave);
        }
        if (done || u.ap <= 0) continue;
        int cord = com[c].cord;
        if ((ismagic(c) || hasitemspell(c)) && (cord == 0 || cord == 5 || cord == COM_BEHIND) &&
            u.order != ORD_BROKEN && !(u.ben & BEN_BERSERK))
            castround(c, gems);
        if (u.ap > 0 && u.order != ORD_BROKEN) giveselford(c);
    }
    return 1;
}

int giveselford(int c)
{
    fatalif(c < 0 || c >= MAXCOMS, "giveselford: bad cnr");
    int b = com[c].unr;
    // Any order above 0 is kept, ORD_BROKEN among them, so a setting never overrides an order in
    // force.
    if (b < 0 || b >= MAXUNITS || unit[b].order > 0) return 1;
    unitrec &u = unit[b];
    int cord = com[c].cord;
    if (cord == COM_RETREAT) u.order = ORD_RETREAT;
    if ((cord == 0 || cord == 2 || cord == COM_FIREFLEE) && grw(b, 0) > 0 && u.am0 > 0) {
        int t = gettarget(u.owner, com[c].ctarg, b, FM_MISSILE);
        if (t >= 0) orderat(b, cord == COM_FIREFLEE ? ORD_FIREFLEE : ORD_FIRE, t);
    }
    if (cord == 1 || cord == 3) {
        int t = gettarget(u.owner, com[c].ctarg, b, FM_MELEE);
        if (t >= 0) orderat(b, ORD_FLYATTACK, t);
    }
    // The last resort as well as the setting to stay behind: a commander with no missile weapon,
    // ammunition or target ends up here.
    if (cord == COM_BEHIND || u.order <= 0) u.order = ORD_REAR;
    return 1;
}

void ensureord(int u)
{
    unitrec &r = unit[u];
    if (r.hp <= 0 || r.ap <= 0 || r.fatigue >= 100) return;
    int was = r.order;
    bool aimed = was == ORD_ATTACK || was == ORD_FIRE || was == ORD_FIREFLEE || was == ORD_FLYATTACK ||
                 was == ORD_RANDOMFIRE;
    // Both fields at -1 is the mark roo leaves when it wants a fresh target; the order code itself
    // is kept.
    if (aimed && r.a1 == -1 && r.a2 == -1) {
        dbgprint2("Ensure order for %d %s, ord %d\n", u, monster[r.type].name, was);
        int mode = was == ORD_FIRE || was == ORD_FIREFLEE ? FM_CAREFUL : FM_MELEE;
        int t = gettarget(r.owner, ubtarget(u), u, mode);
        if (t >= 0) putgrouporder(u, was, t, squadof(t), -1);
        else r.order = 0;
    }
    // Tests the order held on entry, so one just cleared for want of a target is not replaced
    // within the same call.
    if (was <= 0) {
        dbgprint2("Get an order for %d %s, ord %d\n", u, monster[r.type].name, was);
        cro(u);
    }
}

void cro(int u)
{
    unitrec &r = unit[u];
    if (r.hp <= 0 || r.ap <= 0 || r.fatigue >= 100 || r.order > 0 || r.lnr != batland) return;
    fatalif(r.type < 0 || r.type >= MAXMONSTER, "cro: bad m");
    int link = -1;
    int c = r.snr >= 0 ? squadcom(r.snr, &link) : -1;
    int t = gettarget(r.owner, TG_CLOSEST, u, FM_MELEE);
    if (t < 0) return;
    int range = 0;
    int8_t *am[4] = {&r.am0, &r.am1, &r.am2, &r.am3};
    for (int i = 0; i < 4; i++) {
        int w = grw(u, i);
        // The first empty weapon slot ends the search, so weapons behind a gap are not counted.
        if (w <= 0) break;
        // A negative weapon range depends on strength: with strength 10 and range -2, weaponrange
        // gives 10 / 2 = 5.
        int wr = weaponrange(u, w);
        if (*am[i] > 0 && wr > range) range = wr;
    }
    int f = t;
    if (range >= 3) {
        int g = gettarget(r.owner, TG_CLOSEST, u, FM_MISSILE);
        if (g >= 0) f = g;
    }
    int order, at;
    int sqdord = c >= 0 && link >= 0 ? com[c].sqdord[link] : -1;
    // The order of these tests matters. An archer squad set to 1 still attacks, since that is
    // asked before the general rule that a range of 3 or more means firing; a range of 2 always
    // leads to an attack.
    if (c >= 0 && range >= 3 && sqdord == COM_FIREFLEE) order = ORD_FIREFLEE, at = f;
    else if (c >= 0 && sqdord == 1) order = ORD_FLYATTACK, at = t;
    else if (range >= 3) order = ORD_FIRE, at = f;
    else order = ORD_FLYATTACK, at = t;
    if (r.snr >= 0) setsqdorder(r.snr, order, at, squadof(at), -1);
    else orderat(u, order, at);
}

void roo(int side)
{
    int turn = btlstate.turn;
    for (int u : battleunits()) {
        unitrec &r = unit[u];
        if (!inbattle(u) || r.owner != side || r.order <= 0) continue;
        fatalif(r.type < 0, "roo: bad mnr");
        int o = r.order;
        // From turn 2 fire-and-flee becomes a retreat. The order is read again after each step
        // because the step before may have changed it.
        if (o == ORD_FIREFLEE && turn >= 2) squadorder(u, ORD_RETREAT, r.a1, r.a2, r.a3);
        o = r.order;
        if (o == 9 && turn >= 2) squadorder(u, 0, r.a1, r.a2, r.a3);
        if (o == ORD_RANDOMFIRE && turn >= 2 && r.snr >= 0) setsqdorder(r.snr, ORD_FLYATTACK, r.a1, r.a2, r.a3);
        o = r.order;
        if (o == ORD_ATTACK || o == ORD_FIRE || (o == ORD_FIREFLEE && turn < 2) || o == ORD_FLYATTACK) {
            int first = squadfirst(r.a2);
            // The order survives while either the target or the first unit of its squad is a
            // living enemy.
            if (!enemyof(r.a1, side) && !enemyof(first, side)) {
                dbgprint2("Removing flyatt order for %d %s (%d %d)\n", u, monster[r.type].name, r.a1, r.a2);
                squadorder(u, 0, r.a1, r.a2, r.a3);
            }
        }
        o = r.order;
        bool firing = o == ORD_FIRE || o == ORD_FIREFLEE;
        if (firing && !commander(u) && r.am0 == 0 && r.am1 == 0 && r.am2 == 0 && r.am3 == 0) {
            squadorder(u, o == ORD_FIREFLEE ? ORD_RETREAT : 0, r.a1, r.a2, r.a3);
            if (o == ORD_FIREFLEE) r.order = 0;
        }
        o = r.order;
        if (o == ORD_FIRE || o == ORD_FIREFLEE) {
            // A random member speaks for the target's squad, so a partly fleeing squad may or may
            // not draw off the fire in a given round.
            int v = squadrandom(r.a2);
            if (v < 0) v = r.a1;
            if (v >= 0 && v < MAXUNITS && (unit[v].order == ORD_BROKEN || unit[v].order == ORD_RETREAT))
                squadorder(u, 0, r.a1, r.a2, r.a3);
        }
        o = r.order;
        if (o == ORD_FIRE || o == ORD_FIREFLEE) {
            int t = squadfirst(r.a2);
            if (t < 0) t = r.a1;
            // friendlyfire counts the 3 by 3 squares about the target: with 2 living units of its
            // owner and 3 of others it returns 0, and the firing order is dropped.
            if (t >= 0 && t < MAXUNITS && (unit[t].owner == side || !friendlyfire(t))) {
                dbgprint2("Too high friendly fire for %s (unit%d snr%d)\n", monster[r.type].name, u, r.snr);
                squadorder(u, 0, r.a1, r.a2, r.a3);
            }
        }
        o = r.order;
        if (o == ORD_ATTACK || o == ORD_FIRE || o == ORD_FIREFLEE || o == ORD_FLYATTACK || o == ORD_RANDOMFIRE) {
            int cls = ubtarget(u);
            if (cls == TG_CLOSEST || (cls == TG_REARMOST && (turn < 2 || o == ORD_FIRE))) {
                dbgprint2("Removing target for unit %d (%s)\n", u, monster[r.type].name);
                // Only the target is forgotten, for this unit alone. ensureord then picks a new
                // one, so closest targets follow the enemy as he moves.
                r.a1 = r.a2 = -1;
            }
        }
    }
}
