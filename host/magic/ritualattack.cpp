// The rituals that strike at single commanders in a province: a monster
// sent against one, nightmares, the vengeance of the dead, mental attacks
// and seeking arrows. Duels are fought in the scratch province.
#include "host/magic/ritualattack.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "ai/pathfind.h"
#include "battle/damage/damage.h"
#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "battle/setup/driver.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/content/summons.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/magicclass.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/content/fxids.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/bodies/insanity.h"
#include "host/events/horrors.h"
#include "host/battles/hostbattle.h"
#include "host/magic/labeffects.h"
#include "host/events/lost.h"
#include "host/magic/rituals.h"
#include "host/events/stage.h"
#include "core/rules/stealth.h"
#include "core/state/messages.h"

namespace {

// Nation number that owns the monsters sent by most of these rituals; monkeys also compares it
// with the duel's winner.
constexpr int MONSTERSIDE = 24;
constexpr int EN_PERPETUALSTORM = 16;
constexpr uint32_t BEN_MISSILEPROTECTION = 0x8;
constexpr int MINDLESS = 50;
constexpr int WINGEDMONKEY = 1199;
constexpr int MAXREDRAWS = 100;
constexpr int16_t dreamhorrors[20] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530,
                                      138, 195, 197, 266, 307, 399, 440, 518, 528, 533};

const char *typename_(int type) { return type >= 0 && type < MAXMONSTER ? monster[type].name : ""; }

// Morale from the monster table, not from the unit, so changes to the single unit do not show. A
// type outside the table gives 0, which never equals MINDLESS.
int basemorale(int unr)
{
    int t = unit[unr].type;
    return t >= 0 && t < MAXMONSTER ? monster[t].mor : 0;
}

bool undead(int unr)
{
    int t = unit[unr].type;
    return t >= 0 && t < MAXMONSTER && (monster[t].mflags & MF_UNDEAD);
}

// A pick of the list that lives in the province: drawn again on land while
// it is aquatic, at sea until it can swim; after a hundred redraws the
// last pick stands.
template <size_t N>
int pickfor(const int16_t (&list)[N], int lnr)
{
    bool sea = (geo[lnr].spec & GEO_SEA) != 0;
    // A type outside the table counts as having no flags, so it passes on land and fails at sea.
    auto fits = [sea](int t) {
        uint32_t f = t >= 0 && t < MAXMONSTER ? monster[t].mflags : 0;
        return sea ? (f & (MF_AQUATIC | MF_AMPHIBIAN)) != 0 : !(f & MF_AQUATIC);
    };
    int t = list[rnd(int(N))];
    for (int i = 0; i < MAXREDRAWS && !fits(t); i++) t = list[rnd(int(N))];
    return t;
}

// Own dice first, then the other side's: own + 2d6 against other + 2d6.
void dice(int *first, int *second)
{
    *first = openrolls(6, 2);
    *second = openrolls(6, 2);
}

// Turns an already written message into a battle report by storing the result and the province. A
// negative msg means there is no message, and callers rely on that being ignored.
void asbattle(int msg, int result, int lnr)
{
    if (msg < 0) return;
    mess[msg].kind = MSG_BATTLE;
    mess[msg].value[0] = result;
    mess[msg].value[1] = lnr;
}

// The commander must still have a valid unit, as no index is checked. The rituals therefore ask
// for the nation before the fight, which may cost the victim its unit.
int victimnation(int v) { return unit[com[v].unr].owner; }

bool anyonein(int lnr)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr) return true;
    return false;
}

}  // namespace

