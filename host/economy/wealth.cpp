#include "host/economy/wealth.h"

#include <climits>

#include "core/base/dbg.h"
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

int valuebefore[80];

constexpr int CTRL_HUMAN = 1;

static int atleast(int a, int b) { return a > b ? a : b; }

// What the commander's order holds back: gems by path into gems, gold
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

int hostvalue(int n)
{
    long long gems[8] = {}, gold = 0;
    spelllimit = countspells();
    for (int c = 0; c <= highestcom; c++) {
        if (comfree(c) || com[c].unr >= MAXUNITS) continue;
        const unitrec &u = unit[com[c].unr];
        if (u.hp > 0 && u.owner == n) gold += reserve(c, gems);
    }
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

void storevalues()
{
    for (int n = 0; n < 80; n++) valuebefore[n] = kingdom[n].controller == CTRL_HUMAN ? hostvalue(n) : 0;
}

void wealthcheck()
{
    if (gameinfo.options & OPT_NOCHEATCHECK) return;
    for (int n = 0; n < 80; n++) {
        if (kingdom[n].controller != CTRL_HUMAN) continue;
        long long gain = (long long)hostvalue(n) - valuebefore[n];
        if (gain <= 0) continue;
        for (int k = 0; k < 80; k++) {
            int m = newmsg(-1, k, MSG_PLAIN, 0);
            t2msg(m,
                  "Message from Host\n\n%s had an unexplainable increase of wealth this turn. This could be caused "
                  "by cheating.",
                  nation[n].name);
        }
        long long gold = kingdom[n].gold - gain;
        kingdom[n].gold = int32_t(gold < 0 ? 0 : gold);
    }
}
