/*
 * Carries out the commanders' move orders, fights the battles that follow and hunts for sneaking
 * commanders. host_move runs the steps in a fixed order: moves into a nation's own provinces,
 * meetings on the road, moves into other provinces, battles, then the flight of routed units. The
 * steps talk to each other through each commander's hostord and hosta1, so a step that finishes or
 * stops a move changes those fields to keep later steps from acting on it again. host_destealth
 * weighs a commander's stealth against the province's patrols and may start a battle of its own.
 */
#include "host/orders/movement.h"

#include <algorithm>
#include <vector>

#include "ai/strength.h"
#include "battle/damage/damage.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "host/battles/hostbattle.h"
#include "host/magic/rituals.h"
#include "battle/damage/shapes.h"
#include "core/rules/stealth.h"
#include "core/state/messages.h"

constexpr int PLACE_FLEEING = -10;
constexpr int MAXNBOR = 20;
constexpr int ORD_MOVE = 1;
constexpr int ORD_SNEAK = 2;
constexpr int ORD_PATROL = 3;
constexpr int ORD_UPRISING = 34;
constexpr int ORD_STORM = 31;
constexpr int ORD_BREAKSIEGE = 32;
constexpr int ORD_MOVEPATROL = 46;
constexpr int ORD_ATTACK = 47;
constexpr int EN_ASTRALEYE = 15;  // its nation's patrols see under its Sovrant

namespace {

// Provinces count from 1, so 0 means none; the MAXLANDS test bounds the index even if nbrlands is
// larger.
bool mapland(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }

// The commander's living body, or -1.
int livebody(int c)
{
    int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

// The link must hold both ways: a unit that names commander c is his body only if c names that
// unit back. Ordinary units fail this.
bool bodyof(int u, int c) { return c >= 0 && c < MAXCOMS && com[c].unr == u; }

bool moving(int order)
{
    return order == ORD_MOVE || order == ORD_SNEAK || order == ORD_MOVEPATROL || order == ORD_ATTACK;
}

bool flies(int u)
{
    int t = unit[u].type;
    return t >= 0 && t < MAXMONSTER && (monster[t].mflags & MF_FLYING);
}

// A destination a damaged world file may hold: never used as a province.
bool offmap(int c)
{
    const comrec &k = com[c];
    return k.hosta1 > 0 && !mapland(k.hosta1);
}

// The commander's body goes to lnr; the units of his squads follow, those
// in his province only (friendly) or wherever they stand (attack). A
// friendly move drops the squad of a unit that is elsewhere.
void march(int c, int lnr, bool everyone)
{
    int body = com[c].unr;
    // Read before the body moves, because the squads are compared with the province he is leaving.
    int from = unit[body].lnr;
    unit[body].lnr = int16_t(lnr);
    for (int32_t s : com[c].sqd) {
        if (s == -1) continue;
        forsquad(s, [&](int u) {
            // The body is already at its goal. Were it listed in a squad, a friendly move would
            // find it away from the old province and drop its squad.
            if (u == body) return;
            if (everyone || unit[u].lnr == from) unit[u].lnr = int16_t(lnr);
            else unit[u].snr = -1;
        });
    }
    stalelandlists();
}

// An attack raises the ill will between the two nations, as far as 5 at
// once and by one up to 75.
void sour(int a, int b)
{
    if (a < 0 || a >= MAXNATIONS || b < 0 || b >= MAXNATIONS) return;
    // Both directions rise together. A value of 0 or 3 becomes 5, 5 becomes 6 and 74 becomes 75;
    // negative values and those from 75 up stay as they are.
    for (int8_t *e : {&relations[a][b], &relations[b][a]})
        if (*e >= 0 && *e <= 74) *e = int8_t(std::max(*e + 1, 5));
}

void friendlymoves()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        int body = livebody(c);
        if (body < 0 || !moving(k.hostord)) continue;
        if (offmap(c)) {
            dbgprint("***** Warning: commander %d ordered to province %d, which the map does not have\n", c,
                     k.hosta1);
            continue;
        }
        // offmap lets 0 and negative destinations through, so they must be stopped here before
        // hosta1 indexes land.
        if (k.hosta1 <= 0 || land[k.hosta1].owner != unit[body].owner) continue;
        dbgprint("  friendly move: %s moving from %d to %d\n", k.name, unit[body].lnr, k.hosta1);
        march(c, k.hosta1, false);
        switch (k.hostord) {
        // A sneaker keeps his order but loses his destination, which makes attackmoves pass him
        // over. For the patrol, MOVEPATROLLED marks that he spent the turn moving, and
        // destealthstr does not count him.
        case ORD_SNEAK: k.hosta1 = 0; break;
        case ORD_MOVEPATROL:
            k.hostord = ORD_PATROL;
            k.hosta1 = MOVEPATROLLED;
            break;
        default: k.hostord = 0; break;
        }
    }
}

