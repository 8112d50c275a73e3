// Summoning from the void: what a commander with astral sight draws out of
// it when his contact with the void breaks through, and what it costs him.
#include <algorithm>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/events/events.h"
#include "host/events/horrors.h"
#include "host/events/stage.h"
#include "battle/damage/btlfx.h"
#include "core/state/messages.h"

namespace {

constexpr int PATH_ASTRAL = 4;
constexpr int VISITOR = 1406;

struct summons {
    int type, n, fail;  // the creature, how many, the chance in per cent that the summoning fails
};

// The creature of a summoning value.
summons bysummoning(int g)
{
    if (g > 20) return {754, roll(2), 20};
    switch (g) {
    case 20: return {762, 1, 20};
    case 19:
    case 17: return {754, 1, 20};
    case 18:
        // The visitor can be drawn only once; when he is already used, the value 18 gives the same
        // creature as 17 and 19.
        if (heroused(VISITOR)) return {754, 1, 20};
        usehero(VISITOR);
        return {VISITOR, 1, 20};
    case 16: return {762, 1, 20};
    case 15: return {751, 1, 20};
    case 14: return {754, roll(4), 20};
    case 13: return {759, roll(2), 40};
    case 12: return {750, roll(3), 20};
    case 11: return {755, roll(4), 20};
    case 10: return {966, roll(4), 20};
    case 9: return {752, roll(5), 20};
    case 8: return {753, roll(3), 20};
    case 7: return {758, roll(3), 20};
    case 6: return {757, roll(4), 20};
    case 5:
    case 4: return {756, roll(6), 20};
    // Values of 3 and below bring a horror that is sure to turn on the summoner.
    default: return {HORROR, 1, 100};
    }
}

// The choice, made again while it is a creature of the water and the
// province is land. Only a horror can break the round of a value whose
// creature always lives in water: after 20 repeats it is a plain horror.
summons choose(int g, bool land)
{
    for (int repeat = 0; repeat <= 20; repeat++) {
        summons s;
        // While horrors are loose, half the draws ignore the summoning value; a quarter of those
        // give type 651 instead of the plain horror.
        if (horrorsloose() && rnd(100) < 50) s = {rnd(100) < 25 ? 651 : HORROR, 1, 100};
        else s = bysummoning(g);
        if (!land || !(monster[s.type].mflags & MF_AQUATIC)) return s;
    }
    return {HORROR, 1, 100};
}

}  // namespace

void h_vs(int cnr)
{
    fatalif(cnr < 0, "h_vs: bad cnr");
    dbgprint("host: voidsummon cnr %d\n", cnr);
    // The result is dropped, but the call still uses up a draw ahead of the rolls below.
    rnd(100);
    if (cnr >= MAXCOMS) return;
    int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr >= MAXLANDS) return;
    if (getpathlvl(cnr, PATH_ASTRAL) < 1) return;
    int lnr = unit[u].lnr;
    int nation = unit[u].owner;

    // Each attempt adds 20 to the contact, and the total is the chance in per cent: from nothing
    // it stands at 20, then 40, then 60 until it breaks through.
    addunitfx(u, UFX_VOIDCONTACT, 20, 1);
    int d = getunitfx(u, UFX_VOIDCONTACT, 1);
    if (rnd(100) >= d) return;
    // Taking the whole amount off again makes the build-up start over after a breakthrough.
    addunitfx(u, UFX_VOIDCONTACT, -d, 1);

    // Half the skill is added to two dice: skill 6 with a roll of 7 gives 10. The skill is raised
    // only afterwards, so the gain counts from the next summoning.
    int g = getunitfx(u, UFX_SUMMONINGSKILL, 1) / 2 + rolls(6, 2);
    addunitfx(u, UFX_SUMMONINGSKILL, roll(3), 1);
    summons s = choose(g, !(geo[lnr].spec & GEO_SEA));
    // Other nations fail four times as often: 20 becomes 80, while 40 becomes 160, which is
    // certain failure.
    if (nation != 22 && nation != 47 && nation != 67) s.fail *= 4;

    int limit = 65;
    int being = getunitfx(u, UFX_VOIDBEING, 0);
    // A void being of 2 lowers the limit to 32 and one of 3 to 21; at 1 or less it stays 65.
    if (being >= 2) limit = 65 / being;
    bool damaged = false;
    if (rnd(100) < 2) {
        unit[u].aff |= AFF_FEEBLEMIND;
        com[cnr].hostord = 0;
        damaged = true;
    }
    // This roll is held back for the last step; the one on the next line decides insanity
    // separately, against the same limit.
    int x = rnd(100);
    if (rnd(100) < limit) addunitfx(u, UFX_INSANE, std::min(openroll(limit), 100), 1);

    int m = -1;
    if (rnd(100) < s.fail) {
        // An undamaged caster gets no message here, so m stays -1 and a later step has to open its
        // own.
        if (damaged) {
            m = newmsg(-1, nation, MSG_LAND, lnr);
            t2msg(m,
                  "%s's summoning was a complete failure, his mind was permanently damaged and he was attacked by "
                  "the creatures he tried to summon. ",
                  com[cnr].name);
        }
        horrorattack(cnr, s.type, s.n);
    } else {
        // The visitor is a named hero and comes through popgang; ordinary creatures join the
        // commander's first squad.
        if (s.type == VISITOR) popgang(0, VISITOR, 0, nation, lnr);
        else addunits2com(s.type, nation, s.n, lnr, com[cnr].sqd[0]);
        char plural[PLURALLEN];
        pluralname(s.n, monster[s.type].name, plural);
        m = newmsg(-1, nation, MSG_COM, cnr);
        if (damaged)
            t2msg(m,
                  "%s's summoning was successful, but unfortunatelly his mind was permanently damaged in the "
                  "process.\n\n %d %s responded to the summoning. ",
                  com[cnr].name, s.n, plural);
        else
            t2msg(m, "%s's summoning was successful.\n\n %d %s responded to the summoning. ", com[cnr].name, s.n,
                  plural);
    }
    // The attack may have killed him, so only a living caster can be lost.
    if (x < limit && unit[u].hp > 0) {
        if (m < 0) m = newmsg(-1, nation, MSG_LAND, lnr);
        t2msg(m, "%s is lost in time and space. ", com[cnr].name);
        // The province is changed directly, so the land lists are marked stale and the squads
        // mended after it.
        unit[u].lnr = LOSTINVOID;
        stalelandlists();
        fixunitsquads();
    }
}
