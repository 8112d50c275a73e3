/*
 * Takes magic items off bodies that died or no longer fit them. itemcheck and looseallitems empty
 * the slots and pass items to lootdrop, which appends to the shared loot list and moves hghloot
 * up. itemcheck strips the item's bits with itemunben before it tries to equip the item again.
 */
#include "battle/damage/deathitems.h"

#include "core/base/dbg.h"
#include "core/rules/equip.h"
#include "core/base/fatal.h"
#include "core/content/item.h"
#include "core/state/lands.h"
#include "core/base/rng.h"
#include "core/rules/slots.h"
#include "core/state/units.h"

lootrec loot[MAXLOOT];
int16_t hghloot = -1;

constexpr uint32_t AB2_KEPT = 1u << 9;    // second word: stays with the nation
constexpr uint32_t AB3_LOST = 1u << 15;   // third word: usually lost

void lootdrop(int it, int owner)
{
    if (it < 1 || it >= MAXITEM) return;
    const itemrow &r = item[it];
    bool free = false;
    if ((r.ab[2] & AB3_LOST) && rnd(100) < 90) free = true;
    int c = rnd(100);
    // The chance to be free grows with constlevel: 15 in 100 at level 0, 45 at level 2, certain
    // from level 6.
    if ((r.constlevel + 1) * 15 > c) free = true;
    // Comes after both rolls, so a kept item belongs to the owner whatever they gave.
    if (r.ab[1] & AB2_KEPT) free = false;
    if (hghloot + 1 >= MAXLOOT) return;
    if (!free && owner < 0) return;
    hghloot++;
    loot[hghloot].item = (int16_t)it;
    loot[hghloot].nation = (int16_t)(free ? -1 : owner);
}

void looseallitems(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return;
    comrec &c = com[cnr];
    dbgprint2("looseallitems: cnr %d(%s) unr %d\n", cnr, c.name, c.unr);
    // The owner is read from the body, so the commander must still have one when this is called.
    fatalif(c.unr < 0 || c.unr >= MAXUNITS, "looseallitems: bad unr");
    int owner = unit[c.unr].owner;
    for (int16_t &it : c.items) {
        // Empty slots need no test here, because lootdrop ignores item 0.
        lootdrop(it, owner);
        it = 0;
    }
    for (int8_t &g : c.gems) g = 0;
}

void itemunben(int cnr, int it)
{
    if (cnr < 0 || cnr >= MAXCOMS || it < 1 || it >= MAXITEM) return;
    int b = com[cnr].unr;
    if (b < 0 || b >= MAXUNITS) return;
    unit[b].ben &= ~item[it].ab[0];
    unit[b].ben2 &= ~item[it].ab[1];
}

static int classof(int it) { return it > 0 && it < MAXITEM ? item[it].type : 0; }

// The violation of the item in slot n, 0 when it sits where it belongs.
static int violation(int unr, const comrec &c, int n)
{
    int cls = classof(c.items[n]);
    switch (unitslot(unr, n)) {
    case SLOT_NONE: return 1;
    case SLOT_HAND:
        if (cls < ICLASS_ONEHAND || cls > ICLASS_SHIELD) return 2;
        // A two-handed item fills this hand too. itemcheck walks the slots upward, so the slot
        // before has already been judged.
        if (n > 0 && unitslot(unr, n - 1) == SLOT_HAND && c.items[n - 1] != 0) {
            fatalif(c.items[n - 1] < 0, "bad magic item");
            int prev = classof(c.items[n - 1]);
            if (prev == ICLASS_TWOHAND || prev == ICLASS_BOTHHANDS) return 3;
        }
        return 0;
    case SLOT_HEAD: return cls == ICLASS_HELMET ? 0 : 4;
    case SLOT_BODY: return cls == ICLASS_ARMOR ? 0 : 5;
    case SLOT_FEET: return cls == ICLASS_BOOTS ? 0 : 6;
    case SLOT_MISC: return cls == ICLASS_MISC ? 0 : 7;
    }
    return 0;
}

void itemcheck(int unr, int mode)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    const unitrec &u = unit[unr];
    int cnr = u.cnr;
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr != unr) return;
    if (u.lnr < 0 || u.lnr >= MAXLANDS) return;
    comrec &c = com[cnr];
    for (int n = 0; n < 8; n++) {
        int it = c.items[n];
        if (it <= 0 || it >= MAXITEM) continue;
        int v = violation(unr, c, n);
        if (v == 0) continue;
        dbgprint1("Item violation %d (a%d it%d)\n", v, n, unitslot(unr, n));
        // The slot is emptied and the bits are gone before getitem looks for a new place, so the
        // item is not held twice.
        c.items[n] = 0;
        itemunben(cnr, it);
        if (getitem(cnr, it) >= 0) continue;
        const landrec &l = land[u.lnr];
        // Any other mode, or mode 2 without the owner's laboratory, lets the item vanish.
        if (mode == 1) lootdrop(it, u.owner);
        else if (mode == 2 && l.lab > 0 && l.castle == u.owner) item2lab(u.owner, it, 0);
    }
    getiba(cnr);
}
