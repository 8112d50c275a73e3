/*
 * Picks sites by drawing row numbers at random and rejecting those that do not suit the province,
 * giving up after a fixed number of draws. The table of placed sites is shared state: startsites
 * empties it, and a caller that places a drawn site must report it through markusedsite, since
 * drawing alone reserves nothing.
 */
#include "world/seed/sites.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/site.h"
#include "core/rules/landquery.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"

namespace {

constexpr int DRAWS = 25000;
constexpr int MINSITES = 100;

// Terrain words of a site row.
constexpr int32_t SL_PLAINS = 0x1, SL_FOREST = 0x2, SL_MOUNTAIN = 0x4, SL_WASTE = 0x8, SL_SEA = 0x20,
                  SL_COAST = 0x40, SL_SWAMP = 0x80, SL_DEEPSEA = 0x100;

int highestsite = -1;
unsigned char used[MAXSITE];

bool fits(int32_t loc, uint32_t spec, bool coast)
{
    // Plains have no bit of their own here; they are the absence of these. One matching terrain is
    // enough: a row with plains and forest (0x3) fits either kind of province.
    constexpr uint32_t notplains =
        GEO_SEA | GEO_MOUNTAIN | GEO_SWAMP | GEO_WASTE | GEO_FOREST | GEO_CAVE | GEO_BORDERMOUNT;
    return ((loc & SL_PLAINS) && !(spec & notplains)) || ((loc & SL_SEA) && (spec & GEO_SEA)) ||
           ((loc & SL_FOREST) && (spec & GEO_FOREST)) ||
           ((loc & SL_MOUNTAIN) && (spec & (GEO_MOUNTAIN | GEO_CAVE | GEO_BORDERMOUNT))) ||
           ((loc & SL_SWAMP) && (spec & GEO_SWAMP)) || ((loc & SL_DEEPSEA) && (spec & GEO_DEEPSEA)) ||
           ((loc & SL_COAST) && coast) || ((loc & SL_WASTE) && (spec & GEO_WASTE));
}

}  // namespace

void startsites()
{
    highestsite = siteend() - 1;
    for (unsigned char &u : used) u = 0;
}

void markusedsite(int s)
{
    if (s >= 0 && s < MAXSITE) used[s] = 1;
}

int siteused(int s) { return s >= 0 && s < MAXSITE ? used[s] : 0; }

int randomsite(int lnr, int rarity, int path, int level)
{
    if (lnr < 0 || lnr > 1503) fatal("randomsite: bad lnr");
    if (rarity < 0 || rarity > 2) fatal("randomsite: bad rarity");
    if (highestsite < 0) highestsite = siteend() - 1;
    if (highestsite < MINSITES) fatal("randomsite: bad highestsite");
    uint32_t spec = geo[lnr].spec;
    bool coast = lic(lnr) != 0;
    for (int i = 0; i < DRAWS; i++) {
        // MINSITES keeps this range positive. Adding two draws makes the numbers at the low end
        // rarer: 0 needs both to be 0, while 49 can come from 50 pairs.
        int low = rnd(highestsite - 49);
        int high = rnd(50);
        int s = low + high;
        const siterow &r = site[s];
        if (!fits(r.loc, spec, coast)) continue;
        // Every placed site is marked, but the mark bars only unique ones; others may recur.
        if ((r.loc & SITELOC_UNIQUE) && used[s]) continue;
        if (r.rarity != rarity) continue;
        if (path != -1 && r.path != path) continue;
        if (level != -1 && r.level != level) continue;
        return s;
    }
    dbgprint("Can't find any site lnr%d rarity%d path%d lvl%d\n", lnr, rarity, path, level);
    return -1;
}
