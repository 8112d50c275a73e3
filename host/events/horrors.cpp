/*
 * Sends horrors against commanders and picks which kind comes. Gem use and three host phases each
 * roll against a commander's horror mark, and all of them end in horrorattack, which stages the
 * fight in province 0 and then brings the commander back. A negative type passed to it is a
 * request that choosehorror turns into a real one. Much of the odds depends on horrorsloose, which
 * asks whether one particular enchantment is active. The two special phases send their monster
 * only while none of its kind lives.
 */
#include "host/events/horrors.h"

#include <algorithm>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/rules/create.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "host/driver/host.h"
#include "host/battles/hostbattle.h"
#include "host/victory/scores.h"
#include "host/events/stage.h"
#include "core/state/messages.h"

namespace {

constexpr int EN_ASTRALCORRUPTION = 57;
constexpr int INDEPENDENTS = 25;
constexpr int PATH_ASTRAL = 4, PATH_BLOOD = 7;
constexpr uint32_t AFF_HORRORSEED = 0x8000;
constexpr int DREAMEATER = 651, EATERLAST = 1150, SLAVETOUNREASON = 1151;

// Whether a living unit of a type between first and last exists.
bool abroad(int first, int last)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].type >= first && unit[u].type <= last) return true;
    return false;
}

// Read through the unit's effects, so the callers work with a number and not a flag; a higher mark
// raises nearly every chance below.
int mark(int unr) { return getunitfx(unr, UFX_HORRORMARKED, 1); }

// The special horrors' chance out of 50 or 100 from the horror mark.
int specialchance(int m)
{
    if (horrorsloose()) return std::min(m + 1, 10);
    if (m <= 0) return 0;
    return m < 10 ? 1 : 2;
}

// A living body standing in a province of the map.
bool onmap(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return false;
    int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr >= 1 && unit[u].lnr <= nbrlands;
}

}  // namespace

bool horrorsloose() { return findench(EN_ASTRALCORRUPTION, -1, -1) >= 0; }

int greathorror()
{
    // Nothing is made or killed between the tries: whether each kind is
    // abroad is asked once.
    bool dreamer = abroad(DREAMEATER, DREAMEATER);
    bool eater = abroad(EATEROFGODS, EATERLAST);
    bool slave = abroad(SLAVETOUNREASON, SLAVETOUNREASON);
    // A draw whose kind is abroad is wasted and drawn again; with all three abroad the loop runs
    // out and a plain HORROR comes.
    for (int i = 0; i < 50; i++) {
        int r = rnd(3);
        if (r == 0 && !dreamer) return DREAMEATER;
        if (r == 1 && !eater) return EATEROFGODS;
        if (r == 2 && !slave) return SLAVETOUNREASON;
    }
    return HORROR;
}

int choosehorror(int unr, int code)
{
    if (code >= 0) return code;
    int m = mark(unr);
    int d = std::min(2 * m, 50);
    // With a mark of 10, great is true 21 times in 100, or 46 while horrors are loose. For code -1
    // a second roll below 10 is then needed for a great horror.
    bool great = rnd(100) < (horrorsloose() ? 26 : 1) + d;
    if (code == -1) {
        if (!great) return LESSERHORROR;
        return rnd(100) < std::min(m, 25) ? greathorror() : HORROR;
    }
    if (code == -2) return great ? greathorror() : HORROR;
    // Other negative codes, such as the -3 from hgu, get a great horror whatever the roll above
    // said.
    return greathorror();
}

void horrorattack(int cnr, int type, int count)
{
    if (!onmap(cnr)) return;
    int u = com[cnr].unr;
    int lnr = unit[u].lnr;
    int nation = unit[u].owner;
    dbgprint("Monsterassassination cnr %d mnr %d nbr %d lnr %d player %d\n", cnr, type, count, lnr, nation);
    repland(lnr);
    // Chosen once, before the loop, so all attackers of one assault share a type.
    if (type < 0) type = choosehorror(u, type);
    int made = 0, first = -1;
    for (int i = 0; i < count; i++) {
        int c = newcom(type, INDEPENDENTS);
        // When no more commanders can be made, the attack goes on with those already there.
        if (c < 0) break;
        unit[com[c].unr].lnr = 0;
        if (made++ == 0) first = com[c].unr;
    }
    if (made > 0) {
        land[0].owner = land[0].castle = int8_t(nation);
        bool sea = (geo[lnr].spec & GEO_SEA) != 0;
        // At sea the attackers must be able to swim; testing the first is enough since they share
        // a type. If they cannot, there is no message and no fight, only the clearing at the end.
        if (!sea || canswim(first)) {
            const char *name = monster[type].name;
            int m = stagereport(nation, MSG_BATTLE, 0, lnr);
            if (made > 1) {
                char plural[PLURALLEN];
                t2msg(m, "%s was suddenly attacked by %d %s.", com[cnr].name, made, pluralname(made, name, plural));
            } else if (monfx(type, UFX_UNIQUE, -1) >= 1) {
                t2msg(m, "%s was suddenly attacked by the %s.", com[cnr].name, name);
            } else {
                t2msg(m, "%s was suddenly attacked by a %s.", com[cnr].name, name);
            }
            movetoland(cnr, lnr, 0, 1);
            // The commander's orders are saved around the battle and put back before the return to
            // the province.
            saveorder(cnr);
            int seed = h_b(0, BATTLE_FIELD, 0, lnr);
            restoreorder();
            movetoland(cnr, 0, lnr, 1);
            // The report is written before the battle, but the seed exists only after it, so it is
            // attached last.
            stageseed(m, seed);
        }
    }
    // Runs even when no attacker was made, because repland has already set up province 0.
    killand(0);
}

