/*
 * Keeps track of which units and which commander belong to a squad, and makes the squads a battle
 * needs. Queries go through squadwalk, which follows sorted lists between squadindexbuild and
 * squadindexclear and scans the unit table otherwise. Code that changes a unit's snr during a
 * battle has to call squadnote afterwards, or the lists miss the unit. squadcom remembers its
 * answers, and mksqdsizes records the largest size each squad has reached.
 */
#include "core/rules/squads.h"

#include <cstring>

#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/state/kingdoms.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"

sqdsizetabrec sqdsizetab;
// Highest row of sqdsizetab ever filled since clearsqdsizes. It is not lowered when rows empty, so
// walks up to it must skip rows with squad -1.
int hsm = -1;

// The battle orders a squad's units are read or left with (the codes of
// battle/round/orders.h).
constexpr int ORD_BROKEN = 5, ORD_GUARD = 8;
constexpr int BLOODSLAVE = 326;
constexpr int BATTLESQUADS = 200;  // the player block squads made for a battle come from
constexpr int NSQUADIDS = (SQUADNATIONS + 1) * SQUADSPERNATION;

// The last answer of squadcom.
static int lastsqd = -1;
static int lastcom = -1;

static int linkof(int cnr, int sqd)
{
    for (int k = 0; k < 5; k++)
        if (com[cnr].sqd[k] == sqd) return k;
    return -1;
}

// Forgets only the last answer. The walks of an open stretch stay until a new outermost stretch
// begins.
void squadcomreset() { lastsqd = lastcom = -1; }

// The walks of the open stretch: squad, commander (or -1) and link.
namespace {
struct walked {
    int32_t sqd, c, k;
};
// Squads beyond this number are still answered, but each query walks the commanders again.
constexpr size_t MAXWALKED = 64;
walked walks[MAXWALKED];
size_t nwalks = 0;
int stretches = 0;
}  // namespace

squadcomstretch::squadcomstretch()
{
    // Stretches may nest: only the outermost one empties the list. Stored walks are not checked
    // again, so links between commanders and squads should not change while a stretch is open.
    if (stretches++ == 0) nwalks = 0;
}

squadcomstretch::~squadcomstretch() { stretches--; }

int squadcom(int sqd, int *link)
{
    if (link) *link = -1;
    if (sqd == -1) return -1;
    int c = -1, k = -1;
    // The remembered commander is tested again, so one who was freed or lost the squad does not
    // give a stale answer.
    if (sqd == lastsqd && lastcom >= 0 && lastcom < MAXCOMS && !comfree(lastcom))
        k = linkof(lastcom, sqd);
    if (k >= 0) {
        c = lastcom;
    } else {
        bool known = false;
        if (stretches > 0)
            for (size_t i = 0; i < nwalks && !known; i++)
                if (walks[i].sqd == sqd) {
                    c = walks[i].c;
                    k = walks[i].k;
                    known = true;
                }
        if (!known) {
            for (int i = 0; i <= highestcom && i < MAXCOMS; i++) {
                if (comfree(i)) continue;
                k = linkof(i, sqd);
                if (k >= 0) {
                    c = i;
                    break;
                }
            }
            // A search that found nobody is stored too, as commander -1, and spares the full walk
            // next time.
            if (stretches > 0 && nwalks < MAXWALKED) walks[nwalks++] = {sqd, c, c < 0 ? -1 : k};
        }
        if (c < 0) return -1;
        lastsqd = sqd;
        lastcom = c;
    }
    if (link) *link = k;
    return c;
}

static bool member(int u, int sqd) { return unit[u].hp > 0 && unit[u].snr == sqd; }
static bool inbattle(int u) { return unit[u].hp > 0 && unit[u].lnr == batland; }

