/*
 * Turns province records into gold, resources and gems in layers. landfx gathers one attribute
 * from a province's sites and Sovrant nation, and feeds the base figures gbi and gbr as well as
 * the gem count. gi takes gbi through scales, enchantments, unrest and siege, and getkinc adds it
 * up. gr and grd are two sides of one split: grd tells how much the owner's neighbouring forts
 * claim of a province, and gr gives a fort its share and an open province a reduced amount. The
 * order of steps matters, since each integer division drops its remainder.
 */
#include "core/rules/economy.h"

#include "core/state/enchlist.h"
#include "core/base/fatal.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/state/gameinfo.h"
#include "core/mods/general.h"
#include "core/rules/getters.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/provcounts.h"
#include "core/content/site.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

// Global enchantments that change what a province yields.
constexpr int EN_ETERNALPYRE = 17;
constexpr int EN_PERPETUALSTORM = 16;
constexpr int EN_WRATHOFTHESEA = 18;
constexpr int EN_NATURESBOUNTY = 27;
constexpr int EN_WELLOFMISERY = 33;
constexpr int EN_RICHESFROMBENEATH = 35;
constexpr int EN_MOTHEROAK = 46;
constexpr int EN_MAELSTROM = 47;
constexpr int EN_EARTHBLOODWELL = 48;
constexpr int EN_GALEGATE = 49;
constexpr int EN_FATAMORGANA = 53;
constexpr int EN_STELLARFOCUS = 54;
constexpr int EN_UTTERDARK = 56;
constexpr int EN_CARRIONWOODS = 82;

// The nation whose income does not suffer from the death scale.
constexpr int DEATHLESSNATION = 37;
// The nation whose provinces gain from site attribute 59 instead of losing.
constexpr int INCOMENATION = 10;

// The attribute list ends at the first id of 0, and the first match wins, so a repeated id is not
// added up.
int nationfx(int n, int id)
{
    if (n < 0 || n >= MAXNATION || id <= 0) return 0;
    const nationrow &r = nation[n];
    for (int i = 0; i < NATFX && r.fxid[i] != 0; i++)
        if (r.fxid[i] == id) return r.fxval[i];
    return 0;
}

int nationfx2(int n, int id) { return nationfx(n, id); }

int getidealcold(int n) { return nationfx(n, LFX_IDEALCOLD); }

// Without sum the larger value wins. As landfx starts v at 0, an attribute of -3 then has no
// effect, while with sum it is subtracted.
static int combine(int v, int add, int sum) { return sum ? v + add : (add > v ? add : v); }

int landfx(int lnr, int id, int sum, int allsites)
{
    if (lnr < 0 || lnr >= MAXLANDS || id <= 0) return 0;
    const landrec &l = land[lnr];
    int v = 0;
    // The first slot below 1 ends the site list, while an unfound site is only skipped.
    for (int i = 0; i < 4 && l.site[i] >= 1; i++) {
        int s = l.site[i];
        if (s >= MAXSITE || (!allsites && !l.sitefound[i])) continue;
        for (int k = 0; k < SITEFX && site[s].fxid[k] != 0; k++)
            if (site[s].fxid[k] == id) v = combine(v, site[s].fxval[k], sum);
    }
    if (l.sovstr > 0 && l.sovnation >= 0 && l.sovnation < MAXNATION)
        v = combine(v, nationfx(l.sovnation, id), sum);
    return v;
}

static bool global(int id) { return findench(id, -1, -1) >= 0; }
// global passes -1 in the nation's place, so without the test here a nation of -1 would ask the
// same question as global does.
static bool globalof(int id, int nation) { return nation >= 0 && findench(id, -1, nation) >= 0; }
static bool issea(int lnr) { return geo[lnr].spec & GEO_SEA; }
static int absv(int v) { return v < 0 ? -v : v; }
static int minv(int a, int b) { return a < b ? a : b; }

static bool hasfort(const landrec &l) { return l.fort > 0 && l.fort < MAXFORT; }
static int admin(const landrec &l) { return hasfort(l) ? fort[l.fort].admin : 0; }

// Order (0) and productivity (1) with the own-Sovrant rule.
static int ownscale(const landrec &l, int k, int nation)
{
    int v = l.scale[k];
    return v < 0 && l.sovnation != nation ? 0 : v;
}

static void checklnr(int lnr, const char *msg) { fatalif(lnr < 0 || lnr >= MAXLANDS, msg); }

int gbi(int lnr)
{
    checklnr(lnr, "gbi: bad lnr");
    const landrec &l = land[lnr];
    // Site gold is added after the multiplier, so goldmult does not scale it. With pop 500,
    // poppergold 100, incbonus 10 and goldmult 150 the first part is (50 + 10) * 150 / 100 = 90.
    int g = (l.pop * 10 / generalvals.poppergold + l.incbonus) * gameinfo.goldmult / 100 + landfx(lnr, LFX_GOLD, 1, 0);
    return g > 0 ? g : 0;
}

