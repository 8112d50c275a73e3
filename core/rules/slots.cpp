/*
 * Reads a type's slot mask bit by bit to tell which body slots it has and which items fill them.
 * slottype numbers the set bits from the lowest, and unitslot and nbrofslots step through it until
 * SLOT_NONE. getslotitem relies on the same order, since a commander's items are stored by slot
 * number.
 */
#include "core/rules/slots.h"

#include <cstdint>

#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

constexpr uint32_t AFF_LOSTARM = 1u << 30;
constexpr uint32_t AFF_LOSTHEAD = 1u << 31;

int slotmask(int type)
{
    if (type < 0 || type >= MAXMONSTER) return 0;
    int m = monfx(type, UFX_ITEMSLOTS, -1);
    if (m < 1) {
        uint32_t f = monster[type].mflags;
        // 0x3c86 sets bits 1, 2, 7 and 10 to 13: two hands, a head, body, feet and two
        // miscellaneous. 0x3486 lacks the feet, and 0x3000 has only the two miscellaneous slots.
        m = f & MF_NOITEM ? 0x3000 : f & MF_MOUNTED ? 0x3486 : 0x3c86;
    }
    return m == 1 ? 0 : m;  // 1 alone: no slots at all
}

static int bitkind(int b)
{
    if (b >= 1 && b <= 6) return SLOT_HAND;
    if (b >= 7 && b <= 9) return SLOT_HEAD;
    if (b == 10) return SLOT_BODY;
    if (b == 11) return SLOT_FEET;
    if (b >= 12 && b <= 17) return SLOT_MISC;
    return SLOT_NONE;
}

int slottype(int type, int i)
{
    int m = slotmask(type);
    for (int b = 1; b <= 17; b++) {
        if (!((m >> b) & 1)) continue;
        if (i-- == 0) return bitkind(b);
    }
    return SLOT_NONE;
}

int unitslot(int unr, int n)
{
    if (unr < 0 || unr >= MAXUNITS || n < 0) return SLOT_NONE;
    const unitrec &u = unit[unr];
    bool skiphand = u.aff & AFF_LOSTARM, skiphead = u.aff & AFF_LOSTHEAD;
    for (int i = 0;; i++) {
        int k = slottype(u.type, i);
        if (k == SLOT_NONE) return SLOT_NONE;
        // Each lost part hides one slot, once, and a hidden slot does not use up n: with two hands
        // and a lost arm, n = 0 finds the second hand.
        if (k == SLOT_HAND && skiphand) {
            skiphand = false;
            continue;
        }
        if (k == SLOT_HEAD && skiphead) {
            skiphead = false;
            continue;
        }
        if (n-- == 0) return k;
    }
}

int nbrofslots(int type, int kind)
{
    int n = 0;
    for (int i = 0;; i++) {
        int k = slottype(type, i);
        if (k == SLOT_NONE) return n;
        if (k == kind) n++;
    }
}

int getslotitem(int cnr, int kind, int n)
{
    if (cnr < 0 || cnr >= MAXCOMS || comfree(cnr) || n < 0) return 0;
    int unr = com[cnr].unr;
    if (unr >= MAXUNITS) return 0;
    // The kinds of the first eight slots, read off the mask in one pass.
    int m = slotmask(unit[unr].type), i = 0;
    for (int b = 1; b <= 17 && i < 8; b++) {
        if (!((m >> b) & 1)) continue;
        // The index advances for every slot of the type, also an empty one or one of another kind;
        // otherwise items and bits would drift apart.
        int it = com[cnr].items[i++];
        if (it <= 0 || bitkind(b) != kind) continue;
        if (n-- == 0) return it;
    }
    return 0;
}
