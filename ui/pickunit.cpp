/*
 * Shows a box for picking a unit and uses it to hand an item on. pickunit builds the box, runs it
 * and returns a unit number or a negative PICK_ answer, while an answer set by presetpick replaces
 * the box once. giveitem takes the item from a commander's slot or a nation's store, asks for a
 * receiver and clears the source only after the item has been placed or thrown away. A commander's
 * item bits are then rebuilt, so they match what he carries.
 */
#include "ui/pickunit.h"

#include "battle/damage/btlfx.h"
#include "core/base/notice.h"
#include "core/content/monster.h"
#include "core/base/fatal.h"
#include "core/rules/equip.h"
#include "core/state/armies.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/info/unitbox.h"
#include "ui/toolkit/gui.h"

constexpr int STORESIZE = 50;
constexpr int STOREEMPTY = -1;

// Used up by the next pickunit call, whatever that call asks for.
static bool preset = false;
static int presetanswer = PICK_EXIT;

void presetpick(int answer)
{
    preset = true;
    presetanswer = answer;
}

// Ids of the picker's box: its buttons return their negation, a unit's
// line its unit.
enum { PK_EXIT = 1, PK_LAB = 2, PK_THROW = 3, PK_BUTTONS = 9, PK_UNIT = 100000 };
// A unit's line has id 100000 + its number, so unit 42 is 100042 and cannot be mistaken for a
// button.
static_assert(PK_UNIT >= MAXUNITS && PK_UNIT + MAXUNITS < 600000);
constexpr int MAXPICKUNITS = 250;

static void buildpicker(const char *title, int nation, int lnr, int coms, int excluded, int units, int exitb,
                        int labb, int throwb)
{
    NewBox();
    SetBoxTitle("%s", title ? title : "");
    BoxAlign(IT_LEFT);
    // Icon and name share one id, so either of them picks the unit.
    auto line = [](int u, const char *text) {
        SetNewLine(0);
        AddIcon40(PK_UNIT + u, 11, monster[unit[u].type].sprite, 4);
        AddBoxText(PK_UNIT + u, "%s", text);
        SetNewLine(1);
    };
    if (coms)
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            int u = com[c].unr;
            // Skips the excluded commander, usually the giver himself, as well as free records and
            // the dead.
            if (c == excluded || u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
            if (unit[u].owner == nation && unit[u].lnr == lnr) line(u, com[c].name);
        }
    if (units) {
        // A type is listed again only after two others came between.
        int before[2] = {-1, -1}, lines = 0;
        for (int u = 0; u <= highestunit && u < MAXUNITS && lines < MAXPICKUNITS; u++) {
            const unitrec &r = unit[u];
            // Units with a commander record are left to the list above, so nobody appears twice.
            if (r.hp <= 0 || r.owner != nation || r.lnr != lnr || r.cnr >= 0) continue;
            if (r.type == before[0] || r.type == before[1]) continue;
            before[1] = before[0];
            before[0] = r.type;
            line(u, monster[r.type].name);
            lines++;
        }
    }
    AddGap(2);
    if (labb) {
        SetNewLine(0);
        AddIcon40(PK_LAB, 24, 130, 4);
        AddBoxText(PK_LAB, "Laboratory");
        SetNewLine(1);
        AddShortcut(PK_LAB, 'l');
    }
    if (throwb) AddBoxText(PK_THROW, "Throw it away");
    if (exitb) {
        BoxAlign(IT_CENTRE);
        AddBoxText(PK_EXIT, "Exit");
        AddShortcut(PK_EXIT, key_escape);
    }
    PlaceBox(-1, -1);
}

int pickunit(const char *title, int nation, int lnr, int coms, int excluded, int units, int exitb, int labb,
             int throwb)
{
    // Without a window nobody can click, so the answer is Exit unless one was preset. Clearing the
    // preset also lets a caller that asks again after a useless answer get Exit and end its loop.
    if (preset || !windowshown()) {
        int a = preset ? presetanswer : PICK_EXIT;
        preset = false;
        return a;
    }
    for (;;) {
        buildpicker(title, nation, lnr, coms, excluded, units, exitb, labb, throwb);
        int r = RunScreen(1, 0);
        if (r >= 1 && r <= PK_BUTTONS) return -r;
        if (r >= PK_UNIT && r < PK_UNIT + MAXUNITS) return r - PK_UNIT;
        // A negated line id asks about the unit without choosing it: -100042 opens the box of unit
        // 42, after which the picker is built anew.
        if (-r >= PK_UNIT && -r < PK_UNIT + MAXUNITS) ustatbox(-r - PK_UNIT, nullptr, 0, UB_NORMAL);
    }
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

// Moves one item and returns 1 when the dialog ended in a choice, 0 when there was nothing to give
// or the player left. A negative cnr means the store of the nation that holds the castle in lnr.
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
    // Covers an empty slot of either kind, including the store's -1.
    if (it < 1) return 0;
    // Only a commander can send an item to the laboratory; one from the store is there already.
    bool labb = cnr >= 0 && land[lnr].castle == nation && land[lnr].lab > 0;

    for (;;) {
        int r = pickunit("Transfer item to", nation, lnr, 1, cnr, 0, 1, labb, 1);
        if (r == PICK_EXIT) return 0;
        if (r == PICK_LAB && labb) {
            // If the store has no room, item2lab fails and the commander keeps the item.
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
        // The giver loses the item only once the receiver has taken it, so a refusal leaves it
        // where it was.
        if (getitem(to, it) >= 0) {
            if (cnr >= 0) takeoff(cnr, slot);
            else kingdom[nation].store[slot] = STOREEMPTY;
        }
        // Brings the receiver's item bits up to date with what he now carries.
        getiba(to);
        return 1;
    }
}
