/*
 * Answers questions about nations by reading the global tables afresh on each call; nothing is
 * cached or changed here. The largest answer is a nation's wealth: gold and bids are summed first,
 * then gems are gathered by path from the treasury and from living commanders and priced in one
 * go, because the best alchemy found on the way raises the price of them all. Queue costs come
 * last, and the wide sum is clamped to an int. The other functions are plain counting loops over
 * bids, band slots and nation rows.
 */
#include "core/rules/players.h"

#include <climits>
#include <cstring>

#include "core/rules/comlists.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/state/gamelists.h"
#include "core/content/item.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/mapallowed.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int ORD_CASTMONTHLY = 60;  // a ritual with its gems reserved in hosta2
constexpr const char *ALCHEMISTSSTONE = "alchemist's stone";

int isplaying(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    int c = kingdom[nation].controller;
    return c == CTRL_HUMAN || c == CTRL_COMPUTER;
}

int kdv(int nation) { return kdvwith(nation, nullptr); }

int kdvwith(int nation, const int *moregems)
{
    if (nation < 0 || nation >= MAXKINGDOMS) return 0;
    const kingdomrec &k = kingdom[nation];
    // Counted wide: a file may claim sums an int cannot hold.
    long long v = k.gold;
    for (int b : k.bid) v += b;

    long long gems[8];
    for (int p = 0; p < 8; p++) gems[p] = k.treasury[p] + (moregems ? moregems[p] : 0);
    int stone = name2item(ALCHEMISTSSTONE);
    int alchemy = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (comfree(c) || com[c].unr >= MAXUNITS) continue;
        const unitrec &u = unit[com[c].unr];
        if (u.hp <= 0 || u.owner != nation) continue;
        const comrec &r = com[c];
        for (int p = 0; p < 8; p++) gems[p] += r.gems[p];
        // Gems set aside for a monthly ritual still count as wealth, under the first path of its
        // spell. A spell without a valid first path is fatal, since p indexes gems.
        if (r.hostord == ORD_CASTMONTHLY && r.hosta1 > 0 && r.hosta1 < MAXSPELL) {
            int p = spell[r.hosta1].path[0];
            fatalif(p < 0 || p > 7, "kv: bad mt0");
            gems[p] += r.hosta2;
        }
        int a = getitemfx(c, UFX_ALCHEMY, 1);
        // Only the best commander counts, and alchemy starts at 0, so a negative value never
        // lowers the rate. With the stone, a value of 60 counts as 10.
        if (hasitem(c, stone)) a -= 50;
        if (a > alchemy) alchemy = a;
    }
    int rate = 50 + alchemy;
    static constexpr int worth[8] = {15, 4, 4, 10, 8, 4, 4, 0};  // blood slaves are not valued
    long long g = 0;
    for (int p = 0; p < 8; p++) g += worth[p] * gems[p];
    // Ten gems of path 0 give g = 150. At the base rate of 50 they add 150 + 75 = 225; with
    // alchemy 25 the rate is 75 and they add 150 + 112 = 262.
    v += g + g * rate / 100;

    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        const landrec &l = land[lnr];
        if (l.castle != nation) continue;
        for (int i = 0; i < l.nuque && i < 100; i++) {
            fatalif(l.uque[i] < 0 || l.uque[i] >= MAXMONSTER, "kdv: bad m");
            v += monster[l.uque[i]].gcost;
        }
        if (l.ncque > 0) {
            fatalif(l.cque < 0 || l.cque >= MAXMONSTER, "kdv: bad m");
            v += monster[l.cque].gcost;
        }
    }
    // Clamped at both ends, because converting a larger sum straight to int would not keep its
    // value.
    return int(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

int recmercs(int player, int band)
{
    fatalif(player < 0 || player >= MAXKINGDOMS, "recmercs: bad p");
    int n = 0;
    for (int k = 0; k < MAXMERCSLOTS; k++)
        if (kingdom[player].bid[k] > 0 && (band == -1 || band == k)) n++;
    return n;
}

int nbrofmercs()
{
    int n = 0;
    for (const mercslotrec &m : mercslot)
        if (m.cnr >= 0 && m.turnsleft < 2) n++;
    return n;
}

int eranations(int era)
{
    int n = 0;
    for (int i = 0; i < MAXNATION; i++) {
        const nationrow &r = nation[i];
        if (r.inuse == NATIONUNUSED || r.era != era || specialnation(i)) continue;
        // A mod may fill a later row with the same nation: that one counts.
        bool later = false;
        for (int j = i + 1; j < MAXNATION && !later; j++)
            later = nation[j].inuse != NATIONUNUSED && nation[j].era == era && strcmp(nation[j].name, r.name) == 0;
        // The later row is compared by era and name only. If rows 3 and 90 match, row 3 is passed
        // over, and when row 90 is not allowed neither is counted.
        if (later || (allowedlist && !allowedplayer[i])) continue;
        n++;
        dbgprint1("era %d ok %d for %s\n", era, n, r.name);
    }
    return n;
}
