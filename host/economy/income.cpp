/*
 * Works out a turn's income and its cost to the provinces, all driven by h_inc. Pillagers go
 * first, then every nation in play is paid, and last each owned province feels its taxes and its
 * patrols. The steps pass their results on through the land records: each changes people and
 * unrest that the next one reads, so their order matters. unitpillstr and landpillstr give the
 * strength that decides a pillage.
 */
#include "host/economy/income.h"

#include <algorithm>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/economy.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "host/orders/movement.h"
#include "core/state/messages.h"

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int CTRL_SPECIAL = 3;
constexpr int ORD_PATROL = 3;
constexpr int ORD_PILLAGE = 30;
constexpr int TREASURYMAX = 32767;

namespace {

// Keeps a count within 0 to 32767, so a sum too large for the 16-bit field stops at the top
// instead of turning negative.
int16_t sat16(int v) { return int16_t(std::clamp(v, 0, 32767)); }

void report(int nation, int lnr, const char *fmt, auto... args)
{
    t2msg(newmsg(-1, nation, MSG_LAND, lnr), fmt, args...);
}

void pillage(int c)
{
    int u = com[c].unr;
    // A pillager without a living body stops hosting, so a dead commander must have lost this
    // order before h_inc runs.
    fatalif(u < 0 || u > highestunit || unit[u].hp <= 0, "bad pillager");
    int lnr = unit[u].lnr;
    // An army off the map has nobody to pillage.
    if (lnr < 1 || lnr >= MAXLANDS) return;
    int n = unit[u].owner;
    landrec &l = land[lnr];
    int p = landpillstr(c);
    // A province of 1000 gives 1000 / 50 = 20, so a strength of 21 succeeds and 20 is driven off.
    bool success = l.pop / 50 < p;
    int rate = -1, killed;
    if (success) {
        // The rate is in thousandths, three for each point of strength up to a cap of 300 plus a
        // roll. Strength 21 against 1000 kills 63 and brings 31 gold; the message says 630 people,
        // since one point of population stands for ten.
        rate = std::min(roll(50) + 300, 3 * p);
        killed = l.pop * rate / 1000;
    } else {
        killed = openroll(2 * p);
    }
    // The open roll of a failed pillage may exceed the population, hence the floor at 0.
    l.pop = int16_t(std::max(l.pop - killed, 0));
    l.corpses[0] = sat16(l.corpses[0] + killed);
    int gold = success ? killed / 2 : 0;
    if (success && n >= 0 && n < MAXKINGDOMS) kingdom[n].gold += gold;
    l.pillage = sat16(l.pillage + gold);
    l.unrest = sat16(l.unrest + openrolls(50, 4));
    if (success) {
        dbgprint("  %s is pillaging in %s. pstr %d (%d/1000) kills %d (p%d)\n", com[c].name, l.name, p, rate,
                 killed, n);
        report(n, lnr, "%s has pillaged in %s. %d people were killed and %d gold were confiscated.", com[c].name,
               l.name, killed * 10, gold);
    } else {
        dbgprint("  %s failed to pillage %s. pstr %d (%d/1000) kills %d (p%d)\n", com[c].name, l.name, p, rate,
                 killed, n);
        report(n, lnr,
               "%s tried to pillage %s. %d people were killed before they managed to put up defences and repel "
               "the pillagers.",
               com[c].name, l.name, killed * 10);
    }
}

void income()
{
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (k.controller != CTRL_HUMAN && k.controller != CTRL_COMPUTER) continue;
        // A treasury holds at most what its 16 bits do; more gems are lost.
        for (int path = 0; path < 8; path++)
            k.treasury[path] = int16_t(std::clamp(k.treasury[path] + visinc(n, path), -32768, TREASURYMAX));
        k.gold += getkinc(n);
    }
}

// A tax of 100 changes nothing. At 150 unrest rises by 10 and a population of 1000 loses 15, the
// 1666 rounding the division to the nearest; at 70 unrest falls by 10 and nobody is lost.
void taxes(landrec &l)
{
    int unrest = l.unrest;
    if (l.tax > 100) {
        unrest += (l.tax - 100) / 5;
        l.pop = int16_t(std::max(l.pop - ((l.tax - 100) * l.pop + 1666) / 3333, 0));
    } else if (l.tax < 100) {
        unrest -= (100 - l.tax) / 3;
    }
    l.unrest = int16_t(std::clamp(unrest, 0, 500));
}

void patrol(int lnr)
{
    landrec &l = land[lnr];
    int s = destealthstr(lnr, 0);
    // The patrol may find nobody: with a strength of 10, any open roll above 35 ends it here.
    if (openroll(50) > s + 25) return;
    // At most s are caught and never more than the unrest, so the subtraction below cannot go
    // under zero.
    int k = std::min<int>(rnd(s + 1), l.unrest);
    if (k <= 0) return;
    l.unrest = int16_t(l.unrest - k);
    l.corpses[0] = sat16(l.corpses[0] + std::min(k, l.pop * 10));
    // The loss is a fifth rounded up: 12 caught lower unrest by 12 and population by 3, and a
    // single one still costs a point.
    l.pop = int16_t(std::max(l.pop - (k + 4) / 5, 0));
    // The unrest tested is what remains after the patrol. A lone catch gets the second text even
    // in a quiet province.
    if (l.unrest < 8 && k > 1)
        report(l.owner, lnr,
               "Patrolling troops in %s have killed %d filthy brigands and trouble makers. This land is now safe "
               "and orderly.",
               l.name, k);
    else
        report(l.owner, lnr,
               "Patrolling troops in %s have killed %d filthy brigands and trouble makers. There are still many "
               "unruly subjects in this land that have to be eliminated.",
               l.name, k);
}

}  // namespace

int unitpillstr(int unr)
{
    fatalif(unr < 0 || unr > highestunit || unr >= MAXUNITS, "unitpillstr: bad unr");
    const monsterrow &m = monster[unit[unr].type];
    // Size 2 with a pillage bonus of 1 and fear 5 gives 2 + 2 + 2 = 6. Speed adds one more only
    // for those that do not fly, as flyers already get two.
    int p = m.size + 2 * getunitfx(unr, UFX_PILLAGEBONUS, 1) + getunitfx(unr, UFX_FEAR, 1) / 2;
    if (m.mflags & MF_FLYING) p += 2;
    else if (m.ap > 14) p += 1;
    return p;
}

int landpillstr(int cnr)
{
    const comrec &c = com[cnr];
    int lnr = unit[c.unr].lnr;
    int p = unitpillstr(c.unr);
    for (int k = 0; k < 5; k++) {
        int sqd = c.sqd[k];
        // -1 is an empty place. A squad number listed twice is counted at its first place only, or
        // its units would be added again.
        if (sqd == -1 || std::find(c.sqd, c.sqd + k, sqd) != c.sqd + k) continue;
        forsquad(sqd, [&](int u) {
            if (unit[u].lnr == lnr) p += unitpillstr(u);
        });
    }
    return p;
}

void h_inc()
{
    dbgprint("host: inc\n");
    unitindexscope index;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].hostord == ORD_PILLAGE) pillage(c);
    income();
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        landrec &l = land[lnr];
        fatalif(l.owner >= MAXKINGDOMS, "h_inc: bad land owner");
        // Provinces without an owner, or held by a special nation, have neither taxes nor patrols.
        if (l.owner >= 0 && kingdom[l.owner].controller != CTRL_SPECIAL) {
            taxes(l);
            patrol(lnr);
        }
        l.kept0 = 0;
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].hostord == ORD_PATROL) com[c].hosta1 = 0;
}
