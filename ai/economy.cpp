// The computer players' nation settings and treasury moves: province
// defence bought with gold, a bid for a mercenary band, each province's tax,
// surplus gems sold or converted, and gems that commanders hand in.
#include <algorithm>
#include <cstdint>

#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "ai/predicates.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/rules/building.h"
#include "core/rules/economy.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/rules/mercok.h"

namespace {

constexpr int P_FIRE = 0, P_WATER = 2, P_EARTH = 3, P_ASTRAL = 4, P_DEATH = 5, P_BLOOD = 7;
constexpr int TREASURYMAX = 32767;
constexpr int MERCGOLD = 75;  // no bid is thought of with this much or less

bool mapland(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }
bool sealand(int l) { return geo[l].spec & GEO_SEA; }

// Gems into a treasury, which holds no more than its 16 bits.
void addgems(kingdomrec &k, int path, int n)
{
    int v = k.treasury[path] + n;
    k.treasury[path] = int16_t(v > TREASURYMAX ? TREASURYMAX : v);
}

void addgold(kingdomrec &k, int64_t n)
{
    int64_t v = int64_t(k.gold) + n;
    k.gold = int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Defence bought in one province while a new roll of the die stays above
// the level: each point costs its new level, and buying stops when the gold
// falls below the floor.
void buydefence(kingdomrec &k, landrec &l, int die, int floor)
{
    int d = l.defence;
    while (d < roll(die)) {
        if (k.gold < floor) break;
        d++;
        k.gold -= d;
    }
    l.defence = int8_t(d);
}

}  // namespace

void ai_defence(int nation)
{
    kingdomrec &k = kingdom[nation];
    bool uw = isuwnation(nation);
    auto pass = [&](int l, int die, int floor) {
        if (rnd(100) >= 75) return;
        if (sealand(l) && !uw) return;
        if (!held(nation, l)) return;
        buydefence(k, land[l], die, floor);
    };
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) pass(l, 5, 21);
    for (int l = std::min(nbrlands, MAXLANDS - 1); l >= 1; l--) pass(l, 30, 51);
}

void ai_mercs(int nation)
{
    kingdomrec &k = kingdom[nation];
    if (k.gold <= MERCGOLD) return;
    dbgprint1("AI %d might decide to get some mercs\n", nation);
    for (int l = std::min(nbrlands, MAXLANDS - 1); l >= 1; l--) {
        if (!held(nation, l) || rnd(100) >= 50) continue;
        bool sea = sealand(l);
        int hostile = 0;
        for (int i = 0; i < 20; i++) {
            int n = geo[l].nbor[i];
            if (n <= 0) break;
            if (!mapland(n)) continue;
            if (sealand(n) == sea && ishostile(nation, n)) hostile++;
            if (hostile <= 1) continue;
            for (int t = 0; t < 10; t++) {
                int s = rnd(MAXMERCSLOTS);
                if (!mercok(s, l) || !mercok(s, n) || mercslot[s].turnsleft >= 2 || k.bid[s] > 0) continue;
                int price = mercslot[s].minprice;
                if (mercslot[s].owner == nation) price /= 2;
                int bid = std::min(k.gold, price);
                k.bid[s] = int16_t(bid);
                k.bidlnr[s] = int16_t(l);
                k.gold -= bid;
                return;  // one bid a turn
            }
        }
    }
}

void ai_tax(int nation)
{
    int dark = nationfx(nation, LFX_DEATHS);
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        if (!held(nation, l)) continue;
        int u = land[l].unrest, tax;
        if (dark >= 3) tax = 200;
        else if (dark >= 1) tax = u < 6 ? 100 : 90;
        else tax = u >= 51 ? 50 : u >= 21 ? 80 : u >= 6 ? 90 : 100;
        land[l].tax = int16_t(tax);
    }
}

void ai_trade(int nation)
{
    kingdomrec &k = kingdom[nation];
    int16_t *t = k.treasury;
    auto sell = [&](int path, int price) {
        if (t[path] > 125 && k.gold < 1000) {
            addgold(k, int64_t(t[path] - 90) * price);
            t[path] = 90;
        }
    };
    sell(P_FIRE, 15);
    sell(P_EARTH, 10);
    if (nationfx(nation, LFX_FAVOURASTRAL) != 0 && rnd(100) < 10)
        for (int p = 0; p <= 6; p++) {
            if (p == P_WATER || p == P_ASTRAL || t[p] <= 50 || t[P_ASTRAL] >= 100) continue;
            int excess = t[p] - 50;
            t[p] = 50;
            addgems(k, P_ASTRAL, excess / 2);
        }
    if (nationfx(nation, LFX_FAVOURDEATH) != 0 && rnd(100) < 10)
        for (int p = 0; p <= 6; p++) {
            if (p == P_DEATH || t[p] <= 5 || t[P_DEATH] >= 150) continue;
            int excess = t[p] - 5;
            t[p] = 5;
            if (p == P_FIRE) addgold(k, int64_t(excess) * 15);
            else addgems(k, P_DEATH, p == P_ASTRAL ? excess / 2 : excess / 4);
        }
}

void ai_depos(int nation)
{
    dbgprint2("  ai_depos\n");
    kingdomrec &k = kingdom[nation];
    forowncoms(nation, [&](int c, int u) {
        int l = unit[u].lnr;
        if (!mapland(l) || land[l].castle != nation || land[l].lab <= 0) return;
        comrec &r = com[c];
        for (int p = 0; p < 9; p++) {
            int g = r.gems[p], lv = r.paths[p];
            if (lv != 0 && !(2 * lv < g && k.treasury[p] < 300)) continue;
            // Blood slaves: as many as his level stay with him; gems: twice it.
            int d = g - (p == P_BLOOD ? lv : 2 * lv);
            if (d <= 0) continue;
            r.gems[p] = int8_t(g - d);
            addgems(k, p, d);
        }
    });
}
