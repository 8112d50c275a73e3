// Recruitment by the computer players: one commander and a number of units
// queued in the provinces they hold, paid when queued; hosting recruits
// them from the queues at the start of the next turn.
#include "ai/recruit.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "ai/aiphase.h"
#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/predicates.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/recruit.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"

namespace {

constexpr int COMGOLD = 50;          // no commander is queued with less gold
constexpr int QUEUESLOTS = 100;      // the unit queue of a province
constexpr int MINRESCOST = 5;        // resources counted for the cheapest type
constexpr int MINBUY = 2;            // units bought of a type whatever the resources
constexpr int PICKTRIES = 100;
constexpr int COMTRIES = 7;
constexpr int COMMUNICANT = 538;     // never recruited by the computer players
constexpr int DEADNATION = 28;       // its neighbours want holy commanders
constexpr int PATH_HOLY = 8;
// Types bought once per choice: after one of them the next is drawn anew.
constexpr int ONCETYPES[] = {2, 295, 668, 689, 719, 860};

bool hasfort(int l) { return land[l].fort > 0; }

bool free_(int nation, int u, int undead)
{
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.owner != nation || r.snr >= 0 || r.cnr >= 0) return false;
    return undead || r.type < 0 || r.type >= MAXMONSTER || !(monster[r.type].mflags & MF_UNDEAD);
}

// An entry of the recruitment list just made, drawn uniformly.
int pick(const char *bad)
{
    int m = slist[rnd(hghslist + 1)];
    fatalif(m < 0 || m >= MAXMONSTER, bad);
    return m;
}

bool oncetype(int m) { return std::find(std::begin(ONCETYPES), std::end(ONCETYPES), m) != std::end(ONCETYPES); }

// Within the computer players' phase the units of each province are listed
// once: no unit moves while it is open (the orders are carried out after
// it), and making units renews the lists. The units of province l are
// inland[landstart[l] .. landstart[l + 1] - 1], the dead too.
uint32_t liststamp;  // the phase the lists belong to; 0 none
unsigned listchanges;
int landstart[MAXLANDS + 1];
int inland[MAXUNITS];

void listlands()
{
    static int count[MAXLANDS];
    std::fill(std::begin(count), std::end(count), 0);
    int top = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int u = 0; u <= top; u++)
        if (unit[u].lnr >= 0 && unit[u].lnr < MAXLANDS) count[unit[u].lnr]++;
    landstart[0] = 0;
    for (int l = 0; l < MAXLANDS; l++) {
        landstart[l + 1] = landstart[l] + count[l];
        count[l] = landstart[l];
    }
    for (int u = 0; u <= top; u++)
        if (unit[u].lnr >= 0 && unit[u].lnr < MAXLANDS) inland[count[unit[u].lnr]++] = u;
    liststamp = aiphasestamp();
    listchanges = unitchanges();
}

}  // namespace

int ai_freeunits(int nation, int lnr, int undead)
{
    int n = 0;
    if (lnr == -1) {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) n += free_(nation, u, undead);
        return n;
    }
    if (lnr < 0 || lnr >= MAXLANDS) return 0;
    if (aiphaseopen()) {
        if (liststamp != aiphasestamp() || listchanges != unitchanges()) listlands();
        for (int i = landstart[lnr]; i < landstart[lnr + 1]; i++) {
            int u = inland[i];
            n += unit[u].lnr == lnr && free_(nation, u, undead);
        }
        return n;
    }
    forunitsin(lnr, [&](int u) { n += free_(nation, u, undead); });
    return n;
}

void ai_recruitcom(int nation, int fortress, int minfree)
{
    dbgprint2("  ai_recruitcom\n");
    kingdomrec &k = kingdom[nation];
    int border = -1;  // borderlands with the dead nation, asked once
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        landrec &p = land[l];
        if (!held(nation, l) || p.ncque > 0 || k.gold < COMGOLD || hasfort(l) != (fortress != 0)) continue;
        if (minfree > 0 && ai_freeunits(nation, l, 0) < minfree) continue;
        createslist(l, SL_AICOMS);
        for (int t = 0; t < COMTRIES && hghslist >= 0 && p.ncque <= 0; t++) {
            int m = pick("ai_recruit: bad com m");
            if (nation != DEADNATION) {
                if (border < 0) border = borderlands(nation, DEADNATION);
                if (border > 0 && relations[nation][DEADNATION] != 0 && rnd(100) < 75 && monmagic(m, PATH_HOLY) == 0)
                    continue;
            }
            int cost = monster[m].gcost;
            if (cost > k.gold) continue;
            p.ncque = 1;
            p.cque = int16_t(m);
            k.gold -= cost;
        }
    }
}

void ai_recruit(int nation, int fortress, int margin, int limit)
{
    kingdomrec &k = kingdom[nation];
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        landrec &p = land[l];
        if (!held(nation, l) || hasfort(l) != (fortress != 0)) continue;
        // A count outside the queue's slots is never appended to.
        if (rnd(margin) + 50 > k.gold || p.nuque >= limit || p.nuque < 0) continue;
        createslist(l, SL_UNITS);
        if (hghslist < 0) continue;
        int m = -1;
        for (int t = 0; t < PICKTRIES && m < 0; t++) {
            int c = pick("ai_recruit: bad unit m");
            if (c == COMMUNICANT) continue;
            if ((monster[c].mflags & MF_AQUATIC) && rnd(100) < 75) continue;
            m = c;
        }
        // Every pick refused: nothing is bought here this time.
        if (m < 0) continue;
        int res = gr(l, nation) + airecruitbonus;
        // k rises on every pass, bought or not, so the loop ends by the cap.
        for (int bought = 0;; bought++) {
            int cap = std::max(MINBUY, res / std::max(MINRESCOST, monrescost(m)));
            if (bought >= cap) break;
            int cost = monster[m].gcost;
            if (cost > k.gold) continue;
            if (p.nuque >= QUEUESLOTS) break;
            k.gold -= cost;
            p.uque[p.nuque++] = int16_t(m);
            if (oncetype(m)) m = pick("ai_recruit: bad unit m");
        }
    }
}