// Stages one duel in province 0 and returns the result of the battle. The caller's attackers
// function fills the province first, then the victim and perhaps a second commander are moved in.
// After the fight both go back to the provinces they came from, and whoever is left in province 0
// is handed to killand.
int fightduel(const duel &d, const std::function<void()> &attackers, int *winner,
              const std::function<void()> &after)
{
    repland(d.place);
    land[0].owner = land[0].castle = int8_t(d.nation);
    attackers();
    // This test must come before the victim is moved in, or the victim itself would count as
    // someone present. When the duel is given up here the victim has not moved, the return value
    // is 0 and winner is not written, so a caller must set its own starting value.
    if (d.needattackers && !anyonein(0)) {
        dbgprint("***** Warning: duel attackers not made, duel given up\n");
        killand(0);
        return 0;
    }
    movetoland(d.victim, d.from, 0, d.guards ? 1 : 0);
    if (d.second >= 0) movetoland(d.second, d.secondfrom, 0, 0);
    if (d.castnation >= 0) spellbattlecaster = int16_t(d.castnation);
    btlstate.endcondition = d.endcondition;
    // An empty d.fight selects h_b. Either function gets province 0 as the place of battle and
    // d.from as the province the victim came from.
    int r = (d.fight ? d.fight : h_b)(0, BATTLE_FIELD, d.reports, d.from);
    // Taken straight after the battle, before the moves and the after function can change any
    // state.
    if (winner) *winner = btlwinner();
    btlstate.endcondition = 0;
    movetoland(d.victim, 0, d.from, d.guards ? 1 : 0);
    if (d.second >= 0) movetoland(d.second, 0, d.secondfrom, 0);
    // Runs once the commanders are back home but before killand, so it can still look at what the
    // battle left in province 0.
    if (after) after();
    killand(0);
    return r;
}

