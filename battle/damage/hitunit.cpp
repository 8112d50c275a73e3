// One effect applied to one unit: the filters and resistances that may stop
// it, the protection roll, and then the effect itself.
#include <algorithm>
#include <cstdlib>

#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "battle/damage/damage.h"
#include "battle/view/btlview.h"
#include "battle/damage/deathfx.h"
#include "battle/setup/grid.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/slots.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/rules/wpnarm.h"
#include "core/state/armies.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/btlunits.h"
#include "core/state/units.h"

namespace {

// Bits of hitunit's spec argument. Some change the damage or protection, some call for a
// resistance test, and others name the victims that filtered lets through.
constexpr uint32_t SPEC_STR = 0x1;
constexpr uint32_t SPEC_UNDEADDEMON = 0x8;
constexpr uint32_t SPEC_MAGICBEING = 0x10;
constexpr uint32_t SPEC_FIRE = 0x20;
constexpr uint32_t SPEC_AP = 0x40;
constexpr uint32_t SPEC_AN = 0x80;
constexpr uint32_t SPEC_COLD = 0x200;
constexpr uint32_t SPEC_SHOCK = 0x800;
constexpr uint32_t SPEC_MR = 0x1000;
constexpr uint32_t SPEC_POISON = 0x2000;
constexpr uint32_t SPEC_HOLYONLY = 0x8000;
constexpr uint32_t SPEC_NOSWIMMER = 0x10000;
constexpr uint32_t SPEC_MIND = 0x20000;
constexpr uint32_t SPEC_NOTOWN = 0x40000;
constexpr uint32_t SPEC_NOTUNDEAD = 0x80000;
constexpr uint32_t SPEC_DODGE = 0x100000;
constexpr uint32_t SPEC_NOTENEMY = 0x400000;
// An easier test to withstand than SPEC_MR: penetration starts from 7 instead of 11.
constexpr uint32_t SPEC_MR7 = 0x1000000;
constexpr uint32_t SPEC_UNDEADONLY = 0x4000000;
constexpr uint32_t SPEC_NOTINANIMATE = 0x20000000;

constexpr uint32_t BEN_PROPHET = 1u << 25;
constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr uint32_t AFF_BURNING = 1u << 9;
constexpr uint32_t AFF_FREEZING = 1u << 28;
constexpr uint32_t AFF_LOSTEYE = 0x80000;
constexpr uint32_t AFF_BLIND = 0x1000;
constexpr uint32_t AFF_LOSTARM = 0x40000000;
// A mor of 50 marks a unit without a mind: SPEC_MIND effects and the morale effects 4 and 97 do
// nothing to it.
constexpr int MINDLESS = 50;
constexpr int PATH_ASTRAL = 4;
constexpr int PATH_BLOOD = 7;
constexpr int EN_HOLYWRATH = 83;   // demons take double
constexpr int EN_STORMS = 1;
constexpr int EN_SPAWNING = 78;
constexpr int FX_DAMAGESHIFT = UFX_BLOODVENGEANCE;  // 202: also shifts damage back to the attacker
constexpr int FX_PARALYSIS = UFX_PARALYZED;
constexpr int FX_NOSOUL = UFX_NOSOUL;
constexpr int FX_PHANTASM = UFX_PHANTASM;

// Has no range check of its own; hitunit makes sure of the victim's type before its filters get
// here.
const monsterrow &mon(int u) { return monster[unit[u].type]; }
bool undead(int u) { return mon(u).mflags & MF_UNDEAD; }
bool demon(int u) { return mon(u).mflags & MF_DEMON; }
bool inanimate(int u) { return mon(u).mflags & MF_INANIMATE; }
bool magicbeing(int u) { return mon(u).mflags2 & MF2_MAGICBEING; }
int commanderof(int u)
{
    // Attackers may be -1, so the unit number is checked before the table is read.
    if (u < 0 || u >= MAXUNITS) return -1;
    int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u ? c : -1;
}
bool inbattle() { return batland >= 0; }

// The effects whose value is no damage: they always pass the damage test.
bool always(int effect)
{
    switch (effect) {
    case 4: case 10: case 11: case 15: case 17: case 23: case 27: case 54: case 81: case 101: case 108:
        return true;
    default:
        return effect >= 500 && effect <= 699;
    }
}

// The effects that hitunit settles with plain damage. Others that wound, such as 74 or 103, do so
// inside other().
bool damaging(int effect)
{
    switch (effect) {
    case 2: case 24: case 32: case 33: case 73: case 96: case 99: case 105: case 106: case 107: case 109:
        return true;
    default:
        return false;
    }
}

bool shiftable(int effect)
{
    switch (effect) {
    case 2: case 24: case 74: case 103: case 104: case 106: case 107: case 109:
        return true;
    default:
        return false;
    }
}

// The filters of the effect and its bits that let it work on nobody here.
int filtered(int a, int v, int effect, uint32_t spec, int amount)
{
    const unitrec &u = unit[v];
    if ((spec & SPEC_HOLYONLY) && !(mon(v).mflags & MF_HOLY) && !(u.ben & BEN_PROPHET)) amount = 0;
    // A small attacker triples effect 32 against a larger victim; effect 33 doubles against a
    // smaller one. Equal sizes change nothing.
    if (effect == 32 && a >= 0 && getsize(a) < getsize(v)) amount *= 3;
    if (effect == 33 && a >= 0 && getsize(v) < getsize(a)) amount *= 2;
    struct res {
        uint32_t bit;
        int id;
    } resistances[] = {{SPEC_POISON, UFX_POISONRES}, {SPEC_FIRE, UFX_FIRERES}, {SPEC_COLD, UFX_COLDRES},
                       {SPEC_SHOCK, UFX_SHOCKRES}};
    // Resistances are percentages taken one after the other: 20 points against 50 fire and 50 cold
    // go to 10 and then 5. At 100 nothing is left, and a negative value adds damage.
    for (const res &r : resistances)
        if (spec & r.bit) amount -= amount * getunitfx(v, r.id, 1) / 100;
    if ((spec & SPEC_MIND) && mon(v).mor == MINDLESS) amount = 0;
    if ((spec & SPEC_NOSWIMMER) && canswim(v)) amount = 0;
    if ((undead(v) || demon(v)) && effect == 24) amount *= 3;
    // Effect 107 does double to a demon, and four times under the enchantment: 5 becomes 10 and
    // then 20.
    if (demon(v) && effect == 107) {
        amount *= 2;
        if (findench(EN_HOLYWRATH, u.lnr, -1) >= 0) amount *= 2;
    }
    if (effect == 73 && magicbeing(v)) amount *= 2;
    if (effect == 96 && !inanimate(v)) amount = 0;
    if (effect == 106 && !demon(v)) amount = 0;
    if (effect == 105 && getunitfx(v, FX_PHANTASM, 0) <= 0) amount = 0;
    if (effect == 99 && getunitfx(v, FX_NOSOUL, 0) > 0) amount = 0;
    // Effect 73 skips this whole group of filters. Without an attacker the owner is -1, so
    // SPEC_NOTENEMY then spares units of every nation.
    if (effect != 73) {
        int owner = a >= 0 ? unit[a].owner : -1;
        if ((spec & SPEC_NOTUNDEAD) && undead(v)) amount = 0;
        if ((spec & SPEC_UNDEADONLY) && !undead(v)) amount = 0;
        if ((spec & SPEC_UNDEADDEMON) && !undead(v) && !demon(v)) amount = 0;
        if ((spec & SPEC_NOTINANIMATE) && inanimate(v)) amount = 0;
        if ((spec & SPEC_MAGICBEING) && !magicbeing(v)) amount = 0;
        if ((spec & SPEC_NOTOWN) && u.owner == owner) amount = 0;
        if ((spec & SPEC_NOTENEMY) && u.owner != owner) amount = 0;
    }
    return amount;
}

// The magic resistance test; the first roll goes with the penetration.
bool resisted(int v, uint32_t spec, int power, int path, int amount, int effect, int a)
{
    int pen;
    if (spec & SPEC_MR) pen = power + 11;
    else if (spec & SPEC_MR7) pen = power + 7;
    else return false;
    int vc = commanderof(v);
    // A commander's own skill in the path weakens the spell by half his level, rounded down: level
    // 5 takes off 2.
    if (path >= 0 && vc >= 0) pen -= getpathlvl(vc, path) / 2;
    int p = pen + openrolls(6, 2);
    int mr = getmr(v) + openrolls(6, 2);
    if (spec & SPEC_MR) dbgprint2("  spec_mr pen %d mr %d (unr %d vic %d dmg %d eff %d)\n", pen, getmr(v), a, v, amount, effect);
    // A tie goes to the spell. Power 1 under SPEC_MR gives 12, so against a resistance of 12 equal
    // rolls get through.
    if (p >= mr) return false;
    if (spec & SPEC_MR) dbgprint2("   resisted\n");
    return true;
}

// a0 is the strength after filters and resistances but before protection, and die sets the odds:
// 10 points catch fire 40 times in 100 with a die of 25, and 10 times with 100. Fire is tried
// before cold, so one hit never does both.
void burnorfreeze(int v, uint32_t spec, int a0, int die)
{
    if (spec & SPEC_FIRE) {
        if (rnd(die) < a0 && canburn(v)) unit[v].aff |= AFF_BURNING;
    } else if (spec & SPEC_COLD) {
        if (rnd(die) < a0 && canfreeze(v)) unit[v].aff |= AFF_FREEZING;
    }
}

// Never ends above cap. A unit already over it would be brought down, so drain and weapondrain
// call this only below their cap.
void heal(int u, int amount, int cap)
{
    int hp = unit[u].hp + amount;
    unit[u].hp = (int16_t)(hp < cap ? hp : cap);
}

void leavefield(int v)
{
    if (inbattle()) bgremove(v);
    unit[v].x = unit[v].y = -1;
    clrbtlfx(v);
}

// Taken over: the victim changes sides and stands in a squad of its new
// owner near where it stood.
void changesides(int a, int v, bool keepcom)
{
    unitrec &u = unit[v];
    // The square is noted before the unit leaves the grid, because deploynear needs it to find a
    // place close by.
    int x = u.x, y = u.y;
    if (inbattle()) bgremove(v);
    // Enslaving cuts both links, so the commander is left without a body; charming keeps him in
    // command of it.
    if (!keepcom) {
        int c = commanderof(v);
        if (c >= 0) com[c].unr = -1;
        u.cnr = -1;
    }
    // The new owner must be set before the squad is made, since newsquad is asked for that
    // nation's squad.
    u.owner = unit[a].owner;
    btlownerchange();
    u.snr = newsquad(u.owner);
    squadnote(v);
    u.order = 0;
    if (inbattle() && u.lnr == batland) deploynear(v, x, y);
}

int duel(int a, int v, int amount, int location, bool vengeance)
{
    fatalif(a < 0, "duel without dueler");
    int vc = commanderof(v);
    // Only a commander with a level in this path can be challenged; against others the duel does
    // nothing.
    if (vc < 0 || getpathlvl(vc, PATH_ASTRAL) <= 0) return 0;
    int ac = commanderof(a);
    int ra = roll(6) + (ac >= 0 ? getpathlvl(ac, PATH_ASTRAL) : 0);
    int rv = roll(6) + getpathlvl(vc, PATH_ASTRAL);
    // The lower total takes the damage, and a tie hits both: 4 + 3 against 5 + 2 wounds each side.
    // The amount starts from 999, so losing is usually fatal.
    if (rv <= ra) {
        damage(v, amount, 0, location);
        addkill(a, v);
        bloodvengeance(a, v, vengeance);
    }
    if (ra <= rv) {
        damage(a, amount, 0, location);
        addkill(v, a);
        if (ra == rv) bloodvengeance(v, a, vengeance);
    }
    return 1;
}

int enchant(int a, int v, int id)
{
    dbgprint2("Enchantment\n");
    int lnr = a >= 0 ? unit[a].lnr : unit[v].lnr;
    int owner = a >= 0 ? unit[a].owner : -1;
    // The same enchantment by the same owner in the same land is not laid twice, and the effect
    // then counts as failed.
    if (findench(id, lnr, owner) >= 0) {
        dbgprint1("unessecary enchantment\n");
        return 0;
    }
    // One enchantment, two kinds of weather: scale[2] above 0 in the victim's land brings storm,
    // anything else rain.
    if (id == EN_STORMS) {
        int vl = unit[v].lnr;
        if (vl >= 0 && vl < MAXLANDS && land[vl].scale[2] > 0) btlstate.storm = 1;
        else btlstate.rain = 1;
    }
    if (id == EN_SPAWNING) btlstate.spawncount = 0;
    // A full list is only reported; the effect still counts as done.
    if (addench(id, lnr, a, 0) < 0) dbgprint1("hitunit: out of ench\n");
    return 1;
}

int drain(int a, int v, int amount)
{
    fatalif(a < 0, "drain without drainer");
    // A fallen attacker gains nothing and does no harm, and a unit cannot drain itself.
    if (a == v || unit[a].hp <= 0) return 0;
    bool dead = inanimate(v);
    // A thing without life takes a quarter of the damage, at least 1, and feeds the attacker
    // nothing.
    if (dead) amount = std::max(amount / 4, 1);
    // Worked out before the damage lowers the hit points. An amount of 12 against 8 left drains 8,
    // so the attacker gains 4 hit points and loses 16 fatigue.
    int drained = std::min(amount, int(unit[v].hp));
    damage(v, amount, 0, 0);
    if (!dead) {
        // Drained life may go beyond the normal maximum: with a maximum of 20 the limit is 40.
        int cap = getmaxhp(a) * 3 / 2 + 10;
        if (unit[a].hp < cap) heal(a, std::max(drained / 2, 1), cap);
        unit[a].fatigue = (int16_t)std::max(unit[a].fatigue - 2 * drained, 0);
    }
    dbgprint2("%d drained %d from %d (%s)\n", a, drained, v, mon(v).name);
    return drained;
}

int weapondrain(int a, int v, int amount)
{
    fatalif(a < 0, "weapondrain without drainer");
    if (a == v || unit[a].hp <= 0) return 0;
    bool dead = inanimate(v);
    int hp = unit[v].hp;
    // The victim takes the full damage below, but at most 5 points of it count as drained. For the
    // inanimate the figure, at most 2, is only reported and returned.
    int drained = dead ? std::min(std::min(amount / 4, hp / 4), 2) : std::min(std::min(amount, hp), 5);
    if (!dead) {
        int cap = getmaxhp(a) * 3 / 2 + 10;
        // The extra 0 or 1 rounds odd amounts up half the time: 5 gives 2 or 3, while 4 always
        // gives 2.
        int gain = (drained + rnd(2)) / 2;
        if (unit[a].hp < cap) heal(a, gain, cap);
        unit[a].fatigue = (int16_t)std::max(unit[a].fatigue - 2 * drained, 0);
    }
    damage(v, amount, 0, 0);
    dbgprint2("%d wdrained %d from %d (%s)\n", a, drained, v, mon(v).name);
    return drained;
}

// Killed and raised as the remains it leaves, for the killer's side.
int killandraise(int a, int v, int amount, bool vengeance)
{
    // Noted before the damage, because dying can set x and y to -1 and the raised body is to stand
    // here.
    int x = unit[v].x, y = unit[v].y;
    damage(v, amount, 0, 0);
    // A victim saved by its death effects has hit points again and is not raised.
    if (unit[v].hp <= 0 && a >= 0) {
        int t = remainstype(v);
        // A victim that leaves no remains is simply dead, and when makeunit finds no room the kill
        // still counts.
        if (t >= 0) {
            dbgprint2("%d killandraised %d\n", a, t);
            int u = makeunit(t, unit[a].owner);
            if (u >= 0) {
                unit[u].lnr = unit[u].home = unit[a].lnr;
                unit[u].snr = newsquad(unit[a].owner);
                squadnote(u);
                unit[u].order = 0;
                if (inbattle() && unit[u].lnr == batland) deploynear(u, x, y);
            }
        }
    }
    addkill(a, v);
    bloodvengeance(a, v, vengeance);
    return amount;
}

// The effects that do something other than wound.
int other(int a, int v, int dmg, int effect, uint32_t spec, int amount, int location, bool vengeance)
{
    // dmg is the value as given and amount what the rolls left of it. The cases that read dmg as a
    // mask, type or land must not use amount, which is about 999 for them.
    unitrec &u = unit[v];
    switch (effect) {
    case 4:
    case 97:
        if (mon(v).mor >= MINDLESS) return 1;
        if (inbattle()) sqdaddprob(u.snr, effect == 4 ? 1000 : 1);
        u.morbns = (int16_t)(u.morbns - dmg);
        u.mprob = (int16_t)(effect == 4 ? 1000 : u.mprob + 1);
        return 1;
    case 7:
        // The clamp keeps the sum between 0 and 100, which also fits the int8_t.
        u.psn = (int8_t)std::clamp(u.psn + amount, 0, 100);
        return amount;
    case 8:
        u.fatigue = (int16_t)std::max(u.fatigue - amount, 0);
        return 1;
    case 10: {
        uint32_t bits = uint32_t(dmg);
        u.ben |= bits;
        if ((bits & 0x1) && !isblessed(v) && getbless(u.owner, PATH_ASTRAL) > 8) u.ben2 |= 0x1;
        // These bits shut each other out: either of the two higher ones clears 0x10, and
        // 0x10000000 also clears 0x10000, so the highest wins.
        if (u.ben & (0x10000 | 0x10000000)) u.ben &= ~0x10u;
        if (u.ben & 0x10000000) u.ben &= ~0x10000u;
        // The undead cannot hold bit 0x1 unless they are holy, so it is taken off again after the
        // mask was applied.
        if (undead(v) && !(mon(v).mflags & MF_HOLY)) u.ben &= ~0x1u;
        return 1;
    }
    case 11: {
        uint32_t bits = uint32_t(dmg);
        // A body without hand slots has no arm to lose.
        if ((bits & AFF_LOSTARM) && nbrofslots(u.type, SLOT_HAND) < 1) bits &= ~AFF_LOSTARM;
        // The second lost eye blinds. This has to look at u.aff before the new bits go in, or the
        // first loss would blind at once.
        if ((bits & AFF_LOSTEYE) && (u.aff & AFF_LOSTEYE)) bits |= AFF_BLIND;
        u.aff |= bits;
        return 1;
    }
    case 15:
        dbgprint2("unr %d returning\n", v);
        leavefield(v);
        u.lnr = -6;
        u.snr = -1;
        u.order = 0;
        return 1;
    case 17:
        u.morbns = (int16_t)std::min(u.morbns + dmg, 5);
        return 1;
    case 20: {
        // Stays one square off each edge: a width of 40 gives x from 1 to 38.
        int x = rnd(bgsize.w - 2) + 1, y = rnd(bgsize.h - 2) + 1;
        if (inbattle() && u.lnr == batland) {
            bgremove(v);
            deploynear(v, x, y);
        }
        return 1;
    }
    case 23:
        u.ben2 |= uint32_t(dmg);
        return 1;
    case 27:
        return duel(a, v, amount, location, vengeance);
    case 28:
        fatalif(a < 0 || a > highestunit, "eff_enslave: no enslaver");
        if (u.ben2 & BEN2_GOD) return 0;
        changesides(a, v, false);
        return 1;
    case 29:
        fatalif(a < 0 || a > highestunit, "eff_charm: no enslaver");
        // Charm spares a prophet as well, whom enslaving above does not.
        if ((u.ben2 & BEN2_GOD) || (u.ben & BEN_PROPHET)) return 0;
        changesides(a, v, true);
        return 1;
    case 54:
        // dmg is the new type here. Turning into what it already is fails, so it cannot be used to
        // restore hit points.
        if (dmg == u.type || dmg < 0 || dmg >= MAXMONSTER) return 0;
        u.type = (int16_t)dmg;
        btltypechange();
        u.hp = (int16_t)getmaxhp(v);
        return 1;
    case 56:
        if (a >= 0 && u.owner == unit[a].owner && isholy(v)) return 0;
        damage(v, amount, int(spec), location);
        // Two separate rolls of one in five, so a victim may get both afflictions or neither.
        if (rnd(100) < 20) u.aff |= 0x1;
        if (rnd(100) < 20) u.aff |= 0x1000;
        return 1;
    case 66: {
        // Size protects: an amount of 15 against size 3 gives 6, and 4 against size 3 gives 0 and
        // fails.
        int m = (amount - getsize(v)) / 2;
        if (m <= 0) return 0;
        // The overlap with paralysis already present, read before the new is added. With 4 in
        // place and 6 coming, n is 4 and does 2 damage; the damage stops at 5.
        int n = std::min(unitfx(v, FX_PARALYSIS), m);
        addunitfx(v, FX_PARALYSIS, m, 0);
        if (n > 1) damage(v, std::min(n / 2, 5), 0, 0);
        return 1;
    }
    case 67:
        addunitfx(v, UFX_STRBONUS, -dmg, 1);
        return 1;
    case 72:
        // The amount is both the risk and the gain: 30 kills 30 times in 100 and otherwise heals
        // 30, up to the type's base hit points. Both outcomes return 0.
        if (rnd(100) < amount) {
            u.ben |= 0x180;
            damage(v, 999, 0, 0);
            addkill(a, v);
            bloodvengeance(a, v, vengeance);
        } else {
            heal(v, amount, mon(v).hp);
            u.ben |= 0x180;
        }
        return 0;
    case 74:
        return killandraise(a, v, amount, vengeance);
    case 81:
        return enchant(a, v, dmg);
    case 103:
        return drain(a, v, amount);
    case 104:
        return weapondrain(a, v, amount);
    case 108:
        dbgprint2("unr %d worldbanished to %d\n", v, dmg);
        // dmg is the land the unit is sent to. Negative places are allowed down to -50, and a
        // number outside the range stops the program.
        fatalif(dmg < -50 || dmg > 1504, "bad worldbanish");
        leavefield(v);
        u.lnr = (int16_t)dmg;
        u.snr = -1;
        u.order = 0;
        return 1;
    default:
        // Here dmg names the attribute and the effect number holds the amount: 510 adds 11, and in
        // the next range 600 adds 1 and 699 adds 100.
        if (effect >= 500 && effect <= 599) {
            addunitfx(v, dmg, effect - 499, 0);
            return 1;
        }
        if (effect >= 600 && effect <= 699) {
            addunitfx(v, dmg, effect - 599, 1);
            return 1;
        }
        return 0;
    }
}

}  // namespace

