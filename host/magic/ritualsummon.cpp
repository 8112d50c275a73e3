// The rituals that make beings: plain summons, summoned commanders and
// unique beings, the frozen army, the gate to the deep, cross-breeding,
// the animals of the land, a hero raised and a unit made a commander.
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/summons.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/scales.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/magic/labeffects.h"
#include "host/orders/movement.h"
#include "host/bodies/promote.h"
#include "core/state/messages.h"

namespace {

constexpr int DJINN = 490;
constexpr int GHOUL = 198, PISACHA = 1715;
constexpr int UNFROZENMAGE = 1200, UNFROZENLORD = 1201, UNFROZENWARRIOR = 1202, UNFROZEN = 1203;
constexpr int TARTARIAN = 771;
constexpr int GIANTMUMMY = 742, WINGEDMUMMY = 743, MUMMY = 398;
constexpr uint32_t BEN_PROPHET = 0x2000000;
constexpr int UNIQUETRIES = 1000;
constexpr int REBIRTHENTRIES = 10;

bool pisachanation(int n) { return n == 18 || n == 43 || n == 64 || n == 68; }

// One unit of the type for the caster's nation in his province, outside
// any squad; -1 when none could be made.
int summon1(const labcast &c, int type)
{
    // A type that could not be resolved ends here, so callers may pass on whatever the lookups
    // return.
    if (type < 0 || type >= MAXMONSTER) return -1;
    return addunits(type, c.nation, 1, c.lnr, -1);
}

// A commander of the type for the caster's nation, standing in his
// province.
int summoncom(const labcast &c, int type)
{
    if (type < 0 || type >= MAXMONSTER) return -1;
    int n = newcom(type, c.nation);
    if (n < 0) return -1;
    unitrec &b = unit[com[n].unr];
    // newcom is not told a province, so place and home are set by hand.
    b.lnr = int16_t(c.lnr);
    b.home = int16_t(c.lnr);
    return n;
}

// Negative numbers stand for a choice made at casting time. summonunits asks again for each unit,
// so one casting can bring a mixture.
int resolvetype(const labcast &c, int type)
{
    switch (type) {
    case -1: return getsoulless(c.nation, c.lnr, 100, 90, 1);
    case -2: return getlongdead(c.nation, 100);
    case -4: return pisachanation(c.nation) ? PISACHA : GHOUL;
    default: return sumtype(c.nation, c.lnr, type);
    }
}

void summonunits(const labcast &c)
{
    // Items of the caster can add to the number: a count of 5 with a bonus of 2 makes 7.
    int n = c.count + sumbonus(c.cnr, c.damage);
    for (int i = 0; i < n; i++) {
        int u = summon1(c, resolvetype(c, c.damage));
        // Set once the unit exists, so that it starts with the full hit points getmaxhp gives for
        // it.
        if (u >= 0) unit[u].hp = int16_t(getmaxhp(u));
    }
}

void summoncommander(const labcast &c)
{
    // The lamp is spent only when the commander was really made and is of this one kind.
    if (summoncom(c, c.damage) < 0 || c.damage != DJINN) return;
    getitemfx(c.cnr, UFX_LAMP, 0);
    // getitemfx leaves the slot of the item it found in the shared fxitemslot. Read it before any
    // other item lookup can overwrite it.
    int slot = fxitemslot >= 0 && fxitemslot < 8 ? fxitemslot : -1;
    dbgprint("Jinn made, remove lamp (%d)\n", slot);
    if (slot >= 0) com[c.cnr].items[slot] = 0;
}

// Draws again until a type comes up for which mc counts none. After 1000 draws in vain the caster
// is told that no one answered, which can happen even if one was still free.
void uniquecommander(const labcast &c)
{
    int type = -1, tries = 0;
    for (; tries < UNIQUETRIES; tries++) {
        int t = getuniquecom(c.damage);
        if (t >= 0 && t < MAXMONSTER && mc(t, -1, -1, 1) == 0) {
            type = t;
            break;
        }
    }
    dbgprint("uniquecom %d tries %d\n", type, tries);
    if (type < 0) {
        t2msg(c.report, "No one answered the spell.");
        return;
    }
    int n = summoncom(c, type);
    if (n >= 0) t2msg(c.report, "%s answered the spell.", com[n].name);
}

void uniquemonster(const labcast &c)
{
    if (c.damage < 0 || c.damage >= MAXMONSTER) return;
    if (mc(c.damage, -1, -1, 1) > 0) t2msg(c.report, "No one answered the spell.");
    else summon1(c, c.damage);
}

void frozenarmy(const labcast &c)
{
    if (c.damage != 1) return;
    popgang(0, UNFROZENLORD, 0, c.nation, c.lnr);
    int k = roll(8);
    // popsquad is given neither nation nor province and relies on the popgang call before it, so
    // the mages must come after both squads.
    popsquad(UNFROZENWARRIOR, k);
    int n = 25 - k;
    // A k of 5 leaves n at 20. If the first roll is 20 or less, a second one replaces n, so the
    // squad may come out smaller or larger than 20.
    if (roll(26) <= n) n = roll(26);
    popsquad(UNFROZEN, n);
    for (int i = 0; i < 2; i++)
        if (rnd(100) < 50) popgang(0, UNFROZENMAGE, 0, c.nation, c.lnr);
}

void tartariangate(const labcast &c)
{
    int type = TARTARIAN + rnd(7);
    int u = -1;
    // One time in five the being comes as a commander, otherwise as a plain unit; the afflictions
    // below fall on either.
    if (rnd(100) < 20) {
        int n = summoncom(c, type);
        if (n >= 0) u = com[n].unr;
    } else {
        u = summon1(c, type);
    }
    if (u < 0) return;
    if (rnd(100) < 50) unit[u].aff |= AFF_FEEBLEMIND;
    // Goes on for as long as the coin allows, with no upper limit: half get no further affliction,
    // a quarter get one round, an eighth two.
    while (rnd(100) < 50) {
        if (rnd(100) < 50) randaff(u, 0);
        else randaff2(u, 0);
    }
}

void crossbreed(const labcast &c)
{
    static constexpr int16_t rare[8] = {467, 466, 487, 488, 530, 636, 637, 659};
    int luck = c.lnr >= 0 && c.lnr < MAXLANDS ? land[c.lnr].scale[SC_LUCK] : 0;
    for (int i = 0; i < c.count; i++) {
        int type;
        // A scale of 0 leaves 17 in 1000 for the rare list, 3 leaves 2, and -3 leaves 32. Each
        // being is drawn on its own.
        if (rnd(1000) < 983 + 5 * luck) {
            int r = rnd(10);
            // Nine of the ten draws give 453 to 461 and the tenth gives 468.
            type = r <= 8 ? 453 + r : 468;
        } else {
            type = rare[rnd(8)];
        }
        summon1(c, type);
    }
}

// The first matching terrain decides, so the order counts: a forested swamp gives swamp animals,
// and a mountain in the waste is treated as waste. Numbers repeated in a table are weights, such
// as 1062 with 3 chances in 12.
int animal(uint32_t terrain, int cold)
{
    constexpr int SPIDER = 782, SERPENT = 403, HAWK = 517, WOLF = 284, LION = 628, BEAR = 694;
    if (terrain & GEO_SWAMP) return rnd(3) < 2 ? SPIDER : SERPENT;
    if (terrain & GEO_SEA) {
        static constexpr int16_t sea[12] = {1062, 1062, 1062, 1058, 1058, 1063, 1064, 1064, 816, 815, 815, 438};
        return sea[rnd(12)];
    }
    if (terrain & GEO_WASTE) {
        switch (rnd(3)) {
        case 0: return (terrain & GEO_MOUNTAIN) ? HAWK : SPIDER;
        case 1: return SPIDER;
        default: return cold > 0 ? WOLF : LION;
        }
    }
    if (terrain & GEO_MOUNTAIN) {
        static constexpr int16_t hills[3] = {WOLF, HAWK, BEAR};
        return hills[rnd(3)];
    }
    if (terrain & GEO_FOREST) {
        static constexpr int16_t wood[5] = {549, SPIDER, BEAR, WOLF, 1084};
        return wood[rnd(5)];
    }
    static constexpr int16_t plain[4] = {LION, SPIDER, HAWK, WOLF};
    return plain[rnd(4)];
}

void animals(const labcast &c)
{
    bool valid = c.lnr >= 0 && c.lnr < MAXLANDS;
    uint32_t terrain = valid ? geo[c.lnr].spec : 0;
    // Above 0 means cold and turns the lion of the waste into a wolf. A place off the map counts
    // as plain land.
    int cold = valid ? land[c.lnr].scale[SC_HEAT] : 0;
    for (int i = 0; i < c.count; i++) summon1(c, animal(terrain, cold));
}

bool rebirthcandidate(int nation, int h)
{
    if (h < 0 || h >= MAXCOMS) return false;
    int b = com[h].unr;
    if (b < 0 || b >= MAXUNITS) return false;
    const unitrec &u = unit[b];
    // The hero must be dead, with his record still in place and belonging to the nation.
    if (u.owner != nation || u.hp >= 1 || com[h].heroab <= 0) return false;
    if (u.type < 0 || u.type >= MAXMONSTER) return false;
    // The three mummies are let in by number whatever their flags, so a hero raised once can be
    // raised again.
    return u.type == MUMMY || u.type == GIANTMUMMY || u.type == WINGEDMUMMY ||
           !(monster[u.type].mflags & MF_INANIMATE);
}

// Raises the first fitting hero among the top ten of score and stops. His old record is revived
// where the caster stands, so he remains the same commander. When none fits, nothing happens and
// nothing is reported.
void rebirth(const labcast &c)
{
    if (c.damage < 0 || c.damage >= MAXMONSTER) return;
    for (int i = 0; i < REBIRTHENTRIES && i < HOFLEN; i++) {
        int h = score[i];
        if (!rebirthcandidate(c.nation, h)) continue;
        unitrec &u = unit[com[h].unr];
        const monsterrow &old = monster[u.type];
        int type = c.damage;
        // Size comes before flight: a flyer of size 4 or more becomes a giant mummy, not a winged
        // one.
        if (old.size >= 4) type = GIANTMUMMY;
        else if (old.mflags & MF_FLYING) type = WINGEDMUMMY;
        u.type = int16_t(type);
        u.hp = monster[type].hp;
        u.lnr = int16_t(c.lnr);
        u.fatigue = 0;
        // The mark stays only with the hero the nation still counts as its prophet, so a replaced
        // one does not return as a second.
        if (kingdom[c.nation].prophet != h) u.ben &= ~BEN_PROPHET;
        return;
    }
}

void giftofreason(const labcast &c)
{
    // The target is a unit number here, not a province. A unit that is dead or belongs to another
    // nation by now is passed over in silence.
    int t = c.target;
    if (t < 0 || t > highestunit || t >= MAXUNITS) return;
    if (unit[t].hp <= 0 || unit[t].owner != c.nation) return;
    Commanderize(t);
}

}  // namespace

