/*
 * Gives a freshly read map its starting state, steered by the terrain bits of each province.
 * Victory points are spread first, because garrison strength and site chance read them back from
 * the land flags. One pass then sets name, population and resources, and the garrison only after
 * the population it is measured by. Sites come last: one that the map asks for takes its slot
 * before the random ones share the rest. Results go straight into the global land table.
 */
#include "world/seed/seedlands.h"

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/site.h"
#include "core/rules/create.h"
#include "core/state/units.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/progress.h"
#include "world/maps/mapinfo.h"
#include "world/newgame/settings.h"
#include "world/seed/garrison.h"
#include "world/seed/landname.h"
#include "world/seed/sites.h"
#include "world/seed/vpdist.h"

namespace {

constexpr int DEFAULTKIND = 39;
constexpr uint32_t GEO_SITEPATH = 0x2000;  // << path: the map asks for a site of that path
constexpr uint32_t HIGHLAND = GEO_MOUNTAIN | GEO_CAVE | GEO_BORDERMOUNT;

int vp(int lnr) { return land[lnr].flags & 7; }

int freeslot(int lnr)
{
    for (int i = 0; i < 4; i++)
        if (land[lnr].site[i] < 1) return i;
    return -1;
}

bool allvp(int n)
{
    for (int l = 1; l <= n; l++)
        if (vp(l) == 0) return false;
    return true;
}

void placevp(int n)
{
    const int *want = newgame.vpprovinces;
    int total = want[0] + want[1] + want[2];
    for (int v = 1; v <= 3; v++)
        for (int k = 0; k < want[v - 1]; k++) {
            if (n < 1 || allvp(n)) return;
            // The distance asked for is s / 20, and each failed try lowers s by one. With ten
            // provinces wanted s starts at 99, which asks for 4 steps, and for 3 after 20
            // failures. Below 40 any province without points will do, and the allvp test above
            // guarantees that one is left, so the loop ends.
            int s = 119 - 2 * total;
            int l;
            for (;;) {
                l = 1 + rnd(n);
                progress("");
                dbgprint2("... trying %d, mindist %d\n", l, s / 20);
                if (vp(l) == 0 && vpdist(l) >= s / 20) break;
                s--;
            }
            dbgprint("VP in %d, mindist %d\n", l, s / 20);
            land[l].flags = int16_t(v);
        }
}

int resources(int lnr)
{
    uint32_t spec = geo[lnr].spec;
    int b = (spec & GEO_SMALL) ? 20 : (spec & GEO_LARGE) ? 60 : 40;
    int die = openroll(40);
    b += die;
    // Farmland halves before highland doubles, and the halving truncates: a small province rolling
    // 15 has 35, as farmland 17, as farmland in highland 34.
    if (spec & GEO_FARM) b = b / 2;
    if (spec & HIGHLAND) b = b * 2;
    else if (spec & GEO_FOREST) b = b * 3 / 2;
    return b;
}

void pathsite(int lnr)
{
    uint32_t spec = geo[lnr].spec;
    int path = -1;
    for (int k = 0; k <= 8 && path < 0; k++)
        if (spec & (GEO_SITEPATH << k)) path = k;
    if (path < 0) return;
    // Each try draws the rarity anew (2 in 5%, 1 in 23.75%, else 0), so a path lacking sites of
    // one rarity can still be served by another.
    for (int i = 0; i < 5; i++) {
        int rarity = 0;
        int rare = rnd(100);
        if (rare < 5) {
            rarity = 2;
        } else {
            int uncommon = rnd(100);
            if (uncommon < 25) rarity = 1;
        }
        int s = randomsite(lnr, rarity, path, 0);
        if (s < 0) continue;
        int slot = freeslot(lnr);
        if (slot >= 0) {
            land[lnr].site[slot] = int16_t(s);
            land[lnr].sitefound[slot] = 1;
            markusedsite(s);
        }
        return;
    }
}

void randomsites(int lnr, int chance)
{
    // A roll that finds no fitting site is spent, not repeated. The loop's test for a free slot is
    // what lets the body use freeslot's answer unchecked.
    for (int i = 0; i < 4 && freeslot(lnr) >= 0; i++) {
        int roll100 = rnd(100);
        if (roll100 >= chance) continue;
        int rarity = 0;
        int common = rnd(100);
        if (common >= 75) {
            int uncommon = rnd(100);
            rarity = uncommon < 90 ? 1 : 2;
        }
        int s = randomsite(lnr, rarity, -1, -1);
        if (s < 0) continue;
        int slot = freeslot(lnr);
        land[lnr].site[slot] = int16_t(s);
        land[lnr].sitefound[slot] = site[s].level < 1 ? 1 : 0;
        markusedsite(s);
    }
}

}  // namespace

