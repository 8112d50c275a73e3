/*
 * Works out what a nation's researchers yield in a turn and divides it among the schools by
 * percentages. totalrp sums researcherrp over the commanders, and schoolrp passes that total to
 * splitrp. fixschoolpct brings the stored percentages to 100, and splitrp relies on that sum to
 * hand out the whole total.
 */
#include "core/rules/schools.h"

#include <algorithm>

#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/rules/research.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"

constexpr int ORD_RESEARCH = 4;

const char *const schoolname[8] = {"Conjuration", "Alteration", "Evocation",  "Construction",
                                   "Enchantment", "Thaumaturgy", "Blood Magic", "Divine"};

int researcherrp(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].hostord != ORD_RESEARCH) return 0;
    int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return 0;
    return getresearch(cnr, 0) + com[cnr].hosta2;
}

int totalrp(int nation)
{
    int total = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u >= 0 && u < MAXUNITS && unit[u].owner == nation) total += researcherrp(c);
    }
    return total;
}

void splitrp(const int16_t pct[NSCHOOLS], int total, int rp[NSCHOOLS])
{
    int sum = 0;
    for (int s = 0; s < NSCHOOLS; s++) {
        rp[s] = pct[s] >= 1 ? pct[s] * total / 100 : 0;
        sum += rp[s];
    }
    // What the rounding lost goes, a point each, to the first schools that
    // have a share.
    for (int s = 0; s < NSCHOOLS && sum < total; s++)
        if (rp[s] > 0) rp[s]++, sum++;
}

int schoolrp(int nation, int school)
{
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "schoolrp: bad player");
    int total = totalrp(nation);
    if (school < 0 || school >= NSCHOOLS) return total;
    int rp[NSCHOOLS];
    splitrp(spellstuff[nation].research.pct, total, rp);
    return rp[school];
}

void fixschoolpct(int nation, int keep)
{
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "fixschoolpct: bad player");
    int16_t *pct = spellstuff[nation].research.pct;
    // Both start at a school other than keep, so that there is one to change even when every other
    // school stands at 0.
    int hi = keep == 0 ? 1 : 0, lo = hi;
    int prev = -1;
    for (;;) {
        // prev is the sum of the pass before. At -1 the first pass changes nothing and only clamps
        // and measures.
        if (prev == 0) pct[rnd(6)] = 100;
        else if (prev > 100) pct[hi]--;
        else if (prev > 0 && prev < 100) pct[lo]++;
        int sum = 0, most = -1, least = 101;
        for (int s = 0; s < NSCHOOLS; s++) {
            pct[s] = int16_t(std::clamp<int>(pct[s], 0, 100));
            sum += pct[s];
            if (s == keep) continue;
            if (pct[s] > most) most = pct[s], hi = s;
            if (pct[s] > 0 && pct[s] < least) least = pct[s], lo = s;
        }
        if (sum == 100) return;
        prev = sum;
    }
}

int nextlevelcost(int level)
{
    static constexpr int cost[12] = {0, 20, 40, 60, 100, 160, 260, 420, 680, 1100, 1780, 3000};
    // The index is the level being bought plus the difficulty: level 2 at difficulty 1 gives index
    // 4, a cost of 100.
    int i = std::clamp(level + 1 + gameinfo.researchdiff, 0, 11);
    return cost[i];
}
