/*
 * Builds a fixed, fully populated game state in the global tables, with values derived from index
 * arithmetic so that repeated calls give the same world. fullworld wipes the game first, lays out
 * the map, then picks nations, gives out provinces and fills commanders and troops; the later
 * steps read what the earlier ones wrote. keepworld and restoreworld then save and put back the
 * tables of units, commanders and provinces, so a world is built once, kept, and restored between
 * runs.
 */
#include "bench/fullworld.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/content/content.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/mods/general.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"

constexpr int GRIDWIDTH = 40;
constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr uint32_t BEN_QUICKAGEING = 0x40000;

// Site attributes that act on the province's units and unrest each turn.
static bool isprovinceeffect(int id)
{
    for (int e : {19, 21, 24, 67, 68, 70, 71, 168})
        if (id == e) return true;
    return false;
}

// The first troop and commander types of a nation's roster.
static bool roster(int n, int *troop, int *leader)
{
    *troop = *leader = -1;
    // The roster lists troops first, then commanders after the REC_COMS mark, so the same kind of
    // entry is read differently on either side of it. A nation lacking either sort is rejected.
    bool coms = false;
    for (int r : nation[n].rec) {
        if (r == REC_END) break;
        if (r == REC_COMS) coms = true;
        else if (!coms && *troop < 0) *troop = r;
        else if (coms && *leader < 0) *leader = r;
    }
    return *troop >= 0 && *leader >= 0;
}

// Six neighbours on a grid of rows GRIDWIDTH wide.
static void map(int lands)
{
    nbrlands = lands;
    for (int l = 1; l <= lands; l++) {
        int x = (l - 1) % GRIDWIDTH, y = (l - 1) / GRIDWIDTH;
        georec &g = geo[l];
        g.x = int16_t(20 + 40 * x + 20 * (y & 1));
        g.y = int16_t(20 + 35 * y);
        int k = 0;
        auto add = [&](int dx, int dy) {
            int nx = x + dx, ny = y + dy, n = ny * GRIDWIDTH + nx + 1;
            // Offsets come in opposite pairs, so neighbourhood is mutual. The bounds test drops
            // squares off the grid or past the last province, and k packs the rest without gaps:
            // province 1 gets 2 and 41.
            if (nx >= 0 && nx < GRIDWIDTH && ny >= 0 && n <= lands) g.nbor[k++] = int16_t(n);
        };
        add(-1, 0), add(1, 0), add(0, -1), add(0, 1), add(1, -1), add(-1, 1);
        g.spec = l % 7 == 0 ? GEO_FOREST : l % 11 == 0 ? GEO_MOUNTAIN : 0;
    }
}

