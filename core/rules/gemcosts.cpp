/*
 * Works out gem prices for path training and forging, and decides whether a commander may forge an
 * item. mayforge tests the nation and the levels first, then fills the shared forgeprices through
 * forgecost, and only then looks at uniqueness and the treasury. The prices are therefore zero
 * after -1 but filled in after -2 and -3. Each call of mayforge overwrites them, so a caller must
 * read them before asking about another item.
 */
#include "core/rules/gemcosts.h"

#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/site.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"

int traincost(int cnr, int path)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "traincost: bad cnr");
    fatalif(path < 0 || path > 8, "traincost: bad path");
    int level = com[cnr].paths[path];
    // The first level is dearer than the next ones: 50 from level 0, then 30 from level 1 and 45
    // from level 2.
    return level == 0 ? 50 : (level + 1) * 15;
}

int comgems(int cnr) { return nbrofgems(cnr); }
int forgeprices[2];

namespace {

constexpr int CONSTRUCTION = 3;      // the research school
constexpr int ENCH_FORGE = 20;       // the global enchantment that helps forging
constexpr int UNIQUEFROM = 4;        // construction level of unique artifacts
constexpr int NODISCOUNTFROM = 5;
constexpr int NODISCOUNT = 292;      // the item attribute that refuses discounts
constexpr int MAXFORGEBONUS = 80;
constexpr int pathprice[10] = {0, 5, 10, 15, 25, 40, 65, 90, 115, 140};

// The best construction bonus of the province's found sites.
int sitebonus(int lnr)
{
    if (lnr < 0 || lnr >= MAXLANDS) return 0;
    int best = 0;
    for (int i = 0; i < 4; i++) {
        int s = land[lnr].site[i];
        if (s < 1 || s >= MAXSITE || !land[lnr].sitefound[i]) continue;
        // The first zero id ends a site's effect list.
        for (int k = 0; k < SITEFX && site[s].fxid[k] != 0; k++)
            if (site[s].fxid[k] == LFX_CONSTBONUS && site[s].fxval[k] > best) best = site[s].fxval[k];
    }
    return best;
}

bool nodiscount(const itemrow &r)
{
    if (r.constlevel >= NODISCOUNTFROM) return true;
    for (int k = 0; k < ITEMFX && r.fxid[k] != 0; k++)
        if (r.fxid[k] == NODISCOUNT) return true;
    return false;
}

bool helped(int cnr) { return findench(ENCH_FORGE, -1, unit[com[cnr].unr].owner) >= 0; }

}  // namespace

int pathgemcost(int level) { return pathprice[level < 0 ? 0 : level > 9 ? 9 : level]; }

int forgecost(int cnr, int it, int which)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "forgecost");
    fatalif(it < 0 || it >= MAXITEM, "forgecost");
    const itemrow &r = item[it];
    int path = which ? r.secondarypath : r.mainpath;
    int level = which ? r.secondarylevel : r.mainlevel;
    if (path < 0) return 0;
    int price = pathgemcost(level);
    if (nodiscount(r)) return price;
    // The halving comes before the percentage and both round down: path level 4 costs 25, halved
    // 12, and with a bonus of 30 it is 12 * 70 / 100 = 8.
    if (helped(cnr)) price /= 2;
    int bonus = getitemfx(cnr, UFX_FORGEBONUS, 1) + sitebonus(unit[com[cnr].unr].lnr);
    // Without the cap a bonus above 100 would make the price negative.
    if (bonus > MAXFORGEBONUS) bonus = MAXFORGEBONUS;
    return price * (100 - bonus) / 100;
}

int mayforge(int cnr, int it)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "mayforge");
    fatalif(it < 0 || it >= MAXITEM, "mayforge");
    const itemrow &r = item[it];
    int N = unit[com[cnr].unr].owner;
    forgeprices[0] = forgeprices[1] = 0;
    if (N < 0 || N >= MAXKINGDOMS) return -1;
    bool plus = helped(cnr);
    int paths[2] = {r.mainpath, r.secondarypath}, levels[2] = {r.mainlevel, r.secondarylevel};
    // Two research levels open one construction level, rounded down: an item of level 4 needs
    // research 8, and research 7 reaches only level 3.
    bool may = r.constlevel <= spellstuff[N].research.level[CONSTRUCTION] / 2;
    for (int i = 0; i < 2; i++) {
        // A path outside 0..8 asks for no level, so an item with one path is judged by that path
        // alone.
        if (paths[i] < 0 || paths[i] > 8) continue;
        int lv = getpathlvl(cnr, paths[i]);
        // The enchantment lifts a path the commander already has by one level; it does not open a
        // path at level 0.
        if (plus && lv > 0) lv++;
        if (lv < levels[i]) may = false;
    }
    if (!may) return -1;
    for (int i = 0; i < 2; i++) forgeprices[i] = forgecost(cnr, it, i);
    if (r.constlevel >= UNIQUEFROM && it < MAXITEMS && itemsinplay[it]) return -2;
    for (int i = 0; i < 2; i++)
        if (paths[i] >= 0 && paths[i] <= 8 && kingdom[N].treasury[paths[i]] < forgeprices[i]) return -3;
    return 1;
}