// Two armies on their way into each other's provinces may meet on the road.
// Commanders that may intercept are listed by where they stand and where
// they go, so that the pairs are found without a walk over all commanders
// for every one; the pairs come in the same order, each tested as it comes.
class Interception {
public:
    void run()
    {
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
            if (qualifies(c)) listed.push_back({key(unit[com[c].unr].lnr, com[c].hosta1), c});
        std::sort(listed.begin(), listed.end());
        for (int a = 0; a <= highestcom && a < MAXCOMS; a++) {
            if (!qualifies(a)) continue;
            int from = unit[com[a].unr].lnr, to = com[a].hosta1;
            auto [lo, hi] = range(to, from);
            // A lost meeting clears the order of a himself, so he is tested again before each
            // further opponent.
            for (auto it = lo; it != hi && qualifies(a); ++it) {
                int b = it->second;
                // The list is built once and never updated, while meet stops commanders as it
                // goes; an entry may therefore be out of date and is checked against the live
                // orders.
                if (!qualifies(b) || unit[com[b].unr].lnr != to || com[b].hosta1 != from) continue;
                int sa = comstr(a), sb = comstr(b);
                // Both strengths must beat their own draw, so strong armies meet more often; the
                // second draw is made only if the first succeeds. A pair that misses is tried
                // again when the outer loop reaches the other commander.
                if (rnd(350) < sa && rnd(350) < sb) meet(a, b, sa, sb);
            }
        }
    }

private:
    std::vector<std::pair<int, int>> listed;  // (where and whither, commander)

    // The goal is below MAXLANDS, so each pair of provinces has its own number and sorting groups
    // the commanders on the same road.
    static int key(int from, int to) { return from * MAXLANDS + to; }
    static bool qualifies(int c)
    {
        const comrec &k = com[c];
        return livebody(c) >= 0 && (k.hostord == ORD_MOVE || k.hostord == ORD_MOVEPATROL) && mapland(k.hosta1) &&
               mapland(unit[k.unr].lnr);
    }
    std::pair<std::vector<std::pair<int, int>>::iterator, std::vector<std::pair<int, int>>::iterator>
    range(int from, int to)
    {
        int k = key(from, to);
        // Commander numbers start at 0, so -1 sorts before them all: the bounds fall on the first
        // entry of this key and the first entry past it.
        auto lo = std::lower_bound(listed.begin(), listed.end(), std::make_pair(k, -1));
        auto hi = std::lower_bound(lo, listed.end(), std::make_pair(k + 1, -1));
        return {lo, hi};
    }
    void meet(int a, int b, int sa, int sb)
    {
        int rb = openroll(sb), ra = openroll(sa);
        // On equal rolls b loses.
        int loser = ra < rb ? a : b;
        // Copied first, because the loop below clears the loser's own hosta1 while the others are
        // still being compared with it.
        int from = unit[com[loser].unr].lnr, to = com[loser].hosta1;
        dbgprint("  Move interrupted from %d to %d\n", from, to);
        const landrec &l = land[from];
        // The whole column on the loser's road halts, not just the loser. It goes on patrol if the
        // province it stands in has a fort held by the province's owner, otherwise it is left
        // without orders.
        int stop = l.fort > 0 && l.castle == l.owner ? ORD_PATROL : 0;
        auto [lo, hi] = range(from, to);
        for (auto it = lo; it != hi; ++it) {
            comrec &k = com[it->second];
            if (!qualifies(it->second) || unit[k.unr].lnr != from || k.hosta1 != to) continue;
            k.hosta1 = 0;
            k.hostord = int8_t(stop);
        }
    }
};

void attackmoves()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        int body = livebody(c);
        if (body < 0 || !moving(k.hostord) || k.hosta1 <= 0 || offmap(c)) continue;
        int n = unit[body].owner, to = k.hosta1;
        // Moves into the nation's own provinces belong to friendlymoves.
        if (land[to].owner == n) continue;
        dbgprint("  attack move: %s moving from %d to %d\n", k.name, unit[body].lnr, to);
        if (k.hostord != ORD_SNEAK) sour(n, land[to].owner);
        march(c, to, true);
        // A sneaker enters without souring relations or besieging, and keeps his order for later.
        // Others facing a fort switch to ORD_BREAKSIEGE, so a moving patrol that meets one does
        // not become a patrol in host_move.
        if (k.hostord == ORD_SNEAK) k.hosta1 = 0;
        else if (land[to].fort > 0) k.hostord = ORD_BREAKSIEGE;
    }
}

// A report of the phase; when the store is full the phase says so once.
bool warnedfull = false;