// Several kinds share one item effect. Kinds not listed, the negative ones of resolvetype among
// them, get no bonus.
int sumbonus(int cnr, int mnr)
{
    int id;
    switch (mnr) {
    case 259: id = UFX_LICTORSUMMON; break;
    case 361: case 362: id = UFX_VINESUMMON; break;
    case 394: id = UFX_LAMIASUMMON; break;
    case 520: case 522: case 523: case 565: case 579: id = UFX_DRAGONMASTER; break;
    case 532: case 982: id = UFX_CLOCKWORKSUMMON; break;
    case 534: id = UFX_CONSTRUCTSUMMON; break;
    default: return 0;
    }
    return getitemfx(cnr, id, 1);
}

// False for every effect, even when nothing was summoned; failures show only in the report, and
// only for the effects that write one.
bool labsummon(const labcast &c, int effect)
{
    switch (effect) {
    case 10001: summonunits(c); break;
    case 10021: summoncommander(c); break;
    case 10026: rebirth(c); break;
    case 10035: crossbreed(c); break;
    case 10039: giftofreason(c); break;
    case 10068: animals(c); break;
    case 10076: tartariangate(c); break;
    case 10089: uniquecommander(c); break;
    case 10093: uniquemonster(c); break;
    case 10100: frozenarmy(c); break;
    default: break;
    }
    return false;
}
