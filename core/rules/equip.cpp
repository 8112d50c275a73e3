/*
 * Puts items on commanders and into their nation's store. getitem looks for a free fitting slot
 * and answers with that slot, a refusal, or a code naming the first fitting slot when none is
 * free. getitemf decodes that code, pushes the old item out and may pass it to item2lab. The items
 * live in the commander record, while the body decides what kind each slot is and receives the
 * item abilities through getiba.
 */
#include "core/rules/equip.h"

#include <cstdint>

#include "core/state/armies.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/content/monster.h"
#include "core/rules/slots.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/base/str.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

constexpr uint32_t AFF_BLIND = 1u << 12;
constexpr uint32_t AFF_LOSTEYE = 1u << 19;
constexpr int STORESIZE = 50;
constexpr int STOREEMPTY = -1;

// Item pictures that decide who may wear an item.
constexpr int PIC_COLDBLOOD = 27;  // only for the cold-blooded
constexpr int PIC_LIVING1 = 26;    // not for the lifeless
constexpr int PIC_LIVING2 = 40;
constexpr int TYPE_COLDBLOODOK = 320;

static bool isitem(int it) { return it > 0 && it < MAXITEM; }
static bool twohanded(int it)
{
    return isitem(it) && (item[it].type == ICLASS_TWOHAND || item[it].type == ICLASS_BOTHHANDS);
}

static int slotkind(int it)
{
    switch (item[it].type) {
    case ICLASS_ONEHAND:
    case ICLASS_TWOHAND:
    case ICLASS_BOTHHANDS:
    case ICLASS_SHIELD: return SLOT_HAND;
    case ICLASS_ARMOR: return SLOT_BODY;
    case ICLASS_HELMET: return SLOT_HEAD;
    case ICLASS_BOOTS: return SLOT_FEET;
    default: return SLOT_MISC;
    }
}

// The commander's body, or -1 for a free or broken record.
static int body(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return -1;
    int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS ? u : -1;
}

// Bits are only switched on here: a second run with the same items adds nothing, and a run after
// an item is gone does not clear its bits.
void getiba(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "getiba: bad cnr");
    int b = body(cnr);
    if (b < 0) return;
    unitrec &u = unit[b];
    int eyeitems = 0;
    for (int it : com[cnr].items) {
        if (!isitem(it)) continue;
        u.ben |= item[it].ab[0];
        u.ben2 |= item[it].ab[1];
        u.aff |= item[it].ab[2];
        // The count rises before the comparison, so blindness is decided once, at the second
        // eye-costing item, and an item effect that grants eyes prevents it.
        if ((item[it].ab[2] & AFF_LOSTEYE) && ++eyeitems == 2 && getitemfx(cnr, UFX_EYES, 1) <= 0)
            u.aff |= AFF_BLIND;
    }
}

// Whether the body's type may wear the item at all.
static bool maywear(int type, int it)
{
    const monsterrow &m = monster[type];
    int pic = item[it].pic;
    if (pic == PIC_COLDBLOOD && !(m.mflags & MF_COLDBLOOD) && type != TYPE_COLDBLOODOK) return false;
    if ((pic == PIC_LIVING1 || pic == PIC_LIVING2) && (m.mflags & MF_INANIMATE)) return false;
    for (int k = 0; k < ITEMFX && item[it].fxid[k] != 0; k++)
        if (item[it].fxid[k] == UFX_FORBIDFLAGS && (item[it].fxval[k] & m.mflags)) return false;
    return true;
}

// A hand slot is taken when it holds an item or the hand before it holds a
// two-handed one.
static bool taken(int cnr, int unr, int n)
{
    const comrec &c = com[cnr];
    if (c.items[n] > 0) return true;
    // A two-handed item is recorded only in its first slot and the next one stays 0, so the slot
    // before must be looked at as well.
    return unitslot(unr, n) == SLOT_HAND && n > 0 && unitslot(unr, n - 1) == SLOT_HAND && twohanded(c.items[n - 1]);
}

int getitem(int cnr, int it)
{
    if (cnr < 0 || cnr >= MAXCOMS || it <= 0) return GI_REFUSED;
    fatalif(it >= MAXITEM, "getitem: bad item");
    int b = body(cnr);
    if (b < 0) return GI_REFUSED;
    int type = unit[b].type;
    if (type < 0 || type >= MAXMONSTER || !maywear(type, it)) return GI_REFUSED;

    comrec &c = com[cnr];
    int need = slotkind(it);
    bool two = twohanded(it);
    int first = -1;
    // Only the commander's eight slots can hold an item, whatever the body has.
    for (int n = 0; n < 8; n++) {
        if (unitslot(b, n) != need) continue;
        if (first < 0) first = n;
        if (taken(cnr, b, n)) continue;
        // A two-handed item needs the following slot to be an empty hand too, so it can never
        // start in slot 7.
        if (two && !(n + 1 < 8 && unitslot(b, n + 1) == SLOT_HAND && c.items[n + 1] <= 0)) continue;
        c.items[n] = (int16_t)it;
        getiba(cnr);
        dbgprint(two ? "cnr %d got twohand %s\n" : "cnr %d got onehand %s\n", cnr, item[it].name ? item[it].name : "");
        return n;
    }
    // The full code carries the slot: with first = 2 it is GI_FULL - 2, and getitemf gets the 2
    // back by subtracting it from GI_FULL.
    return first >= 0 ? GI_FULL - first : GI_REFUSED;
}

int getitemf(int cnr, int it, int mode)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "getitemf: bad cnr");
    int r = getitem(cnr, it);
    if (r >= 0 || r == GI_REFUSED) return r;
    int s = GI_FULL - r;
    int b = body(cnr);
    comrec &c = com[cnr];
    int owner = unit[b].owner, lnr = unit[b].lnr;
    bool atlab = lnr >= 0 && lnr < MAXLANDS && land[lnr].castle == owner && land[lnr].lab > 0;
    // Mode 2 stores the displaced item from anywhere, mode 1 only in a province with a laboratory
    // whose fortress the owner holds. Otherwise the item is lost, as it also is when the store is
    // full.
    bool store = mode == 2 || (mode == 1 && atlab);
    auto pushout = [&](int n) {
        if (c.items[n] > 0 && store) item2lab(owner, c.items[n], 0);
        c.items[n] = 0;
    };
    pushout(s);
    c.items[s] = (int16_t)it;
    // The second hand must be emptied as well, or its item would share the slot that the
    // two-handed one occupies.
    if (twohanded(it) && s + 1 < 8 && unitslot(b, s + 1) == SLOT_HAND) pushout(s + 1);
    return s;
}

int item2lab(int nation, int it, int force)
{
    if (nation < 0 || nation >= MAXKINGDOMS || it <= 0) return -1;
    int16_t *store = kingdom[nation].store;
    for (int e = 0; e < STORESIZE; e++) {
        if (store[e] < 1) {
            store[e] = (int16_t)it;
            return e;
        }
    }
    if (!force) return -1;
    // With force a full store gives up whatever lies in its last slot.
    store[STORESIZE - 1] = (int16_t)it;
    return STORESIZE - 1;
}

int getitemrit(int cnr, int n)
{
    if (body(cnr) < 0) return 0;
    for (int it : com[cnr].items) {
        if (!isitem(it) || !item[it].spell1 || !item[it].spell1[0]) continue;
        int sp = name2spell(item[it].spell1);
        // n drops only when the item's spell is a ritual, so other items do not use up a number: n
        // = 1 finds the second ritual item.
        if (sp >= 0 && spell[sp].effect >= EFF_RITUAL && n-- == 0) return sp;
    }
    return 0;
}