namespace {

// One monster, whose type is carried in c.damage, fights a random enemy commander. It is raised as
// a leader with no troops behind it and belongs to MONSTERSIDE, not to the caster's nation.
void monsterattack(const labcast &c, int lnr)
{
    int type = c.damage;
    int v = randenmcom(lnr, c.nation, 0);
    if (v < 0) {
        t2msg(c.report, "The %s did not find anyone to kill.", typename_(type));
        return;
    }
    // The message is opened and filled before the duel, while the victim's owner and name can
    // still be read; asbattle adds the result afterwards.
    int vm = newmsg(-1, victimnation(v), MSG_BATTLE, 0);
    t2msg(vm, "Suddenly a huge %s appeared out of nowhere and attacked %s.", typename_(type), com[v].name);
    duel d{lnr, lnr, v, true, victimnation(v), c.nation};
    int r = fightduel(d, [&] { popgang(0, type, 0, MONSTERSIDE, 0); });
    asbattle(vm, r, lnr);
    asbattle(c.report, r, lnr);
}

void nightmare(const labcast &c, int lnr)
{
    int v = randenmcom(lnr, c.nation, 1);
    if (v < 0) {
        t2msg(c.report, "No enemy commander was found in this province.");
        return;
    }
    int vu = com[v].unr;
    // Mindless, undead and feebleminded victims are immune. Only the caster is told, since the
    // victim's message is not opened until later.
    if (basemorale(vu) == MINDLESS || undead(vu) || (unit[vu].aff & AFF_FEEBLEMIND)) {
        t2msg(c.report, "The nightmare was projected at a mind, but there was no effect at all.");
        return;
    }
    int own, other;
    dice(&own, &other);
    const char *vn = com[v].name;
    // A tie goes to the spell. With resistance 15, own dice 7 and pen 0, the victim has 22, and
    // the other side needs dice of 11 to reach 22 and succeed.
    if (getmr(vu) + own <= other + 11 + c.pen) {
        int horror = pickfor(dreamhorrors, lnr);
        int vm = newmsg(-1, victimnation(v), MSG_BATTLE, 0);
        t2msg(vm, "%s was attacked by a %s in a magic nightmare that was projected onto %s.", vn, typename_(horror), vn);
        t2msg(c.report, "%s was successfully attacked by one of his dream horrors, a %s.", vn, typename_(horror));
        duel d{lnr, lnr, v, false, victimnation(v), -1};
        // Unlike the monsters of monsterattack, the horror is raised for the caster's own nation.
        int r = fightduel(d, [&] { popgang(0, horror, 0, c.nation, 0); });
        asbattle(vm, r, lnr);
        asbattle(c.report, r, lnr);
    } else {
        t2msg(newmsg(-1, victimnation(v), MSG_COM, v), "A magic nightmare was projected at %s, but %s managed to resist "
                                                       "the spell.",
              vn, vn);
        t2msg(c.report, "The nightmare was projected at %s, but %s managed to resist the spell.", vn, vn);
    }
}

// Targets the enemy commander in the province with the most kills and sends one attacker for each
// of them. Stealthy, mindless, undead and feebleminded commanders are passed over.
void vengeance(const labcast &c, int lnr)
{
    int v = -1, best = 0;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        int u = com[k].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != lnr || unit[u].owner == c.nation) continue;
        fatalif(unit[u].type < 0 || unit[u].type >= MAXMONSTER, "nghtmr: bad mnr");
        if (isstealthy(u) || basemorale(u) == MINDLESS || undead(u) || (unit[u].aff & AFF_FEEBLEMIND)) continue;
        // best starts at 0 and the test is strict, so a commander without kills is never chosen
        // and the lowest number wins a tie: kills of 3, 7 and 7 pick the second.
        if (com[k].kills > best) best = com[k].kills, v = k;
    }
    if (v < 0) {
        t2msg(c.report, "No suitable target was found for this spell.");
        return;
    }
    int vu = com[v].unr;
    const char *vn = com[v].name;
    int own, other;
    dice(&own, &other);
    // The dice change sides compared with nightmare: own now belongs to the caster and other to
    // the victim. A tie still goes to the spell.
    if (own + 11 + c.pen < getmr(vu) + other) {
        t2msg(newmsg(-1, victimnation(v), MSG_COM, v), "A magic nightmare was projected at %s, but %s managed to resist it.",
              vn, vn);
        t2msg(c.report, "The vengeance spell was projected at %s, but %s managed to resist it.", vn, vn);
        return;
    }
    int vm = newmsg(-1, victimnation(v), MSG_BATTLE, 0);
    t2msg(vm, "%s was attacked in a magic nightmare. The attackers were the souls of everyone that %s has killed.", vn,
          vn);
    t2msg(c.report, "%s was successfully targeted by the spell.", vn);
    duel d{lnr, lnr, v, false, victimnation(v), c.nation};
    int kills = best;
    // The kill count becomes the number of troops of type 547, with -1 for no leader. A victim
    // with 12 kills meets 12 attackers.
    int r = fightduel(d, [&] { popgang(547, -1, kills, MONSTERSIDE, 0); });
    spellbattlecaster = -1;
    asbattle(vm, r, lnr);
    asbattle(c.report, r, lnr);
}

