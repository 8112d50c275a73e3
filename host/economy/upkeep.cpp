/*
 * Charges the nations for their troops, lets unpaid ones desert, and tidies the world after the
 * turn's events. host_upkeep sums costs and lists units by owner in one pass, then settles nation
 * by nation. host_aftermath runs in a fixed order: shapes and items first, then drowning, then the
 * unlinking of dead commanders, and last the orders that can no longer be carried out. Drowning
 * must precede the unlinking, since it can kill commanders too.
 */
#include "host/economy/upkeep.h"

#include "battle/damage/damage.h"
#include "battle/damage/deathfx.h"
#include "battle/damage/deathitems.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/comlists.h"
#include "core/rules/combatterms.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/state/armies.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "host/battles/conquest.h"
#include "host/orders/moverules.h"
#include "host/orders/orderrules.h"
#include "host/victory/scores.h"
#include "battle/damage/shapes.h"
#include "core/state/messages.h"

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int HOME_MERCENARY = -2;
constexpr int EN_ARENA = 38;
constexpr int ITEM_CHAMPIONSPRIZE = 1;
constexpr int ORD_DEATHMATCH = 49;

namespace {

// Both links must agree, so a unit whose commander number points to someone with another body does
// not count as a commander.
bool body(int u) { return unit[u].cnr >= 0 && unit[u].cnr < MAXCOMS && com[unit[u].cnr].unr == u; }
bool sacred(int type) { return monster[type].mflags & MF_HOLY; }
bool godunit(int u) { return bitset(unit[u].ben2, 10); }

// What the unit costs its nation each turn, before the division by 15.
int unitupkeep(int u)
{
    const unitrec &r = unit[u];
    fatalif(r.type < 0 || r.type >= MAXMONSTER, "upk: bad m");
    // These units are free and add nothing to the sum.
    if (bitset(r.ben, 25) || godunit(u) || r.home == HOME_MERCENARY) return 0;
    int cost = monster[r.type].gcost;
    // The half rounds down: a sacred unit of cost 15 counts 7.
    return sacred(r.type) ? cost / 2 : cost;
}

// Keeps walks over the table inside it even if highestunit reaches its size.
int lastunit() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }
int lastcom() { return highestcom < MAXCOMS ? highestcom : MAXCOMS - 1; }

// The unit stands where it cannot live: an aquatic type on land, or at sea
// a unit that cannot swim.
bool wrongplace(int u)
{
    const unitrec &r = unit[u];
    if (seaprov(r.lnr)) return !canswim(u);
    return validtype(r.type) && (monster[r.type].mflags & MF_AQUATIC);
}

// A commander's own means of living where his body stands.
bool keepsalive(int u)
{
    // Only a commander can be saved this way, since the effects asked for below come from his
    // items.
    if (!body(u)) return false;
    // A breathing or carrying item must exceed the body's size, so size 2 needs a value of at
    // least 3, whereas swimming or leaving the sea needs just 1.
    int c = unit[u].cnr, size = monster[unit[u].type].size;
    if (seaprov(unit[u].lnr))
        return getitemfx(c, UFX_SWIMMING, 1) >= 1 || getitemfx(c, UFX_WATERBREATHING, 1) > size;
    return getitemfx(c, UFX_LEAVESEA, 1) >= 1 || getitemfx(c, UFX_LANDCARRY, 1) > size;
}

}  // namespace

// The division comes once, after the sum, so small costs are not lost: ten units of cost 10 make
// 100 / 15 = 6, though each alone would give 0.
int upk(int nation)
{
    int sum = 0;
    for (int u = 0; u <= lastunit(); u++)
        if (unit[u].hp > 0 && unit[u].owner == nation) sum += unitupkeep(u);
    return sum / 15;
}

