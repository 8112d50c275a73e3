#include "battle/damage/damage.h"

#include <algorithm>
#include <cstdint>

#include "battle/damage/battlespr.h"
#include "battle/damage/blast.h"
#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "battle/damage/deathfx.h"
#include "battle/damage/deathitems.h"
#include "battle/setup/grid.h"
#include "battle/round/missiles.h"
#include "battle/damage/slaves.h"
#include "core/rules/squads.h"
#include "battle/damage/tempunits.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/unitcheck.h"
#include "core/rules/unitfx.h"
#include "core/state/ench.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/btlunits.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/victory/scores.h"

namespace {

constexpr uint32_t AFF_AFFLICTED = 1u << 1;    // raises the chance of a new affliction
constexpr uint32_t BEN_LUCKY = 1u << 1;
constexpr uint32_t BEN_BERSERK = 1u << 8;
constexpr uint32_t BEN_SLAVESHIELD = 1u << 9;
constexpr uint32_t BEN_AVENGER = 1u << 22;
constexpr uint32_t BEN_ETHEREAL = 1u << 27;
constexpr uint32_t BEN2_ONESAVE = 1u << 0;
constexpr uint32_t BEN2_MOSS = 1u << 3;
constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr uint32_t BEN2_MIST = 1u << 16;
constexpr uint32_t BEN2_HOMESICK = 1u << 23;   // returns home when hurt
constexpr uint32_t BEN2_MIRROR = 1u << 24;
constexpr int SPECIALSIDE = 24;
constexpr int BLOODSLAVE = 326;
constexpr int PLACE_RETURNING = -6;
constexpr int PLACE_WAITING = -7;
constexpr int PROPHET_DIED = -6;  // the countdown after a prophet's death
constexpr int PATH_AIR = 1;
constexpr int PATH_ASTRAL = 4;
constexpr int EN_SOULHARVEST = 55;  // the dead rise as manikins for its nation
constexpr int MANIKIN = 313;
constexpr int BLOODSPLASH = 10163;
// Extra chance of afflictions in per cent that the game adds to every wound:
// no setting gives one.
constexpr int AFFLICTPCT = 0;

int commanderof(int unr)
{
    int c = unit[unr].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr ? c : -1;
}

bool inbattle() { return batland >= 0; }

// Off the field: out of its square during a battle, and in any case no
// longer standing on one.
void offfield(int unr)
{
    if (inbattle()) bgremove(unr);
    unit[unr].x = unit[unr].y = -1;
}

// Each protection takes the whole blow or part of it; p is what is left.
// The draws are made only where their protection is reached.
int protections(int unr, int p, int spec, int source, bool *slavestook)
{
    unitrec &u = unit[unr];
    const monsterrow &m = monster[u.type];
    bool unavoidable = spec & DMG_UNAVOIDABLE;
    bool physical = spec & DMG_PHYSICAL;
    int c = commanderof(unr);
    if (p > 0) {
        if ((u.ben & BEN_SLAVESHIELD) && p < DMG_OVERWHELMING && c >= 0) {
            int n = (p + 9) / 10;
            int k = killslaves(c, n);
            if (k >= n) {
                *slavestook = true;
                return 0;
            }
            p -= 10 * k;
        }
        if (p > 0 && (u.ben2 & BEN2_MIRROR) && p < DMG_OVERWHELMING && !unavoidable) {
            int mi = std::max(2 * getpathlvl(c, PATH_AIR), 1);
            if (rnd(100) > 100 / (mi + 1)) p = 0;
        }
    }
    if (p < 0) p = 0;
    if (((m.mflags & MF_ETHEREAL) || (u.ben & BEN_ETHEREAL)) && p < DMG_OVERWHELMING) {
        if (physical) {
            if (rnd(100) < 75) {
                dbgprint2("Ethereal negated %d pnts of dmg\n", p);
                p = 0;
            } else {
                dbgprint2("Ethereal failed\n");
            }
        }
        if (p > 0 && rnd(100) < getunitfx(unr, UFX_TRULYETHEREAL, 1) && source != PATH_ASTRAL) {
            dbgprint2("Super Ethereal negated %d pnts of dmg\n", p);
            p = 0;
        }
    }
    if ((u.ben & BEN_LUCKY) && p < DMG_OVERWHELMING && rnd(100) < 50 && !unavoidable &&
        getunitfx(unr, UFX_CURSEDLUCK, 1) <= 0) {
        dbgprint2("Luck negated %d pnts of dmg\n", p);
        p = 0;
    }
    if (p > 0 && (u.ben2 & BEN2_MIST) && p < DMG_OVERWHELMING && !unavoidable) {
        dbgprint2("Mistform negated %d pnts of dmg\n", p - 1);
        if (!(physical && rnd(100) >= 1 && p <= 25)) {
            dbgprint2("Mistform expired (dmg %d)\n", p);
            u.ben2 &= ~BEN2_MIST;
        }
        p = 1;
    }
    if ((u.ben2 & BEN2_MOSS) && p < DMG_OVERWHELMING && !unavoidable) {
        int r = 0;
        if (rnd(100) < 75) r = rnd(11) + 10;
        int left = std::max(p - r, 0);
        dbgprint2("Mossbody negated %d pnts -> %d\n", p - left, left);
        p = left;
        if (p > 0) {
            u.ben2 &= ~BEN2_MOSS;
            blastsquare(unr, u.x, u.y, 1, 4, 7, 8320, 10139, 9, 1, 6);
            animmissiles();
        }
    }
    if (p > 0 && (u.ben2 & BEN2_ONESAVE) && p < DMG_OVERWHELMING && !unavoidable && (p > 1 || u.hp <= 2)) {
        dbgprint2("Onesave negated %d pnts of dmg\n", p);
        u.ben2 &= ~BEN2_ONESAVE;
        p = 0;
    }
    if (p > 0 && (u.ben & BEN_AVENGER) && !unavoidable) {
        dbgprint2("Holy Avenger activated\n");
        btlstate.avenger[u.owner == leftplayer ? 0 : 1]++;
    }
    return p;
}

// The lasting mark a wound may leave.
void woundaffliction(int unr, int p)
{
    unitrec &u = unit[unr];
    int64_t v = (int64_t)p * 1000 / std::max(getmaxhp(unr), 1);
    v += v * AFFLICTPCT / 100;
    if (u.aff & AFF_AFFLICTED) v += 250;
    int regen = getunitfx(unr, UFX_REGENERATION, 0);
    if (regen >= 5) v = v * 100 / (regen * 20);
    if (v < 2) v = 2;
    if (rnd(1000) >= v) return;
    if (v > 333) v = 333;
    if (rnd(1500) < v) {
        randaff2(unr, 0);
        itemcheck(unr, 1);
    } else {
        randaff(unr, 0);
    }
}

// The wound itself and what it does to the unit while it lives.
void wound(int unr, int p, int kind)
{
    unitrec &u = unit[unr];
    int loss = p;
    if ((kind == 3 || kind == 4) && loss > monster[u.type].hp) loss = monster[u.type].hp;
    u.hp = (int16_t)std::max(u.hp - loss, -30000);

    if (p > 0) {
        u.ben2 &= ~BEN2_MIRROR;
        woundaffliction(unr, p);
        if (u.ben2 & BEN2_HOMESICK) {
            dbgprint2("auto returning (hp left %d)\n", u.hp);
            offfield(unr);
            clrbtlfx(unr);
            u.lnr = PLACE_RETURNING;
            u.snr = -1;
            u.order = 0;
            u.ben2 &= ~BEN2_HOMESICK;
        }
    }
    if (!inbattle()) return;
    if (u.hp < getmaxhp(unr) * 8 / 10 && u.mprob < INT16_MAX) u.mprob++;
    if (p > 0) {
        addmsunit(unr, BLOODSPLASH, 1);
        if (getunitfx(unr, UFX_BERSERK, 0) > 0 && openrolls(6, 3) < getmaxmorale(unr)) u.ben |= BEN_BERSERK;
    }
}

// A manikin rises where a living being died in a land its harvester's god
// holds.
void soulharvest(int unr, int p, int x, int y)
{
    const monsterrow &m = monster[unit[unr].type];
    if ((m.mflags & (MF_UNDEAD | MF_INANIMATE)) || p >= DMG_OVERWHELMING || batland >= MAXLANDS) return;
    const landrec &l = land[batland];
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        if (ench[e].id != EN_SOULHARVEST) continue;
        if (l.sovstr > 0 && l.sovnation == ench[e].nation && ench[e].nation >= 0) {
            newtempunit(MANIKIN, x, y, ench[e].nation, -1);
            return;
        }
    }
}

