/*
 * Opens a side's round by readying its units one by one and then settling what concerns the side
 * as a whole. Each living unit first gets its points and fatigue renewed, then goes through its
 * auras, its round effects and its tries to break free, with a check after each dangerous stage
 * that it still lives. Item spells, enchantments and the morale tests follow once the units are
 * done. Work that belongs to the whole battle is tied to one side's round, so that it isn't
 * repeated for every side.
 */
#include "battle/round/newround.h"

#include "battle/setup/autodefence.h"
#include "battle/damage/battlespr.h"
#include "battle/damage/blast.h"
#include "battle/round/btlench.h"
#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/spells/coverage.h"
#include "battle/damage/damage.h"
#include "battle/round/missilefire.h"
#include "battle/round/missiles.h"
#include "battle/round/morale.h"
#include "core/rules/squads.h"
#include "battle/damage/tempunits.h"
#include "battle/setup/mapcolour.h"
#include "battle/view/btlview.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

namespace {

constexpr int SPECIALSIDE = 24;
constexpr uint32_t BEN_BERSERK = 1u << 8;
constexpr uint32_t BEN2_AURA = 1u << 11;       // a blessing that blasts about the unit
constexpr uint32_t BEN2_HORRORLURE = 1u << 17;  // horrors come for it
constexpr uint32_t AFF_PLAGUE = 1u << 3;  // the battle plague, which spreads to those about
constexpr int EN_RAIN = 7;

// Whether the owner gets a round of its own in a turn.
bool hasround(int owner)
{
    for (int s : btlstate.sides)
        if (s == owner) return true;
    return false;
}

bool raining() { return btlstate.rain || findench(EN_RAIN, batland, -1) >= 0; }
// A higher value means colder here: it shrinks the heat auras and widens the chill ones.
int heat() { return land[batland].scale[2]; }

void freshen(int u)
{
    unitrec &r = unit[u];
    r.acted = 0;
    r.atk = 0;
    int speed = getmaxap(u, 1);
    int ap = r.ap + speed;
    // Debt is carried over but savings are not: with speed 12, -2 points become 10, while 5 become
    // 12.
    r.ap = (int16_t)(ap < speed ? ap : speed);
    int fat = r.fatigue;
    if (r.ben & BEN_BERSERK) fat += 2;
    fat -= getunitfx(u, UFX_REINVIGORATION, 1);
    if (!btlstate.underwater) fat -= getunitfx(u, UFX_LANDREINVIG, 1);
    if (fat < 0) fat = 0;
    // An exhausted unit recovers 5 more, so 103 becomes 98, but loses its berserk state and this
    // round's points. A debt of points stays as it is.
    if (fat >= 100) {
        fat -= 5;
        r.ben &= ~BEN_BERSERK;
        if (r.ap >= 0) r.ap = 0;
    }
    r.fatigue = (int16_t)fat;
    r.morbns = (int16_t)(r.morbns / 2);
}

// The blasts a unit gives off about itself each round.
void auras(int u)
{
    const unitrec &r = unit[u];
    auto aura = [u](int dmg, int aoe, int effect, int spec, int spr, int size, int path) {
        blastsquare(u, unit[u].x, unit[u].y, dmg, aoe, effect, spec, spr, size, 1, path);
    };
    int n = getunitfx(u, UFX_HEATAURA, 1);
    if (n > 0 && !btlstate.underwater) {
        // The size decides the effect too: 8 in a land of heat -1 under rain gives 8 + 1 - 3 = 6,
        // still the smaller 1003.
        n -= heat();
        if (raining()) n -= 3;
        aura(4, n, n > 6 ? 2003 : 1003, 160, 10155, 9, -1);
    }
    int m = getunitfx(u, UFX_CHILL, 1);
    if (m > 0) {
        m += heat();
        if (btlstate.storm) m += 2;
        aura(5, m, m > 6 ? 2003 : 1003, 640, 10157, 9, -1);
    }
    int v;
    if ((v = getunitfx(u, UFX_POISONCLOUD, 1)) > 0) aura(2, v, 2007, 8320, 10156, 9, -1);
    if ((v = getunitfx(u, UFX_STUNAURA, 1)) > 0) aura(2, v, 3, 4224, 10016, 9, 6);
    if ((v = getunitfx(u, UFX_DISBELIEF, 1)) > 0) aura(999, v, 105, 4224, -1, 0, 4);
    // A tenth of the value, but at least 1: 10 gives 1 and 25 gives 2.
    if ((v = getunitfx(u, UFX_STANDARD, 1)) > 0) aura(v / 10 > 1 ? v / 10 : 1, v, 17, 0x400000, -1, 0, -1);
    if (r.ben2 & BEN2_AURA) aura(1, 8, 103, 536875136, 10229, 5, 5);
    if ((v = getunitfx(u, UFX_FEAR, 1)) >= 5) aura(v / 5 + 3, v + 6, 4, 0x40080, -1, 0, -1);
    if ((v = getunitfx(u, UFX_DISEASECLOUD, 1)) > 0) aura(1, v, 11, 4096, 10222, 5, 5);
    if (unit[u].aff & AFF_PLAGUE) aura(8, 2, 11, 0x20001000, 10212, 9, -1);
    // The second draw is made only when the first succeeds, so 308 comes in about 1 round of 100
    // and 307 in 19.
    if ((unit[u].ben2 & BEN2_HORRORLURE) && rnd(100) < 20)
        newtempunit(rnd(100) < 5 ? 308 : 307, unit[u].x, unit[u].y, SPECIALSIDE, -1);
}

int twod6() { return openrolls(6, 2); }

// The tests of breaking free, each made on its own.
void escapes(int u)
{
    unitrec &r = unit[u];
    auto freed = [&r](int bit, bool f) {
        if (f) r.aff &= ~(1u << bit);
        return f;
    };
    if (r.aff & (1u << 6)) {
        uint32_t spec = geo[batland].spec;
        // The land shifts the number to reach: a scale of 2 in a forest gives -2 + 1 = -1, so
        // strength 10 needs a roll of 8 for 18.
        int t = -land[batland].scale[3];
        if (spec & GEO_WASTE) t--;
        if (spec & GEO_FOREST) t++;
        freed(6, getstr(u) + twod6() >= 19 + t);
    }
    if (r.aff & (1u << 29)) freed(29, getstr(u) + twod6() >= 21);
    if (r.aff & (1u << 14)) freed(14, getstr(u) + twod6() >= 23);
    // Here it is the breaking free that wounds; a failed try costs nothing.
    if ((r.aff & (1u << 16)) && freed(16, getmaxmorale(u) + twod6() >= 21)) hitunit(-1, u, roll(4), 2, 160, 1, -1, 0);
    if (r.aff & (1u << 17)) freed(17, getmr(u) + twod6() >= 21);
    if (r.aff & (1u << 27)) freed(27, getmr(u) + twod6() >= 22);
    if (unitfx(u, UFX_ENTANGLED) > 0) {
        hitunit(-1, u, roll(8), 3, 640, 1, -1, 0);
        // Strength 11 with rolls of 9 and then 6 loosens 11 + 9 - 12 - 6 = 2. The bounds below
        // make every try loosen at least 1, but not more than is left after the hit.
        int k = getstr(u) + twod6() - 12;
        k -= twod6();
        int have = unitfx(u, UFX_ENTANGLED);
        if (k > have) k = have;
        if (k < 1) k = 1;
        if (have > 0) addunitfx(u, UFX_ENTANGLED, -k, 1);
    }
}

bool alive(int u) { return unit[u].hp > 0 && unit[u].lnr == batland; }

}  // namespace