void host_upkeep()
{
    dbgprint("host: upkeep\n");
    // All nations' sums, and each nation's living units in number order, in
    // one pass over the units: a poor nation's desertions walk its own.
    static int sum[MAXKINGDOMS], start[MAXKINGDOMS + 1], byowner[MAXUNITS];
    // Serves first as a tally of living units for each nation, later as the next free place in
    // that nation's stretch of byowner.
    int count[MAXKINGDOMS] = {};
    for (int &s : sum) s = 0;
    for (int u = 0; u <= lastunit(); u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner < 0 || r.owner >= MAXKINGDOMS) continue;
        sum[r.owner] += unitupkeep(u);
        count[r.owner]++;
    }
    start[0] = 0;
    // Nation n owns the places from start[n] up to, but not including, start[n + 1]: counts of 2,
    // 0 and 3 give starts 0, 2, 2 and 5.
    for (int n = 0; n < MAXKINGDOMS; n++) start[n + 1] = start[n] + count[n];
    for (int n = 0; n < MAXKINGDOMS; n++) count[n] = start[n];
    for (int u = 0; u <= lastunit(); u++) {
        const unitrec &r = unit[u];
        // This test must match the one in the counting pass, or a nation's entries would run into
        // the next stretch.
        if (r.hp > 0 && r.owner >= 0 && r.owner < MAXKINGDOMS) byowner[count[r.owner]++] = u;
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (k.controller != CTRL_HUMAN && k.controller != CTRL_COMPUTER) continue;
        int u = sum[n] / 15;
        k.gold -= u;
        // Only a nation with a debt and a real bill goes on, which also keeps the division below
        // from dividing by 0.
        if (k.gold >= 0 || u <= 0) continue;
        // A debt of 40 on a bill of 200 gives 5 per cent for each unit. The cap of 10 is reached
        // at a debt of 40 per cent of the bill; below 4 per cent the result is 0 and nobody
        // leaves.
        long long p = -(long long)k.gold * 25 / u;
        if (p > 10) p = 10;
        // The debt is written off, whether or not anyone deserts.
        k.gold = 0;
        int gone = 0;
        // Life and owner are tested again because the list was drawn up before any desertion.
        // Commanders, mercenaries, sacred units and those without a gold cost stay.
        auto desert = [&](int v) {
            const unitrec &r = unit[v];
            if (r.hp <= 0 || r.owner != n || body(v) || r.home == HOME_MERCENARY) return;
            if (sacred(r.type) || monster[r.type].gcost <= 0) return;
            if (rnd(100) < p) {
                killunit(v);
                gone++;
            }
        };
        if (p >= 1) {
            // A death that made a unit ends the list: the rest of the table
            // is walked as it is now.
            unsigned made = unitchanges();
            int i = start[n];
            // When the count of unit changes moves, i already stands one past the unit just
            // handled, so byowner[i - 1] is that unit and the second walk starts right after it.
            // No unit draws twice, and new units with higher numbers get their draw.
            for (; i < start[n + 1] && unitchanges() == made; i++) desert(byowner[i]);
            if (unitchanges() != made)
                for (int v = byowner[i - 1] + 1; v <= lastunit(); v++) desert(v);
        }
        // The message goes out even if no unit left; then it only warns of anger.
        int m = newmsg(-1, n, MSG_PLAIN, 0);
        if (gone == 1)
            t2msg(m, "Upkeep cost for the troops was %d gold this season. You couldn't afford this and one unit has "
                     "deserted", u);
        else if (gone > 1)
            t2msg(m, "Upkeep cost for the troops was %d gold this season. You couldn't afford this and %d units have "
                     "deserted", u, gone);
        else
            t2msg(m, "Upkeep cost for the troops was %d gold this season. You couldn't afford this and the troops are "
                     "getting angry.", u);
    }
}