// Holds values only while hitunit has damage() running for a wound; -1 and 0 mean that there is no
// path and no death power to consider.
dmgcontextrec dmgcontext = {-1, 0};

// The order matters: filters and resistances come before protection, a damage shift after it, and
// the effect itself last. Returns the points done for wounds, healing and fatigue, the result of
// other() for the rest, and 0 when nothing happened.
int hitunit(int a, int v, int dmg, int effect, int spec, int power, int path, int location)
{
    fatalif(v >= MAXUNITS, "hitunit: bad vic");
    // A victim already down, or in no land because it is returning, is left alone; that keeps a
    // second hit in the same blast from killing it again.
    if (v < 0 || effect == 0 || unit[v].hp <= 0 || unit[v].lnr < 0) return 0;
    fatalif(a >= MAXUNITS, "hitunit: bad unr");
    fatalif(unit[v].type < 0 || unit[v].type >= MAXMONSTER, "hitunit: bad m");
    uint32_t bits = uint32_t(spec);

    // Mind effects always strike location 1, the head. Otherwise -1 stays and uses the overall
    // protection, 1 to 4 are kept, and other values are rolled.
    if (location == -1) location = (bits & SPEC_MIND) ? 1 : -1;
    else if (location <= 0 || location > 4) location = (bits & SPEC_MIND) ? 1 : randhitloc();
    dbgprint2("hitunit %d %d dmg%d spec%d ba%d\n", a, v, dmg, spec, location);
    int prot = location == 1 ? getheadprot(v) : location >= 2 && location <= 4 ? getbodyprot(v) : getprot(v);

    int amount = always(effect) ? 999 : dmg;
    if ((bits & SPEC_STR) && a >= 0) amount += getstr(a);
    if (bits & SPEC_AP) prot /= 2;
    if (bits & SPEC_AN) prot = 0;
    amount = filtered(a, v, effect, bits, amount);
    if (resisted(v, bits, power, path, amount, effect, a)) amount = 0;
    // Dodging is all or nothing: three open dice below the victim's defence and the hit is gone.
    if ((bits & SPEC_DODGE) && openrolls(6, 3) < getdef(v, 0)) amount = 0;

    int a0 = amount;
    int w = openrolls(6, 2);
    if (getunitfx(v, UFX_CURSEDLUCK, 1) > 0 && rnd(100) < 50) w -= openroll(6);
    // Tired units guard themselves badly: each full 15 points of fatigue take 1 off the roll.
    w -= unit[v].fatigue / 15;
    // A poor roll halves the protection as well. Protection 10, a roll of 6 and fatigue 60 give w
    // = 2, so 5 + 2 = 7 instead of 16.
    if (w <= 2) {
        prot /= 2;
        if (w < 1) w = 0;
    }
    prot = std::max(prot + w, 0);
    if (amount > 0) {
        amount = openrolls(6, 2) + amount - prot;
        // Damage that exactly meets the protection still does 1 point: 5 and a roll of 7 against
        // 12.
        if (amount == 0) amount = 1;
    }
    if (amount < 0) amount = 0;

    bool vengeance = false;
    int shift = getunitfx(v, FX_DAMAGESHIFT, 0);
    if (amount > 0 && shift > 0 && a >= 0 && unit[a].lnr >= 0 && unit[a].hp >= 0 && shiftable(effect)) {
        int resist = getmr(a) + openrolls(6, 2);
        // The attacker has to roll higher than this to escape the shift; a tie sends the damage
        // back.
        if (resist <= openrolls(6, 2) + 11 + shift) {
            dbgprint2("damage shift negated %d pnts of dmg\n", amount);
            // The same call with the sides swapped, so the attacker suffers what the victim was
            // about to. Bit 0x80 drops his protection, which was already counted once on the
            // victim's side.
            hitunit(v, a, amount, 2, 0x80, 1, PATH_BLOOD, location);
            amount = 0;
        }
    }
    if (amount > 0 && isblessed(v) && getbless(unit[v].owner, PATH_BLOOD) > 8) vengeance = true;

    if (damaging(effect) && amount >= 1) {
        burnorfreeze(v, bits, a0, 25);
        // However strong the hit, effect 109 takes a single point.
        if (effect == 109) amount = 1;
        dmgcontext = {path, a >= 0 ? getunitfx(a, UFX_DEATHPOWER, 0) : 0};
        // The spot is taken before the damage, since a dying victim may have left its square by
        // the time the loss is shown.
        viewspot at = spotof(v);
        damage(v, amount, spec, location);
        showloss(at, v);
        dmgcontext = {-1, 0};
        // Has to follow damage(): both calls look at the victim's hit points to see whether it
        // fell.
        addkill(a, v);
        bloodvengeance(a, v, vengeance);
        return amount;
    }
    if (effect == 13 && amount >= 1) {
        heal(v, amount, mon(v).hp);
        return amount;
    }
    if ((effect == 3 || effect == 46) && amount >= 1) {
        // Larger bodies tire less: 30 points come to 15 at size 4, while sizes 1 and 2 take it in
        // full.
        if (effect == 46 && getsize(v) > 2) amount = amount * 2 / getsize(v);
        burnorfreeze(v, bits, a0, 100);
        // Fatigue stops at 200, and what would go beyond it hurts instead: 190 and 15 end at 200
        // with a small wound of roll(2).
        if (unit[v].fatigue + amount <= 200) {
            unit[v].fatigue = (int16_t)(unit[v].fatigue + amount);
        } else {
            damage(v, roll(2), 0, 0);
            unit[v].fatigue = 200;
        }
        return amount;
    }
    if (amount < 1) return 0;
    return other(a, v, dmg, effect, bits, amount, location, vengeance);
}

// Counts only for an attacking commander and a victim now at 0 or less, so a unit that its death
// effects brought back is no kill.
void addkill(int a, int v)
{
    if (a < 0 || v < 0 || v >= MAXUNITS || unit[v].hp > 0) return;
    int c = commanderof(a);
    if (c >= 0 && com[c].kills < INT16_MAX) com[c].kills++;
}

void bloodvengeance(int a, int v, int flag)
{
    if (!flag || a < 0 || v < 0 || a >= MAXUNITS || v >= MAXUNITS || unit[v].hp > 0) return;
    // The killer resists on a tie or better. At a resistance of 14 equal rolls leave him unharmed,
    // and at 13 they do not.
    if (getmr(a) + openrolls(6, 2) < openrolls(6, 2) + 14) {
        unit[a].aff |= 0x2;
        if (rnd(100) < 25) addunitfx(a, UFX_HORRORMARKED, 1, 1);
    }
}
