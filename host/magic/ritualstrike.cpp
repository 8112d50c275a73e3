// The rituals that strike a whole army in a province, or the province
// itself: fireballs, blizzards and bolts, the lure of the forest, disease,
// the horror seed, the crumbling of walls and their raising, the
// conversion of the people, site searches, the ravens' harvest and events
// called forth.
#include <algorithm>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fort.h"
#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/building.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "host/events/events.h"
#include "host/magic/labeffects.h"
#include "host/magic/rituals.h"
#include "host/magic/sites.h"
#include "core/rules/formation.h"
#include "core/state/messages.h"
#include "core/rules/visibility.h"

namespace {

constexpr int EN_PERPETUALSTORM = 16;
constexpr int32_t SPEC_COLD = 0x200;
constexpr int32_t SPEC_SEAONLY = 0x2000000;
constexpr int UFX_HORRORSEEDED = 289, UFX_ZEAL = 161;
constexpr int MADMAN = 962, MADPRIEST = 963, FLAGELLANT = 217;
constexpr int MADDEEPONE = 1007, FANATICDEEPONE = 1008, HOLYDEEPONE = 1009;
constexpr int MAXRITUALEVENTS = 100;
constexpr int VISIBLE_ARMIES = 4;

bool storm() { return findench(EN_PERPETUALSTORM, -1, -1) >= 0; }

// A negative nation matches every owner, and this carries through to livingof and to the loops
// that pass in a defender or a holder.
bool livingin(int u, int lnr, int nation)
{
    return unit[u].hp > 0 && unit[u].lnr == lnr && (nation < 0 || unit[u].owner == nation);
}

// Walks the whole unit table, so callers ask once and keep the number.
int livingof(int lnr, int nation)
{
    int n = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) n += livingin(u, lnr, nation);
    return n;
}

// The nation whose army a strike falls on: the owner, or, where the caster
// owns the province, whoever holds its castle.
int defender(const labcast &c, int lnr)
{
    // If nation 5 casts at its own province while 7 holds the castle, 7 is struck. If 5 holds
    // both, its own army is the one hit.
    const landrec &l = land[lnr];
    return l.owner == c.nation ? l.castle : l.owner;
}

int hit(const labcast &c, int u, int dmg)
{
    const spellrow &s = spell[c.spell];
    return hitunit(c.body, u, dmg, 2, s.spec, 1, s.path[0], 0);
}

// Opens a new message about the province for the nation and returns its number for t2msg to fill.
// Call it only when there is something to tell.
int tell(int nation, int lnr) { return newmsg(-1, nation, MSG_LAND, lnr); }

// Blown off target while the storm rages: one draw, only then.
bool blownaway(const labcast &c)
{
    // When this is true the caster has been told and the strike must end at once; the defender
    // hears nothing.
    if (!storm() || rnd(100) >= 25) return false;
    t2msg(c.report, "Mighty storms blew the %s off target. The spell struck an empty location.", spell[c.spell].name);
    return true;
}

// Each living unit of the defender has an even chance of being hit, so the harm grows with the
// army and count plays no part.
void fireballs(const labcast &c, int lnr)
{
    if (blownaway(c)) return;
    const spellrow &s = spell[c.spell];
    bool cold = (s.spec & SPEC_COLD) != 0;
    // A positive scale stands for cold, so a blizzard of 10 does 16 at scale 3 and 4 at scale -3.
    // Fire ignores the scale.
    int dmg = c.damage + (cold ? 2 * land[lnr].scale[SC_HEAT] : 0);
    int def = defender(c, lnr), hits = 0, killed = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (!livingin(u, lnr, def) || rnd(100) >= 50) continue;
        hit(c, u, dmg);
        hits++;
        // The unit was alive when livingin let it through, so one without hit points now died of
        // this hit and is counted once.
        killed += unit[u].hp < 1;
    }
    if (hits == 0) {
        t2msg(c.report, "The was no suitable target for the %s. The spell struck an empty location.", s.name);
        return;
    }
    t2msg(tell(def, lnr),
          "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d units were hit "
          "and of these %d units were killed.",
          land[lnr].name, cold ? "an enormous blizzard" : "a storm of fireballs", hits, killed);
    t2msg(c.report, "The %s hit an army in %s. %d units were killed.", s.name, land[lnr].name, killed);
}

