// The armour a unit wears, its protection at each hit location and where a
// blow lands.
#include "core/rules/wpnarm.h"

#include "core/state/armies.h"
#include "core/content/armor.h"
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/base/rng.h"
#include "core/rules/slots.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"

namespace {

// Three natural pieces and eight item slots bound the list.
struct armlist {
    int a[16];
    int n = 0;
    // Numbers that are no armour are dropped here, so callers may pass the 0 of an item without
    // armour untested.
    void add(int x)
    {
        if (x > 0 && x < MAXARMOR && n < 16) a[n++] = x;
    }
};

int itemarm(int it) { return it > 0 && it < MAXITEM ? item[it].arm : 0; }

// The type's own pieces of an armour kind (0 any).
void addnatural(armlist &l, const monsterrow &m, int kind, bool noshields)
{
    // The type's list ends at its first entry below 1; a number beyond the table is skipped
    // without ending it.
    for (int i = 0; i < MONARM && m.armors[i] >= 1; i++) {
        int a = m.armors[i];
        if (a >= MAXARMOR) continue;
        int t = armor[a].type;
        if ((kind == 0 || t == kind) && !(noshields && t == ARMTYPE_SHIELD)) l.add(a);
    }
}

// Lists the pieces in the order head, body, hands, misc for a commander. The order matters:
// getarmor numbers pieces by it, and some sums read only the first ten. An invalid type leaves the
// list empty.
void armorlist(int unr, armlist &l)
{
    const unitrec &u = unit[unr];
    if (!validtype(u.type)) return;
    const monsterrow &m = monster[u.type];
    bool bare = bitset(u.aff, 10);  // wears no armour of its own
    bool lostarm = bitset(u.aff, 30);
    int c = unit2com(unr);
    // A unit that is no commander has no item slots, so its own pieces are taken as they stand,
    // less the shields when bit 30 is set.
    if (c < 0) {
        if (!bare) addnatural(l, m, 0, lostarm);
        return;
    }
    int head = getslotitem(c, SLOT_HEAD, 0);
    // An item in the first head slot displaces the type's own helmet even if the item has no
    // armour of its own. The body slot works the same way.
    if (head) l.add(itemarm(head));
    else if (!bare) addnatural(l, m, ARMTYPE_HELMET, false);
    l.add(itemarm(getslotitem(c, SLOT_HEAD, 1)));
    l.add(itemarm(getslotitem(c, SLOT_HEAD, 2)));
    int body = getslotitem(c, SLOT_BODY, 0);
    if (body) l.add(itemarm(body));
    else if (!bare) addnatural(l, m, ARMTYPE_BODY, false);

    int shields = 0, hands = 0;
    // The walk has no bound of its own: it ends at the first 0 from getslotitem, so that call must
    // give 0 past the last item.
    for (int k = 0;; k++) {
        int it = getslotitem(c, SLOT_HAND, k);
        if (it == 0) break;
        if (it >= MAXITEM) continue;
        int cls = item[it].type;
        if (cls == ICLASS_SHIELD) {
            shields++;
            l.add(item[it].arm);
        } else if (item[it].wpn > 0) {
            // One single-handed weapon leaves hands at 1 and the type's own shield stays; two of
            // them, or one two-handed weapon, make 2 and it goes. A shield item counts only as a
            // shield, even if it has a weapon number.
            hands += cls == ICLASS_TWOHAND || cls == ICLASS_BOTHHANDS ? 2 : 1;
        }
    }
    // A free hand carries the type's own shield.
    if (shields == 0 && hands < 2 && !bare && !lostarm) addnatural(l, m, ARMTYPE_SHIELD, false);
    for (int k = 0;; k++) {
        int it = getslotitem(c, SLOT_MISC, k);
        if (it == 0) break;
        l.add(itemarm(it));
    }
}

// Here a negative unit is fatal, whereas getarmor, armorpieces and getnatprot answer 0 for it.
void needunit(int unr, const char *msg) { fatalif(unr < 0 || unr > highestunit || unr >= MAXUNITS, msg); }

}  // namespace

// The whole list is built for each call, so armorpieces is cheaper for reading several pieces.
int getarmor(int unr, int n)
{
    fatalif(unr >= MAXUNITS, "getarmor: bad unr");
    if (unr < 0 || n < 0) return 0;
    armlist l;
    armorlist(unr, l);
    return n < l.n ? l.a[n] : 0;
}

// Returns the full number of pieces, which can exceed max; only the first max are written, so a
// caller must not read beyond the smaller of the two.
int armorpieces(int unr, int *a, int max)
{
    fatalif(unr >= MAXUNITS, "getarmor: bad unr");
    if (unr < 0) return 0;
    armlist l;
    armorlist(unr, l);
    for (int i = 0; i < l.n && i < max; i++) a[i] = l.a[i];
    return l.n;
}

