// The rituals that strike at single commanders in a province: a monster
// sent against one, nightmares, the vengeance of the dead, mental attacks
// and seeking arrows. Duels are fought in the scratch province.
#include "host/ritualattack.h"

#include <functional>

#include "battle/damage.h"
#include "battle/btlfx.h"
#include "battle/btlstate.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/population.h"
#include "core/rules/unitkind.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "host/afflict.h"
#include "host/hostbattle.h"
#include "host/labeffects.h"
#include "host/lost.h"
#include "host/rituals.h"
#include "host/stage.h"
#include "host/stealth.h"
#include "ui/messages.h"

namespace {

constexpr int MONSTERSIDE = 24;
// The same enchantment number keeps ships in port in moverules.cpp.
constexpr int EN_PERPETUALSTORM = 16;
constexpr uint32_t BEN_MISSILEPROTECTION = 0x8;
// The base morale that marks a monster without a mind; the spells against the mind below pass it
// over.
constexpr int MINDLESS = 50;
constexpr int MAXREDRAWS = 100;
constexpr int16_t dreamhorrors[20] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530,
                                      138, 195, 197, 266, 307, 399, 440, 518, 528, 533};

const char *typename_(int type) { return type >= 0 && type < MAXMONSTER ? monster[type].name : ""; }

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
    // A type outside the monster table counts as having no flags, so it fits on land but not at
    // sea.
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

// Makes a message a battle report by giving it the result and the province. It can be called only
// after the duel, when the result is known; a negative msg means there is no message to fill.
void asbattle(int msg, int result, int lnr)
{
    if (msg < 0) return;
    mess[msg].kind = MSG_BATTLE;
    mess[msg].value[0] = result;
    mess[msg].value[1] = lnr;
}

int victimnation(int v) { return unit[com[v].unr].owner; }

}  // namespace

// Fights one battle in province 0, set up by repland from d.place and held by d.nation meanwhile.
// attackers is called once the ground is ready and before the victim comes in, and has to put its
// units into province 0. The victim, and the second commander if there is one, go in, fight
// through h_b and are moved back to where they came from. That return must come before killand(0)
// disposes of the scratch province. The result is that of h_b.
int fightduel(const duel &d, const std::function<void()> &attackers)
{
    repland(d.place);
    land[0].owner = land[0].castle = int8_t(d.nation);
    attackers();
    movetoland(d.victim, d.from, 0, d.guards ? 1 : 0);
    if (d.second >= 0) movetoland(d.second, d.secondfrom, 0, 0);
    // A castnation of -1 leaves spellbattlecaster as it is.
    if (d.castnation >= 0) spellbattlecaster = int16_t(d.castnation);
    // The end condition lives in shared battle state, so it is put back to 0 straight after;
    // otherwise later battles would be fought under it too.
    btlstate.endcondition = d.endcondition;
    int r = h_b(0, BATTLE_FIELD, 0, d.from);
    btlstate.endcondition = 0;
    movetoland(d.victim, 0, d.from, d.guards ? 1 : 0);
    if (d.second >= 0) movetoland(d.second, 0, d.secondfrom, 0);
    killand(0);
    return r;
}