// Strikes the victim's unit directly, without a duel. The checks run from cheap to final: a
// victim, then acc, then a known mental spell, then a mind to attack, and the resistance roll
// last.
void mindattack(const labcast &c, int lnr)
{
    int v = randenmcom(lnr, c.nation, 1);
    if (v < 0) {
        t2msg(c.report, "No enemy commander was found in the targeted province.");
        return;
    }
    // A true result ends the attempt here, before any message for the victim's nation exists.
    if (acc(c.cnr, lnr, c.report)) return;
    bool soulslay = hasspell(c.nation, "Soul Slay"), mindburn = hasspell(c.nation, "Mind Burn");
    if (!soulslay && !mindburn) {
        t2msg(c.report, "An enemy commander was found, but %s has no mental attack spell.", com[c.cnr].name);
        return;
    }
    int vu = com[v].unr;
    if (basemorale(vu) == MINDLESS) {
        t2msg(c.report, "An enemy commander was mentally attacked, but there was no effect at all.");
        return;
    }
    const char *vn = com[v].name;
    int own, other;
    dice(&own, &other);
    int vm = newmsg(-1, victimnation(v), MSG_COM, v);
    if (own + 11 + c.pen < getmr(vu) + other) {
        t2msg(vm, "%s was mentally attacked by an enemy mage, but %s managed to resist the attack.", vn, vn);
        t2msg(c.report, "An enemy commander called %s was mentally attacked, but %s managed to resist the spell.", vn, vn);
        return;
    }
    t2msg(vm, "%s was mentally attacked by an enemy mage.", vn);
    t2msg(c.report, "The mental attack on %s was successful.", vn);
    // Soul Slay takes precedence when the nation has both spells. With Mind Burn alone, the damage
    // grows with the caster's astral level: level 5 gives 15.
    damage(vu, soulslay ? 999 : getpathlvl(c.cnr, PATH_ASTRAL) + 10, 0x20000, 1);
    bool dead = unit[vu].hp <= 0;
    const char *end = dead ? "\n\n%s was killed by the attack." : "\n\n%s survived the attack.";
    t2msg(vm, end, vn);
    t2msg(c.report, end, vn);
    // The message was opened as one about commander v. Once v is dead it becomes a plain message,
    // so it no longer refers to a commander who is gone.
    if (dead && vm >= 0) mess[vm].kind = MSG_PLAIN;
}

void arrows(const labcast &c, int lnr)
{
    const spellrow &s = spell[c.spell];
    int dmg = c.damage;
    bool storm = findench(EN_PERPETUALSTORM, -1, -1) >= 0;
    for (int i = 0; i < c.count; i++) {
        // Each arrow draws its own target, so several may go for the same commander, and a target
        // killed by one arrow does not stop the rest.
        int v = randenmcom(lnr, c.nation, 0);
        // The storm is rolled for each arrow and tested before the target, so its message can
        // appear even where nobody was found. Against a protected target in a storm, an arrow gets
        // through 25% of 10% of the time, or 2.5%.
        if (storm && rnd(100) < 75) {
            t2msg(c.report, "Mighty storms blew the arrow of course and it was not able to find any target.");
            continue;
        }
        if (v < 0) {
            t2msg(c.report, "The enchanted arrow did not find any suitable target and plummeted uselessly to the ground.");
            continue;
        }
        t2msg(c.report, "The enchanted arrow found a suitable target and headed for the enemy's heart.");
        int vu = com[v].unr;
        const char *vn = com[v].name;
        int vnat = victimnation(v);
        if ((unit[vu].ben & BEN_MISSILEPROTECTION) && rnd(100) < 90) {
            t2msg(newmsg(-1, vnat, MSG_COM, v),
                  "Suddenly an arrow appeared out of the sky and headed straight for %s's heart. But %s's magical "
                  "missile protection knocked the arrow from its course and %s got away without a scratch.",
                  vn, vn, heshe(vu));
            dmg = 0;
            continue;
        }
        // Kept to tell a wound from a hit without effect: after hitunit, zero or less is a death,
        // no loss is an escape, and anything between is a wound. A death is reported on the
        // province, the others on the commander.
        int before = unit[vu].hp;
        hitunit(-1, vu, dmg, 2, s.spec, 1, 1, 2);
        if (unit[vu].hp <= 0)
            t2msg(newmsg(-1, vnat, MSG_LAND, lnr),
                  "Suddenly an arrow appeared out of the sky and struck %s straight in the heart. %s died instantly.", vn,
                  heshe_cap(vu));
        else if (unit[vu].hp >= before)
            t2msg(newmsg(-1, vnat, MSG_COM, v),
                  "Suddenly an arrow appeared out of the sky and headed straight for %s's heart. But for some reason %s "
                  "managed to escape %s deadly fate and got away with only a scratch.",
                  vn, vn, hisher(vu));
        else
            t2msg(newmsg(-1, vnat, MSG_COM, v),
                  "Suddenly an arrow appeared out of the sky and struck %s straight in the heart. %s survived the "
                  "incident but got wounded.",
                  vn, vn);
    }
}