int reportto(int n, int kind, int value)
{
    int m = newmsg(-1, n, kind, value);
    // A failure for a nation outside the range says nothing about the store, so it does not raise
    // the warning.
    if (m < 0 && n >= 0 && n < MAXNATIONS && !warnedfull) {
        dbgprint("***** Warning: the report store is full; reports of this phase are lost\n");
        warnedfull = true;
    }
    return m;
}

}  // namespace

void host_move()
{
    dbgprint("host: move\n");
    warnedfull = false;
    unitindexscope index;
    friendlymoves();
    Interception().run();
    attackmoves();
    // Moving patrols that friendlymoves did not finish become patrols only now, after interception
    // and attack have read their order.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].unr >= 0 && com[c].hostord == ORD_MOVEPATROL) {
            com[c].hostord = ORD_PATROL;
            com[c].hosta1 = MOVEPATROLLED;
        }
    terrshape();
    battlesweep();
    // These orders stay in place through the sweep and are cleared only afterwards. Sneak and
    // patrol orders survive.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int8_t &o = com[c].hostord;
        if (com[c].unr >= 0 && (o == ORD_MOVE || o == ORD_STORM || o == ORD_BREAKSIEGE || o == ORD_ATTACK)) o = 0;
    }
    fleeunits();
}

// Starts from the body's own stealth and lets his squads drag it down: a follower below 40 costs
// 100, one from 40 to 49 costs 1, and a stealthier one nothing. A body of 60 with followers of 45
// and 30 ends at 60 - 1 - 100 = -41.
int stealthstr(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "stealthstr: bad cnr");
    int body = com[cnr].unr;
    fatalif(body < 0 || body >= MAXUNITS, "stealthstr: bad cnr");
    int s = getstealth(body);
    if (com[cnr].hostord == ORD_UPRISING && getitemfx(cnr, UFX_SPY, 1) > 0) s -= 25;
    int n = unit[body].owner;
    forunitsin(unit[body].lnr, [&](int u) {
        if (u == body || unit[u].owner != n || unit[u].snr == -1 || squadcom(unit[u].snr) != cnr) return;
        int st = getstealth(u);
        if (st < 40) s -= 100;
        else if (st < 50) s -= 1;
    });
    dbgprint("  stealth str for %s = %d\n", com[cnr].name, s);
    return s;
}

// Adds up the owner's patrols in points and returns a twentieth, rounded toward zero. A patrolling
// commander counts double for precision and movement, his followers once. A walking commander with
// precision 10, movement 12 and no bonus gives 20 + 24 = 44, which alone returns 2.
int destealthstr(int lnr, int usedefence, bool *patroller)
{
    if (patroller) *patroller = false;
    int owner = land[lnr].owner, sum = 0;
    // The walk reads the commanders and writes none of them.
    squadcomstretch stretch;
    forunitsin(lnr, [&](int u) {
        const unitrec &r = unit[u];
        if (r.owner != owner) return;
        int patrol = getunitfx(u, UFX_PATROLBONUS, 1);
        if (bodyof(u, r.cnr)) {
            const comrec &k = com[r.cnr];
            if (k.hostord != ORD_PATROL || k.hosta1 == MOVEPATROLLED) return;
            sum += 2 * getprec(u) + (flies(u) ? 60 : 2 * getmaxap(u, 0)) + 20 * patrol;
            // Only a commander's body sets this; host_destealth uses it to choose between the
            // patrol and the militia report.
            if (patroller) *patroller = true;
            return;
        }
        int c = squadcom(r.snr);
        if (c < 0 || com[c].hostord != ORD_PATROL || com[c].hosta1 == MOVEPATROLLED) return;
        sum += getprec(u) + (flies(u) ? 30 : getmaxap(u, 0)) + 20 * patrol;
    });
    const landrec &l = land[lnr];
    // Defence counts from 10 up: 10 adds 20 points, or 1 in the result, and 25 adds 320, or 16.
    if (usedefence && l.defence >= 10) sum += 20 * l.defence - 180;
    int e = findench(EN_ASTRALEYE, -1, -1);
    // Worth 25 in the result, but only on top of some existing strength; it cannot create a search
    // by itself.
    if (e >= 0 && sum > 0 && l.sovnation == ench[e].nation && l.sovstr > 0) sum += 500;
    dbgprint("  destealth str in land %s = %d\n", l.name, sum / 20);
    return sum / 20;
}