// During a battle the units of each squad are listed, lowest number first,
// so that a squad's queries visit its units only. A list may hold a unit
// that has left the squad since; every walk tests membership. Between
// battles the queries scan the unit table.
static bool validsqd(int s);
namespace {
struct sqnode {
    int32_t unr, next, sqd;
};
// A unit that changes squad gets a further node while its old one stays, so there is room for more
// nodes than units.
constexpr int MAXSQNODES = 2 * MAXUNITS;
sqnode sqnodes[MAXSQNODES];
int nsqnodes = 0;
bool sqindexed = false;
}  // namespace
static int32_t sqhead[(SQUADNATIONS + 1) * SQUADSPERNATION];
static int32_t sqtail[(SQUADNATIONS + 1) * SQUADSPERNATION];

static void sqinsert(int u, int s)
{
    if (nsqnodes >= MAXSQNODES) {
        // More joins than the lists can hold: the queries scan again.
        sqindexed = false;
        return;
    }
    // link points at the field that will lead to the new node, so the head and the middle of a
    // list need no separate cases. Starting at the tail when its number is lower makes adding in
    // rising order quick.
    int32_t *link = &sqhead[s];
    if (sqtail[s] >= 0 && sqnodes[sqtail[s]].unr < u) link = &sqnodes[sqtail[s]].next;
    while (*link >= 0 && sqnodes[*link].unr < u) link = &sqnodes[*link].next;
    // A unit that comes back to a squad finds its old node, so no walk visits it twice.
    if (*link >= 0 && sqnodes[*link].unr == u) return;
    int n = nsqnodes++;
    sqnodes[n] = {u, *link, s};
    *link = n;
    if (sqnodes[n].next < 0) sqtail[s] = n;
}

void squadindexclear()
{
    // Every node knows its squad, so only the heads and tails in use are reset, not the whole
    // arrays.
    for (int i = 0; i < nsqnodes; i++) sqhead[sqnodes[i].sqd] = sqtail[sqnodes[i].sqd] = -1;
    nsqnodes = 0;
    sqindexed = false;
}

void squadindexbuild()
{
    static bool first = true;
    // The arrays start out as 0, which is a valid node number, so they need -1 once before the
    // first use.
    if (first) {
        for (int32_t &h : sqhead) h = -1;
        for (int32_t &t : sqtail) t = -1;
        first = false;
    }
    squadindexclear();
    // Set before filling, because sqinsert may switch it off again when the nodes run out.
    sqindexed = true;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && validsqd(unit[u].snr)) sqinsert(u, unit[u].snr);
}

void squadnote(int u)
{
    if (!sqindexed || u < 0 || u >= MAXUNITS || !validsqd(unit[u].snr)) return;
    sqinsert(u, unit[u].snr);
}

int squadwalk(int sqd, int *cursor)
{
    // Callers start with the cursor at -1 and pass it back unchanged until the result is negative.
    if (sqd == -1) return -1;
    if (!sqindexed || !validsqd(sqd)) {
        for (int u = *cursor + 1; u <= highestunit && u < MAXUNITS; u++)
            if (member(u, sqd)) return *cursor = u;
        return *cursor = -1;
    }
    // The cursor is the node last returned, or -1 at the start (stored as
    // -2 - node so that it cannot be taken for a unit number).
    int n = *cursor == -1 ? sqhead[sqd] : sqnodes[-2 - *cursor].next;
    for (; n >= 0; n = sqnodes[n].next) {
        if (!member(sqnodes[n].unr, sqd)) continue;
        *cursor = -2 - n;
        return sqnodes[n].unr;
    }
    return -1;
}

int squadcount(int sqd)
{
    if (sqd == -1) return -1;
    int n = 0;
    for (int c = -1, u = squadwalk(sqd, &c); u >= 0; u = squadwalk(sqd, &c)) n++;
    return n;
}

int squadsize(int sqd)
{
    int n = 0;
    if (!sqindexed) {
        forsquad(sqd, [&](int u) { n += monster[unit[u].type].size; });
        return n;
    }
    for (int c = -1, u = squadwalk(sqd, &c); u >= 0; u = squadwalk(sqd, &c)) n += monster[unit[u].type].size;
    return n;
}