// Sends at most count bolts, and no more than there are units, each at a unit drawn by chance. A
// big army is easier to hit.
void flamebolts(const labcast &c, int lnr)
{
    if (blownaway(c)) return;
    const spellrow &s = spell[c.spell];
    int def = defender(c, lnr);
    int units = livingof(lnr, def);
    int n = std::min(c.count, units);
    // With 10 bolts, 20 units give a chance of 50 and 40 units give 100; when there are no more
    // units than bolts it is 25. The inner max keeps an empty province from dividing by zero.
    int chance = std::max(units * 25 / std::max(n, 1), 20);
    int hits = 0, killed = 0;
    for (int i = 0; i < n; i++) {
        int u = randomunit(lnr, def);
        if (u < 0 || rnd(100) >= chance) continue;
        hit(c, u, c.damage);
        // Counts bolts that struck, so a unit drawn twice counts twice.
        hits++;
        killed += unit[u].hp < 1;
    }
    const char *name = land[lnr].name;
    // The defender hears of the attack only when a bolt struck.
    if (hits > 0 && killed == 0)
        t2msg(tell(def, lnr),
              "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d units "
              "were hit but no one was killed.",
              name, "a small number of flame bolts", hits);
    else if (killed > 0)
        t2msg(tell(def, lnr),
              "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d units "
              "were hit and of these %d units were killed.",
              name, "a small number of flame bolts", hits, killed);
    // A caster who cannot see armies in the province learns no numbers, not even that every bolt
    // missed. The sight is measured after the strike.
    if (!(infolevel(lnr, c.nation, 0) & VISIBLE_ARMIES))
        t2msg(c.report, "The spell struck the intended target properly, but there is currently no way of knowing what "
                        "damage it caused.");
    else if (killed > 0)
        t2msg(c.report, "The %s hit an army in %s. %d units were hit and of these %d were killed.", s.name, name, hits,
              killed);
    else if (hits > 0)
        t2msg(c.report, "The %s hit an army in %s. %d units were hit but no one was killed.", s.name, name, hits);
    else
        t2msg(c.report, "No one was hit by the spell.");
}

// Own dice first, then the spell's: true when the unit's side is below.
bool below(int own, int other)
{
    // Two statements, because C++ does not fix the order of two calls within one sum and the dice
    // would change sides. A tie is not below: with 10 against 16 the unit gives way when a is at
    // most b + 5.
    int a = openrolls(6, 2);
    int b = openrolls(6, 2);
    return own + a < b + other;
}

