/*
 * Applies one round of lasting effects to a single unit: poison, ageing, sea, fire, frost,
 * encumbrance and plague, then regeneration. Damage can kill at several steps, so life is tested
 * again before going on, and healing comes last, for survivors only. A nonzero aftermath makes
 * poison stronger and adds further ageing and plague harm.
 */
#include "battle/damage/btlfx.h"

#include <cstdio>

#include "core/state/btlstate.h"
#include "battle/damage/damage.h"
#include "battle/round/newround.h"
#include "battle/view/btlview.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/bodies/ageing.h"

namespace {

constexpr uint32_t AFF_PLAGUE = 1u << 3;  // the battle plague, which spreads to those about
constexpr uint32_t AFF_AGEING = 1u << 8;
constexpr uint32_t AFF_BURNING = 1u << 9;
constexpr uint32_t AFF_FREEZING = 1u << 28;
constexpr int EN_RAIN = 7;

bool living(int u) { return unit[u].hp > 0; }

// Falls by one each round while positive.
void countdown(int u, int id)
{
    if (unitfx(u, id) > 0) addunitfx(u, id, -1, 1);
}

// Now and then the unit shakes off its unnatural ageing.
void agecure(int u)
{
    if (rnd(100) >= 5) return;
    int resist = getmr(u) + openrolls(6, 2);
    // With resistance 18 and rolls of 7 and 9, 25 beats 24 and the ageing ends; on equal rolls a
    // resistance above 15 is needed.
    if (openrolls(6, 2) + 15 < resist) unit[u].aff &= ~AFF_AGEING;
}

bool sickens(int u) { return !(monster[unit[u].type].mflags & (MF_UNDEAD | MF_DEMON)); }

// In roundfx a higher value puts fire out sooner and makes freezing last longer. A unit outside
// the land table gets 0.
int landheat(int u)
{
    int l = unit[u].lnr;
    return l >= 0 && l < MAXLANDS ? land[l].scale[2] : 0;
}

void tire(int u, int points)
{
    int f = unit[u].fatigue + points;
    // The cap keeps the sum within 16 bits: 29995 + 12 is stored as 30000.
    unit[u].fatigue = (int16_t)(f > 30000 ? 30000 : f);
}

// The fatigue a round's effect brings floats over the unit in blue.
void showtired(int u, int points)
{
    if (!btlstate.watching) return;
    char text[12];
    snprintf(text, sizeof text, "%d", points);
    unittext(u, 0.5f, 0.7f, 1, 1.5f, 4, text);
}

}  // namespace

void roundfx(int unr, int aftermath)
{
    unitrec &u = unit[unr];
    if (!living(unr)) return;
    // Fire, frost and plague go by the flags as they stood at the start, while ageing reads the
    // current ones.
    const uint32_t aff = u.aff;
    countdown(unr, UFX_PARALYZED);
    countdown(unr, UFX_CURSEDLUCK);

    if (u.psn > 0) {
        int p = u.psn;
        // Poison 37 in an ordinary round does 3 + 0 + 1 = 4 damage and leaves 33; the cap stops it
        // from falling below zero.
        int f = p / 10 + aftermath + 1;
        if (f > p) f = p;
        // Taken before the damage, so the loss can be shown where the unit stood even if it dies.
        viewspot at = spotof(unr);
        damage(unr, f, DMG_UNAVOIDABLE, 0);
        showloss(at, unr);
        u.psn = (int8_t)(u.psn - f);
    }
    if (!living(unr)) return;
    if (u.aff & AFF_AGEING) {
        unittext(unr, 0.8f, 0.8f, 0.8f, 1.5f, 4, "5");
        ageunit(unr, 5, 0);
        if (!living(unr)) return;
        agecure(unr);
    }
    if (btlstate.underwater && getunitfx(unr, UFX_NOSEA, 0) >= 100) damage(unr, 1, DMG_UNAVOIDABLE, 0);
    if (!living(unr)) return;
    if (aff & AFF_BURNING) {
        viewspot at = spotof(unr);
        damage(unr, roll(2), DMG_UNAVOIDABLE, 0);
        showloss(at, unr);
        if (!living(unr)) return;
        bool wet = btlstate.rain || findench(EN_RAIN, u.lnr, -1) >= 0 || !canburn(unr);
        // At scale 2 with resistance 10 the chance is 10 + 25 + 10 = 45 in 100. The damage is
        // already done, so even a wet unit burns once.
        if (rnd(100) < 5 * landheat(unr) + 25 + getunitfx(unr, UFX_FIRERES, 0) + (wet ? 100 : 0))
            u.aff &= ~AFF_BURNING;
    }
    if (aff & AFF_FREEZING) {
        int cold = rolls(6, 2);
        tire(unr, cold);
        showtired(unr, cold);
        if (!canfreeze(unr) || rnd(100) < getunitfx(unr, UFX_COLDRES, 0) - 6 * landheat(unr) + 25)
            u.aff &= ~AFF_FREEZING;
    }
    int enc = getunitfx(unr, UFX_ENCFATIGUE, 0);
    if (enc > 0 && getenc(unr, 1) > 0) {
        int weight = openrolls(8, 2);
        tire(unr, weight);
        showtired(unr, weight);
        int own = unitfx(unr, UFX_ENCFATIGUE);
        // Magic resistance 15 needs a roll of 8 or more to shake this off.
        if (getmr(unr) + openrolls(6, 2) > 22 && own > 0) addunitfx(unr, UFX_ENCFATIGUE, -own, 1);
    }
    if ((aff & AFF_PLAGUE) && sickens(unr)) {
        tire(unr, openroll(4));
        damage(unr, rnd(2), DMG_UNAVOIDABLE, 0);
        if (!living(unr)) return;
    }
    int regen = getunitfx(unr, UFX_REGENERATION, 0);
    // A regenerating unit skips this branch, and with it the aftermath's extra ageing and plague
    // damage.
    if (regen < 1) {
        if (!aftermath) return;
        if (u.aff & AFF_AGEING) {
            ageunit(unr, 5, 0);
            if (!living(unr)) return;
            agecure(unr);
        }
        if ((aff & AFF_PLAGUE) && sickens(unr)) damage(unr, getmaxhp(unr) / 4 + 1, DMG_UNAVOIDABLE, 0);
        return;
    }
    int max = getmaxhp(unr);
    if (u.hp < max) {
        // Rounds up: regeneration 10 with 12 maximum hit points heals 219 / 100 = 2.
        int hp = u.hp + (regen * max + 99) / 100;
        if (hp > max) hp = max;
        if (hp < 1) hp = 1;
        u.hp = (int16_t)hp;
    }
}
