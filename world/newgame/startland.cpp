/*
 * Finds a start province for a nation and gives a capital its people. findstart proposes
 * provinces, first the map's fixed one for the nation, then those of its start list, then any at
 * all, and startfault judges each. Some rules lapse as the tries go up, so that a crowded map can
 * still yield a start.
 */
#include "world/newgame/startland.h"

#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/nation.h"
#include "core/rules/building.h"
#include "core/rules/economy.h"
#include "core/rules/landquery.h"
#include "core/rules/population.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "world/maps/mapinfo.h"

constexpr int STARTTRIES = 15000;

static bool nationowned(int owner) { return owner >= 0 && owner < 80 && owner != INDEPENDENTS; }

// The fault of province v as nation k's start on try i, 0 when good. A
// later fault replaces an earlier one, as the log line shows the last.
static int startfault(int k, int v, int i, bool special)
{
    int bad = 0;
    if (nationowned(land[v].owner)) bad = 1;
    if (geo[v].x < 1 || geo[v].y < 1) bad = 2;
    bool sea = geo[v].spec & GEO_SEA;
    bool uw = isuwnation(k);
    if (!sea && uw) bad = 3;
    if (sea && !uw) bad = 4;
    // The reach asked of the second test shrinks with the tries: 8 for tries 0 to 49, 4 up to 99,
    // 2 up to 199, 1 up to 399, then 0. A fixed start skips both tests, but not the ones for
    // owner, sea and coast.
    if (bad == 0 && !special) {
        if (i < 4000 && nearplayer(v, 1, 2))
            bad = 5;
        else if (i < 1000 && nearplayer(v, 8 / (i / 50 + 1), sea ? 2 : 0))
            bad = 6;
    }
    if (!special && (geo[v].spec & GEO_NOSTART)) bad = 7;
    if (bad == 0 && nationfx(k, LFX_COASTSTART) >= 1 && !lic(v) && i < 2000) bad = 8;
    return bad;
}

int findstart(int k)
{
    int spec = k >= 0 && k < 80 ? mapinfo.specstart[k] : 0;
    for (int i = 0;; i++) {
        int v;
        bool special = i == 0 && spec > 0;
        if (special) {
            v = spec;
            dbgprint("specstart %d %d\n", k, v);
        } else if (i < 5000 && mapinfo.laststart >= 0) {
            v = mapinfo.start[rnd(mapinfo.laststart + 1)];
        } else {
            v = 1 + rnd(nbrlands);
        }
        // Brings the number into 1 to nbrlands before startfault indexes land and geo with it,
        // whatever the map's start list held.
        if (v > nbrlands) v = nbrlands;
        if (v < 1) v = 1;
        int bad = startfault(k, v, i, special);
        if (!bad) return v;
        if (i <= 2 || i > 9990)
            dbgprint("Hard to find start for pl %d, %d(geo%d), bad %d\n", k, v, int(geo[v].spec), bad);
        if (i > STARTTRIES) {
            char msg[PATHLEN + 60];
            snprintf(msg, sizeof msg, "can't find a valid starting province on the map %s", mapinfo.mapfile);
            fatal(msg);
        }
    }
}

void capitalpop(int lnr)
{
    land[lnr].pop = int16_t(2950 + roll(100));
    land[lnr].bres = 80;
}