// Draws up to count units of the defender. Those that know the forest or pass a morale test
// against 16 stay out of it, and the rest take the spell's damage.
void forestlure(const labcast &c, int lnr)
{
    const spellrow &s = spell[c.spell];
    if (!(geo[lnr].spec & GEO_FOREST)) {
        t2msg(c.report, "The spell wasn't targeted at a forest and had no effect.");
        return;
    }
    int def = defender(c, lnr);
    int units = livingof(lnr, def);
    int n = std::min(c.count, units);
    int chance = std::max(30, units * 100 / std::max(n, 1));
    int lured = 0, lost = 0;
    for (int i = 0; i < n; i++) {
        int u = randomunit(lnr, def);
        if (u < 0) continue;
        int t = unit[u].type;
        // A draw that falls on such a unit is used up; no other unit is drawn in its place.
        if (t < 0 || t >= MAXMONSTER || (monster[t].mflags & MF_FORESTSURVIVAL)) continue;
        if (rnd(100) >= chance) continue;
        if (!below(getmaxmorale(u), 16)) continue;
        hit(c, u, c.damage);
        lured++;
        lost += unit[u].hp < 1;
    }
    const char *name = land[lnr].name;
    // The defender is told one of three stories: all came back, none did, or some were lost. The
    // all-lost case must come before the last, which would also match it.
    if (lured > 0 && lost == 0)
        t2msg(tell(def, lnr),
              "A report from %s\n\nParts of our army were lured into the wild forest. %d units went into the forest "
              "but they were returned safely.",
              name, lured);
    else if (lured > 0 && lost == lured)
        t2msg(tell(def, lnr),
              "A report from %s\n\nParts of our army were lured in the wild forest and never seen again. %d units went "
              "into the forest and no one has returned.",
              name, lured);
    else if (lost > 0)
        t2msg(tell(def, lnr),
              "A report from %s\n\nParts of our army were lured in the wild forest and never seen again. %d units went "
              "into the forest and of these %d units were never seen again.",
              name, lured, lost);
    if (lured > 0)
        t2msg(c.report, "The %s hit an army in %s. %d units were lured into the forest and they will never be seen again.",
              s.name, name, lured);
    else
        t2msg(c.report, "No one was hit by the spell.");
}

// Falls on the owner's units even where the caster is the owner, unlike the strikes that ask
// defender. damage holds the affliction bits to be given.
void disease(const labcast &c, int lnr)
{
    const spellrow &s = spell[c.spell];
    uint32_t bits = uint32_t(c.damage);
    int owner = land[lnr].owner, hits = 0, sick = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        // Units that already have every one of the bits are passed over before the die is thrown
        // and do not count as hit.
        if (!livingin(u, lnr, owner) || (unit[u].aff & bits) == bits || rnd(100) >= 50) continue;
        hitunit(c.body, u, c.damage, 11, s.spec, c.pen, s.path[0], 0);
        hits++;
        // Looked up after the hit, since a unit may be struck and stay healthy; sick can therefore
        // be smaller than hits.
        sick += (unit[u].aff & bits) == bits;
    }
    if (hits == 0) {
        t2msg(c.report, "The was no suitable target for the %s. The spell hit an empty location.", s.name);
        return;
    }
    bool sea = (geo[lnr].spec & GEO_SEA) != 0;
    t2msg(tell(owner, lnr),
          sea ? "A report from %s\n\nSuddenly a great wasting whirlpool of disease appeared out of nowhere and struck "
                "the army located here. %d units were hit and of these %d units are now diseased and will die shortly."
              : "A report from %s\n\nSuddenly a great wasting cloud of disease appeared out of nowhere and struck the "
                "army located here. %d units were hit and of these %d units are now diseased and will die shortly.",
          land[lnr].name, hits, sick);
    t2msg(c.report, "The %s hit an army in %s. %d units were diseased.", s.name, land[lnr].name, sick);
}

void horrorseed(const labcast &c, int lnr)
{
    int u = -1;
    // Up to 50 draws look for an enemy with morale of 49 or less, so a province holding a few such
    // units among many others may still yield none. An empty draw ends the search at once.
    for (int i = 0; i < 50; i++) {
        int v = randenmunit(lnr, c.nation);
        if (v < 0) break;
        if (getmaxmorale(v) <= 49) {
            u = v;
            break;
        }
    }
    if (u < 0) {
        t2msg(c.report, "No suitable enemy unit was found in the targeted province.");
        return;
    }
    // Resistance against 15 plus penetration: a unit with 12 facing pen 3 gives way when its dice
    // are at most 5 above the spell's.
    if (below(getmr(u), 15 + c.pen)) {
        addunitfx(u, UFX_HORRORSEEDED, 2, 0);
        t2msg(c.report, "The horror seed was planted in an unsuspecting enemy unit.");
    } else {
        t2msg(c.report, "The enemy unit resisted the spell.");
    }
}

