/*
 * Turns the insanity a unit has gathered into odd behaviour by its commander. addinsanity builds
 * the amount up among the unit's effects, and host_insanity uses that amount as the percentage to
 * roll against for each commander. When the roll succeeds, insanecom writes an order and its
 * arguments into his record and the unit is marked as having acted insanely. The marks are wiped
 * for all living units before the first new one is set, so they tell of the latest run only.
 */
#include "host/bodies/insanity.h"

#include <algorithm>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/economy.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/orders/moverules.h"
#include "host/orders/orderrules.h"

// Orders an insane commander may take up.
constexpr int ORD_SNEAK = 2, ORD_RESEARCH = 4, ORD_PREACH = 6, ORD_SEARCH = 7, ORD_PROPHET = 10,
              ORD_CALLGOD = 14, ORD_ENTERSITE = 50, ORD_HERESY = 62;
constexpr uint32_t BEN_PROPHET = 1u << 25;
constexpr uint32_t BEN2_GOD = 1u << 10;

static bool chance(int pct) { return rnd(100) < pct; }

static void order(comrec &c, int code) { c.hostord = int8_t(code); }

// A site of the province he may enter, tried slot by slot; a later slot
// that comes up replaces an earlier one. -1 none.
static int sitechoice(int cnr)
{
    // With all four slots open, none comes up about 32 times in 100 (0.75 to the fourth power).
    // Slot 2 is tried only when slot 1 failed.
    int slot = -1;
    if (chance(25) && ces(cnr, 0) > 0) slot = 0;
    if (chance(25) && ces(cnr, 1) > 0) slot = 1;
    else if (chance(25) && ces(cnr, 2) > 0) slot = 2;
    if (chance(25) && ces(cnr, 3) > 0) slot = 3;
    return slot;
}

void insanecom(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return;
    // A zero from rho ends it here, before any field of the order is touched.
    if (!rho(cnr)) return;
    comrec &c = com[cnr];
    const unitrec &b = unit[c.unr];
    int n = b.owner;
    bool heretic = nationfx(n, LFX_HERESY) > 0;
    if (chance(50) && !heretic) {
        order(c, ORD_HERESY);
        c.hosta1 = rnd(9);
        return;
    }
    if (chance(25) && b.lnr > 0 && b.lnr < MAXLANDS && land[b.lnr].lab && land[b.lnr].castle == n) {
        order(c, ORD_RESEARCH);
        return;
    }
    int slot = sitechoice(cnr);
    if (slot >= 0) {
        order(c, ORD_ENTERSITE);
        c.hosta1 = slot;
        // A province number from 1 to nbrlands; province 0 is not used.
        c.hosta2 = 1 + rnd(nbrlands);
        return;
    }
    // Each chance applies only when those before it failed: preaching 25%, calling a god 15%,
    // searching 15%. When none comes up, no new order is written here.
    if (chance(25)) order(c, ORD_PREACH);
    else if (chance(20)) order(c, ORD_CALLGOD);
    else if (chance(25)) order(c, ORD_SEARCH);
    else if (chance(20) && maysneak(cnr)) order(c, ORD_SNEAK);
    else if (chance(10) && !(b.ben2 & BEN2_GOD) && heretic && !(b.ben & BEN_PROPHET)) order(c, ORD_PROPHET);
}

void host_insanity()
{
    dbgprint("host: insanity\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0) continue;
        int acted = unitfx(u, UFX_ACTEDINSANE);
        if (acted != 0) addunitfx(u, UFX_ACTEDINSANE, -acted, 1);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0) continue;
        int insanity = getunitfx(u, UFX_INSANE, 1);
        if (insanity <= 0) continue;
        int c = unit2com(u);
        // The roll is made for commanders only. An insanity of 30 acts about three turns in ten,
        // one of 100 or more whenever feeblemindedness does not prevent it.
        if (c < 0 || rnd(100) >= insanity || (r.aff & AFF_FEEBLEMIND)) continue;
        insanecom(c);
        addunitfx(u, UFX_ACTEDINSANE, 1, 1);
    }
    fixunitsquads();
}

int addinsanity(int unr, int amount, int mode)
{
    if (unr < 0 || unr >= MAXUNITS || unit[unr].type < 0 || unit[unr].type >= MAXMONSTER) return 0;
    const unitrec &r = unit[unr];
    // Mode 1 passes over the immunities, but the scaling below still applies to it.
    if (mode != 1) {
        bool godproof = (r.ben2 & BEN2_GOD) && nationfx(r.owner, LFX_HERESY) != 0;
        if (getunitfx(unr, UFX_VOIDBEING, 1) != 0 || monster[r.type].mor == 50 || godproof) return 0;
    }
    int e = getunitfx(unr, UFX_INSANE, 1);
    int half = mode == -1 ? 25 : 50, quarter = mode == -1 ? 50 : 75;
    // An amount of 10 adds 10 at an insanity of 40, 5 at 60 and 2 at 80; in mode -1 it already
    // adds 5 at 30 and 2 at 50. The floor of 1 keeps small frights from rounding away to nothing.
    int add = e < half ? amount : e < quarter ? std::max(1, amount / 2) : std::max(1, amount / 4);
    addunitfx(unr, UFX_INSANE, add, 1);
    return amount;
}
