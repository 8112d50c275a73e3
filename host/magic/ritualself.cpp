// The rituals a mage casts on himself: lasting gifts, youth bought back,
// and the transformation into a beast that may go wrong.
#include "battle/damage/damage.h"
#include "battle/damage/deathitems.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/getters.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/bodies/ageing.h"
#include "host/magic/labeffects.h"
#include "core/state/messages.h"

namespace {

constexpr int32_t SPEC_NOTUNDEAD = 0x80000;
constexpr int32_t SPEC_NOTINANIMATE = 0x20000000;
constexpr int MAXREDRAWS = 100;

// The beasts a transformation makes, and those it makes when it goes wrong.
constexpr int16_t beasts[] = {210, 284,  368,  487,  517,  520,  522,  523,  524,  438,  549,  565, 578,
                              579, 628,  642,  694,  719,  816,  884,  1058, 1063, 1084, 1140, 1179, 1199,
                              1224, 1364, 1380, 1383, 1412, 782, 815,  1062, 1064, 1087, 1560};
constexpr int16_t spawn[] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530, 591};

// A type out of range has no flags and so passes for neither undead nor inanimate.
uint32_t typeflags(int unr)
{
    int t = unit[unr].type;
    return t >= 0 && t < MAXMONSTER ? monster[t].mflags : 0;
}

// An amphibian fits both land and sea, a purely aquatic beast only the sea, and one with neither
// flag only the land.
bool fitsland(int type, bool sea)
{
    uint32_t f = type >= 0 && type < MAXMONSTER ? monster[type].mflags : 0;
    return sea ? (f & (MF_AQUATIC | MF_AMPHIBIAN)) != 0 : !(f & MF_AQUATIC);
}

// A beast of the list that can live in the province; -1 when a hundred
// draws found none.
template <size_t N>
int pickbeast(const int16_t (&list)[N], bool sea)
{
    // One draw and up to a hundred redraws, so every fitting beast keeps the same chance, however
    // few of them there are.
    int t = list[rnd(int(N))];
    for (int i = 0; !fitsland(t, sea); i++) {
        if (i >= MAXREDRAWS) {
            dbgprint("***** Warning: no beast of the transformation fits the province\n");
            return -1;
        }
        t = list[rnd(int(N))];
    }
    return t;
}

// The body keeps its record and its afflictions; only type, hit points and age are replaced. A
// negative type, from a failed pickbeast, leaves it as it was. itemcheck comes last so that it
// meets the new type.
void reshape(int unr, int type)
{
    if (type < 0) return;
    unitrec &u = unit[unr];
    u.type = int16_t(type);
    u.hp = monster[type].hp;
    u.age = int16_t(startage(type));
    itemcheck(unr, 2);
}

void transform(const labcast &c)
{
    uint32_t f = typeflags(c.body);
    const char *name = com[c.cnr].name;
    if (f & MF_UNDEAD) {
        t2msg(c.report, "The transformation did not affect %s's undead body.", name);
        return;
    }
    if (f & MF_INANIMATE) {
        t2msg(c.report, "The transformation did not affect %s's inanimate body.", name);
        return;
    }
    bool sea = c.lnr >= 0 && c.lnr < MAXLANDS && (geo[c.lnr].spec & GEO_SEA);
    // The second draw is made only when the first fails: 80 percent turn out well, 16 go wrong and
    // 4 kill.
    if (rnd(100) < 80) {
        reshape(c.body, pickbeast(beasts, sea));
    } else if (rnd(100) < 80) {
        reshape(c.body, pickbeast(spawn, sea));
        // Set even when no beast fitted and the old shape remained.
        unit[c.body].aff |= AFF_FEEBLEMIND;
        t2msg(c.report, "%s's transformation went wrong and %s's mind and body was seriously damaged.", name, name);
    } else {
        t2msg(c.report, "%s's transformation went very wrong and %s died during the ritual.", name, name);
        unit[c.body].aff |= AFF_BLIND | AFF_MUTE | AFF_CRIPPLED | AFF_FEEBLEMIND;
        damage(c.body, 999, 0x2000, 0);
    }
}

}  // namespace

// True means the ritual did not take: the caster is dead, or his kind is barred by the spell's own
// flags. A transformation returns false even when it fails or kills, having told its own story in
// the report.
bool labself(const labcast &c, int effect)
{
    if (!casteralive(c)) return true;
    uint32_t f = typeflags(c.body);
    int32_t spec = spell[c.spell].spec;
    bool notundead = (spec & SPEC_NOTUNDEAD) && (f & MF_UNDEAD);
    switch (effect) {
    case 10023:
        if (notundead) return true;
        // damage is a set of bits here, so a second casting of the same gift adds nothing.
        unit[c.body].ben2 |= uint32_t(c.damage);
        return false;
    case 10101:
        // Only this effect heeds the bar on inanimate bodies; the gift above tests the undead
        // alone.
        if (notundead || ((spec & SPEC_NOTINANIMATE) && (f & MF_INANIMATE))) return true;
        ageunit(c.body, c.damage, 0);
        return false;
    case 10044:
        transform(c);
        return false;
    default:
        return false;
    }
}