void host_destealth()
{
    dbgprint("host: destealth\n");
    warnedfull = false;
    unitindexscope index;
    bool found = false;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int body = livebody(c);
        if (body < 0) continue;
        int lnr = unit[body].lnr, n = unit[body].owner;
        if (!mapland(lnr) || land[lnr].owner == n || land[lnr].castle == n) continue;
        int stealth = stealthstr(c) + openrolls(25, 2);
        bool patroller = false;
        int patrol = destealthstr(lnr, 1, &patroller);
        if (patrol > 0) patrol += openrolls(25, 2);
        // Unrest hampers the search by half its value, at most 50: 6 takes off 3, and 100 or more
        // takes off 50.
        if (land[lnr].unrest > 5) patrol -= std::min(land[lnr].unrest / 2, 50);
        // The search must be positive and strictly higher, so a tie leaves the commander hidden.
        if (!(stealth < patrol && patrol > 0)) continue;
        found = true;
        const char *where = land[lnr].name;
        dbgprint("  sneaking commander %s was found\n", com[c].name);
        int ms = reportto(n, MSG_BATTLE, 0);
        t2msg(ms, "%s was discovered and attacked in %s", com[c].name, where);
        int mo = reportto(land[lnr].owner, MSG_BATTLE, 0);
        if (patroller)
            t2msg(mo, "A sneaking enemy was discovered by a patrolling unit and shortly after we attacked with our "
                      "forces in %s.", where);
        else
            t2msg(mo, "A sneaking enemy was discovered by the local militia and shortly after we attacked with our "
                      "forces in %s.", where);
        // Cleared before the battle, so he no longer counts as sneaking when h_b runs.
        com[c].hostord = 0;
        int r = h_b(lnr, BATTLE_FIELD, 0, lnr);
        if (r == 0) dbgprint("Warning: no battle when discovering sneaker!!!\n");
        for (int m : {ms, mo}) {
            if (m < 0) continue;
            // The reports were opened before the outcome was known. With a battle they carry its
            // result and the province; without one they become province reports.
            mess[m].kind = int8_t(r == 0 ? MSG_LAND : MSG_BATTLE);
            mess[m].value[0] = r == 0 ? lnr : r;
            mess[m].value[1] = r == 0 ? 0 : lnr;
        }
    }
    if (found) fleeunits();
}

// Counts units by type, province and nation, where -1 stands for any. Unless countall is 1,
// stealthy units and illusions are left out.
int mc(int type, int lnr, int nation, int countall)
{
    int n = 0;
    auto count = [&](int u) {
        const unitrec &r = unit[u];
        fatalif(r.type < 0, "mc: bad m");
        if ((type != -1 && r.type != type) || (nation != -1 && r.owner != nation)) return;
        if (countall != 1 && (isstealthy(u) || (r.type < MAXMONSTER && (monster[r.type].mflags & MF_ILLUSION))))
            return;
        n++;
    };
    if (lnr >= 0 && lnr < MAXLANDS) {
        forunitsin(lnr, count);
        return n;
    }
    // Reached for -1 and for special places such as PLACE_FLEEING, which are not provinces; here
    // the dead must be filtered out by hand.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && (lnr == -1 || unit[u].lnr == lnr)) count(u);
    return n;
}

void battlesweep()
{
    unitindexscope index;
    bool up = rnd(2) != 0;
    for (int i = 1; i <= nbrlands && i < MAXLANDS; i++) {
        int lnr = up ? i : nbrlands + 1 - i;
        // A province is fought over until h_b returns 0, so several battles may follow one another
        // there.
        while (h_b(lnr, BATTLE_FIELD, 1, lnr) != 0) {
        }
    }
    // Storming waits until the field battles of all provinces are over, and runs upward whatever
    // the draw was.
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++)
        while (h_b(lnr, BATTLE_STORM, 1, lnr) != 0) {
        }
}

void fleeunits()
{
    dbgprint("host: fleeunits\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != PLACE_FLEEING) continue;
        int from = r.a1;
        int ways[MAXNBOR], count = 0;
        if (mapland(from))
            for (int i = 0; i < MAXNBOR && geo[from].nbor[i] > 0; i++)
                if (mayretreat(u, geo[from].nbor[i])) ways[count++] = geo[from].nbor[i];
        // Drawn before the list is checked, so a unit with nowhere to go makes this call too.
        int pick = rnd(count);
        int c = bodyof(u, r.cnr) ? r.cnr : -1;
        // Whether he escapes or dies, a routed commander loses his order; for an ordinary unit c
        // is -1 and its commander's order stands.
        if (c >= 0) com[c].hostord = 0;
        if (count > 0) {
            r.lnr = int16_t(ways[pick]);
            r.order = 0;
            r.a1 = 0;
            stalelandlists();
            continue;
        }
        if (c >= 0) t2msg(reportto(r.owner, MSG_PLAIN, 0), "%s died when retreating into enemy territory.", com[c].name);
        dbgprint("  broken unit %d has been killed (nowhere to run)\n", u);
        killunit(u);
    }
}
