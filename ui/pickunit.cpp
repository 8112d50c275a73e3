#include "ui/pickunit.h"

#include "battle/damage/btlfx.h"
#include "core/base/fatal.h"
#include "core/rules/equip.h"
#include "core/state/armies.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"

constexpr int STORESIZE = 50;
constexpr int STOREEMPTY = -1;

static bool preset = false;
static int presetanswer = PICK_EXIT;

void presetpick(int answer)
{
    preset = true;
    presetanswer = answer;
}

int pickunit(const char *title, int nation, int lnr, int coms, int excluded, int units, int exitb, int labb,
             int throwb)
{
    int a = preset ? presetanswer : PICK_EXIT;
    preset = false;
    return a;
}

// The commander's body, or -1 for a free or broken record.
static int body(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return -1;
    int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS ? u : -1;
}

// After an item leaves a commander only the remaining items' bits return.
static void takeoff(int cnr, int slot)
{
    com[cnr].items[slot] = 0;
    clrbtlfx(com[cnr].unr);
    getiba(cnr);
}

int giveitem(int cnr, int lnr, int slot)
{
    fatalif(lnr < 1 || lnr >= MAXLANDS, "giveitem: bad lnr");
    fatalif(slot < 0 || slot >= STORESIZE, "giveitem: bad itemnr");
    // A commander has eight slots, not the fifty of a store.
    fatalif(cnr >= 0 && slot >= 8, "giveitem: bad itemnr");
    int nation, it;
    if (cnr >= 0) {
        int b = body(cnr);
        if (b < 0) return 0;
        nation = unit[b].owner;
        it = com[cnr].items[slot];
    } else {
        nation = land[lnr].castle;
        if (nation < 0 || nation >= MAXKINGDOMS) return 0;
        it = kingdom[nation].store[slot];
    }
    if (it < 1) return 0;
    bool labb = cnr >= 0 && land[lnr].castle == nation && land[lnr].lab > 0;

    for (;;) {
        int r = pickunit("Transfer item to", nation, lnr, 1, cnr, 0, 1, labb, 1);
        if (r == PICK_EXIT) return 0;
        if (r == PICK_LAB && labb) {
            if (item2lab(nation, it, 0) >= 0) takeoff(cnr, slot);
            return 1;
        }
        if (r == PICK_THROW) {
            if (cnr >= 0) takeoff(cnr, slot);
            else kingdom[nation].store[slot] = STOREEMPTY;
            return 1;
        }
        int to = r >= 0 && r < MAXUNITS ? unit2com(r) : -1;
        if (to < 0) continue;  // not a choice: ask again
        if (getitem(to, it) >= 0) {
            if (cnr >= 0) takeoff(cnr, slot);
            else kingdom[nation].store[slot] = STOREEMPTY;
        }
        getiba(to);
        return 1;
    }
}