// Looks for a victim in the target province and, failing that, turns the monster on the caster
// where the caster stands.
void ashenangel(const labcast &c, int lnr)
{
    int type = c.damage;
    std::vector<int> tried;
    int v = -1;
    for (int i = 0; i < 10; i++) {
        int k = randcom(lnr, -1, 0);
        if (k < 0) break;
        // Each commander is judged once, and a repeated draw still uses up one of the ten tries. A
        // lone commander without a horror mark thus escapes half the time, not once in a thousand.
        bool again = std::find(tried.begin(), tried.end(), k) != tried.end();
        tried.push_back(k);
        if (again) continue;
        // A horror mark makes the victim certain, and the 50% roll is skipped.
        if (getunitfx(com[k].unr, UFX_HORRORMARKED, 1) != 0 || rnd(100) >= 50) {
            v = k;
            break;
        }
    }
    int place = lnr, vm = -1;
    if (v >= 0) {
        t2msg(c.report, "The Ashen Angel found a suitable victim in %s and attacked.", land[lnr].name);
        vm = newmsg(-1, victimnation(v), MSG_BATTLE, 0);
        t2msg(vm, "Suddenly a huge %s appeared out of nowhere and attacked %s.", typename_(type), com[v].name);
    } else {
        t2msg(c.report,
              "The Ashen Angel manifestation didn't find any suitable victim in %s and decided to attack its summoner.",
              land[lnr].name);
        // The caster becomes the victim and the duel moves to the caster's province. vm stays -1,
        // so just the caster's report becomes a battle report.
        v = c.cnr;
        place = unit[c.body].lnr;
        if (place < 1 || place > nbrlands) return;
    }
    duel d{place, place, v, true, victimnation(v), c.nation};
    int r = fightduel(d, [&] { popgang(0, type, 0, MONSTERSIDE, 0); });
    asbattle(vm, r, place);
    asbattle(c.report, r, place);
}

void monkeys(const labcast &c, int lnr)
{
    int v = -1;
    // Redraws until someone who is no mage turns up. The limit ends the search in a province where
    // all the enemy commanders are mages, which is why ismage is asked again after the loop.
    for (int i = 0; i < 100; i++) {
        v = randenmcom(lnr, c.nation, 0);
        if (v < 0 || !ismage(v)) break;
    }
    if (v < 0 || ismage(v)) {
        t2msg(c.report, "The %s did not find anyone to snatch away.", typename_(c.damage));
        return;
    }
    const char *vn = com[v].name;
    int vm = newmsg(-1, victimnation(v), MSG_BATTLE, 0);
    t2msg(vm, "Suddenly a pack of winged monkies appeared out of the sky and attacked %s.", vn);
    bool abduct = monster[WINGEDMONKEY].size < 4;
    duel d{lnr, lnr, v, true, victimnation(v), c.nation};
    d.endcondition = abduct ? 1 : 0;
    // Stays -1 if fightduel gives up, so no abduction can follow from a battle that was not
    // fought.
    int winner = -1;
    int r = fightduel(d, [&] { popgang(WINGEDMONKEY, WINGEDMONKEY, 7, MONSTERSIDE, 0); }, &winner);
    // Read again after the duel, because the victim may have died there and its unit index can no
    // longer be taken for granted.
    int vu = com[v].unr;
    bool lives = vu >= 0 && vu < MAXUNITS && unit[vu].hp > 0;
    dbgprint("Monkey battle winner %d (hp %d abductable %d)\n", winner, lives ? unit[vu].hp : 0, abduct ? 1 : 0);
    int home = unit[c.body].lnr;
    if (lives && abduct && winner == MONSTERSIDE && home >= 1 && home <= nbrlands) {
        t2msg(vm, "\n\nAfterwards the monkies grabbed %s and flew away to %s (%d)", vn, land[home].name, home);
        t2msg(c.report, "\n\nThe monkies were successful in abducting an enemy commander.");
        // fightduel has already put the victim back in lnr, so the move starts there and not in
        // province 0. The order is dropped because it was given for the old province.
        movetoland(v, lnr, home, 0);
        com[v].hostord = 0;
    }
    asbattle(vm, r, lnr);
    asbattle(c.report, r, lnr);
}