int basepopulation(int lnr)
{
    uint32_t spec = geo[lnr].spec;
    double p = (spec & GEO_SMALL) ? 400 : (spec & GEO_LARGE) ? 1200 : 800;
    if (spec & GEO_FARM) p = int(p * 1.5);
    if (spec & GEO_FRESHWATER) p = int(p * 1.2);
    if (spec & (GEO_WASTE | GEO_SWAMP)) p = int(p * 0.25);
    else if (spec & HIGHLAND) p = int(p * 0.5);
    else if (spec & GEO_FOREST) p = int(p * 0.75);
    return int(p);
}

int scalepopulation(int lnr, int pop, float r)
{
    uint32_t spec = geo[lnr].spec;
    // Deep sea is tested before sea, so a province with both bits takes the deep-sea factor. With
    // r at 0.5 a base of 800 stays 800 on land and at sea but becomes 600 in deep sea.
    double f = (spec & GEO_DEEPSEA) ? r + 0.25 : (spec & GEO_SEA) ? 1.5 * r + 0.25 : 0.5 * r + 0.75;
    return int(pop * f);
}

int garrisonstrength(int lnr)
{
    int g = gameinfo.indepstr;
    // A negative map strength means the map sets none. Game strength 5, population 1600 and 2
    // victory points give 5 + 2 + 4 = 11. A strength set by the map is used unadjusted, and a game
    // strength of 0 leaves the province without a garrison.
    if (mapinfo.indepstr < 0 && g > 0) {
        int p = land[lnr].pop;
        int a = (p > 1000) + (p > 1500) + (p > 2000) - (p < 350) - (p < 150);
        int s = g + a + 2 * vp(lnr);
        return s < 1 ? 1 : s;
    }
    return mapinfo.indepstr < 1 ? 0 : mapinfo.indepstr;
}

int sitechance(int lnr)
{
    uint32_t spec = geo[lnr].spec;
    int c = mapinfo.sitefreq >= 0 ? mapinfo.sitefreq : gameinfo.sitefreq;
    if (spec & GEO_MANYSITES) c += 25;
    else if (vp(lnr)) c += 20;
    if (spec & GEO_FARM) {
        c -= 20;
        if (c <= 5) c = 5;
    } else if (spec & GEO_WASTE) {
        c += 20;
    } else if (spec & GEO_DEEPSEA) {
        c += 15;
    } else if (spec & (GEO_SWAMP | GEO_FOREST | HIGHLAND)) {
        c += 10;
    }
    return c;
}

void seedlands()
{
    int n = nbrlands < MAXLANDS ? nbrlands : MAXLANDS - 1;
    startsites();
    resolvegarrisons();
    placevp(n);
    // Which provinces held units before seeding, in one pass over the units:
    // a garrison stands only in its own province, so asking each province
    // again (a pass over all units per province) gives the same answer.
    static bool held[MAXLANDS];
    // The array is static, so marks from an earlier seeding must be cleared.
    for (bool &h : held) h = false;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (!unitfree(u) && unit[u].lnr > 0 && unit[u].lnr < MAXLANDS) held[unit[u].lnr] = true;
    // Seeding only adds units, so the search for free unit slots may go on
    // from where it stopped.
    beginunitrun();
    for (int l = 1; l <= n; l++) {
        landrec &r = land[l];
        if (!r.name[0]) setlandname(l);
        float f = vfrnd();
        r.pop = int16_t(scalepopulation(l, basepopulation(l), f));
        r.bres = int16_t(resources(l));
        dbgprint("land %d (spec%d) pop %d bres %d\n", l, int(geo[l].spec), r.pop, r.bres);
        r.corpses[0] = r.corpses[1] = 0;
        if (!held[l]) popl(l, garrisonstrength(l));
        if (r.poptype < 0) r.poptype = DEFAULTKIND;
        int c = sitechance(l);
        pathsite(l);
        randomsites(l, c);
    }
    endunitrun();
}