int newround(int s, int setup, int aftermath)
{
    clearmissiles();
    resetaicache();
    mksqdsizes();
    battlesprround();

    // From the last turn on, units not owned by rightplayer are killed as their rounds come, which
    // ends the battle in the defender's favour.
    bool late = btlstate.turn >= LASTTURN;
    for (int u : battleunits()) {
        unitrec &r = unit[u];
        if (!alive(u)) continue;
        if (late && r.owner != rightplayer) {
            // Units of a side with no round of its own (summoned for a
            // third nation) would never die: they go with side 24's round.
            if (r.owner == s || (s == SPECIALSIDE && !hasround(r.owner))) {
                damage(u, DMG_KILL, 0, 0);
                continue;
            }
        }
        if (r.owner != s) continue;
        freshen(u);
        // A unit its own aura or round brought down takes no further part.
        if (!aftermath) auras(u);
        if (!alive(u)) continue;
        roundfx(u, aftermath);
        if (!alive(u)) continue;
        // The points are taken before the escapes, so a unit found disabled here goes without them
        // this round even if it breaks free just below.
        if (isdisabled(u)) r.ap = 0;
        escapes(u);
    }

    if (!setup && !aftermath) {
        // Tied to rightplayer's round, the batteries fire once a turn and not once for each side.
        if (s == rightplayer) wallfire();
        prebtlspells(s, 1);
    }
    holyavenger(s);
    if (s == SPECIALSIDE) battleenchantments();
    // The sky and fog shown follow the weather the enchantments made.
    if (btlstate.watching) udb(batland);
    battletick();

    // The tests come before leadership because a commander who breaks in them can no longer lead
    // undead or magic beings.
    moraletests(s);
    leadership(s);
    if (s != 23) armyrout(s);

    // Cleared for the units of every side, whereas freshen did so only for those of s.
    for (int u : battleunits()) unit[u].acted = 0;
    int flew = animmissiles();
    battletick();
    return flew;
}