void fullworld(const fullworldsize &size)
{
    static bool loaded = false;
    if (!loaded) {
        loadcontent();
        loadmonmagic();
        loaded = true;
    }
    // Must come before the filling: much of what follows sets only some fields, or ors bits into
    // flags, and counts on a cleared record.
    cleargame(1);
    defaultgeneral();
    gameinfo.goldmult = gameinfo.resmult = gameinfo.supplymult = 100;
    map(size.lands);

    std::vector<int> nations, troops, leaders;
    for (int n = 0; n < NATIONS && int(nations.size()) < size.nations; n++) {
        int t, c;
        if (specialnation(n) || nation[n].inuse == NATIONUNUSED || !roster(n, &t, &c)) continue;
        nations.push_back(n);
        troops.push_back(t);
        leaders.push_back(c);
    }
    const int nn = int(nations.size());
    const int share = size.lands / nn;

    // Each nation a run of provinces; every fiftieth one besieged by the
    // next nation, every fifth one poor.
    for (int l = 1; l <= size.lands; l++) {
        // Division leaves a remainder when the nations don't divide the provinces evenly; the
        // clamp gives it to the last nation. With 1,500 provinces and 59 nations the share is 25,
        // and provinces 1476 to 1500 go to index 58.
        int i = std::min((l - 1) / share, nn - 1);
        landrec &r = land[l];
        snprintf(r.name, sizeof r.name, "Land %d", l);
        r.owner = r.castle = int8_t(nations[i]);
        if (l % 50 == 0) r.castle = int8_t(nations[(i + 1) % nn]);
        r.pop = int16_t(l % 5 == 0 ? 10 : 1500 + 10 * (l % 50));
        r.bres = int16_t(10 + l % 20);
        r.tax = 100;
        r.unrest = int16_t(l % 13);
        r.corpses[0] = int16_t(l % 17);
        r.corpses[1] = 0;
        r.sovnation = -1;
        r.poptype = 1;
        r.pillage = int16_t(l % 3 == 0 ? 20 : 0);
    }
    for (int i = 0; i < nn; i++) {
        // The first province of the nation's run: with a share of 25, capitals are 1, 26, 51 and
        // so on.
        int capital = 1 + i * share;
        kingdomrec &k = kingdom[nations[i]];
        k.controller = 2;
        k.ailevel = 2;
        k.capital = int16_t(capital);
        k.gold = 1000;
        land[capital].fort = 1;
        land[capital].lab = 1;
        land[capital].temple = 1;
    }

    // Two provinces in three under their owner's Sovrant, scales of every
    // kind, a site of province effects in every tenth, victory points in
    // every twenty-fifth.
    std::vector<int> sites;
    for (int st = 1; st < MAXSITE && site[st].path != ENDPATH && sites.size() < 20; st++)
        for (int k = 0; k < SITEFX && site[st].fxid[k] > 0; k++)
            if (isprovinceeffect(site[st].fxid[k])) {
                sites.push_back(st);
                // One matching effect is enough; stopping here keeps a site from being listed
                // twice.
                break;
            }
    for (int l = 1; l <= size.lands; l++) {
        landrec &r = land[l];
        if (l % 3 != 0) {
            r.sovnation = r.owner;
            r.sovstr = int16_t(1 + l % 5);
        }
        // Runs from -3 to 3, shifted by one for each scale so that a province's scales differ.
        for (int k = 0; k < NSCALES; k++) r.scale[k] = int8_t((l + k) % 7 - 3);
        if (l % 10 == 0 && !sites.empty()) r.site[0] = int16_t(sites[size_t(l / 10) % sites.size()]);
        if (l % 25 == 0) r.flags |= 1;
    }
    for (int i = 0; i < nn; i++)
        for (int k = 0; k < NSCALES; k++) sovrant[nations[i]].scale[k] = int8_t((i + 2 * k) % 7 - 3);

    // The commanders, each with his squad; the god first of every nation.
    const int coms = std::min(size.coms, MAXCOMS), units = std::min(size.units, MAXUNITS);
    // The commanders' own bodies come out of the unit total first: (100000 - 6000) / 6000 gives 15
    // troops each.
    const int perlead = (units - coms) / coms;
    int u = 0;
    for (int c = 0; c < coms; c++) {
        int i = c % nn;
        int n = nations[i];
        // Commanders are dealt to the nations in turn, and each nation's spread over its provinces
        // from the capital on, wrapping after the last.
        int lnr = 1 + i * share + (c / nn) % share;
        clearcom(c);
        clearunit(u);
        comrec &cr = com[c];
        snprintf(cr.name, sizeof cr.name, "Leader %d", c);
        cr.unr = u;
        // Unique per commander while a nation has fewer than 5,000 of them; the troops carry the
        // same number in snr, which ties them to this squad.
        int sqd = n * 5000 + c / nn;
        cr.sqd[0] = sqd;
        unitrec &b = unit[u];
        b.type = int16_t(leaders[i]);
        b.hp = monster[b.type].hp;
        b.owner = int8_t(n);
        b.lnr = b.home = int16_t(lnr);
        b.cnr = c;
        b.age = int16_t(30 + c % 40);
        // The first nn commanders are one for each nation, and since c / nn is 0 they stand in the
        // capitals.
        if (c < nn) {
            b.ben2 |= BEN2_GOD;
            kingdom[n].king_cnr = int16_t(c);
            cr.sovstr = int8_t(2 + c % 4);
        }
        if (c % 9 == 0) b.ben |= BEN_QUICKAGEING;
        u++;
        // The last commander takes what the rounding left, so the unit table is filled to the
        // requested size: 4,015 troops at the default sizes.
        int count = c == coms - 1 ? units - u : perlead;
        for (int k = 0; k < count && u < units; k++, u++) {
            clearunit(u);
            unitrec &t = unit[u];
            t.type = int16_t(troops[i]);
            t.hp = int16_t(u % 3 == 0 ? 1 : monster[t.type].hp);
            t.owner = int8_t(n);
            t.lnr = t.home = int16_t(lnr);
            t.snr = sqd;
            t.cnr = -1;
            t.age = int16_t(18 + u % 25);
            t.xp = int16_t(u % 100);
            // The differing prime steps let afflictions overlap on some units; unit 1517 (37 x 41)
            // gets the first two.
            if (u % 37 == 0) t.aff |= AFF_DISEASED;
            if (u % 41 == 0) t.aff |= AFF_BROKENARMOR;
            if (u % 53 == 0) t.aff |= AFF_LIMP | AFF_LOSTEYE;
            if (u % 29 == 0) t.aff |= AFF_STARVING;
        }
    }
    // Indices of the last filled records, not counts.
    highestunit = u - 1;
    highestcom = coms - 1;
}

struct keptworld {
    unitrec units[MAXUNITS];
    comrec coms[MAXCOMS];
    landrec lands[MAXLANDS];
    int highestunit, highestcom;
};
static std::unique_ptr<keptworld> kept;

void keepworld()
{
    // Allocated on the first call and reused by later ones, each of which overwrites the earlier
    // copy.
    if (!kept) kept = std::make_unique<keptworld>();
    memcpy(kept->units, unit, sizeof unit);
    memcpy(kept->coms, com, sizeof com);
    memcpy(kept->lands, land, sizeof land);
    kept->highestunit = highestunit;
    kept->highestcom = highestcom;
}

// Needs an earlier keepworld, as there is no copy before it. Kingdoms, Sovrants and the map are
// not in the copy, so changes a phase makes to them remain.
void restoreworld()
{
    memcpy(unit, kept->units, sizeof unit);
    memcpy(com, kept->coms, sizeof com);
    memcpy(land, kept->lands, sizeof land);
    highestunit = kept->highestunit;
    highestcom = kept->highestcom;
}