// Led units are spared by the killing loop, so squads are dissolved first wherever the movement
// rules refuse their commander. Units thus set loose can then drown in the same call. Without any
// misplaced unit nothing is touched.
void drowning()
{
    int wrong = 0;
    for (int u = 0; u <= lastunit(); u++)
        if (unit[u].hp > 0 && unit[u].lnr > 0 && wrongplace(u)) wrong++;
    if (wrong == 0) return;
    unitindexscope index;
    for (int c = 0; c <= lastcom(); c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0) continue;
        int r = seaprov(unit[u].lnr) ? watermove(c, 1) : landmove(c, 1);
        if (r != -1) continue;
        for (int32_t s : com[c].sqd)
            if (s != -1) forsquad(s, [](int v) { unit[v].snr = -1; });
    }
    for (int u = 0; u <= lastunit(); u++) {
        unitrec &r = unit[u];
        // A unit still in a squad is passed over: its commander was able to keep it.
        if (r.hp <= 0 || r.lnr <= 0 || r.snr != -1 || !wrongplace(u) || keepsalive(u)) continue;
        dbgprint("  %s drowned\n", monster[r.type].name);
        if (body(u)) {
            int m = newmsg(-1, r.owner, MSG_PLAIN, 0);
            t2msg(m, "%s the %s drowned in %s.", com[r.cnr].name, monster[r.type].name,
                  r.lnr < MAXLANDS ? land[r.lnr].name : "");
        }
        killunit(u);
    }
    fixunitsquads();
}

// A province whose owner is not its castle holder goes back to the holder once no defenders are
// counted there.
void revertlands()
{
    unitindexscope index;
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        landrec &l = land[lnr];
        if (l.castle == l.owner) continue;
        int d = nofdefenders(lnr);
        dbgprint("  land %s has %d defenders\n", l.name, d);
        if (d == 0) conquer(lnr, l.castle);
    }
}

void aftershapes()
{
    for (int u = 0; u <= lastunit(); u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || body(u) || !validtype(r.type)) continue;
        int t = getunitfx(u, UFX_SHAPECHANGE, 0);
        // Changes only into a type with fewer hit points: a unit of a 30 point type takes a 12
        // point shape, but never one of equal or greater points.
        if (t > 0 && validtype(t) && monster[t].hp < monster[r.type].hp) shapechange(u);
    }
}

// Orders that the turn's events made impossible where the commander stands.
static bool impossible(int order, int nation, const landrec &l)
{
    // The owner of the province and the holder of its castle can be different nations, so the
    // orders below test them separately.
    bool owns = l.owner == nation, holds = l.castle == nation;
    switch (order) {
    case 4: return !l.lab || (!owns && !holds);
    case 9:
    case 60: return !l.lab;
    // The reverse of the others: this order lapses when the nation does hold the castle.
    case 34: return holds;
    case 30: return !(owns && holds);
    case 7:
    case 8:
    case 51: return !owns;
    default: return order >= 21 && order <= 27 && !owns;
    }
}

void host_aftermath()
{
    dbgprint("host: aftermath\n");
    aftershapes();
    reposimmortals();
    terrshape();
    for (int c = 0; c <= lastcom(); c++)
        if (com[c].unr >= 0 && com[c].unr < MAXUNITS) itemcheck(com[c].unr, 2);
    // Clears the order field of the whole unit table, dead units included; the commanders' own
    // hostord is kept for the checks below.
    for (int u = 0; u <= lastunit(); u++) unit[u].order = 0;
    drowning();
    for (int c = 0; c <= lastcom(); c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp > 0) continue;
        // Heroes and gods keep their link to the body even when dead.
        if (ishero(c) || godunit(u)) continue;
        // Both sides are cut together, since body() relies on the two links agreeing.
        unit[u].cnr = -1;
        com[c].unr = -1;
    }
    for (int c = 0; c <= lastcom(); c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        int lnr = unit[u].lnr;
        if (lnr <= 0 || lnr >= MAXLANDS) continue;
        // Runs after drowning and unlinking, so only commanders still alive are checked.
        if (impossible(com[c].hostord, unit[u].owner, land[lnr])) rho(c);
    }
    // Comes after the check above, so a holder of the item gets this order whatever he had before.
    if (findench(EN_ARENA, 0, -1) >= 0)
        for (int c = 0; c <= lastcom(); c++)
            if (com[c].unr >= 0 && hasitem(c, ITEM_CHAMPIONSPRIZE)) com[c].hostord = ORD_DEATHMATCH;
    // Restores the fort value in every slot of the table, including those beyond nbrlands.
    for (landrec &l : land) l.fortdef = l.defence;
}
