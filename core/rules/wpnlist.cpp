// The weapons a unit strikes and shoots with, in the order the battle engine
// counts them.
#include "core/rules/wpnarm.h"

#include "core/state/armies.h"
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/rules/slots.h"
#include "core/rules/unitfx.h"
#include "core/content/weapon.h"

namespace {

// Eight natural weapons and eight item slots bound every list.
struct wpnlist {
    int w[24];
    int n = 0;
    void add(int x)
    {
        // A weapon past the 24th is dropped silently, so n never passes the array.
        if (n < 24) w[n++] = x;
    }
};

bool validwpn(int w) { return w > 0 && w < MAXWEAPON; }
// Any range but 0, a negative one included, makes a missile weapon.
bool melee(int w) { return weapon[w].range == 0; }
bool bonus(int w) { return weapon[w].wflags & WF_BONUS; }
bool twohanded(int w) { return weapon[w].wflags & WF_TWOHANDED; }

// The weapon an item is, 0 when none.
int itemwpn(int it)
{
    if (it <= 0 || it >= MAXITEM) return 0;
    int w = item[it].wpn;
    return validwpn(w) ? w : 0;
}

// The weapons of the commander's items in slots of the kind, melee or missile.
void addslotwpns(wpnlist &l, int cnr, int kind, bool wantmelee)
{
    for (int k = 0;; k++) {
        int it = getslotitem(cnr, kind, k);
        if (it == 0) return;
        int w = itemwpn(it);
        if (w && melee(w) == wantmelee) l.add(w);
    }
}

// The natural weapons as a lost body part leaves them: the first one equal
// to the lost weapon becomes its replacement, or goes.
struct natural {
    const monsterrow &m;
    int lost = 0, repl = 0;
    natural(int unr) : m(monster[unit[unr].type])
    {
        // Without bit 4 lost stays 0, and at() then gives the type's weapons unchanged.
        if (bitset(unit[unr].aff, 4)) uas(unr, &lost, &repl, nullptr, nullptr, nullptr);
    }
    // The list ends at the first entry below 1; entries after such a gap are not seen.
    int count() const
    {
        int n = 0;
        while (n < MONWPN && m.weapons[n] >= 1) n++;
        return n;
    }
    // i must be below count(). A weapon that goes gives 0 but keeps its index, because meleelist
    // ties the positions to hands. With weapons 5, 5, lost 5 and repl 0, index 0 gives 0 and index
    // 1 still gives 5.
    int at(int i) const
    {
        int w = m.weapons[i];
        if (lost > 0 && w == lost) {
            // Needs no bound: entry i itself matches, so the search stops there at the latest.
            int first = 0;
            while (m.weapons[first] != lost) first++;
            if (first == i) w = repl;
        }
        return validwpn(w) ? w : 0;
    }
};

void meleelist(int unr, wpnlist &l)
{
    const unitrec &u = unit[unr];
    fatalif(!validtype(u.type), "gmw: bad m");
    const monsterrow &m = monster[u.type];
    bool lostarm = bitset(u.aff, 30);
    int c = unit2com(unr);
    int shields = 0;
    bool handmelee = false;
    // This pass only counts shields and looks for a melee weapon, since the choice of branch below
    // depends on all the hand items together. c is -1 for a unit that is no commander, which skips
    // it.
    for (int k = 0; c >= 0; k++) {
        int it = getslotitem(c, SLOT_HAND, k);
        if (it == 0) break;
        if (it < MAXITEM && item[it].type == ICLASS_SHIELD) shields++;
        int w = itemwpn(it);
        if (w && melee(w)) handmelee = true;
    }
    natural nat(unr);
    int nnat = nat.count();

    if (handmelee) {
        // Weapons in hand, then the natural ones that need no hand.
        for (int k = 0;; k++) {
            int it = getslotitem(c, SLOT_HAND, k);
            if (it == 0) break;
            int w = itemwpn(it);
            if (!w || !melee(w)) continue;
            l.add(twohanded(w) && lostarm ? FIST : w);
        }
        for (int i = 0; i < nnat; i++) {
            int w = nat.at(i);
            if (w && melee(w) && bonus(w)) l.add(w);
        }
    } else {
        // Each shield and a lost arm take the hand of a natural weapon.
        for (int i = 0; i < nnat; i++) {
            int w = nat.at(i);
            if (!w || !melee(w)) continue;
            // Done before the bonus test, so the hand rules below judge the fist and not the
            // weapon it replaces.
            if (twohanded(w) && lostarm) w = FIST;
            if (!bonus(w)) {
                // One shield takes weapon 1, a second takes 0, a third 2 and a fourth 3. A lost
                // arm takes 1 by itself, and 0 as well once there is a shield.
                bool gone = (lostarm && i == 0 && shields >= 1) || (lostarm && i == 1) ||
                            (shields >= 1 && i == 1) || (shields >= 2 && i == 0) ||
                            (shields >= 3 && i == 2) || (shields >= 4 && i == 3);
                if (gone) continue;
            }
            if (twohanded(w) && shields >= 1) w = FIST;
            l.add(w);
        }
    }
    if (c >= 0) {
        addslotwpns(l, c, SLOT_MISC, true);
        addslotwpns(l, c, SLOT_FEET, true);
        addslotwpns(l, c, SLOT_HEAD, true);
    }
    // Comes after the item slots, so a weapon on the head or feet is enough to prevent the
    // default. An immobile type gets none and may end with an empty list, for which gmw gives 0.
    if (l.n == 0 && !(m.mflags & MF_IMMOBILE)) {
        int mask = getunitfx(unr, UFX_ITEMSLOTS, 0);
        bool handsfull = shields >= 2 || (shields >= 1 && lostarm);
        // A mask of 0 counts as having feet. Two shields then give the kick, while one shield with
        // both arms leaves a hand for the fist.
        bool feet = mask == 0 || bitset(mask, 11);
        l.add(handsfull && feet ? USELESSKICK : FIST);
    }
}

void missilelist(int unr, wpnlist &l)
{
    const unitrec &u = unit[unr];
    fatalif(!validtype(u.type), "grw: bad m");
    bool lostarm = bitset(u.aff, 30);
    int c = unit2com(unr);
    // Armed: a missile weapon in hand, or the last hand item is a weapon.
    bool armed = false;
    int last = 0;
    for (int k = 0; c >= 0; k++) {
        int it = getslotitem(c, SLOT_HAND, k);
        if (it == 0) break;
        int w = itemwpn(it);
        if (w && !melee(w)) armed = true;
        last = it;
    }
    // The last hand item counts with a melee weapon too. A sword followed by a plain shield leaves
    // the unit unarmed here and its natural missiles usable; the shield followed by the sword
    // keeps only the natural ones marked bonus.
    if (last && itemwpn(last)) armed = true;

    const int16_t *nat = monster[u.type].weapons;
    int nnat = 0;
    while (nnat < MONWPN && nat[nnat] >= 1) nnat++;
    if (c >= 0 && armed) {
        for (int k = 0;; k++) {
            int it = getslotitem(c, SLOT_HAND, k);
            if (it == 0) break;
            int w = itemwpn(it);
            // A two-handed missile weapon is lost with the arm; no fist stands in for it as in
            // meleelist.
            if (w && !melee(w) && !(lostarm && twohanded(w))) l.add(w);
        }
        for (int i = 0; i < nnat; i++) {
            int w = validwpn(nat[i]) ? nat[i] : 0;
            if (w && !melee(w) && bonus(w)) l.add(w);
        }
    } else {
        for (int i = 0; i < nnat; i++) {
            int w = validwpn(nat[i]) ? nat[i] : 0;
            if (w && !melee(w) && !(lostarm && twohanded(w))) l.add(w);
        }
    }
    if (c >= 0) {
        addslotwpns(l, c, SLOT_MISC, false);
        addslotwpns(l, c, SLOT_FEET, false);
    }
}

}  // namespace

