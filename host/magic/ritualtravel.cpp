// The rituals that move the caster or his army: alone to the target, the
// army through the astral plane or the faery trods, and the walk through
// the realm of death that costs lives.
#include "battle/damage/btlfx.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/state/armies.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/rules/landquery.h"
#include "host/events/events.h"
#include "host/magic/labeffects.h"
#include "host/magic/rituals.h"
#include "core/state/messages.h"

namespace {

// The type is checked against the monster table before it is used as an index; a unit with a bad
// type counts as mobile.
bool immobile(int unr) { return unit[unr].type >= 0 && unit[unr].type < MAXMONSTER &&
                                (monster[unit[unr].type].mflags & MF_IMMOBILE); }
bool stealthytype(int unr) { return unit[unr].type >= 0 && unit[unr].type < MAXMONSTER &&
                                    (monster[unit[unr].type].mflags & MF_STEALTHY); }

bool validtarget(int lnr) { return lnr >= 1 && lnr <= nbrlands && lnr < MAXLANDS; }

void alone(const labcast &c, int lnr)
{
    comrec &m = com[c.cnr];
    m.hostord = 0;
    unit[c.body].lnr = int16_t(lnr);
    // Emptying the squad slots cuts him loose from his men, who stay where they are; fixunitsquads
    // runs once the slots have changed.
    for (int32_t &s : m.sqd) s = -1;
    fixunitsquads();
}

// The walk hurts every walker a point and strikes each with death; the
// stealthy slip by death four times in five.
bool stygianwalk(int u, int lnr, bool commander)
{
    // The move comes before the hits, so a walker who dies is already in the target province.
    unit[u].lnr = int16_t(lnr);
    hitunit(-1, u, 1, 2, 0x80, 1, 5, 0);
    // The 20 in 100 roll is made just for stealthy followers; a commander takes the blow even when
    // he is stealthy himself.
    if (commander || !stealthytype(u) || rnd(100) < 20) hitunit(-1, u, 999, 2, 0x1080, -1, 5, 0);
    return unit[u].hp <= 0;
}

void stygianpaths(const labcast &c, int lnr)
{
    int lost = 0;
    for (int k = 0; k < 5; k++) {
        int sqd = com[c.cnr].sqd[k];
        if (sqd < 0) continue;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (u != c.body && unit[u].hp > 0 && unit[u].snr == sqd && stygianwalk(u, lnr, false)) lost++;
    }
    com[c.cnr].hostord = 0;
    if (stygianwalk(c.body, lnr, true)) lost++;
    if (lost == 0) t2msg(c.report, "The journey through the realm of death wwnt unexpectedly well. No one was lost.");
    else t2msg(c.report, "%d units were lost during the journey through the realm of death.", lost);
}

}  // namespace

int telearmy(int cnr, int lnr, int force)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "telearmy: bad cnr");
    int b = com[cnr].unr;
    if (b < 0 || b >= MAXUNITS) return 0;
    // Kept before the commander moves, because followers are taken only from the province he
    // started in.
    int from = unit[b].lnr;
    int moved = 0;
    // An immobile commander stays behind unless forced, yet his mobile squad members still travel.
    if (force || !immobile(b)) {
        unit[b].lnr = int16_t(lnr);
        moved++;
    }
    com[cnr].hostord = 0;
    for (int k = 0; k < 5; k++) {
        int sqd = com[cnr].sqd[k];
        if (sqd < 0) continue;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            unitrec &r = unit[u];
            if (u == b || r.hp <= 0 || r.snr != sqd || r.lnr != from || (!force && immobile(u))) continue;
            r.lnr = int16_t(lnr);
            moved++;
        }
    }
    fixunitsquads();
    return moved;
}

bool labtravel(const labcast &c, int effect)
{
    int lnr = c.target;
    if (!validtarget(lnr) || !casteralive(c)) return false;
    if (effect == 10079 && rnd(100) < 50) {
        // Half of these journeys may stray to the province randnbr gives, but only if it is
        // forest; otherwise the chosen target stands.
        int n = randnbr(lnr);
        if (validtarget(n) && (geo[n].spec & GEO_FOREST)) lnr = n;
    }
    // The dome is tried on the final target, after any straying, and the caster is checked again
    // in case the passage killed him.
    if (!passdome(c.cnr, lnr, c.report, c.spell) || !casteralive(c)) return false;
    switch (effect) {
    case 10019: case 10095: alone(c, lnr); break;
    case 10077: case 10078: case 10079: case 10080: telearmy(c.cnr, lnr, 0); break;
    case 10090: stygianpaths(c, lnr); break;
    default: break;
    }
    // False is returned after a finished journey too, so the result does not tell whether anyone
    // moved.
    return false;
}
