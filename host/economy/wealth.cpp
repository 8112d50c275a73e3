#include "host/economy/wealth.h"

#include <climits>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/rules/building.h"
#include "core/rules/players.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/gemcosts.h"
#include "core/state/messages.h"
#include "host/driver/intake.h"

int valuebefore[80];

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
// The kinds a nation holds besides gold: gems of the eight paths (7 is
// blood slaves) and holy gems, as the treasury counts them.
constexpr int KINDS = 9;
constexpr int SLAVES = 7, HOLY = 8, ASTRAL = 4;
// What the check values at nothing: blood slaves and holy gems.
static bool unvalued(int k) { return k == SLAVES || k == HOLY; }

static int atleast(int a, int b) { return a > b ? a : b; }

// What the commander's order holds back: gems by kind into gems, gold
// returned. An order whose gems are recorded counts the larger of that
// and its price, since cancelling it gives back what is recorded.
static int spelllimit = 0;

static long long reserve(int cnr, long long *gems)
{
    const comrec &c = com[cnr];
    int n = unit[c.unr].owner;
    int lnr = unit[c.unr].lnr;
    switch (c.hostord) {
    case 5:
        if (c.hosta1 >= 0 && c.hosta1 <= 7) gems[c.hosta1] += traincost(cnr, c.hosta1);
        return 0;
    case 9:
        if (c.hosta1 > 0 && c.hosta1 < spelllimit) {
            int p = spell[c.hosta1].path[0];
            // What the order holds is what was paid: a magic site may
            // lower the price, an item's ritual costs nothing.
            if (p >= 0 && p <= 7) gems[p] += c.hosta2 > 0 ? c.hosta2 : 0;
        }
        return 0;
    case 11:
        if (c.hosta1 > 0 && c.hosta1 < MAXITEM) {
            const itemrow &r = item[c.hosta1];
            if (r.mainpath >= 0 && r.mainpath <= 7) gems[r.mainpath] += atleast(forgecost(cnr, c.hosta1, 0), c.hosta2);
            if (r.secondarypath >= 0 && r.secondarypath <= 7)
                gems[r.secondarypath] += atleast(forgecost(cnr, c.hosta1, 1), c.hosta3);
        }
        return 0;
    case 15:
        gems[4] += c.hosta2 > 0 ? c.hosta2 : 0;
        return 0;
    case 18:
        return labcost(n);
    case 19:
        return templecost(n);
    case 20:
        // A fortress already being built was paid for in an earlier turn.
        if (lnr >= 1 && lnr <= nbrlands && land[lnr].fort >= 0) return fortcost(n, forttype(n, lnr));
        return 0;
    default:
        return 0;
    }
}

static bool livingcom(int n, int c)
{
    if (comfree(c) || com[c].unr >= MAXUNITS) return false;
    const unitrec &u = unit[com[c].unr];
    return u.hp > 0 && u.owner == n;
}

// What the order holds back: gold, and gems of each kind in gems.
static long long reserved(int c, long long *gems)
{
    for (int k = 0; k < KINDS; k++) gems[k] = 0;
    long long gold = reserve(c, gems);
    // The monthly ritual holds its gems in the order, as kdv counts them.
    const comrec &r = com[c];
    if (r.hostord == 60 && r.hosta1 > 0 && r.hosta1 < spelllimit) {
        int p = spell[r.hosta1].path[0];
        if (p >= 0 && p <= 7) gems[p] += r.hosta2 > 0 ? r.hosta2 : 0;
    }
    return gold;
}

static int giftkind(const pmessrec &p)
{
    if (p.type >= PM_GEMS && p.type < PM_SLAVES) return p.type - PM_GEMS;
    if (p.type == PM_SLAVES) return SLAVES;
    return -1;
}

static bool gift(const pmessrec &p) { return p.target != -1 && p.amount > 0 && (p.type == PM_GOLD || giftkind(p) >= 0); }