// Builds the whole list to answer for one entry, so a loop over n rebuilds it at each step;
// meleeweapons builds it once.
int gmw(int unr, int n)
{
    if (unr < 0 || unr >= MAXUNITS || n < 0) return 0;
    wpnlist l;
    meleelist(unr, l);
    return n < l.n ? l.w[n] : 0;
}

int grw(int unr, int n)
{
    if (unr < 0 || unr >= MAXUNITS || n < 0) return 0;
    wpnlist l;
    missilelist(unr, l);
    return n < l.n ? l.w[n] : 0;
}

int gwa(int unr, int n)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    int type = unit[unr].type;
    fatalif(type < 0, "gwa: bad mnr");
    int w = gmw(unr, n);
    int v = getatt(unr) + weapon[w].att;
    // A bonus weapon never pays the penalty, and the loop below leaves it out of the count and the
    // lengths of the others.
    if (bonus(w)) return v;
    // Two weapons at once: their lengths get in each other's way.
    wpnlist l;
    meleelist(unr, l);
    int wielded = 0, len = 0;
    for (int i = 0; i < l.n; i++) {
        if (bonus(l.w[i])) continue;
        wielded++;
        len += weapon[l.w[i]].len;
    }
    int hands = 0;
    for (int i = 0; i < 8; i++)
        if (slottype(type, i) == SLOT_HAND) hands++;
    // The hands are the type's slots, not what they hold: a type with fewer than two pays nothing
    // however many weapons it strikes with.
    if (wielded >= 2 && hands >= 2) {
        // Lengths 3 and 2 with the attribute at 4 cost 1 point; at 5 or more they cost nothing,
        // and the surplus is no gain.
        int pen = len - getunitfx(unr, UFX_AMBIDEXTROUS, 1);
        if (pen > 0) v -= pen;
    }
    return v;
}

int missileweapons(int unr, int *w, int max)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    wpnlist l;
    missilelist(unr, l);
    for (int i = 0; i < l.n && i < max; i++) w[i] = l.w[i];
    // May be larger than max, so a caller must stop at the smaller of the two when it walks w.
    return l.n;
}

int meleeweapons(int unr, int *w, int max)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    wpnlist l;
    meleelist(unr, l);
    for (int i = 0; i < l.n && i < max; i++) w[i] = l.w[i];
    return l.n;
}

int minwpnlen(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 100;
    wpnlist l;
    meleelist(unr, l);
    // Also a ceiling: a weapon longer than 100 does not show in the answer.
    int best = 100;
    for (int i = 0; i < l.n; i++)
        if (weapon[l.w[i]].len < best) best = weapon[l.w[i]].len;
    return best;
}
