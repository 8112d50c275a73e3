#include "core/rules/supply.h"

#include "core/rules/economy.h"
#include "core/base/fatal.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/mods/general.h"
#include "core/state/lands.h"
#include "core/content/monster.h"
#include "core/rules/unitfx.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"

static bool hasfort(const landrec &l) { return l.fort > 0 && l.fort < MAXFORT; }

int supline(int lnr, int nation, int from, int from2, int depth, int maxdepth)
{
    fatalif(lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS, "supline: bad lnr");
    const landrec &l = land[lnr];
    int v = hasfort(l) && l.castle == nation ? fort[l.fort].admin * 4 : 0;
    if (depth > 1) v /= depth;
    if (depth >= maxdepth) return v;
    for (int i = 0; i < 20; i++) {
        int n = geo[lnr].nbor[i];
        if (n <= 0) break;
        fatalif(n > nbrlands || n >= MAXLANDS, "msl: bad nbor");
        if (land[n].owner != nation || n == from || n == from2) continue;
        int w = supline(n, nation, lnr, from, depth + 1, maxdepth);
        if (w > v) v = w;
    }
    return v;
}

// supline from lnr itself (no province came before it), found directly:
// the literal walk tries every path of up to maxdepth provinces, again and
// again through the same ones, while a province's share only falls with its
// depth, so only the shallowest depth at which the walk meets a province
// counts. A path without repeats is always a walk the literal form takes,
// so that depth is the province's distance through the nation's own
// provinces, plus one: a breadth-first search finds it once per province.
// The same neighbour lists are checked (those of the provinces the walk
// enters short of maxdepth), with the same fatal error.
int supplyreach(int lnr, int nation, int maxdepth)
{
    fatalif(lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS, "supline: bad lnr");
    static int seen[MAXLANDS], queue[MAXLANDS], depthof[MAXLANDS];
    static int mark = 0;
    if (++mark <= 0) {
        for (int &s : seen) s = 0;
        mark = 1;
    }
    int head = 0, tail = 0, best = 0;
    queue[tail++] = lnr;
    seen[lnr] = mark;
    depthof[lnr] = 1;
    while (head < tail) {
        int at = queue[head++], depth = depthof[at];
        const landrec &l = land[at];
        int v = hasfort(l) && l.castle == nation ? fort[l.fort].admin * 4 : 0;
        if (depth > 1) v /= depth;
        if (v > best) best = v;
        if (depth >= maxdepth) continue;
        for (int i = 0; i < 20; i++) {
            int n = geo[at].nbor[i];
            if (n <= 0) break;
            fatalif(n > nbrlands || n >= MAXLANDS, "msl: bad nbor");
            if (land[n].owner != nation || seen[n] == mark) continue;
            seen[n] = mark;
            depthof[n] = depth + 1;
            queue[tail++] = n;
        }
    }
    return best;
}

int gs(int lnr, int nation, int full)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "gs: bad lnr");
    const landrec &l = land[lnr];
    const generalrec &gv = generalvals;
    int s0 = gv.supplymult * 400 / 100;
    if (nationfx(nation, LFX_NODEATHSUPPLY) <= 0) s0 += l.scale[3] * gv.deathsupply * s0 / -100;
    int diff = getidealcold(nation) - l.scale[2];
    if (diff < 0) diff = -diff;
    // Beyond ten thousand people each more feeds half as much.
    int p = l.pop, d = 1000;
    if (l.pop >= 1000) p = l.pop + 1000, d = 2000;
    int s = p * (s0 + diff * gv.coldsupply * s0 / -100) / d + 10;
    if (!(full & 0xffff)) return s;
    if (l.owner == nation) {
        if (l.castle != nation && hasfort(l)) s += fort[l.fort].admin * s / -200;
        return s + supplyreach(lnr, nation, 5);
    }
    if (l.castle == nation) {
        s = hasfort(l) ? fort[l.fort].supply : 0;
        if (l.siege > 1) s /= l.siege;
        return s;
    }
    return 0;
}

int unithunger(int unr)
{
    const unitrec &r = unit[unr];
    if (r.type < 0 || r.type >= MAXMONSTER || (monster[r.type].mflags & MF_NEEDNOTEAT)) return 0;
    int size = monster[r.type].size;
    int fx = getunitfx(unr, UFX_SUPPLYSIZE, 1);
    if (fx > 0) size = fx;
    int e = 2 * size - 2;
    return e > 1 ? e : 1;
}

int unitsupplybonus(int unr) { return getunitfx(unr, UFX_SUPPLYBONUS, 1); }

int supused(int lnr, int nation)
{
    int sum = 0, bonus = 0;
    auto count = [&](int u) {
        const unitrec &r = unit[u];
        if (r.owner == nation) sum += unithunger(u);
        // Asked for no nation, the bonus of everyone there still counts.
        if (nation == -1 || r.owner == nation) bonus += unitsupplybonus(u);
    };
    // A province's units by its list where one is kept (a screen asks for
    // every province of a nation); a place off the map by the whole table.
    if (lnr >= 0 && lnr < MAXLANDS) {
        forunitsin(lnr, count);
    } else {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (unit[u].hp > 0 && unit[u].lnr == lnr) count(u);
    }
    return sum / 2 - bonus;
}