void hgu(int cnr, int path, int gems)
{
    fatalif(cnr < 0, "hgu: bad cnr");
    if (cnr >= MAXCOMS) return;
    int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return;
    // Astral and blood gems add nothing to ritualpower; the sum is clamped to 16 bits.
    if (path != PATH_ASTRAL && path != PATH_BLOOD)
        ritualpower = int16_t(std::clamp(ritualpower + gems, -32768, 32767));
    if (!horrorsloose() || path == PATH_BLOOD) return;
    // Five gems spent by a commander with a mark of 2 give 45, which is then set against up to
    // three separate open rolls: one for whether anything comes, the others for what comes.
    int a = gems + 20 * mark(u);
    if (a < openroll(35)) return;
    int type;
    if (a >= openroll(250)) type = -3;
    else if (a < openroll(100)) type = LESSERHORROR;
    else type = HORROR;
    horrorattack(cnr, type, 1);
}

void host_horrors()
{
    dbgprint("host: horror attacks\n");
    bool loose = horrorsloose();
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr >= MAXLANDS) continue;
        int value = 0;
        int m = mark(u);
        if (m > 0) {
            const landrec &l = land[unit[u].lnr];
            // Out of 1000: a mark of 12 with the seed affliction, luck scale 2 and magic scale -1
            // gives 60 + 1 + 2 + 1 = 64, or 640 while horrors are loose. The limit of 500 applies
            // only when they are not.
            value = 5 * std::min(m, 100) + ((unit[u].aff & AFF_HORRORSEED) ? 1 : 0) + l.scale[SC_LUCK] -
                    l.scale[SC_MAGIC];
            value = loose ? value * 10 : std::min(value, 500);
        }
        if (rnd(1000) < value) horrorattack(c, -1, 1);
    }
}

void host_spechorrors2()
{
    dbgprint("host: special horrors2\n");
    if (abroad(EATEROFGODS, EATERLAST)) return;
    for (int n = 0; n < MAXNATIONS; n++) {
        const kingdomrec &k = kingdom[n];
        if (k.controller <= 0 || k.king_cnr < 0) continue;
        if (rnd(100) >= 50) continue;
        int god = k.king_cnr;
        int u = god < MAXCOMS ? com[god].unr : -1;
        // A nation in play whose king_cnr has no valid unit is a fatal error, while a dead one or
        // one off the map is merely passed over below.
        fatalif(u < 0 || u >= MAXUNITS, "eog: bad u");
        if (unit[u].hp <= 0 || unit[u].lnr < 1) continue;
        if (rnd(100) < specialchance(mark(u))) {
            horrorattack(god, EATEROFGODS, 1);
            // One attack ends the phase, so nations with lower numbers are tried first.
            return;
        }
    }
}

void host_spechorrors1()
{
    dbgprint("host: special horrors1\n");
    if (abroad(HUNTEROFHEROES, HUNTEROFHEROES)) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        // The second roll is made only if the first fails, so a hero who also has heroab is hunted
        // 32.5 times in 100.
        bool hunted = (ishero(c) && rnd(100) < 25) || (com[c].heroab > 0 && rnd(100) < 10);
        if (!hunted) continue;
        // Rolled out of 50, so the same special chance weighs twice as much here as in
        // host_spechorrors2.
        if (rnd(50) < specialchance(mark(u))) {
            horrorattack(c, HUNTEROFHEROES, 1);
            return;
        }
    }
}

int randhorror(int nation, int lnr, int percent)
{
    static constexpr int rare[5] = {314, 718, 1005, 1006, 1093};
    static constexpr int common[6] = {313, 712, 713, 715, 716, 717};
    // With percent 20, each of the five rare types comes 4 times in 100 and each of the six common
    // ones about 13.
    if (rnd(100) < percent) return rare[rnd(5)];
    return common[rnd(6)];
}
