/*
 * Works out the value of an attribute for a unit from several sources: the unit's own pairs, its
 * type's pairs and the benefit bits and blessings of flagfx. getunitfx joins these for a plain
 * unit and passes a commander's body on to getitemfx, which adds his equipment, hero ability and
 * magic paths. When the low 16 bits of mode are set the sources are summed, otherwise the largest
 * counts. Some attributes depend on others, so these functions call each other with different ids.
 */
#include "core/rules/unitfx.h"

#include <cstdint>

#include "core/state/armies.h"
#include "core/rules/combat.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/state/lands.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/state/units.h"
#include "core/content/weapon.h"

// The item slot 0..7 that last changed the value in the latest getitemfx query, or -9 when no item
// did.
int fxitemslot = -9;

constexpr uint32_t GEO_SEA = 0x4;

static constexpr bool bit(uint32_t w, int b) { return (w >> b) & 1u; }
static bool hastype(int type) { return type >= 0 && type < MAXMONSTER; }
// Joining 5 and 3 gives 8 as a sum and 5 otherwise. Without sum, joining a negative value with a
// source that has nothing gives 0.
static int combine(int v, int add, bool sum) { return sum ? v + add : (add > v ? add : v); }

// All four pairs are looked at, so an empty one does not hide those after it, unlike in firstpair.
int unitfx(int unr, int id)
{
    if (unr < 0 || unr >= MAXUNITS || id <= 0) return 0;
    const unitrec &u = unit[unr];
    for (int i = 0; i < 4; i++)
        if (u.fxid[i] == id) return u.fxval[i];
    return 0;
}

// The list ends at the first id 0, and of two pairs with the same id the first counts.
static int firstpair(const int16_t *ids, const int32_t *vals, int n, int id)
{
    for (int i = 0; i < n && ids[i] != 0; i++)
        if (ids[i] == id) return vals[i];
    return 0;
}

// The type's flags add to its listed pair: a listed 50 for UFX_FIRERES with MF_FIREIMMUNE gives
// 150.
int monfx(int type, int id, int lnr)
{
    if (!hastype(type) || id < 1) return 0;
    const monsterrow &m = monster[type];
    int v = firstpair(m.fxid, m.fxval, MONFX, id);
    switch (id) {
    case UFX_FIRERES: if (m.mflags & MF_FIREIMMUNE) v += 100; break;
    case UFX_SHOCKRES: if (m.mflags & MF_SHOCKIMMUNE) v += 100; break;
    case UFX_POISONRES: if (m.mflags & MF_POISONIMMUNE) v += 100; break;
    case UFX_COLDRES: if (m.mflags & MF_COLDIMMUNE) v += 100; break;
    case UFX_CHILL: if (m.mflags & MF_COLD) v += 3; break;
    case UFX_HEATAURA: if (m.mflags & MF_HEAT) v += 3; break;
    case UFX_REGENERATION:
        // An lnr of -1 asks for the type's value without regard to place and skips the sea part.
        if (lnr >= 0 && lnr < MAXLANDS && (geo[lnr].spec & GEO_SEA))
            v += firstpair(m.fxid, m.fxval, MONFX, UFX_SEAREGEN);
        break;
    }
    return v;
}

int itemfx(int it, int id)
{
    if (it <= 0 || it >= MAXITEM || id <= 0) return 0;
    return firstpair(item[it].fxid, item[it].fxval, ITEMFX, id);
}

// Weapon 0 is looked up like the others, while itemfx takes item 0 as none.
int wpnfx(int w, int id)
{
    if (w < 0 || w >= MAXWEAPON || id <= 0) return 0;
    const weaponrow &r = weapon[w];
    for (int i = 0; i < WPNFX && r.fxid[i] != 0; i++)
        if (r.fxid[i] == id) return r.fxval[i];
    return 0;
}

namespace {

// The attributes that blessings and benefit bits give (flagfx's cases).
// Most queries are of other attributes: getunitfx and getitemfx ask
// flagfx only of these.
constexpr int flagids[] = {UFX_FLIGHT,   UFX_REINVIGORATION, UFX_FIRESHIELD, UFX_FEAR,        UFX_REGENERATION,
                           UFX_BERSERK,  UFX_FIRERES,        UFX_SHOCKRES,   UFX_POISONRES,   UFX_COLDRES,
                           UFX_AIRSHIELD, UFX_CHILL,         UFX_DRAGONMASTER, UFX_DEATHPOWER, UFX_HEATAURA};
constexpr int FLAGIDS = 512;
// Filled at compile time, so fromflags costs one comparison and one read. A case added to flagfx
// needs its id in flagids too, or flagfx returns 0 before reaching the switch.
struct flagidset {
    uint8_t has[FLAGIDS] = {};
    constexpr flagidset()
    {
        for (int id : flagids) has[id] = 1;
    }
};
constexpr flagidset flagset;
static_assert([] {
    for (int id : flagids)
        if (id <= 0 || id >= FLAGIDS) return false;
    return true;
}());

// The cast turns a negative id into a huge number, so one comparison covers both ends of the
// range.
inline bool fromflags(int id) { return unsigned(id) < unsigned(FLAGIDS) && flagset.has[id]; }

}  // namespace