// What a death during a battle leaves behind: a corpse on the field, one
// more loss for its side, a shaken squad, a free square.
void battledeath(int unr, int p)
{
    unitrec &u = unit[unr];
    const monsterrow &m = monster[u.type];
    if (!(m.mflags & (MF_UNDEAD | MF_ANIMAL | MF_NEEDNOTEAT | MF_ETHEREAL | MF_INANIMATE)) && batland < MAXLANDS) {
        int16_t &c = land[batland].corpses[0];
        if (c < INT16_MAX) c++;
    }
    if (!u.tmp && u.type != BLOODSLAVE) btlstate.deaths[u.owner == leftplayer ? 0 : 1]++;
    sqdaddprob(u.snr, 100);
    int x = u.x, y = u.y;
    bgremove(unr);
    unlinkbattlespr(unr);
    soulharvest(unr, p, x, y);
}

void finaldeath(int unr, int p)
{
    unitrec &u = unit[unr];
    // The death cry is chosen whether or not anyone hears it, so that a
    // battle watched and one not watched draw the same numbers.
    if (monster[u.type].mflags & MF_FEMALE) rnd(2);
    else if (rnd(100) < 50) rnd(5);
    if (inbattle()) battledeath(unr, p);
    clrbtlfx(unr);
    u.snr = -1;

    int c = commanderof(unr);
    if (c < 0) return;
    comrec &r = com[c];
    if (r.deathcount < 127) r.deathcount++;
    // A prophet's death starts his nation's countdown at once, however he
    // died: his number must not stay behind for a stranger to inherit.
    if (u.owner >= 0 && u.owner < MAXKINGDOMS && kingdom[u.owner].prophet == c) kingdom[u.owner].prophet = PROPHET_DIED;
    looseallitems(c);
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].id > 0 && ench[e].unr == unr) ench[e].id = 0;
    r.hostord = 0;
    for (int32_t &s : r.sqd) s = -1;
    if ((u.ben2 & BEN2_GOD) || ishero(c)) {
        u.lnr = PLACE_WAITING;
    } else {
        r.unr = -1;
        u.cnr = -1;
    }
    while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
}

}  // namespace