void dream(const labcast &c, int lnr)
{
    // One test serves both the count and the pick below, so the two passes agree on who qualifies.
    // Morale comes from getmaxmorale here, not from the monster table as in the other rituals.
    auto ok = [&](int k) {
        int u = com[k].unr;
        return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner != c.nation &&
               getenc(u, 0) != 0 && getmaxmorale(u) != MINDLESS;
    };
    int n = 0;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) n += ok(k);
    if (n == 0) {
        t2msg(c.report, "%s did not find anyone to attack.", com[c.cnr].name);
        return;
    }
    int r = rnd(n), v = -1;
    // r goes down only on a commander who qualifies. With three of them and r = 1, the first
    // lowers it to 0 and the second is taken, which gives each the same chance.
    for (int k = 0; k <= highestcom && k < MAXCOMS && v < 0; k++)
        if (ok(k) && r-- == 0) v = k;
    int vu = com[v].unr;
    const char *vn = com[v].name;
    // These two points of insanity come without any roll. The first resistance roll, at 13,
    // decides on more; a separate one at 11 decides on the duel, so a victim can take the extra
    // insanity and still wake up in time. Here a tie goes to the victim.
    addinsanity(vu, 2, 0);
    int own, other;
    dice(&own, &other);
    if (getmr(vu) + own < other + 13 + c.pen) addinsanity(vu, openroll(8), 0);
    dice(&own, &other);
    if (getmr(vu) + own < other + 11 + c.pen) {
        t2msg(c.report, "A victim called %s was sucessfully attacked.", vn);
        int vm = newmsg(-1, victimnation(v), MSG_BATTLE, 0);
        t2msg(vm,
              "%s had a most vivid dream of R'lyeh and places beyond comprehesion. Suddenly he was attacked by %s in "
              "his dream.",
              vn, com[c.cnr].name);
        // The attackers function is empty because the caster is the opponent, brought in as the
        // second commander from the caster's own province. The duel's place is LOSTINVOID instead
        // of the target province.
        duel d{LOSTINVOID, lnr, v, false, victimnation(v), c.nation, c.cnr, unit[c.body].lnr};
        int res = fightduel(d, [] {});
        asbattle(vm, res, lnr);
        asbattle(c.report, res, lnr);
    } else {
        t2msg(newmsg(-1, victimnation(v), MSG_COM, v),
              "%s had a most vivid dream of R'lyeh and places beyond comprehesion. %s managed to wake up before "
              "anything horrible could kill %s.",
              vn, vn, himher(vu));
        t2msg(c.report, "The victim called %s managed to wake up from the dream before the manifestation could take "
                        "place.",
              vn);
    }
}