int squadfirst(int sqd)
{
    if (!sqindexed) {
        int first = -1;
        forsquad(sqd, [&](int u) {
            if (first < 0) first = u;
        });
        return first;
    }
    int c = -1;
    return squadwalk(sqd, &c);
}

int squadrandom(int sqd)
{
    // Only the first 20 members in the battle province can be drawn; in a larger squad those with
    // higher numbers are left out.
    int pick[20], n = 0;
    for (int c = -1, u = squadwalk(sqd, &c); u >= 0 && n < 20; u = squadwalk(sqd, &c))
        if (unit[u].lnr == batland) pick[n++] = u;
    // One draw, also for an empty squad.
    int r = rnd(n);
    return n > 0 ? pick[r] : -1;
}

int squadmorale(int sqd)
{
    long sum = 0, n = 0;
    for (int c = -1, u = squadwalk(sqd, &c); u >= 0; u = squadwalk(sqd, &c)) {
        int m = getmaxmorale(u);
        // The cap keeps a raging unit, whose morale is 99, from lifting the mean of the whole
        // squad too far.
        sum += m > 35 ? 35 : m;
        n++;
    }
    if (n == 0) return 0;
    // Half up, also for a negative mean.
    long num = 2 * sum + n, den = 2 * n;
    // Units with 12 and 13 give 52 / 4 = 13. A sum of -25 over two units gives -(51 / 4) = -12,
    // since plain division would truncate toward 0.
    return int(num >= 0 ? num / den : -((-num + den - 1) / den));
}

int sidehp(int player)
{
    int hp = 0;
    // Units with the broken order still stand in the battle but do not count for their side.
    for (int u : battleunits())
        if (inbattle(u) && unit[u].owner == player && unit[u].order != ORD_BROKEN) hp += unit[u].hp;
    return hp;
}

int sqdmaxprob(int sqd)
{
    if (sqd == -1) return -1;
    // Starting from 0, the answer is never negative for a real squad, even if all its values are.
    int m = 0;
    for (int c = -1, u = squadwalk(sqd, &c); u >= 0; u = squadwalk(sqd, &c))
        if (unit[u].mprob > m) m = unit[u].mprob;
    return m;
}

void sqdclearprob(int sqd)
{
    if (sqd == -1) return;
    for (int c = -1, u = squadwalk(sqd, &c); u >= 0; u = squadwalk(sqd, &c)) unit[u].mprob = 0;
}