int hostvalue(int n)
{
    long long gems[8] = {}, gold = 0;
    spelllimit = countspells();
    for (int c = 0; c <= highestcom; c++)
        if (livingcom(n, c)) gold += reserve(c, gems);
    for (int l = 1; l <= nbrlands; l++) {
        // Each point of defence costs its new level: d points cost 1 + 2 + ... + d.
        int d = land[l].defence;
        if (land[l].owner == n && d > 0) gold += d * (d + 1) / 2;
    }
    for (int s = 0; s < NPMESS; s++) {
        const pmessrec &p = pmess[n][s];
        if (p.target == -1 || p.amount <= 0) continue;
        if (p.type == PM_GOLD) gold += p.amount;
        if (p.type >= PM_GEMS && p.type < PM_SLAVES) gems[p.type - PM_GEMS] += p.amount;
    }
    int more[8];
    for (int p = 0; p < 8; p++) more[p] = int(gems[p] > INT_MAX / 64 ? INT_MAX / 64 : gems[p]);
    long long v = (long long)kdvwith(n, more) + gold;
    return int(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

// What the nation holds of each kind, gifts apart: its treasury, the gems
// its living commanders carry and what their orders hold back.
static void holdings(int n, long long *held)
{
    spelllimit = countspells();
    for (int k = 0; k < KINDS; k++) held[k] = kingdom[n].treasury[k];
    for (int c = 0; c <= highestcom; c++) {
        if (!livingcom(n, c)) continue;
        long long gems[KINDS];
        reserved(c, gems);
        for (int k = 0; k < KINDS; k++) held[k] += com[c].gems[k] + gems[k];
    }
}

static void gifts(int n, long long *given)
{
    for (int k = 0; k < KINDS; k++) given[k] = 0;
    for (const pmessrec &p : pmess[n])
        if (gift(p) && giftkind(p) >= 0) given[giftkind(p)] += p.amount;
}

// The world as hosting read it, before any orders file: what each nation
// held and what of it the orders may change.
struct orderrec {
    int8_t hostord;
    int32_t hosta1, hosta2, hosta3, hosta4;
};
struct worldkingdom {
    bool checked;  // its orders file goes through the check
    long long held[KINDS];
    int32_t gold;
    int16_t treasury[9];
    int16_t bid[5], bidlnr[5];
};
struct worldland {
    int8_t defence;
    int16_t ncque, cque, nuque;
    int16_t uque[100];
};
static worldkingdom world[80];
static int8_t worldgems[MAXCOMS][9];
static orderrec worldorder[MAXCOMS];
static worldland worldlands[MAXLANDS];

static orderrec orderof(const comrec &c) { return {c.hostord, c.hosta1, c.hosta2, c.hosta3, c.hosta4}; }
static bool sameorder(const orderrec &a, const orderrec &b)
{
    return a.hostord == b.hostord && a.hosta1 == b.hosta1 && a.hosta2 == b.hosta2 && a.hosta3 == b.hosta3 &&
           a.hosta4 == b.hosta4;
}
static void setorder(comrec &c, const orderrec &o)
{
    c.hostord = o.hostord;
    c.hosta1 = o.hosta1;
    c.hosta2 = o.hosta2;
    c.hosta3 = o.hosta3;
    c.hosta4 = o.hosta4;
}

void storevalues()
{
    for (int n = 0; n < 80; n++) {
        int ctrl = kingdom[n].controller;
        worldkingdom &w = world[n];
        w.checked = ctrl == CTRL_HUMAN || (ctrl == CTRL_COMPUTER && settings.comptrn);
        valuebefore[n] = w.checked ? hostvalue(n) : 0;
        if (!w.checked) continue;
        holdings(n, w.held);
        w.gold = kingdom[n].gold;
        memcpy(w.treasury, kingdom[n].treasury, sizeof w.treasury);
        memcpy(w.bid, kingdom[n].bid, sizeof w.bid);
        memcpy(w.bidlnr, kingdom[n].bidlnr, sizeof w.bidlnr);
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        memcpy(worldgems[c], com[c].gems, sizeof worldgems[c]);
        worldorder[c] = orderof(com[c]);
    }
    for (int l = 1; l <= nbrlands; l++) {
        const landrec &r = land[l];
        worldland &w = worldlands[l];
        w.defence = r.defence;
        w.ncque = r.ncque;
        w.cque = r.cque;
        w.nuque = r.nuque;
        memcpy(w.uque, r.uque, sizeof w.uque);
    }
}

// The nation's commanders carry of kind k (all kinds with k < 0) what the
// world had them carry.
static void restoregems(int n, int k)
{
    for (int c = 0; c <= highestcom; c++) {
        if (comfree(c) || com[c].unr >= MAXUNITS || unit[com[c].unr].owner != n) continue;
        if (k < 0) memcpy(com[c].gems, worldgems[c], sizeof com[c].gems);
        else com[c].gems[k] = worldgems[c][k];
    }
}

// Orders of the file that hold back gold (k < 0) or gems of kind k, other
// than the world's, give way to the world's.
static void restoreorders(int n, int k)
{
    for (int c = 0; c <= highestcom; c++) {
        if (!livingcom(n, c) || sameorder(orderof(com[c]), worldorder[c])) continue;
        long long gems[KINDS];
        long long gold = reserved(c, gems);
        bool holds = false;
        for (int j = 0; j < KINDS; j++) holds = holds || (gems[j] > 0 && (k < 0 || j == k));
        if (k < 0 && gold > 0) holds = true;
        if (holds) setorder(com[c], worldorder[c]);
    }
}

static const char *const kindnames[KINDS] = {"fire gems", "air gems",   "water gems",   "earth gems", "astral pearls",
                                             "death gems", "nature gems", "blood slaves", "holy gems"};

// What the check values at nothing never rises through the file: the
// nation keeps of it what the world held.
static void checkunvalued(int n)
{
    for (int k = 0; k < KINDS; k++) {
        if (!unvalued(k)) continue;
        long long held[KINDS];
        holdings(n, held);
        if (held[k] <= world[n].held[k]) continue;
        dbgprint("***** Warning: nation %d (%s) would hold %lld %s where it held %lld; they stay as they were\n", n,
                 nation[n].name, held[k], kindnames[k], world[n].held[k]);
        kingdom[n].treasury[k] = world[n].treasury[k];
        restoregems(n, k);
        holdings(n, held);
        if (held[k] > world[n].held[k]) restoreorders(n, k);
    }
}

// Whether what the nation holds and gives of the seven gem kinds could
// come from what it held: the one way a kind grows in a turn is alchemy,
// two astral pearls for a gem of another kind and two gems of another kind
// for a pearl.
static bool explained(const long long *held, const long long *given, const long long *before)
{
    long long made = 0, freed = 0, astral = 0;
    for (int k = 0; k < 7; k++) {
        long long e = held[k] + given[k] - before[k];
        if (k == ASTRAL) astral = e;
        else if (e > 0) made += e;
        else freed -= e;
    }
    return 2 * astral + 4 * made <= freed;
}

// No gift gives more of a kind than the nation held: with the gifts, what
// it holds after its orders must come from what it held. Otherwise the
// last gifts of a kind it would have more of are not sent.
static void dropgift(int n, int s)
{
    pmessrec &p = pmess[n][s];
    dbgprint("***** Warning: message %d of nation %d dropped (%d %s the nation did not hold)\n", s, n, p.amount,
             kindnames[giftkind(p)]);
    p.target = -1;
}

static void checkgifts(int n)
{
    long long held[KINDS], given[KINDS];
    holdings(n, held);
    const long long *before = world[n].held;
    gifts(n, given);
    for (int s = NPMESS - 1; s >= 0 && held[SLAVES] + given[SLAVES] > before[SLAVES]; s--) {
        const pmessrec &p = pmess[n][s];
        if (!gift(p) || giftkind(p) != SLAVES) continue;
        given[SLAVES] -= p.amount;
        dropgift(n, s);
    }
    for (int s = NPMESS - 1; s >= 0 && !explained(held, given, before); s--) {
        const pmessrec &p = pmess[n][s];
        int k = gift(p) ? giftkind(p) : -1;
        if (k < 0 || k == SLAVES || held[k] + given[k] <= before[k]) continue;
        given[k] -= p.amount;
        dropgift(n, s);
    }
}

// The file's treasury (gold and resources), gems, defence and gifts stay
// as the world had them; with more, its bids, recruitment queues and the
// orders that hold back wealth too. What the file paid for what is undone
// comes back with the gold.
static void restorewealth(int n, bool more)
{
    kingdomrec &k = kingdom[n];
    k.gold = world[n].gold;
    memcpy(k.treasury, world[n].treasury, sizeof k.treasury);
    restoregems(n, -1);
    for (int l = 1; l <= nbrlands; l++)
        if (land[l].owner == n) land[l].defence = worldlands[l].defence;
    for (pmessrec &p : pmess[n])
        if (gift(p)) p.target = -1;
    if (!more) return;
    memcpy(k.bid, world[n].bid, sizeof k.bid);
    memcpy(k.bidlnr, world[n].bidlnr, sizeof k.bidlnr);
    for (int l = 1; l <= nbrlands; l++) {
        landrec &r = land[l];
        if (r.owner != n) continue;
        const worldland &w = worldlands[l];
        r.ncque = w.ncque;
        r.cque = w.cque;
        r.nuque = w.nuque;
        memcpy(r.uque, w.uque, sizeof r.uque);
    }
    restoreorders(n, -1);
}

void wealthcheck()
{
    if (gameinfo.options & OPT_NOCHEATCHECK) return;
    for (int n = 0; n < 80; n++) {
        if (!world[n].checked || !played[n]) continue;
        checkunvalued(n);
        checkgifts(n);
        long long gain = (long long)hostvalue(n) - valuebefore[n];
        if (gain <= 0) continue;
        for (int k = 0; k < 80; k++) {
            int m = newmsg(-1, k, MSG_PLAIN, 0);
            t2msg(m,
                  "Message from Host\n\n%s had an unexplainable increase of wealth this turn. This could be caused "
                  "by cheating.",
                  nation[n].name);
        }
        // What the nation cannot pay for is not taken.
        long long gold = kingdom[n].gold > 0 ? kingdom[n].gold : 0;
        if (gain > gold) {
            restorewealth(n, false);
            long long left = (long long)hostvalue(n) - valuebefore[n];
            bool more = left > (kingdom[n].gold > 0 ? kingdom[n].gold : 0);
            if (more) {
                restorewealth(n, true);
                left = (long long)hostvalue(n) - valuebefore[n];
            }
            dbgprint("***** Warning: nation %d (%s) would gain wealth worth %lld gold holding %lld gold: its "
                     "treasury, gems, defence and gifts%s stay as they were\n",
                     n, nation[n].name, gain, gold, more ? ", bids, recruitment and orders that hold back wealth" : "");
            gain = left;
        }
        if (gain <= 0) continue;
        long long after = kingdom[n].gold - gain;
        kingdom[n].gold = int32_t(after < 0 ? 0 : after);
    }
}
