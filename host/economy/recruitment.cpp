#include "host/economy/recruitment.h"

#include <algorithm>
#include <vector>

#include "core/base/dbg.h"
#include "core/content/monster.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/bodies/ageing.h"

// The recruiting flag is up while the phase runs and down on every way out.
struct recruitingflag {
    recruitingflag() { recruiting = 1; }
    ~recruitingflag() { recruiting = 0; }
};

static int16_t clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

static const char *typename_(int t) { return t >= 0 && t < MAXMONSTER ? monster[t].name : ""; }

// The queued commander, if the province can pay for him. False when he is
// too dear: then the province recruits nothing more this turn.
static bool recruitcom(int lnr, int r, std::vector<int> &made)
{
    landrec &l = land[lnr];
    while (l.ncque > 0) {
        int cost = monrescost(l.cque);
        if (l.recres < cost) return false;
        int c = newcom(l.cque, r);
        if (c >= 0) {
            unitrec &b = unit[com[c].unr];
            b.lnr = b.home = int16_t(lnr);
            made.push_back(com[c].unr);
            dbgprint("  new com %s in %s (%d)\n", com[c].name, l.name, lnr);
        }
        // A commander who could not be made still takes his place and price.
        l.ncque--;
        l.recres = clamp16(l.recres - cost);
    }
    return true;
}

// The queued units in their order; a sacred one waits while the god has no
// Sovrant strength left to lend it.
static void recruitunits(int lnr, int r, std::vector<int> &made)
{
    landrec &l = land[lnr];
    int sov = -1;  // asked for at the first sacred entry
    int k = 0;
    while (k < l.nuque) {
        int t = l.uque[k];
        int cost = monrescost(t);
        if (l.recres < cost) return;
        bool sacred = t >= 0 && t < MAXMONSTER && (monster[t].mflags & MF_HOLY);
        if (sacred && sov < 0) sov = getsovstr(r);
        if (sacred && sov < 1) {
            k++;
            continue;
        }
        int u = addunits(t, r, 1, lnr, -1);
        if (u >= 0) {
            made.push_back(u);
            dbgprint("  new unit %s in %s (%d) for player %d\n", typename_(t), l.name, lnr, r);
        }
        l.nuque--;
        l.recres = clamp16(l.recres - cost);
        if (sacred) sov--;
        std::copy(l.uque + k + 1, l.uque + l.nuque + 1, l.uque + k);
    }
}

// Resources left when the queues are done mend the broken armour of the
// nation's units there, in unit order, at half their price each; the rest
// is lost.
static void repairarmour(int lnr, int r, std::vector<int> &made)
{
    landrec &l = land[lnr];
    if (l.recres > 0) {
        std::vector<int> here = made;
        // The province's units as listed when the phase began, and those made since.
        forlisted(lnr, [&](int u) { here.push_back(u); });
        std::sort(here.begin(), here.end());
        here.erase(std::unique(here.begin(), here.end()), here.end());
        for (int u : here) {
            unitrec &b = unit[u];
            if (b.hp <= 0 || b.lnr != lnr || b.owner != r || !(b.aff & AFF_BROKENARMOR)) continue;
            int half = (monrescost(b.type) + 1) / 2;
            if (l.recres < half) continue;
            b.aff &= ~AFF_BROKENARMOR;
            l.recres = clamp16(l.recres - half);
        }
    }
    l.recres = 0;
}

// Recruitment makes its units and commanders in one run of creation: it
// kills no unit that could be anywhere but in the slot just given (a
// commander that finds no commander slot is unmade there, and the next
// search starts at that slot), so each search for a free slot goes on from
// the last instead of from the first slot of a table of tens of thousands.
struct recruitingrun {
    recruitingrun() { beginunitrun(); }
    ~recruitingrun() { endunitrun(); }
    recruitingrun(const recruitingrun &) = delete;
    recruitingrun &operator=(const recruitingrun &) = delete;
};

void host_buildarmies()
{
    dbgprint("host: buildarmies\n");
    recruitingflag flag;
    unitindexscope index;
    recruitingrun run;
    std::vector<int> made;
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        landrec &l = land[lnr];
        int r = l.castle;
        if (r < 0 || r > 80) l.ncque = l.nuque = 0;
        if (l.unrest >= 100) continue;
        made.clear();
        if (l.ncque > 0 || l.nuque > 0) {
            // The store saturates: a queue that only waits for Sovrant
            // strength would otherwise wrap it to a debt.
            l.recres = clamp16(l.recres + gr(lnr, r));
            if (recruitcom(lnr, r, made)) recruitunits(lnr, r, made);
        }
        if (l.ncque <= 0 && l.nuque <= 0) repairarmour(lnr, r, made);
    }
}
