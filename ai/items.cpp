// Which items suit a commander, and the step of the computer player's turn
// that moves items between its commanders and its laboratory store.
#include "ai/items.h"

#include <cstdint>

#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"
#include "core/rules/equip.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"

namespace {

constexpr int STORESIZE = 50;
constexpr int STOREEMPTY = -1;
constexpr int SLOTS = 8;
constexpr int STOREFULL = 48;  // with this many stored nothing is taken back
constexpr int P_WATER = 2, P_NATURE = 6;
constexpr uint32_t BEN_PROPHET = 1u << 25;

bool isitem(int it) { return it > 0 && it < MAXITEM; }

// What a rule looks at: the commander, his body and its type, the item,
// and the item looked at just before in the same walk (0 none). When the
// item is taken back, slot is where the commander carries it; when it is
// given, -1.
struct fit {
    int cnr, unr, type, it, prev, slot;
    const itemrow &row() const { return item[it]; }
    int fx() const { return row().fxid[0]; }
    int fxval() const { return row().fxval[0]; }
    uint32_t flags() const { return monster[type].mflags; }
    int path(int p) const { return p >= 0 && p < 9 ? com[cnr].paths[p] : 0; }
    bool mage() const { return ismage(cnr) != 0; }
    int wpn() const { int w = row().wpn; return w > 0 && w < MAXWEAPON ? w : 0; }
};

constexpr int TAKE = 1, GIVE = 2, BOTH = TAKE | GIVE;

struct rule {
    int when;  // TAKE, GIVE or both
    bool (*unfit)(const fit &);
};

bool carries(int cnr, int it)
{
    for (int16_t s : com[cnr].items)
        if (s == it) return true;
    return false;
}

bool carriesclass(int cnr, int cls)
{
    for (int16_t s : com[cnr].items)
        if (isitem(s) && item[s].type == cls) return true;
    return false;
}

// An item is unsuitable for a commander when any row that applies to the
// walk (taking back or giving) says so.
const rule rules[] = {
    // Magic boosts for the unmagical.
    {BOTH, [](const fit &f) { return f.fx() >= UFX_ELEMENTALBOOST && f.fx() <= UFX_MAGICBOOST && !f.mage(); }},
    {BOTH, [](const fit &f) { return f.fx() >= UFX_FIREBOOST && f.fx() <= UFX_HOLYBOOST && f.path(f.fx() - UFX_FIREBOOST) == 0; }},
    {BOTH, [](const fit &f) {
         return (f.fx() == UFX_RESEARCHBONUS || f.fx() == UFX_PENETRATION || f.fx() == UFX_FORGEBONUS) && !f.mage();
     }},
    // Swimming for those who swim already; leaving the sea for those who
    // live on land; water breathing and leadership for the immobile.
    {BOTH, [](const fit &f) {
         return f.fx() == UFX_SWIMMING &&
                (f.path(P_WATER) > 0 || (f.flags() & (MF_AMPHIBIAN | MF_POORAMPHIBIAN | MF_AQUATIC)));
     }},
    {BOTH, [](const fit &f) { return f.fx() == UFX_LEAVESEA && !(f.flags() & MF_AQUATIC); }},
    {BOTH, [](const fit &f) { return f.fx() == UFX_WATERBREATHING && (f.flags() & MF_IMMOBILE); }},
    {TAKE, [](const fit &f) { return f.fx() == UFX_LEADERSHIP && (f.flags() & MF_IMMOBILE); }},
    {BOTH, [](const fit &f) { return (f.row().ab[1] & 0x40) && monster[f.type].size < 3; }},
    {BOTH, [](const fit &f) { return f.fx() == UFX_VINESUMMON && f.path(P_NATURE) == 0; }},
    // Mages keep their hands for casting.
    {BOTH, [](const fit &f) { return f.wpn() && weapon[f.wpn()].range != 0 && f.mage(); }},
    {BOTH, [](const fit &f) { return f.row().ab[0] == 0x1000000 && monfx(f.type, UFX_POISONRES, -1) >= 100; }},
    {BOTH, [](const fit &f) { return f.row().ab[0] == 0x8000 && monster[f.type].mor > 18; }},
    {BOTH, [](const fit &f) { return (f.row().ab[0] & 0x100) && f.mage(); }},
    {BOTH, [](const fit &f) { return f.fx() == UFX_PATHBOOST && f.path(f.fxval()) == 0; }},
    {BOTH, [](const fit &f) { return f.fx() == UFX_MORALEBONUS && getmaxmorale(f.unr) > 18; }},
    // Two shields, one after the other.
    {BOTH, [](const fit &f) {
         return f.row().type == ICLASS_SHIELD && isitem(f.prev) && item[f.prev].type == ICLASS_SHIELD;
     }},
    {TAKE, [](const fit &f) { return f.fx() == UFX_FORBIDFLAGS && (f.flags() & uint32_t(f.fxval())); }},
    {TAKE, [](const fit &f) {
         if (f.fx() == 0) return false;
         for (int s = f.slot - 1; s >= 0 && s >= f.slot - 3; s--)
             if (com[f.cnr].items[s] == f.it) return true;
         return false;
     }},
    {GIVE, [](const fit &f) { return f.fx() != 0 && carries(f.cnr, f.it); }},
    {GIVE, [](const fit &f) { return f.wpn() && !(weapon[f.wpn()].wflags & WF_STR) && getstr(f.unr) > 19; }},
    {GIVE, [](const fit &f) {
         return f.wpn() && carriesclass(f.cnr, ICLASS_ONEHAND) && gwa(f.unr, 0) < 13 &&
                getitemfx(f.cnr, UFX_AMBIDEXTROUS, 0) <= 0;
     }},
};

bool unsuitable(int when, const fit &f)
{
    for (const rule &r : rules)
        if ((r.when & when) && r.unfit(f)) return true;
    return false;
}

fit fitof(int cnr, int it, int prev, int slot)
{
    int u = com[cnr].unr;
    return fit{cnr, u, unit[u].type, it, prev, slot};
}

// A commander whose body and type the rules can look at.
bool judged(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return false;
    int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS && unit[u].type >= 0 && unit[u].type < MAXMONSTER;
}

// The body stands at the nation's own laboratory.
bool atlab(int nation, int u)
{
    int l = unit[u].lnr;
    return l >= 1 && l <= nbrlands && l < MAXLANDS && land[l].castle == nation && land[l].lab > 0;
}

int totalmagic(int cnr)
{
    int n = 0;
    for (int p = 0; p < 8; p++) n += com[cnr].paths[p];
    return n;
}

}  // namespace