// Changes the walls first and then strikes the units of the castle's holder, wherever in the
// province they stand.
void crumble(const labcast &c, int lnr)
{
    landrec &l = land[lnr];
    if (l.fort < 1) {
        t2msg(c.report, "The spell did not find a suitable target fortification and was ineffectual.");
        return;
    }
    int full = fortdef(l.fort, lnr);
    // damage is added, so only a negative value breaks walls down: 200 with -250 ends at 0, a
    // breach. The clamp also keeps a positive value from lifting them above the fort's full
    // strength.
    l.walls = int16_t(std::clamp(l.walls + c.damage, 0, std::max(full, 0)));
    int holder = l.castle, hits = 0, killed = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (!livingin(u, lnr, holder) || rnd(100) >= 50) continue;
        hitunit(c.body, u, 3, 2, 0x100040, 1, 3, 0);
        hits++;
        killed += unit[u].hp < 1;
    }
    // Sent even when no unit was hit, as the walls have changed anyway. Wounded means hit and
    // still alive.
    t2msg(tell(holder, lnr),
          "Suddenly the fortress in %s started to shatter and sharp shards of stone flew all over the place. Both the "
          "castle and its inhabitants have been damaged. %d of our units were killed and %d were wounded.",
          l.name, killed, hits - killed);
    t2msg(c.report, l.walls == 0 ? "The fortification in this province was temporarily breached by the spell."
                                 : "The fortification was heavily damaged but the gate still holds.");
}

// damage is the number of the fort to raise. It is built only where none stands and starts with
// full walls.
void fortify(const labcast &c, int lnr)
{
    landrec &l = land[lnr];
    // A ritual for the sea cast at land ends here without any message.
    if ((spell[c.spell].spec & SPEC_SEAONLY) && !(geo[lnr].spec & GEO_SEA)) return;
    int f = c.damage;
    if (l.fort != 0 || f < 1 || f >= MAXFORT) {
        t2msg(c.report, "The spell failed for some unknown reason.");
        return;
    }
    l.fort = int8_t(f);
    l.walls = int16_t(fortdef(f, lnr));
    t2msg(c.report, "A %s was created in %s.", fort[f].name, l.name);
}

// Turns people of the province into units of the caster's nation, standing in the target province.
// castphase::cast queues a battle there for this effect, so they fight for it in the same phase.
void imprint(const labcast &c, int lnr)
{
    landrec &l = land[lnr];
    if (l.pop <= 0) {
        t2msg(c.report, "There were no people left in %s to assimilate.", l.name);
        return;
    }
    // Five units cost one point of population, and the limit keeps it from going below 0: with pop
    // 40 and damage 300, n is 200 and pop ends at 0.
    int n = std::min(c.damage, l.pop * 5);
    l.pop = int16_t(l.pop - n / 5);
    int zeal = getunitfx(c.body, UFX_ZEAL, 1);
    int astral = getpathlvl(c.cnr, PATH_ASTRAL);
    // The cap of 30 matches the smallest divisor below, so converted can never exceed n. With n
    // 300 and level 30 it runs from 257 to 300.
    int level = std::min(30, astral + 2 * zeal);
    int converted = n * level / (rnd(6) + 30);
    bool sea = (geo[lnr].spec & GEO_SEA) != 0;
    popgang(sea ? MADDEEPONE : MADMAN, -1, n - converted, c.nation, lnr);
    popgang(sea ? FANATICDEEPONE : FLAGELLANT, -1, converted, c.nation, lnr);
    int priest = sea ? HOLYDEEPONE : MADPRIEST;
    popgang(0, priest, 0, c.nation, lnr);
    // The first priest always comes. A second needs zeal and astral of 6 or more together: a sum
    // of 10 gives an even chance, and 15 makes it certain.
    if (rnd(10) + 5 < zeal + astral) popgang(0, priest, 0, c.nation, lnr);
    t2msg(c.report, "%d people were successfully converted, %d died and %d were left as raving madmen.", converted,
          10 * (n / 5) - n - converted, n - converted);
}