int hasshield(int unr)
{
    needunit(unr, "getshlddef: bad unr");
    armlist l;
    armorlist(unr, l);
    for (int i = 0; i < l.n && i < 10; i++)
        if (armor[l.a[i]].type == ARMTYPE_SHIELD) return 1;
    return 0;
}

int getshlddef(int unr)
{
    needunit(unr, "getshlddef: bad unr");
    armlist l;
    armorlist(unr, l);
    int v = 0;
    for (int i = 0; i < l.n; i++)
        if (armor[l.a[i]].type == ARMTYPE_SHIELD) v += armor[l.a[i]].def;
    return v;
}

int getshldprt(int unr)
{
    needunit(unr, "getshldprt: bad unr");
    armlist l;
    armorlist(unr, l);
    int v = 0;
    for (int i = 0; i < l.n; i++) {
        const armorrow &a = armor[l.a[i]];
        // Only the first protection entry is read, and it counts only if it covers the shield
        // itself; a piece whose first entry is another location adds nothing.
        if (a.type == ARMTYPE_SHIELD && a.prot[0].loc == LOC_SHIELD) v += a.prot[0].val;
    }
    int type = unit[unr].type;
    dbgprint2("shieldprot for %s = %d\n", validtype(type) ? monster[type].name : "?", v);
    return v;
}

// The order of the steps matters: the type's protection, earth magic and hero ability go in first,
// then the skin sets a floor, and the later bonuses are added on top of that floor.
int getnatprot(int unr)
{
    fatalif(unr >= MAXUNITS, "getprot: bad unr");
    if (unr < 0) return 0;
    const unitrec &u = unit[unr];
    if (!validtype(u.type)) return 0;
    int v = monster[u.type].prot;
    int c = unit2com(unr);
    if (c >= 0) {
        v += getpathlvl(c, PATH_EARTH);
        // One point for each full 33 of hlvl, so 99 gives 3.
        if (com[c].heroab == 6) v += com[c].hlvl / 33;
    }
    // Hardened skins: only the strongest one counts.
    if (bitset(u.ben, 28)) v = v + 3 > 20 ? v + 3 : 20;
    else if (bitset(u.ben, 16)) v = v + 2 > 15 ? v + 2 : 15;
    else if (bitset(u.ben, 4)) v = v + 1 > 10 ? v + 1 : 10;
    if (bitset(u.ben2, 17)) v += 4;
    if (raging(u)) v += berserkbonus(unr);
    int e = getunitfx(unr, UFX_ENTANGLED, 1);
    // The entangling bonus is kept within 0..25.
    v += e < 0 ? 0 : e > 25 ? 25 : e;
    // Comes last, so it raises only a total that is still below 25 after all the bonuses.
    if (bitset(u.ben2, 1) && v < 25) v = 25;
    return v;
}

// Sums every entry that covers the location, so layers add up. getlocprots repeats these rules for
// four locations at once, and the two must be changed together.
int getlocprot(int unr, int loc)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "getarmor: bad unr");
    const unitrec &u = unit[unr];
    int b = bitset(u.ben, 6) ? 3 : 0;
    if (isblessed(unr) && getbless(u.owner, PATH_EARTH) >= 9) b += 4;
    armlist l;
    armorlist(unr, l);
    int v = 0;
    for (int i = 0; i < l.n && i < 10; i++) {
        const armorrow &a = armor[l.a[i]];
        for (int j = 0; j < ARMPROT && a.prot[j].loc != 0; j++) {
            int at = a.prot[j].loc;
            // The bonus b goes on each matching entry, not once for the unit: pieces of 10 and 5
            // with b = 3 give 13 + 8 = 21. An entry for all locations does not protect the shield.
            if (at == loc || (at == LOC_ALL && loc != LOC_SHIELD)) v += a.prot[j].val + b;
        }
    }
    if (loc == LOC_HEAD) {
        int heads = nbrofheads(unr);
        // Head armour is shared among the heads, so 20 on two heads gives 10.
        if (heads > 1) v /= heads;
    }
    int ice = getunitfx(unr, UFX_ICEPROT, 1);
    // Added after the head division, so each head has it in full. inland is tested first because
    // u.lnr indexes land. An effect of 2 in a scale of 3 adds 6.
    if (inland(u.lnr) && ice > 0 && !bitset(u.aff, 10)) v += ice * land[u.lnr].scale[2];
    return v;
}

// Natural protection n closes n fortieths of the gap between the armour a and 40, and the + 20
// rounds to the nearest point. With a = 10 and n = 10 the result is 10 + 320 / 40 = 18. Without
// armour the result is n itself, up to the cap of 40.
int combprot(int a, int n)
{
    int v = a + (n * (40 - a) + 20) / 40;
    return v >= 40 ? 40 : v;
}

