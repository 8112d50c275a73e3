// Whole provinces: emptying one, garrisons from templates, and how near a
// player's province lies.
#include "core/rules/population.h"

#include <cstring>

#include "core/state/btlstate.h"
#include "battle/damage/damage.h"
#include "core/base/fatal.h"
#include "core/state/lands.h"
#include "core/base/rng.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

garrisonrec garrison[MAXGARRISONS];
int hghgarrison = -1;

constexpr int INDEPENDENT = 25;

void killand(int lnr)
{
    fatalif(highestunit >= MAXUNITS, "killand: unit overflow");
    if (lnr < 0 || lnr >= MAXLANDS) return;
    // Nothing of these deaths is drawn.
    int watching = btlstate.watching;
    btlstate.watching = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr) killunit(u);
    btlstate.watching = watching;
    if (lnr != 0) return;
    landrec &l = land[0];
    l.sovnation = -1;
    l.fort = 0;
    l.defence = 0;
    l.fortdef = 0;
    l.sovstr = 0;
    memset(l.scale, 0, sizeof l.scale);
    geo[0].spec = 0;
}

int pickgarrison(int v, int key)
{
    int sum = 0;
    for (int r = 0; r <= hghgarrison && r < MAXGARRISONS; r++) {
        if (garrison[r].key != key) continue;
        sum += garrison[r].weight;
        if (sum > v) return r;
    }
    return -1;
}

void popgarrison(int lnr, int factor, int row)
{
    if (row < 0 || row >= MAXGARRISONS) return;
    const garrisonrec &g = garrison[row];
    for (int i = 0; i < 5; i++) {
        if (g.com[i] < 1) continue;  // an empty entry
        popcom(g.com[i], lnr);
        addequip(1);
    }
    for (int i = 0; i < 5; i++) popsquad(g.troop[i], openrolls(g.sides[i], g.dice[i]) * factor);
}

static bool rightkind(int lnr, int kind)
{
    bool sea = geo[lnr].spec & GEO_SEA;
    return !(kind == 0 && sea) && !(kind == 1 && !sea);
}

static bool playerowned(int lnr) { return land[lnr].owner >= 0 && land[lnr].owner != INDEPENDENT; }

// A search outward by distance: each province is looked at once, at the
// smallest distance it can be reached in, which is where a walk of every
// path would first have found it.
int nearplayer(int lnr, int dist, int kind)
{
    if (lnr <= 0 || lnr >= MAXLANDS || !rightkind(lnr, kind)) return 0;
    static int16_t queue[MAXLANDS];
    static int16_t depth[MAXLANDS];
    static bool seen[MAXLANDS];
    memset(seen, 0, sizeof seen);
    int head = 0, tail = 0;
    queue[tail++] = (int16_t)lnr;
    depth[lnr] = 0;
    seen[lnr] = true;
    while (head < tail) {
        int p = queue[head++];
        if (playerowned(p)) return 1;
        if (depth[p] >= dist) continue;
        for (int n : geo[p].nbor) {
            if (n <= 0) break;
            if (n >= MAXLANDS || seen[n] || !rightkind(n, kind)) continue;
            seen[n] = true;
            depth[n] = (int16_t)(depth[p] + 1);
            queue[tail++] = (int16_t)n;
        }
    }
    return 0;
}