namespace {

// Sends a monster against one commander found by randenmcom; for this effect c.damage holds the
// monster's type, not an amount of harm. The monster fights for MONSTERSIDE, not for the caster's
// nation, and the victim is moved with d.guards set. The caster's report becomes a battle message
// only when a duel was fought.
void monsterattack(const labcast &c, int lnr)
{
    int type = c.damage;
    int v = randenmcom(lnr, c.nation, 0);
    if (v < 0) {
        t2msg(c.report, "The %s did not find anyone to kill.", typename_(type));
        return;
    }
    int vm = newmsg(-1, victimnation(v), MSG_BATTLE, 0);
    t2msg(vm, "Suddenly a huge %s appeared out of nowhere and attacked %s.", typename_(type), com[v].name);
    duel d{lnr, lnr, v, true, victimnation(v), c.nation};
    int r = fightduel(d, [&] { popgang(0, type, 0, MONSTERSIDE, 0); });
    asbattle(vm, r, lnr);
    asbattle(c.report, r, lnr);
}

// Pits a commander against a horror picked to suit the province, with d.guards off. Unlike the
// other duels here, the attacker is on the side of the caster's nation and castnation is -1. A
// mindless, undead or feebleminded target ends the spell before any dice are thrown, and only the
// caster hears of it.
void nightmare(const labcast &c, int lnr)
{
    int v = randenmcom(lnr, c.nation, 1);
    if (v < 0) {
        t2msg(c.report, "No enemy commander was found in this province.");
        return;
    }
    int vu = com[v].unr;
    if (basemorale(vu) == MINDLESS || undead(vu) || (unit[vu].aff & AFF_FEEBLEMIND)) {
        t2msg(c.report, "The nightmare was projected at a mind, but there was no effect at all.");
        return;
    }
    int own, other;
    dice(&own, &other);
    const char *vn = com[v].name;
    // The first roll is the victim's here, and a tie goes to the spell: resistance 15 with a roll
    // of 7 makes 22, and penetration 0 with a roll of 11 also makes 22, so the nightmare strikes.
    if (getmr(vu) + own <= other + 11 + c.pen) {
        int horror = pickfor(dreamhorrors, lnr);
        int vm = newmsg(-1, victimnation(v), MSG_BATTLE, 0);
        t2msg(vm, "%s was attacked by a %s in a magic nightmare that was projected onto %s.", vn, typename_(horror), vn);
        t2msg(c.report, "%s was successfully attacked by one of his dream horrors, a %s.", vn, typename_(horror));
        duel d{lnr, lnr, v, false, victimnation(v), -1};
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

// Aims at the commander with the most kills rather than a random one, and hands his kill count to
// popgang for the gang that attacks him. Commanders of the caster's nation, the stealthy, the
// mindless, the undead and the feebleminded are passed over.
void vengeance(const labcast &c, int lnr)
{
    int v = -1, best = 0;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        int u = com[k].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != lnr || unit[u].owner == c.nation) continue;
        fatalif(unit[u].type < 0 || unit[u].type >= MAXMONSTER, "nghtmr: bad mnr");
        if (isstealthy(u) || basemorale(u) == MINDLESS || undead(u) || (unit[u].aff & AFF_FEEBLEMIND)) continue;
        // A commander without kills is not chosen, as best starts at 0. On a tie the lowest number
        // wins: kills of 4, 9 and 9 give the second commander.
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
    // The first roll is the caster's here, the reverse of nightmare, but a tie still favours the
    // spell. With resistance 18 and a roll of 6 against penetration 2 and a roll of 11, both sides
    // reach 24 and the victim is struck.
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
    int r = fightduel(d, [&] { popgang(547, -1, kills, MONSTERSIDE, 0); });
    spellbattlecaster = -1;
    asbattle(vm, r, lnr);
    asbattle(c.report, r, lnr);
}

// Strikes a commander's mind directly, with no duel. The caster's nation must have one of two
// spells, and this is tested only after a victim was found, so the report can say that there was
// one. The victim's nation gets its message only once the dice are thrown.
void mindattack(const labcast &c, int lnr)
{
    int v = randenmcom(lnr, c.nation, 1);
    if (v < 0) {
        t2msg(c.report, "No enemy commander was found in the targeted province.");
        return;
    }
    // When acc returns true the attack ends here: no dice, and no further text from this function.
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
    // Soul Slay takes precedence when the nation has both spells. Mind Burn grows with the
    // caster's astral level: level 3 does 13.
    damage(vu, soulslay ? 999 : getpathlvl(c.cnr, PATH_ASTRAL) + 10, 0x20000, 1);
    bool dead = unit[vu].hp <= 0;
    // This ending is added to the text both messages already hold, so it has to follow the damage,
    // which settles whether the victim lives.
    const char *end = dead ? "\n\n%s was killed by the attack." : "\n\n%s survived the attack.";
    t2msg(vm, end, vn);
    t2msg(c.report, end, vn);
    // The message was made to point at commander v; once he is dead it becomes a plain one.
    if (dead && vm >= 0) mess[vm].kind = MSG_PLAIN;
}

// Looses c.count arrows one after another, each with its own choice of target, so one commander
// may be struck more than once and a later arrow may find nobody left. The storm is looked up once
// for the whole volley.
void arrows(const labcast &c, int lnr)
{
    const spellrow &s = spell[c.spell];
    int dmg = c.damage;
    bool storm = findench(EN_PERPETUALSTORM, -1, -1) >= 0;
    for (int i = 0; i < c.count; i++) {
        // The target is drawn before the storm is considered, so an arrow lost to the wind has
        // still used that draw. The storm's own draw is made only while it blows, and then 75
        // arrows in 100 are lost.
        int v = randenmcom(lnr, c.nation, 0);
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
        // The hit points from before the hit tell a wound from a harmless strike. If he dies, his
        // nation's message points at the province instead of at the commander.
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

}  // namespace

// Entry point for these rituals: checks the target province, the dome and the caster, then picks
// the attack by effect number. An unknown number does nothing. The return value is false on every
// path; what an attack achieved is told in c.report.
bool labattack(const labcast &c, int effect)
{
    int lnr = c.target;
    if (lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS) return false;
    if (!passdome(c.cnr, lnr, c.report, c.spell)) return false;
    // Asked after passdome, so a caster no longer alive by then sends nothing.
    if (!casteralive(c)) return false;
    switch (effect) {
    case 10050: monsterattack(c, lnr); break;
    case 10052: nightmare(c, lnr); break;
    case 10053: vengeance(c, lnr); break;
    case 10057: mindattack(c, lnr); break;
    case 10040: arrows(c, lnr); break;
    default: break;
    }
    return false;
}