namespace {

// getlocprot of the body, arms, legs and head at once: the armour is listed
// and the unit's own terms are read once for the four. heads is
// nbrofheads.
struct locprots {
    int body = 0, arms = 0, legs = 0, head = 0, heads = 0;
};

// Only the upper bound of unr is checked here, so the callers must turn away a negative unit
// first, as both do.
locprots getlocprots(int unr)
{
    fatalif(unr >= MAXUNITS, "getarmor: bad unr");
    locprots p;
    const unitrec &u = unit[unr];
    int b = bitset(u.ben, 6) ? 3 : 0;
    if (isblessed(unr) && getbless(u.owner, PATH_EARTH) >= 9) b += 4;
    armlist l;
    armorlist(unr, l);
    for (int i = 0; i < l.n && i < 10; i++) {
        const armorrow &a = armor[l.a[i]];
        for (int j = 0; j < ARMPROT && a.prot[j].loc != 0; j++) {
            int at = a.prot[j].loc, v = a.prot[j].val + b;
            if (at == LOC_BODY || at == LOC_ALL) p.body += v;
            if (at == LOC_ARMS || at == LOC_ALL) p.arms += v;
            if (at == LOC_LEGS || at == LOC_ALL) p.legs += v;
            if (at == LOC_HEAD || at == LOC_ALL) p.head += v;
        }
    }
    p.heads = nbrofheads(unr);
    if (p.heads > 1) p.head /= p.heads;
    int ice = getunitfx(unr, UFX_ICEPROT, 1);
    if (inland(u.lnr) && ice > 0 && !bitset(u.aff, 10)) {
        int add = ice * land[u.lnr].scale[2];
        p.body += add, p.arms += add, p.legs += add, p.head += add;
    }
    return p;
}

}  // namespace

int getheadprot(int unr) { return combprot(getlocprot(unr, LOC_HEAD), getnatprot(unr)); }

int getbodyprot(int unr)
{
    if (unr < 0) return combprot(0, getnatprot(unr));
    locprots p = getlocprots(unr);
    // The body weighs double: body 14, arms 6 and legs 6 give 40 / 4 = 10.
    int a = (2 * p.body + p.arms + p.legs) / 4;
    return combprot(a, getnatprot(unr));
}

int getprot(int unr)
{
    fatalif(unr >= MAXUNITS, "getprot: bad unr");
    if (unr < 0) return 0;
    locprots p = getlocprots(unr);
    int sum = 2 * p.body + p.arms + p.legs;
    int weight = 4;
    // The head joins the average only if there is one; otherwise its 0 would pull the result down.
    // With body 14, arms 6, legs 6 and head 5 the average is 45 / 5 = 9, and without a head 40 / 4
    // = 10.
    if (p.heads > 0) {
        sum += p.head;
        weight = 5;
    }
    return combprot(sum / weight, getnatprot(unr));
}

// The result also serves as a divisor for head armour, so callers must test it before dividing: it
// is 0 for types that take no items.
int nbrofheads(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    if (!validtype(u.type) || (monster[u.type].mflags & MF_NOITEM)) return 0;
    bool lost = bitset(u.aff, 31);
    int mask = getunitfx(unr, UFX_ITEMSLOTS, 0);
    // A mask of 0 means the usual single head. Otherwise bit 8 stands for two heads and is tested
    // before bit 7, which stands for one; the lost flag takes one away in either case.
    if (mask != 0) {
        if (bitset(mask, 8)) return lost ? 1 : 2;
        if (!bitset(mask, 7) || lost) return 0;
    }
    return 1;
}

int randhitloc()
{
    int r = rnd(10);
    // Of ten equal rolls, two hit the legs, five the body, two the arms and one the head.
    return r <= 1 ? LOC_LEGS : r <= 6 ? LOC_BODY : r <= 8 ? LOC_ARMS : LOC_HEAD;
}

int hitloc(int attacker, int target, int wpnlen)
{
    if (attacker < 0 || target < 0 || attacker >= MAXUNITS || target >= MAXUNITS) return randhitloc();
    int at = unit[attacker].type, tt = unit[target].type;
    if (!validtype(at) || !validtype(tt)) return randhitloc();
    // A longer weapon reaches higher on a larger target.
    int reach = wpnlen - 1 > 0 ? wpnlen - 1 : 0;
    // Lengths of 0 and 1 add no reach. Size 2 striking size 6 with length 3 has reach 2 and diff
    // 2: arms can still be hit, but body and head rolls turn into legs. From diff 3 on, every roll
    // ends at the legs.
    int diff = monster[tt].size - monster[at].size - reach;
    int r = rnd(10);
    int loc = r <= 1   ? LOC_LEGS
              : r <= 6 ? (diff <= 1 ? LOC_BODY : LOC_LEGS)
              : r <= 8 ? (diff <= 2 ? LOC_ARMS : LOC_LEGS)
                       : (diff <= 0 ? LOC_HEAD : LOC_LEGS);
    dbgprint2("hitloc %s strikes %s wl%d diff%d -> %d\n", monster[at].name, monster[tt].name, wpnlen, diff, loc);
    return loc;
}