int flagfx(int unr, int id, int mode)
{
    if (unr < 0 || unr >= MAXUNITS || !fromflags(id)) return 0;
    const unitrec &u = unit[unr];
    if (u.type < 0) return 0;
    // Asked only by the attributes that read them: most queries are of
    // attributes the switch does not hold.
    auto blessed = [&] { return isblessed(unr) != 0; };
    auto bless = [&](int path) { return blessed() ? getbless(u.owner, path) : 0; };
    auto inanimate = [&] { return hastype(u.type) && (monster[u.type].mflags & MF_INANIMATE); };
    int v = 0;
    switch (id) {
    case UFX_FLIGHT:
        // UFX_BLESSFLIGHT is not among flagids, so this query does not come back into flagfx.
        if (blessed() && getunitfx(unr, UFX_BLESSFLIGHT, 1) > 0) v = 1;
        break;
    case UFX_REINVIGORATION:
        if (bless(PATH_EARTH) >= 4) v = bless(PATH_EARTH) / 2;
        break;
    case UFX_FIRESHIELD:
        if (bit(u.ben2, 15)) v = 7;
        break;
    case UFX_FEAR:
        if (bit(u.ben2, 4)) v = 5;
        break;
    case UFX_REGENERATION: {
        if (bit(u.ben, 5) && !inanimate()) v = 10;
        int nb = bless(PATH_NATURE);
        // A nature blessing of 4 gives 5 and one of 6 gives 10, on top of the 10 from the bit.
        if (nb >= 4) v += nb / 2 * 5 - 5;
        // The commander's nature level strengthens regeneration already there but does not start
        // it: level 2 with 20 maximum hit points adds 10.
        if (v > 0) {
            int c = unit2com(unr);
            if (c >= 0) v += getpathlvl(c, PATH_NATURE) * 100 / getmaxhp(unr);
        }
        // Must stand before the next line: an inanimate being loses all gathered so far but still
        // gets the 10 of bit 29.
        if (inanimate()) v = 0;
        if (bit(u.ben2, 29)) v += 10;
        break;
    }
    case UFX_BERSERK:
        if (bless(PATH_NATURE) >= 9) v = 2;
        break;
    case UFX_FIRERES:
        if (bit(u.ben, 10)) v += 50;
        if (bit(u.ben, 4)) v -= 25;
        break;
    case UFX_SHOCKRES:
        if (bit(u.ben, 28)) v -= 75;
        if (bless(PATH_AIR) >= 9) v += 75;
        if (bit(u.ben, 11)) v += 50;
        break;
    case UFX_POISONRES:
        if (bit(u.ben2, 1)) v -= 100;
        if (bit(u.ben, 24)) v += 50;
        break;
    case UFX_COLDRES:
        if (bit(u.ben, 16)) v -= 50;
        if (bit(u.ben, 13)) v += 100;
        if (bit(u.ben, 12)) v += 50;
        break;
    case UFX_AIRSHIELD: {
        if (bit(u.ben, 3)) v = 80;
        int ab = bless(PATH_AIR);
        // A blessing of 4 gives 20. The 80 of the bit is replaced from a blessing of 11 on, which
        // gives 90.
        if (ab >= 4 && v < (ab - 2) * 10) v = (ab - 2) * 10;
        break;
    }
    case UFX_CHILL:
        if (bit(u.ben, 13)) v = 6;
        break;
    case UFX_DRAGONMASTER:
        if (bit(u.ben2, 30)) v = 2;
        break;
    case UFX_DEATHPOWER:
        // A blessing of 4 gives 100, and each further point 50 more.
        if (bless(PATH_DEATH) >= 4) v = (bless(PATH_DEATH) - 2) * 50;
        break;
    case UFX_HEATAURA:
        if (bit(u.ben, 14)) v = 3;
        break;
    }
    return v;
}

int getunitfx(int unr, int id, int mode)
{
    if (unr < 0 || unr >= MAXUNITS || id <= 0) return 0;
    int c = unit2com(unr);
    // getitemfx also reads the body's own pairs, type and flags, so nothing may be joined here as
    // well.
    if (c >= 0) return getitemfx(c, id, mode);
    bool sum = (mode & 0xffff) != 0;
    const unitrec &u = unit[unr];
    int v = unitfx(unr, id);
    v = combine(v, monfx(u.type, id, u.lnr), sum);
    v = combine(v, fromflags(id) ? flagfx(unr, id, mode) : 0, sum);
    // Some beings regenerate only in their home province.
    if (id == UFX_REGENERATION && monfx(u.type, UFX_HOMEREGEN, -1) > 0 && u.lnr != u.home) return 0;
    return v;
}

