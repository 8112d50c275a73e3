/*
 * Finds who belongs to a communion and divides a spell's strain among them. commbrs walks the
 * master's fellows and counts the members; commbonus turns that number into levels, and
 * draincommunion into shares of fatigue. Nothing is stored between calls: membership is read from
 * com and unit each time, so a death or a move counts at once.
 */
#include "battle/spells/communion.h"

#include <algorithm>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/rules/combat.h"
#include "core/rules/magicclass.h"
#include "core/state/units.h"

namespace {

constexpr uint32_t BEN_COMMASTER = 1u << 29;
constexpr uint32_t BEN_COMSLAVE = 1u << 30;
constexpr int COMMUNICANT = 538;
constexpr int MAXFATIGUE = 200;

// The commander's living body, or -1.
int livebody(int c)
{
    if (c < 0 || c > highestcom || c >= MAXCOMS) return -1;
    int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

// Each other commander of the master's nation whose body lives in his
// province: f(commander, body).
template <class F> void fellows(int m, F f)
{
    // Reads the master's body without a check; the caller must have made sure of it, as commbrs
    // does through livebody.
    const unitrec &mu = unit[com[m].unr];
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = livebody(c);
        if (c == m || b < 0 || unit[b].lnr != mu.lnr || unit[b].owner != mu.owner) continue;
        f(c, b);
    }
}

bool member(int c, int b)
{
    // A communicant needs neither magic nor the slave bit; anyone else needs both.
    return unit[b].type == COMMUNICANT || (ismage(c) && (unit[b].ben & BEN_COMSLAVE));
}

void tire(int b, int f)
{
    unitrec &u = unit[b];
    int fat = u.fatigue + f;
    if (fat > MAXFATIGUE) {
        // Each 50 over the limit, or part of it, costs one call of damage. From 180, another 90
        // makes 270, so damage is called twice and fatigue ends at 200.
        while (fat > MAXFATIGUE) {
            fat -= 50;
            damage(b, 1, DMG_UNAVOIDABLE, 1);
        }
        fat = MAXFATIGUE;
    }
    u.fatigue = (int16_t)fat;
}

void spendround(int b)
{
    int speed = getmaxap(b, 1);
    // The debt has a floor, so repeated casts don't pile it up. With a speed of 12, 12 points
    // become 0, and 0 become -10 rather than -12.
    int ap = std::max(unit[b].ap - speed, 2 - speed);
    unit[b].ap = (int16_t)ap;
}

}  // namespace

int commasters(int cnr)
{
    fatalif(cnr < 0, "commasters: bad cnr");
    int me = livebody(cnr);
    if (me < 0) return 0;
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = livebody(c);
        // Owners are not compared here, unlike in commbrs.
        if (c != cnr && b >= 0 && unit[b].lnr == unit[me].lnr && (unit[b].ben & BEN_COMMASTER)) n++;
    }
    return n;
}

int commbrs(int cnr)
{
    fatalif(cnr < 0, "commbrs: bad cnr");
    int me = livebody(cnr);
    if (me < 0 || !(unit[me].ben & BEN_COMMASTER)) return 0;
    int n = 0;
    fellows(cnr, [&n](int c, int b) { n += member(c, b); });
    dbgprint2("%s communion members %d\n", com[cnr].name, n);
    return n;
}

int commbonus(int cnr, int path)
{
    // The communion strengthens a path he already has but never opens a new one.
    if (getpathlvl(cnr, path) < 1) return 0;
    int n = commbrs(cnr);
    static constexpr int from[] = {64, 32, 16, 8, 4, 2};
    for (int i = 0; i < 6; i++)
        if (n >= from[i]) return 6 - i;
    return 0;
}

int draincommunion(int cnr, int path, int f)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "draincommunion: bad cnr");
    int me = com[cnr].unr;
    fatalif(me < 0 || me >= MAXUNITS, "draincommunion: bad unr");
    int n = commbrs(cnr);
    if (n == 0) {
        unitrec &u = unit[me];
        // Alone, fatigue stops at the limit without the damage that tire deals.
        u.fatigue = (int16_t)std::min(u.fatigue + f, MAXFATIGUE);
        u.ap = (int16_t)(u.ap - getmaxap(me, 1));
        return 0;
    }
    dbgprint2("Drain communion %d mbrs\n", n);
    // The master is not counted in n but takes a part as well: 100 fatigue and 4 members make
    // shares of 25.
    int share = std::max(f / n, 1);
    int level = getpathlvl(cnr, path);
    auto take = [&](int c, int b) {
        int l = getpathlvl(c, path);
        // With a master of level 4 and a share of 25, level 1 takes 100, levels 2 and 3 take 50,
        // level 4 takes 25 and higher ones 12.
        int part = l < level / 2 ? 4 * share : l < level ? 2 * share : l == level ? share : std::max(share / 2, 1);
        tire(b, part);
        spendround(b);
    };
    // In commander order, the master among them.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (c == cnr) {
            take(c, me);
            continue;
        }
        // Looked up at each turn, as the strain on an earlier member can deal damage.
        int b = livebody(c);
        if (b < 0 || unit[b].lnr != unit[me].lnr || unit[b].owner != unit[me].owner) continue;
        // Together with the next test this is the rule of member(); the two must agree, since n
        // was counted by that one.
        if (!(ismage(c) || unit[b].type == COMMUNICANT)) continue;
        if (!(unit[b].ben & BEN_COMSLAVE) && unit[b].type != COMMUNICANT) continue;
        take(c, b);
    }
    return n;
}