int nbritems(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "nbritems: bad cnr");
    int n = 0;
    for (int16_t s : com[cnr].items) n += s > 0;
    return n;
}

int nbrstoreditems(int nation, int cls)
{
    if (nation < 0 || nation >= MAXKINGDOMS) return 0;
    int n = 0;
    for (int16_t s : kingdom[nation].store)
        if (s > 0 && (cls == -1 || (isitem(s) && item[s].type == cls))) n++;
    return n;
}

void ai_takeitems(int nation, int cnr)
{
    if (!judged(cnr)) return;
    comrec &c = com[cnr];
    int prev = 0;  // the nearest earlier slot still holding an item
    for (int s = 0; s < SLOTS; s++) {
        int it = c.items[s];
        if (!isitem(it)) continue;
        if (!unsuitable(TAKE, fitof(cnr, it, prev, s))) {
            prev = it;
            continue;
        }
        dbgprint1("Com %d returning %s\n", cnr, item[it].name ? item[it].name : "");
        c.items[s] = 0;
        if (item2lab(nation, it, 0) < 0) {
            c.items[s] = int16_t(it);
            prev = it;
        }
    }
}

void ai_giveitems(int nation, int cnr)
{
    if (!judged(cnr) || nation < 0 || nation >= MAXKINGDOMS) return;
    int16_t *store = kingdom[nation].store;
    int prev = 0;  // the nearest earlier store entry still holding an item
    for (int e = 0; e < STORESIZE; e++) {
        int it = store[e];
        if (!isitem(it)) continue;
        if (!unsuitable(GIVE, fitof(cnr, it, prev, -1)) && getitem(cnr, it) >= 0) {
            store[e] = STOREEMPTY;
            continue;
        }
        prev = it;
    }
}

void ai_gems(int nation)
{
    dbgprint2("  ai_gems\n");
    const kingdomrec &k = kingdom[nation];
    auto each = [&](auto f) {
        forowncoms(nation, [&](int c, int u) {
            if (atlab(nation, u)) f(c);
        });
    };
    int n = nbrstoreditems(nation, -1);
    if (n < STOREFULL) {
        each([&](int c) {
            if (nbritems(c) > 0) ai_takeitems(nation, c);
        });
        n = nbrstoreditems(nation, -1);
    }
    if (n > 0) {
        each([&](int c) {
            bool prophet = k.prophet == c || (unit[com[c].unr].ben & BEN_PROPHET);
            if (k.king_cnr == c || prophet || nbritems(c) > 0) ai_giveitems(nation, c);
        });
        n = nbrstoreditems(nation, -1);
    }
    if (n > 3) {
        each([&](int c) {
            if (unit[com[c].unr].hp < roll(10) + 15 && totalmagic(c) < roll(6) + 4) return;
            ai_giveitems(nation, c);
        });
        each([&](int c) { ai_giveitems(nation, c); });
    }
}