int gi(int lnr, int nation)
{
    checklnr(lnr, "gi: bad lnr");
    const landrec &l = land[lnr];
    const generalrec &gv = generalvals;
    int s = l.sovstr;
    int g = gbi(lnr);
    // The fortress holder gains half the administration as a percentage: admin 40 on 100 gold adds
    // 20.
    if (hasfort(l) && l.castle == nation) g += admin(l) * g / 200;
    // Tax is taken and truncated before the scale. A positive scale costs its constant in percent
    // for each step, so scale 2 with a constant of 7 leaves 86 of 100; a negative one adds in the
    // same way.
    g = (100 - ownscale(l, 0, nation) * gv.turmoilincome) * (l.tax * g / 100) / 100;
    if (nation != DEATHLESSNATION) g = (100 - l.scale[3] * gv.deathincome) * g / 100;
    g = (100 - ownscale(l, 1, nation) * gv.slothincome) * g / 100;
    if (!issea(lnr)) g = (100 - absv(l.scale[2] - getidealcold(nation)) * gv.coldincome) * g / 100;

    if (global(EN_WRATHOFTHESEA) && (geo[lnr].spec & GEO_FRESHWATER) && !issea(lnr)) g = g * 70 / 100;
    if (global(EN_PERPETUALSTORM) && !issea(lnr)) g = g * 80 / 100;
    // Each point of Sovrant strength up to 10 adds a fifth: strength 3 turns 100 into 160.
    if (s > 0 && globalof(EN_NATURESBOUNTY, l.sovnation)) g += minv(s, 10) * g / 5;
    if (global(EN_WELLOFMISERY)) g += g / 10;
    if (globalof(EN_FATAMORGANA, nation)) g = g * 105 / 100;
    if (global(EN_UTTERDARK)) g = g * 10 / 100;

    int v = landfx(lnr, LFX_INCOME, 1, 1);
    if (v > 0) {
        // The larger of the site value and the Sovrant strength counts. At v = 6 INCOMENATION gets
        // 106 percent and other owners 14 * 5 = 70 percent. Above 20 the second formula turns
        // negative, and the test for g < 1 below makes that 0.
        if (s > v) v = s;
        if (l.owner == INCOMENATION) g = (v + 100) * g / 100;
        else g = (20 - v) * g * 5 / 100;
    }

    int unrest = l.unrest > 0 ? l.unrest : 0;
    // Unrest equal to unresthalfinc halves the income.
    g = gv.unresthalfinc * g / (unrest + gv.unresthalfinc);
    if (g < 1) g = 0;

    if (l.owner == nation) {
        // Under siege the fortress's administration divides the gold. At admin 40 the owner keeps
        // 120 of a g of 200, while the holder takes 40 percent of its own g, which was computed
        // with its own scales and fortress bonus.
        if (!hasfort(l) || l.castle == l.owner) return g;
        return (100 - admin(l)) * g / 100;
    }
    if (l.castle == nation && hasfort(l)) return admin(l) * g / 100;
    return 0;
}

int getkinc(int player)
{
    fatalif(player < 0 || player >= MAXKINGDOMS, "getkinc: bad player");
    int sum = 0;
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++)
        if (land[lnr].owner == player || land[lnr].castle == player) sum += gi(lnr, player);
    return sum;
}

int gbr(int lnr, int nation)
{
    checklnr(lnr, "gbr: bad lnr");
    const landrec &l = land[lnr];
    const generalrec &gv = generalvals;
    int s = l.sovstr;
    int r = l.bres * gameinfo.resmult / 100 * gv.resourcemult / 100;
    if (s > 0 && globalof(EN_RICHESFROMBENEATH, l.sovnation)) r += minv(s, 5) * r / 5;
    if (globalof(EN_FATAMORGANA, l.owner)) r = r * 120 / 100;
    if (global(EN_UTTERDARK)) r = r * 10 / 100;
    // Unrest below 0 counts as none; with it the divisor could reach 0.
    int unrest = l.unrest > 0 ? l.unrest : 0;
    // Site resources are added after sloth and unrest, so these do not cut them, but the reduction
    // for a population below 100 does.
    r = gv.unresthalfres * ((100 - ownscale(l, 1, nation) * gv.slothresources) * r / 100) / (unrest + gv.unresthalfres) +
        landfx(lnr, LFX_RES, 1, 0);
    if (l.pop < 100) r = l.pop * r / 100;
    return r;
}

static int nbor(int lnr, int i)
{
    int n = geo[lnr].nbor[i];
    // An entry past the table becomes 0, which ends the scans in grd and gr.
    return n < MAXLANDS ? n : 0;
}