// damage names a single path from 0 to 8 or, as 51, 53 or 55, a group of paths. Any other value
// searches nothing and reports that nothing was found.
void sitesearch(const labcast &c, int lnr)
{
    static const int elements[] = {0, 2, 1, 3};
    int found = 0;
    auto search = [&](int p) { found += searchsites(c.nation, lnr, p, 9); };
    int path = c.damage;
    if (path >= 0 && path <= 8) search(path);
    else if (path == 51) for (int p : elements) search(p);
    else if (path == 53) for (int p = 0; p <= 7; p++) search(p);
    else if (path == 55) for (int p = 0; p <= 8; p++) search(p);
    if (found > 0) t2msg(c.report, "%d new magic sites %s found in %s.", found, waswere(found), land[lnr].name);
    else t2msg(c.report, "No new magic sites were found in %s.", land[lnr].name);
}

void ravens(const labcast &c, int lnr)
{
    landrec &l = land[lnr];
    // A negative count is taken as 0, so it cannot eat into the other one.
    int corpses = std::max<int>(l.corpses[0], 0) + std::max<int>(l.corpses[1], 0);
    if (corpses <= 0) {
        t2msg(c.report, "The ravens did not find any corpses to feed on and none of them returned.");
        return;
    }
    // Grows with the root of the corpses: 1 gives 1 gem, 100 give (10 + 2) / 3 = 4.
    int gems = (isqrt(corpses) + 2) / 3;
    // The corpses are gone even when the nation has no treasury to receive the gems.
    l.corpses[0] = l.corpses[1] = 0;
    if (c.nation >= 0 && c.nation < MAXKINGDOMS) {
        int16_t &t = kingdom[c.nation].treasury[PATH_DEATH];
        // Held at 32767, the most the 16-bit treasury can store, where a plain sum could turn
        // negative.
        t = int16_t(std::min(t + gems, 32767));
    }
    if (gems > 0)
        t2msg(c.report, "The ravens found plenty of corpses to feed on and returned in order to be harvested for %d "
                        "death gems.",
              gems);
    else
        t2msg(c.report, "The ravens found some corpses to feed on, but not enough in order to create death gems from "
                        "those who returned.");
}

// Does nothing to the province now; it only appends an entry to the shared list of spell events.
// hghspellevent is the index of the last entry, and a full list drops the call without a message.
void callevent(const labcast &c, int lnr)
{
    if (hghspellevent + 1 >= MAXRITUALEVENTS) return;
    hghspellevent++;
    spellevents[hghspellevent] = {int16_t(lnr), int16_t(c.damage)};
}

// Raising a fort, searching for sites and sending ravens bypass passdome, so no dome can stop them
// or hurt the caster.
bool nodometest(int effect) { return effect == 10063 || effect == 10048 || effect == 10075; }

}  // namespace

// Returns false on every path, whether the strike hit, was stopped or never began.
bool labstrike(const labcast &c, int effect)
{
    int lnr = c.target;
    if (lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS) return false;
    if (!nodometest(effect) && !passdome(c.cnr, lnr, c.report, c.spell)) return false;
    // Must follow passdome, whose blasts may kill the caster; the strikes use his body as the
    // source of their hits.
    if (!casteralive(c)) return false;
    switch (effect) {
    case 10041: fireballs(c, lnr); break;
    case 10091: flamebolts(c, lnr); break;
    case 10094: forestlure(c, lnr); break;
    case 10064: disease(c, lnr); break;
    case 10102: horrorseed(c, lnr); break;
    case 10070: crumble(c, lnr); break;
    case 10063: fortify(c, lnr); break;
    case 10092: imprint(c, lnr); break;
    case 10048: sitesearch(c, lnr); break;
    case 10075: ravens(c, lnr); break;
    case 10042: callevent(c, lnr); break;
    default: break;
    }
    return false;
}