// The army a ritual summons into the target, its leader chosen by the
// troops' kind; the phase fights the battle there.
void farsummon(const labcast &c, int lnr)
{
    // A zero or positive c.damage is the troop type itself, and leader starts as the same type.
    // The negative codes below work out both.
    int type = c.damage, troops = c.count, leader = type;
    landrec &l = land[lnr];
    switch (type) {
    case 284:
        leader = 633;
        // Outside a forest half the troops come, rounded down: 15 become 7.
        if (!(geo[lnr].spec & GEO_FOREST)) troops /= 2;
        break;
    case 303: leader = 304; break;
    case 517: leader = 1380; break;
    case 543: leader = 465; break;
    case -1: {
        // The dead of the province limit the army, and corpses[0] is used up before corpses[1].
        // With 4 and 10 corpses and a count of 8, all 4 go first and the second pile drops to 6.
        // Negative piles count as empty.
        int have = std::max<int>(l.corpses[0], 0) + std::max<int>(l.corpses[1], 0);
        troops = std::min(troops, have);
        int from0 = std::min<int>(troops, std::max<int>(l.corpses[0], 0));
        l.corpses[0] = int16_t(std::max(l.corpses[0] - from0, 0));
        l.corpses[1] = int16_t(std::max(l.corpses[1] - (troops - from0), 0));
        type = getsoulless(c.nation, lnr, 10, 10, troops);
        leader = getsoulless(c.nation, lnr, 50, 90, 1);
        break;
    }
    case -2:
        type = getlongdead(c.nation, 10);
        leader = getlongdead(c.nation, 50);
        break;
    case -4: {
        bool pisacha = c.nation == 18 || c.nation == 43 || c.nation == 64 || c.nation == 68;
        // One roll sets the type of all the troops and a second one that of the leader, so the two
        // can differ.
        type = pisacha && rnd(100) < 10 ? 1715 : 198;
        leader = pisacha && rnd(100) < 50 ? 1715 : 198;
        break;
    }
    default: break;
    }
    // Codes without a case and types the helpers could not supply stop here. A leader out of range
    // merely becomes -1, and the troops still come.
    if (type < 0 || type >= MAXMONSTER) return;
    popgang(type, leader >= 0 && leader < MAXMONSTER ? leader : -1, troops, c.nation, lnr);
}

// Temporary attackers for the special monsters' side; the phase fights
// the battle there.
void farsummon24(const labcast &c, int lnr)
{
    int type = c.damage, leader = -1, count = c.count;
    bool loose = findench(57, -1, -1) >= 0;
    if (type == 189) {
        leader = 182;
        poptempgang(189, 182, count, MONSTERSIDE, lnr);
    } else if ((type == LESSERHORROR || type == HORROR) && loose && rnd(100) < 25) {
        // With enchantment 57 in force, one call in four sends something worse: lesser horrors
        // become as many horrors, while horrors give way to a single leader from greathorror with
        // no troops.
        if (type == LESSERHORROR) {
            type = HORROR;
            poptempgang(HORROR, -1, count, MONSTERSIDE, lnr);
        } else {
            leader = greathorror();
            count = 0;
            poptempgang(HORROR, leader, 0, MONSTERSIDE, lnr);
        }
    } else {
        poptempgang(type, -1, count, MONSTERSIDE, lnr);
    }
    dbgprint("Farsummon24 %d %d %d %d\n", type, leader, count, lnr);
}

}  // namespace

// Moves step by step from one province towards another and returns where the journey ends. Before
// each step there is a chance in percent of stopping: at 10, a goal three steps away is reached
// 0.9 x 0.9 x 0.9, or about 73%, of the time. A start or goal of zero or less returns the start.
int driftto(int from, int to, int chance, int flags)
{
    if (from <= 0 || to <= 0) return from;
    int at = from;
    for (int i = 0; i < MAXLANDS && at != to && rnd(100) >= chance; i++) {
        int ok = 0;
        // The low byte of flags is filled with ones whatever the caller passed, so only the higher
        // bits choose how the path is sought. If no next province is found, the journey ends at
        // the last one reached.
        int next = findpath(25, at, to, (flags & ~0xff) | 0xff, &ok);
        if (next <= 0) break;
        at = next;
    }
    return at;
}