int grd(int lnr)
{
    checklnr(lnr, "grd: bad lnr");
    int owner = land[lnr].owner;
    if (owner >= MAXNATIONS) return 0;
    int d = 0;
    for (int i = 0; i < 20; i++) {
        int n = nbor(lnr, i);
        if (n <= 0) break;
        const landrec &o = land[n];
        if (o.owner == owner && hasfort(o) && o.castle == owner) d += admin(o);
    }
    return d;
}

int gr(int lnr, int nation)
{
    checklnr(lnr, "gr: bad lnr");
    const landrec &l = land[lnr];
    bool owns = l.owner == nation, holds = l.castle == nation;
    if (!hasfort(l)) {
        if (!owns) return 0;
        int b = gbr(lnr, nation), d = grd(lnr);
        // With b = 60 an unclaimed province yields 30, claims of 60 leave 24, and claims of 100 or
        // more leave nothing. The floor of 2 applies only to claims below 50.
        if (d >= 100) return 0;
        if (d >= 50) return (100 - d) * b / 100;
        return b / 2 > 2 ? b / 2 : 2;
    }
    int b = gbr(lnr, nation) * (100 + nationfx(l.castle, LFX_CASTLEPROD)) / 100;
    if (owns && holds) {
        bool sea = issea(lnr);
        for (int i = 0; i < 20; i++) {
            int n = nbor(lnr, i);
            if (n <= 0) break;
            // Only the nation's own provinces without a fortress feed this one, and only land to
            // land or sea to sea.
            if (land[n].owner != nation || hasfort(land[n]) || issea(n) != sea) continue;
            int bn = gbr(n, nation);
            int dn = grd(n);
            // When the forts around a neighbour claim more than 100 in all, its base is scaled
            // down so that their shares together do not exceed it: claims of 150 turn 90 into 60,
            // of which admin 50 draws 30.
            if (dn > 100) bn = bn * 100 / dn;
            b += admin(l) * bn / 100;
        }
        return b > 2 ? b : 2;
    }
    if (owns || holds) return b / 2;
    return 0;
}

int rq(int lnr)
{
    if (lnr < 0 || lnr >= MAXLANDS) return 0;
    const landrec &l = land[lnr];
    int sum = 0;
    for (int i = 0; i < l.nuque && i < 100; i++) {
        int m = l.uque[i];
        fatalif(m < 0 || m >= MAXMONSTER, "rq: bad m in uque");
        sum += monrescost(m);
    }
    if (l.ncque > 0) {
        fatalif(l.cque < 0 || l.cque >= MAXMONSTER, "rq: bad m in cque");
        sum += monrescost(l.cque);
    }
    return sum;
}

int getsovstr(int player)
{
    fatalif(player < 0 || player >= MAXKINGDOMS, "getsovstr: bad player");
    // These players must leave before the god is looked up, because a king_cnr out of range is
    // fatal below.
    if (player == SPECIALMON1 || player == SPECIALMON2 || player == INDEPENDENTS) return 0;
    int god = kingdom[player].king_cnr;
    fatalif(god < 0 || god >= MAXCOMS, "getsovstr: bad god");
    return com[god].sovstr + nbroftemples(player) / 5;
}

// The wonders: global enchantments that give their caster's nation gems
// each turn, by path fire .. blood.
struct wonder {
    int id;
    int gems[8];
};
constexpr wonder wonders[] = {
    {EN_ETERNALPYRE, {20, 0, 0, 0, 0, 0, 0, 0}},
    {EN_GALEGATE, {0, 20, 0, 0, 0, 0, 0, 0}},
    {EN_EARTHBLOODWELL, {0, 0, 0, 20, 0, 0, 0, 0}},
    {EN_STELLARFOCUS, {0, 0, 0, 0, 5, 0, 0, 0}},
    {EN_WELLOFMISERY, {0, 0, 0, 0, 0, 21, 0, 0}},
    {EN_CARRIONWOODS, {0, 0, 0, 0, 0, 3, 6, 0}},
    {EN_MOTHEROAK, {0, 0, 0, 0, 0, 0, 10, 0}},
    {EN_MAELSTROM, {1, 3, 15, 1, 5, 1, 1, 0}},
};

int visinc(int nation, int path)
{
    if (path < 0 || path > 7) return 0;
    int v = 0;
    // Gems go to the holder of the fortress, not to the owner of the land. Through landfx the
    // Sovrant nation's own gem attribute counts too, once for each held province where its Sovrant
    // stands.
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++)
        if (land[lnr].castle == nation) v += landfx(lnr, lfxgems(path), 1, 0);
    // A wonder whose entry names no nation belongs to no one: it gives
    // nothing and is not an error.
    for (const wonder &w : wonders)
        if (w.gems[path] && nation >= 0 && nation < MAXKINGDOMS && globalof(w.id, nation)) v += w.gems[path];
    return v;
}