void sqdaddprob(int sqd, int amount)
{
    if (sqd == -1) return;
    for (int c = -1, u = squadwalk(sqd, &c); u >= 0; u = squadwalk(sqd, &c)) {
        int v = unit[u].mprob + amount;
        // The sum is formed in int and then held to the 16 bits of the field, so it cannot wrap
        // round.
        unit[u].mprob = (int16_t)(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
    }
}

void clearsqdsizes()
{
    for (sqdsizerec &r : sqdsizetab.row) r = {-1, 0};
    hsm = -1;
}

// Living units in the battle per squad number, counted in one pass; the
// entries touched are put back to 0 afterwards.
static int32_t sqdcnt[NSQUADIDS];
static uint8_t sqdseen[NSQUADIDS];

static bool validsqd(int s) { return s >= 0 && s < NSQUADIDS; }

void mksqdsizes()
{
    // Four steps that depend on their order: count, update the known rows, add rows for new
    // squads, and clear the counters for the next call.
    for (int u : battleunits())
        if (inbattle(u) && validsqd(unit[u].snr)) sqdcnt[unit[u].snr]++;
    for (int i = 0; i <= hsm; i++) {
        sqdsizerec &r = sqdsizetab.row[i];
        if (r.sqd == -1) continue;
        int n = validsqd(r.sqd) ? sqdcnt[r.sqd] : 0;
        // A squad with nobody left gives up its row, which a new squad may take in the same call.
        // Should it return later, its full size starts afresh.
        if (n == 0) {
            r.sqd = -1;
            continue;
        }
        // The full size only rises: a squad of 10 cut down to 6 keeps 10, and one that grows to 12
        // gets 12.
        if (n > r.fullss) r.fullss = n;
        sqdseen[r.sqd] = 1;
    }
    int next = 0;
    for (int u : battleunits()) {
        if (!inbattle(u)) continue;
        int s = unit[u].snr;
        if (!validsqd(s) || sqdseen[s]) continue;
        while (next < MAXSQDSIZES && sqdsizetab.row[next].sqd != -1) next++;
        // With the table full the remaining squads get no row, and getfullss answers 0 for them.
        if (next >= MAXSQDSIZES) break;
        sqdsizetab.row[next] = {s, sqdcnt[s]};
        sqdseen[s] = 1;
        if (next > hsm) hsm = next;
        dbgprint2("Create squad size for %d (=%d) hsm%d\n", s, sqdcnt[s], hsm);
    }
    // All battle units are visited here, also those that were not counted, so every counter
    // touched above returns to 0.
    for (int u : battleunits()) {
        int s = unit[u].snr;
        if (validsqd(s)) sqdcnt[s] = 0, sqdseen[s] = 0;
    }
}

int getfullss(int sqd)
{
    // Units without a squad count as a squad of one. A squad that has no row gives 0.
    if (sqd == -1) return 1;
    for (int i = 0; i <= hsm; i++)
        if (sqdsizetab.row[i].sqd == sqd) return sqdsizetab.row[i].fullss;
    return 0;
}

static bool ownbody(int u) { return unit[u].cnr >= 0 && unit[u].cnr < MAXCOMS && com[unit[u].cnr].unr == u; }

void cms(int player)
{
    int sqd = newsquad(BATTLESQUADS);
    fatalif(sqd < 0, "cms failed");
    // Gathers the player's living units without a squad into the new one. Bodies of commanders are
    // left out and keep snr -1.
    for (int u : battleunits())
        if (inbattle(u) && unit[u].owner == player && unit[u].snr == -1 && !ownbody(u)) {
            unit[u].snr = sqd;
            squadnote(u);
        }
}

void css(int player)
{
    fatalif(player < 0 || player >= MAXKINGDOMS, "css: bad player");
    // Under water no slaves appear, and the commanders keep their count in gems[7].
    if (btlstate.underwater) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        if (b < 0 || b >= MAXUNITS || !inbattle(b) || unit[b].owner != player) continue;
        int n = com[c].gems[7];
        if (n <= 0) continue;
        // Each commander gets a separate squad for his slaves. It is not entered among his own
        // links, so squadcom does not lead from it to him; a1 of each slave holds the number of
        // his body.
        int sqd = newsquad(BATTLESQUADS);
        for (int i = 0; i < n; i++) {
            int u = makeunit(BLOODSLAVE, player);
            if (u < 0) continue;
            unit[u].lnr = unit[u].home = (int16_t)batland;
            unit[u].snr = sqd;
            squadnote(u);
            unit[u].order = ORD_GUARD;
            unit[u].a1 = b;
        }
        // The whole count is used up, even when makeunit failed for some.
        com[c].gems[7] = 0;
    }
}

int nt2c(int cnr, int mnr, int count)
{
    if (cnr < 0 || mnr < 0 || count <= 0) return -1;
    fatalif(cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "nt2c: bad unr");
    int b = com[cnr].unr;
    int sqd = newsquad(BATTLESQUADS);
    int k = 0;
    while (k < 5 && com[cnr].sqd[k] != -1) k++;
    // The new squad takes the first free link. When all five are in use the units join the
    // commander's first squad instead, and that number is returned.
    if (k < 5) com[cnr].sqd[k] = sqd;
    else sqd = com[cnr].sqd[0];
    for (int i = 0; i < count; i++) {
        int u = makeunit(mnr, unit[b].owner);
        if (u < 0) continue;
        unit[u].tmp = 1;
        unit[u].snr = sqd;
        // The squad number has to be set first, since squadnote files the unit under its current
        // snr.
        squadnote(u);
        unit[u].lnr = unit[u].home = unit[b].lnr;
        unit[u].hp = (int16_t)getmaxhp(u);
    }
    return sqd;
}