int damage(int unr, int p, int spec, int kind)
{
    int source = dmgcontext.source;
    dmgcontext.source = -1;
    if (unr >= MAXUNITS) {
        dumpunit(unr);
        fatal("damage: bad vic");
        return 0;
    }
    if (unr < 0 || unit[unr].hp <= 0) return 0;
    dbgprint2("damage %d dmg%d spec%d ba%d\n", unr, p, spec, kind);
    unitrec &u = unit[unr];
    if (u.owner < 0 || u.owner >= MAXKINGDOMS) {
        dbgprint1("*** Warning: damage: bad owner, unit %d owner %d\n", unr, u.owner);
        if (dbglevel >= 1) fatal("damage: bad o");
        u.owner = SPECIALSIDE;
        btlownerchange();
        p = DMG_KILL;
    }
    fatalif(u.type < 0 || u.type >= MAXMONSTER, "damage: bad m");

    bool slavestook = false;
    p = protections(unr, p, spec, source, &slavestook);
    if (slavestook) return 1;
    wound(unr, p, kind);
    if (u.hp > 0) return 0;
    if (deatheffects(unr, p)) return 0;
    if (u.hp > 0) return 0;
    finaldeath(unr, p);
    return 1;
}

int killunit(int unr) { return damage(unr, DMG_KILL, 0, 0); }
