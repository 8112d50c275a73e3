/*
 * Undoes commander orders and rules on who may enter a magic site. rho reads the order code and
 * its arguments, pays gems or gold back to the nation that owns the commander's unit, then blanks
 * the order. ces runs its tests in a fixed order and the first that fails gives the answer. It
 * learns from siteenterers whether the slot is taken, which reads the same order fields that rho
 * clears, so cancelling an entry frees the slot.
 */
#include "host/orders/orderrules.h"

#include <initializer_list>

#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/rules/building.h"
#include "core/rules/combat.h"
#include "core/rules/comlists.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/gemcosts.h"

constexpr int CTRL_COMPUTER = 2;
constexpr int ITEM_CHAMPIONSPRIZE = 1;
constexpr int ORD_ENTERSITE = 50;
constexpr int TREASURIES = 9;
constexpr int TREASURYMAX = 32767;

// Gems back into a treasury, which holds no more than its 16 bits. A path
// without a treasury (a mod's spell may name one) gets nothing.
static void refund(int nation, int path, int gems)
{
    if (path < 0 || path >= TREASURIES || gems <= 0) return;
    int16_t &t = kingdom[nation].treasury[path];
    // Added as int because the sum can pass 16 bits: 32760 held plus 10 gives 32767, and the 3
    // over are lost.
    int v = t + gems;
    t = int16_t(v > TREASURYMAX ? TREASURYMAX : v);
}

int rho(int cnr)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) return 0;
    comrec &c = com[cnr];
    if (c.unr < 0 || c.unr >= MAXUNITS) return 0;
    if (getitemfx(cnr, UFX_ACTEDINSANE, 1) > 0) return 0;
    int n = unit[c.unr].owner;
    if (n < 0 || n >= MAXKINGDOMS) return 0;
    kingdomrec &k = kingdom[n];
    int lnr = unit[c.unr].lnr;
    // The refunds use the arguments before they are cleared below, so a second call after a
    // successful one repays nothing, though it still returns 1. Building and training costs are
    // worked out at this moment, not recalled from when the order was given.
    switch (c.hostord) {
    case 9:
    case 60:
        if (c.hosta1 >= 1 && c.hosta1 < MAXSPELL && spell[c.hosta1].path[0] >= 0) {
            int p = spell[c.hosta1].path[0];
            fatalif(p >= 20, "rho: bad mt0");
            refund(n, p, c.hosta2);
        }
        break;
    case 11:
        if (c.hosta1 >= 1 && c.hosta1 < MAXITEM) {
            refund(n, item[c.hosta1].mainpath, c.hosta2);
            if (item[c.hosta1].secondarypath >= 0) refund(n, item[c.hosta1].secondarypath, c.hosta3);
        }
        break;
    case 18: k.gold += labcost(n); break;
    case 19: k.gold += templecost(n); break;
    case 20:
        if (lnr < 1 || lnr >= MAXLANDS) break;
        if (land[lnr].fort >= 0) {
            int t = forttype(n, lnr);
            if (t > 0) k.gold += fortcost(n, t);
        } else if (k.controller == CTRL_COMPUTER) {
            return 0;
        }
        break;
    case 49:
        if (hasitem(cnr, ITEM_CHAMPIONSPRIZE)) return 0;
        break;
    case 5:
        if (c.hosta1 >= 0 && c.hosta1 < TREASURIES) refund(n, c.hosta1, traincost(cnr, c.hosta1));
        break;
    case 15: refund(n, PATH_ASTRAL, c.hosta2); break;
    default: break;
    }
    int old = c.hostord;
    c.hostord = 0;
    if (old != 1 && old != 2 && old != 46) c.hosta1 = 0;
    c.hosta2 = c.hosta3 = 0;
    return 1;
}

int siteenterers(int lnr, int slot)
{
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
        if (com[c].hostord == ORD_ENTERSITE && com[c].hosta1 == slot) n++;
    }
    return n;
}

// Whether the site has an attribute of one of the kinds.
static bool sitekind(int s, std::initializer_list<int> kinds)
{
    // An attribute id of 0 ends the list; ids behind it are not seen.
    for (int i = 0; i < SITEFX && site[s].fxid[i] != 0; i++)
        for (int k : kinds)
            if (site[s].fxid[i] == k) return true;
    return false;
}

int ces(int cnr, int slot)
{
    fatalif(slot < 0 || slot > 3, "ces: bad sitenr");
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) return 0;
    int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    int lnr = unit[u].lnr;
    if (lnr <= 0 || lnr >= MAXLANDS) return 0;
    const landrec &l = land[lnr];
    // Tested before the slot is looked at, so without the castle the answer is -3 even for an
    // empty slot.
    if (l.castle != unit[u].owner) return -3;
    int s = l.site[slot];
    if (s <= 0 || s >= MAXSITE || !l.sitefound[slot]) return 0;
    if (!sitekind(s, {LFX_ENTERSUMMON, LFX_TRAINING, LFX_VOIDGATE, LFX_SCRY, LFX_TREASUREHUNT})) return 0;
    // The count takes in cnr himself if he is already ordered into this slot.
    if (siteenterers(lnr, slot) > 0) return -2;
    // Sites that only train or offer a treasure hunt ask for no path.
    if (sitekind(s, {LFX_ENTERSUMMON, LFX_VOIDGATE, LFX_SCRY}) && getpathlvl(cnr, site[s].path) < 1) return -1;
    return 1;
}

int siteicon(int s)
{
    fatalif(s < 0 || s >= MAXSITE, "siteicon: bad site");
    // Each path has three icons in a row, for levels 0, 1, and 2 or more: path 2 at level 4 gives
    // 157 + 6 + 2 = 165.
    int level = site[s].level < 2 ? site[s].level : 2;
    return 157 + 3 * site[s].path + level;
}