namespace {

void whirlwind(const labcast &c, int lnr)
{
    int home = unit[c.body].lnr;
    // The wind carries its victim to the caster's province, so a target there leaves nothing to
    // do.
    if (lnr == home) return;
    int v = randcom(lnr, -1, 0);
    if (v < 0) return;
    int vu = com[v].unr;
    const char *vn = com[v].name;
    int vnat = victimnation(v);
    int vm = newmsg(-1, vnat, MSG_COM, v);
    int t = unit[vu].type;
    int size = t >= 0 && t < MAXMONSTER ? monster[t].size : 0;
    if ((unit[vu].ben & 0x8000000) || (t >= 0 && t < MAXMONSTER && (monster[t].mflags & 0x2000000))) {
        t2msg(vm, "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But the whirlwind could "
                  "not get any hold on the ethereal commander.",
              vn);
        return;
    }
    if (size >= 6) {
        t2msg(vm, "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But the shear weight of %s "
                  "stopped the whirlwind from lifting %s away.",
              vn, vn, himher(vu));
        return;
    }
    if (getpathlvl(v, PATH_EARTH) >= 4) {
        t2msg(vm, "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But %s's connection to "
                  "earth below made it impossible for the whirlwind to lift %s away.",
              vn, vn, himher(vu));
        return;
    }
    int air = getpathlvl(v, PATH_AIR);
    // This is the chance of dropping the victim before each step, and an enemy's air level adds to
    // it. An enemy of size 4 with air 3 gives 25 + 30 = 55, so each step succeeds 45% of the time.
    // The caster's own commanders do not resist.
    int chance = size == 3 ? 10 : size == 4 ? 25 : size == 5 ? 50 : 5;
    if (vnat != c.nation) chance += 10 * air;
    int dest = driftto(lnr, home, chance, 0x10300);
    // Flyers take no harm and air skill softens the fall: air 1 gives 20, air 5 gives 0. Higher
    // levels go negative, so the damage is applied only when fall is above 0.
    int fall = canfly(vu) ? 0 : (5 - air) * 5;
    if (vm >= 0 && dest == home) mess[vm].kind = MSG_LAND, mess[vm].value[0] = lnr;
    if (dest == home) {
        t2msg(vm, "Suddenly a whirlwind appeared out of the sky and snatched %s away. The commander and anyone who were "
                  "standing too close to %s was transported safely to %s (%d).",
              vn, himher(vu), land[home].name, home);
        movetoland(v, lnr, home, 1);
        com[v].hostord = 0;
    } else if (dest == lnr) {
        t2msg(vm, "Suddenly a whirlwind appeared out of the sky and snatched away %s and anyone standing too close. But "
                  "about a hundred feet up the wind lost its grip and %s fell to the ground.",
              vn, vn);
        // driftto never left the start, so the drop is short and does half the damage; a victim
        // dropped further on takes it in full.
        if (fall > 0) hitunit(c.body, vu, fall / 2, 2, 0x80, 1, 3, 0);
    } else {
        t2msg(vm, "Suddenly a whirlwind appeared out of the sky and snatched %s away. The commander and anyone who were "
                  "standing too close to %s was flown to %s (%d). There the wind suddenly lost its grip and %s "
                  "plummeted back to earth.",
              vn, himher(vu), land[dest].name, dest, vn);
        movetoland(v, lnr, dest, 1);
        com[v].hostord = 0;
        if (fall > 0) hitunit(c.body, vu, fall, 2, 0x80, 1, 3, 0);
    }
}

}  // namespace

// Checks what the rituals have in common and passes the cast to the one for the effect number.
// They use lnr as an index without further tests, so the range check here protects them. Each path
// returns false, so the result does not tell whether anything happened.
bool labattack(const labcast &c, int effect)
{
    int lnr = c.target;
    if (lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS) return false;
    if (!passdome(c.cnr, lnr, c.report, c.spell)) return false;
    // Asked after passdome, so that a caster who did not survive that step goes no further.
    if (!casteralive(c)) return false;
    switch (effect) {
    case 10050: monsterattack(c, lnr); break;
    case 10052: nightmare(c, lnr); break;
    case 10053: vengeance(c, lnr); break;
    case 10057: mindattack(c, lnr); break;
    case 10040: arrows(c, lnr); break;
    case 10062: ashenangel(c, lnr); break;
    case 10098: monkeys(c, lnr); break;
    case 10110: dream(c, lnr); break;
    case 10037: farsummon(c, lnr); break;
    case 10038: farsummon24(c, lnr); break;
    case 10049: whirlwind(c, lnr); break;
    default: break;
    }
    return false;
}