// The equipped items' part of getitemfx. An item number that has already
// changed the value (the last three such are remembered) adds nothing again,
// so a second copy in another slot does not count twice.
static int itemsfx(const comrec &c, int id, bool sum, int v, int *slot)
{
    int seen[3] = {0, 0, 0};
    for (int s = 0; s < 8; s++) {
        int it = c.items[s];
        // Empty slots are dropped by the first test, so the zeros that seen starts with match no
        // item.
        if (it <= 0 || it >= MAXITEM || it == seen[0] || it == seen[1] || it == seen[2]) continue;
        int before = v;
        for (int k = 0; k < ITEMFX && item[it].fxid[k] != 0; k++) {
            // Each matching pair of an item counts here, while itemfx returns just the first.
            if (item[it].fxid[k] != id) continue;
            int val = item[it].fxval[k];
            if (sum) v += val;
            else if (v == 0 || val > v) v = val;
        }
        // The slot kept is that of the last item to change the value, which without sum is the one
        // that raised it highest. An item without effect on this attribute is not remembered.
        if (v != before) {
            seen[2] = seen[1];
            seen[1] = seen[0];
            seen[0] = it;
            *slot = s;
        }
    }
    return v;
}

int getitemfx(int cnr, int id, int mode)
{
    // Too high a number is fatal, but a negative or free commander simply gives 0.
    fatalif(cnr >= MAXCOMS, "getitemfx: bad cnr");
    fxitemslot = -9;
    if (cnr < 0 || comfree(cnr) || id <= 0 || com[cnr].unr >= MAXUNITS) return 0;
    const comrec &c = com[cnr];
    const unitrec &u = unit[c.unr];
    bool sum = (mode & 0xffff) != 0;
    int slot = -9;

    int v = unitfx(c.unr, id);
    v = combine(v, monfx(u.type, id, u.lnr), sum);
    bool inanimate = hastype(u.type) && (monster[u.type].mflags & MF_INANIMATE);
    // An inanimate body gets no regeneration from items; its own pairs, its type's and flagfx's
    // still count.
    if (!(id == UFX_REGENERATION && inanimate)) {
        v = itemsfx(c, id, sum, v, &slot);
        // A complete item set strengthens its bearer.
        bool itemset = (id == UFX_FEAR || id == UFX_STRBONUS || id == UFX_MRBONUS) && getitemfx(cnr, UFX_ITEMSET, 1) > 1;
        if (itemset) v += id == UFX_FEAR ? 10 : id == UFX_STRBONUS ? 5 : 2;
        if (id == UFX_SUPPLYBONUS) v = combine(v, getpathlvl(cnr, PATH_NATURE) * 10, sum);
    }
    v = combine(v, fromflags(id) ? flagfx(c.unr, id, mode) : 0, sum);

    int ab = c.heroab, lvl = c.hlvl;
    // What follows is added on top whatever mode says, so even a query for the largest value can
    // exceed each single source.
    switch (id) {
    case UFX_STANDARD:
        if (ab == 5) v += lvl / 10;
        break;
    case UFX_AWE: {
        if (ab == 100) v += (lvl - 75) / 25;
        int lead = getitemfx(cnr, UFX_LEADERSHIP, 1);
        // A leadership of 100 gives 1 and one of 150 gives 3.
        if (lead >= 100) v += (lead - 75) / 25;
        // A sovstr of 9 adds 1 and one of 10 adds 3.
        if (bit(u.ben2, 10) && c.sovstr >= 9) v += 2 * c.sovstr - 17;
        break;
    }
    case UFX_FEAR:
        if (ab == 101) v += lvl / 20;
        if (ab == 106) v += 5;
        v += getpathlvl(cnr, PATH_DEATH);
        break;
    case UFX_DEATHPOWER:
        if (ab == 106) v += 2 * lvl;
        break;
    case UFX_AMBIDEXTROUS:
        if (ab == 12) v += lvl / 50;
        break;
    case UFX_REINVIGORATION:
        if (ab == 10) v += lvl / 50;
        if (bit(u.ben2, 12)) v += 4;
        if (bit(u.ben2, 17)) v += 5;
        break;
    case UFX_FIRESHIELD:
        // Fire magic improves a shield that is there but makes none: with fire level 3 a shield of
        // 7 rises to 9, with level 0 it stays 7.
        if (v > 0) {
            int least = getpathlvl(cnr, PATH_FIRE) + 6;
            if (v < least) v = least;
        }
        break;
    case UFX_CHILL:
        if (v > 0) v += getpathlvl(cnr, PATH_WATER);
        break;
    case UFX_HEATAURA:
        if (v > 0) v += getpathlvl(cnr, PATH_FIRE);
        break;
    }
    // The nested queries above set it too; the answer is this call's.
    fxitemslot = slot;
    return v;
}

// A nation of -1 takes the units of every owner. Each living unit is asked in sum mode, and
// commanders among them overwrite fxitemslot on the way.
int sumunitfx(int lnr, int nation, int id)
{
    int v = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr && (nation == -1 || unit[u].owner == nation))
            v += getunitfx(u, id, 1);
    return v;
}
