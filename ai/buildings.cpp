// The building choosers: laboratories where mages stand in fortresses,
// temples where priests stand, fortresses where a province is safe enough
// to fortify. Each gives its commander the order and pays for it at once;
// cancelling the order gives the gold back.
#include <cstdint>

#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "ai/predicates.h"
#include "core/base/dbg.h"
#include "core/content/fort.h"
#include "core/rules/building.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/magicclass.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

namespace {

constexpr int ORD_LAB = 18, ORD_TEMPLE = 19, ORD_FORT = 20;
constexpr int LABSCORE = 100;
constexpr int TEMPLESCORE = 50, TEMPLEINFORT = 200, TEMPLESHORT = 1000;
constexpr int FORTGOLD = 250;  // no fortress is thought of with less

bool mapland(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }
bool sealand(int l) { return geo[l].spec & GEO_SEA; }

// The province the commander's body stands in, when it is on the map and
// held by the nation; 0 otherwise.
int heldplace(int nation, int u)
{
    int l = unit[u].lnr;
    return mapland(l) && held(nation, l) ? l : 0;
}

// The first neighbour of the province's own kind (sea or land) that the
// test picks out, or 0. Neighbours beyond the map are passed over.
template <class F> int firstneighbour(int l, F test)
{
    bool sea = sealand(l);
    for (int i = 0; i < 20; i++) {
        int n = geo[l].nbor[i];
        if (n <= 0) break;
        if (!mapland(n) || sealand(n) != sea) continue;
        if (test(n)) return n;
    }
    return 0;
}

}  // namespace

void ai_lab(int nation)
{
    kingdomrec &k = kingdom[nation];
    forowncoms(nation, [&](int c, int u) {
        if (!ismage(c)) return;
        int l = heldplace(nation, u);
        if (!l || land[l].lab > 0 || land[l].fort <= 0 || nbrlandorder(l, ORD_LAB) > 0) return;
        int cost = labcost(nation);
        if (k.gold < cost || !giveorder(c, LABSCORE, ORD_LAB)) return;
        k.gold -= cost;
        dbgprint("%s building lab (good %d)\n", com[c].name, LABSCORE);
    });
}

void ai_temple(int nation)
{
    if (curturn % 2 != 0) return;
    kingdomrec &k = kingdom[nation];
    forowncoms(nation, [&](int c, int u) {
        if (!ispriest(c)) return;
        int l = heldplace(nation, u);
        if (!l || land[l].temple > 0 || land[l].defence < 2 || nbrlandorder(l, ORD_TEMPLE) > 0) return;
        int score = TEMPLESCORE;
        int d = land[l].defence;
        if (firstneighbour(l, [&](int n) { return ishostile(nation, n); })) score = d > 9 ? 3 * d : 0;
        if (land[l].fort > 0) score += TEMPLEINFORT;
        int cost = templecost(nation);
        if (k.gold < cost) score -= TEMPLESHORT;
        if (!giveorder(c, score, ORD_TEMPLE)) return;
        k.gold -= cost;
        dbgprint("%s building tmpl (good %d)\n", com[c].name, score);
    });
}

void ai_fort(int nation)
{
    kingdomrec &k = kingdom[nation];
    int score = 0;
    bool scored = false;  // the income is summed at the first candidate
    // Gold rises only when an order is given, and none is given below 250:
    // the walk might as well end at the first commander who finds less.
    forowncoms(nation, [&](int c, int u) {
        if (k.gold < FORTGOLD) return;
        int l = heldplace(nation, u);
        if (!l || land[l].fort > 0 || land[l].defence < 2 || nbrlandorder(l, ORD_FORT) > 0) return;
        bool ok = !firstneighbour(l, [&](int n) { return ishostile(nation, n) || land[n].fort > 0; });
        if (land[l].lab > 0 && land[l].temple > 0) ok = true;
        // A nation without a fortress for this terrain (type 0), or one whose
        // attributes name no row of the table, builds none here: hosting
        // would end on such a type.
        int type = forttype(nation, l);
        if (type < 1 || type >= MAXFORT) return;
        int cost = fortcost(nation, type);
        if (k.gold < cost) ok = false;
        if (!scored) score = getkinc(nation) / 5, scored = true;
        if (!ok || !giveorder(c, score, ORD_FORT, type)) return;
        k.gold -= cost;
        dbgprint("%s building fort (good %d)\n", com[c].name, score);
    });
}
