/*
 * Shows one unit in a modal box and acts on what the player picks there. ustatbox copies its
 * arguments into a ubstate, then loops: buildbox lays out the whole box from the unit, commander
 * and type records, RunScreen returns an id, and act turns that id into an action or ends the
 * loop. Nothing is patched in place, so a changed record, or another unit picked from the strip,
 * shows on the next pass. The ids given out in buildbox and the ranges tested in act must
 * therefore agree. mstatbox uses the same path for a type without a unit of its own, and enfll
 * trims squads after an item has moved.
 */
#include "ui/info/unitbox.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>

#include "ai/specimen.h"
#include "core/base/dbg.h"
#include "core/base/dialogs.h"
#include "core/base/fatal.h"
#include "core/base/notice.h"
#include "core/base/okmsg.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/content/armor.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"
#include "core/files/ordersfile.h"
#include "core/rules/afflict.h"
#include "core/rules/create.h"
#include "core/rules/leadership.h"
#include "core/rules/unitcheck.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/armies.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/window/input.h"
#include "host/orders/orderrules.h"
#include "ui/dialogs/waitok.h"
#include "ui/info/unitlinks.h"
#include "ui/info/unitrows.h"
#include "ui/pickunit.h"
#include "ui/toolkit/gui.h"

// Ids of the type-details box ('I').
enum { TI_EXIT = 999 };

// The value of a unit's home that makes moveitem refuse to hand over its items.
constexpr int MERCENARYHOME = -2;
constexpr int MAXHEIGHT = 495;
constexpr float STATCOLUMN = 170;
constexpr float SPRITECOLUMN = 290;
constexpr int STRIPHEIGHT = 30;
constexpr int SELSPACING = 50;
// Longest name typed, without the terminating zero; the buffer in renamecom is one larger.
constexpr int RENAMELEN = 35;

// Orders an item leaving the commander's hands leaves standing.
static bool keepsorder(int o) { return o == 3 || o == 4 || o == 7 || o == 31 || o == 32; }

// The box's state: the unit shown, the selection strip, how it was opened.
struct ubstate {
    int unr;
    // Unit numbers; the first nsel entries are filled, in the caller's order, and the entry's
    // index is its offset from UB_SELECT.
    int sel[MAXSELECTION];
    int nsel;
    // Zero makes the box read-only: act then ignores gems, item moves, empty slots and renaming,
    // while the explanation boxes still open.
    int mayact;
    // One of the UB_ modes; it is passed to unithead and decides the random magic chance and the
    // two god design lines.
    int mode;
};

// The unit's commander number, or -1 when it has none or the number lies outside the table, so
// callers need only test for >= 0 before indexing com.
static int comof(int unr) { return unit[unr].cnr >= 0 && unit[unr].cnr < MAXCOMS ? unit[unr].cnr : -1; }

// ---- Build.

// The type's sprite over the head's panel, a little larger than it stands.
static void drawtype(float x, float y, float, float h, int sprite)
{
    fetchspr(SPR_UNITS, sprite, 4);
    float sw = float(spritewidth(SPR_UNITS, sprite)) * 1.5f, sh = float(spriteheight(SPR_UNITS, sprite)) * 1.5f;
    glColor4f(1, 1, 1, 1);
    // The sprite stands on the bottom edge of its item and grows upwards: one 40 high is drawn 60
    // high, and in an item 20 high it starts 40 above the item's top.
    drawspr(SPR_UNITS, sprite, 4, x, y + h - sh, sw, sh);
}

// Three bars under a selected unit: damage, fatigue and poison, each
// 0..30 long, packed into the value.
static void drawbars(float x, float y, float, float h, int packed)
{
    // Five bits each, damage lowest. Damage 10 with fatigue 4 arrives as 10 + 4 * 32 = 138: 138 &
    // 31 gives 10 and 138 >> 5 gives 4.
    int damage = packed & 31, fatigue = (packed >> 5) & 31, poison = (packed >> 10) & 31;
    // The height is split in quarters: the top one stays empty, then come poison, fatigue and
    // damage. A bar is 0.8 of its quarter, which leaves a gap to the next.
    float bh = h / 4;
    if (damage > 0) DrawColourQuad(x, y + 3 * bh, float(damage), bh * 0.8f, 1, 0, 0, 1);
    if (fatigue > 0) DrawColourQuad(x, y + 2 * bh, float(fatigue), bh * 0.8f, 0, 0, 1, 1);
    if (poison > 0) DrawColourQuad(x, y + bh, float(poison), bh * 0.8f, 0, 1, 0, 1);
}

// A row of cells side by side.
static void addcells(const std::vector<ubcell> &cells)
{
    SetNewLine(0);
    for (size_t i = 0; i < cells.size(); i++) {
        const ubcell &c = cells[i];
        // A file number of 0 or more makes the cell a sprite. Text goes through "%s" so that a
        // percent sign in a name is not read as a format.
        int k = c.file >= 0 ? (c.scale != 1 ? AddScaledSprite(c.id, c.file, c.nr, 4, c.scale)
                                            : AddSprite(c.id, c.file, c.nr, 4))
                            : AddBoxText(c.id, "%s", c.text.c_str());
        if (k >= 0 && !c.tip.empty()) AddTooltip("%s", c.tip.c_str());
    }
    SetNewLine(1);
}

// "Weapons:" or "Armor:" and its rows of names. (A text ending in a blank
// would end its row: the items keep their own gap.)
static void addnames(const char *heading, const std::vector<std::vector<ubcell>> &rows)
{
    // An empty first row counts as no list at all, so the heading does not stand alone.
    if (rows.empty() || rows[0].empty()) return;
    for (size_t r = 0; r < rows.size(); r++) {
        std::vector<ubcell> cells;
        if (r == 0) cells.push_back({0, -1, 0, 1, heading, ""});
        for (size_t i = 0; i < rows[r].size(); i++) {
            cells.push_back(rows[r][i]);
            // A comma follows every name but the very last, also at the end of a row that another
            // row continues. Rows {A, B} and {C} give "Weapons: A , B ," and then "C".
            if (i + 1 < rows[r].size() || r + 1 < rows.size()) cells.push_back({0, -1, 0, 1, ",", ""});
        }
        addcells(cells);
    }
}

static void buildbox(const ubstate &s)
{
    const int unr = s.unr;
    const unitrec &u = unit[unr];
    const int c = comof(unr);
    const char *desc = unitdescription(unr);

    NewBox();
    // The width depends on the length of the description; setting it as both maximum and minimum
    // fixes it, whatever the rows need.
    float w = unitboxwidth(int(strlen(desc)));
    SetBoxMaxWidth(w);
    SetBoxMinWidth(w);
    SetBoxMaxHeight(MAXHEIGHT);
    BoxAlign(IT_LEFT);

    // The head: title, name, garrison, price and statistics on a panel.
    AddPanelBack(0.7f, 0.3f, 0.2f, 0.2f);
    SetTextScale(1.125f);
    SetNewLine(0);
    AddBoxText(0, "%s", unittitle(unr).c_str());
    TabTo(SPRITECOLUMN);
    AddCallbackItem(0, monster[u.type].sprite, drawtype);
    SetNewLine(1);
    ubhead head = unithead(unr, s.mode);
    if (!head.name.empty()) {
        AddBoxText(0, "%s", head.name.c_str());
        AddGap(2);
    }
    if (!head.garrison.empty()) {
        SetTextScale(0.75f);
        AddBoxText(0, "%s", head.garrison.c_str());
    }
    SetTextScale(0.8f);
    if (!head.gold.empty()) {
        SetNewLine(0);
        AddBoxText(0, "%s", head.gold.c_str());
        TabTo(STATCOLUMN);
        AddBoxText(0, "%s", head.resources.c_str());
        SetNewLine(1);
    }
    if (!head.cost.empty()) AddBoxText(0, "%s", head.cost.c_str());
    AddGap(2);
    std::vector<ubcell> stats = statlines(unr);
    // Two statistics to a row, the second at STATCOLUMN. With an odd count the last one stands
    // alone: five cells give rows of 2, 2 and 1.
    for (size_t i = 0; i < stats.size(); i += 2) {
        SetNewLine(0);
        AddBoxText(stats[i].id, "%s", stats[i].text.c_str());
        if (i + 1 < stats.size()) {
            TabTo(STATCOLUMN);
            AddBoxText(stats[i + 1].id, "%s", stats[i + 1].text.c_str());
        }
        SetNewLine(1);
    }
    // A panel colour with zero alpha ends the head's tinted panel before the rows below.
    AddPanelBack(0, 0, 0, 0);

    // Item slots, gems and magic are kept in the commander's record, so other units get none of
    // these rows.
    if (c >= 0) {
        SetTextScale(1.25f);
        std::vector<ubcell> row = itemslots(unr);
        row.push_back({UB_GEMS, SPR_MISC, MISC_GEMS, 1, "", "Personal magic gems"});
        for (int p : gemsprites(c)) row.push_back({0, SPR_MISC, MISC_GEM + p, 0.5f, "", ""});
        addcells(row);
        SetTextScale(1);
        // Only the recruit view passes the random magic percentage on to magicline; the other
        // modes pass 0.
        int r = s.mode == UB_RECRUIT ? randmagicpct : 0;
        std::vector<ubcell> magic = magicline(c, r);
        if (!magic.empty()) addcells(magic);
    }

    // The strip: every icon of the table the unit has, on one row.
    std::vector<stripicon> icons = abilitystrip(unr);
    if (!icons.empty()) {
        SetTextSize(STRIPHEIGHT);
        // The step between icons is worked out from their number, and each icon is tabbed to index
        // times step.
        int step = stripspacing(int(icons.size()));
        SetNewLine(0);
        for (size_t i = 0; i < icons.size(); i++) {
            TabTo(float(int(i) * step));
            // The id carries the table number of the icon, not its place in the strip, so act can
            // hand it straight to abilityhelp.
            AddIcon30(UB_ICON + icons[i].icon, SPR_ABILITIES, icons[i].icon, 4);
            AddTooltip("%s", icons[i].tip.c_str());
        }
        SetNewLine(1);
    }

    SetTextScale(0.8f);
    std::string god = godsentence(unr);
    if (!god.empty()) AddBoxText(0, "%s", god.c_str());
    if (desc[0]) AddBoxText(0, "%s", desc);
    if (s.mode == UB_GODDESIGN) {
        AddGap(1.5f);
        int sov = getunitfx(unr, UFX_STARTSOV, 1), cost = getunitfx(unr, UFX_PATHCOST, 1);
        // Both figures have a floor: a value below 1 is shown as 1 here, and a path cost below 10
        // as 10 on the next line.
        AddBoxText(0, "Sovrant: %d", sov < 1 ? 1 : sov);
        AddBoxText(0, "New magic paths cost: %d", cost < 10 ? 10 : cost);
    }
    addnames("Weapons:", weaponrows(unr));
    addnames("Armor:", armorrows(unr));

    // Two rows with the same tab stops, sprites first and bars after, so that each unit's bars
    // stand under its sprite. A bar is at most 31 long and so stays inside the 50 of its column.
    if (s.nsel > 0) {
        SetTextScale(2);
        SetNewLine(0);
        for (int i = 0; i < s.nsel; i++) {
            TabTo(float(i * SELSPACING));
            AddIcon50(UB_SELECT + i, SPR_UNITS, monster[unit[s.sel[i]].type].sprite, 4);
        }
        SetNewLine(1);
        SetTextScale(0.5f);
        SetNewLine(0);
        for (int i = 0; i < s.nsel; i++) {
            selbars b = selectionbars(s.sel[i]);
            TabTo(float(i * SELSPACING));
            // Each value must lie in 0..31; a larger one would run into the bits of its neighbour.
            AddCallbackItem(0, b.damage | b.fatigue << 5 | b.poison << 10, drawbars);
        }
        SetNewLine(1);
    }

    SetTextScale(1);
    AddGap(2);
    BoxAlign(IT_CENTRE);
    AddBoxText(UB_EXIT, "Exit");
    AddShortcut(UB_EXIT, 13);
    AddShortcut(UB_EXIT, key_escape);
    AddShortcut(UB_EXIT, ' ');
    // This key and the three below have no item in the box. They are bound in every mode, and act
    // decides whether the id does anything.
    AddShortcut(UB_RENAME, 'r');
    AddShortcut(UB_TYPEINFO, 'I');
    AddShortcut(UB_SCRIPT, 'C');
    AddShortcut(UB_DEBUG, 'D');
    PlaceBox(-1, -1);
}

// ---- Actions.

// The type's numbers: its row number, weapons and armour ('I').
static void typedetails(int unr)
{
    // Any result but Exit lays the same box out again.
    for (;;) {
        NewBox();
        SetBoxTitle("%s", monster[unit[unr].type].name);
        BoxAlign(IT_LEFT);
        SetTextScale(0.85f);
        AddBoxText(0, "Monster number: %d", unit[unr].type);
        for (int n = 0; n < 10; n++) {
            // The numbers of gmw, and of grw and getarmor below, are read until the first one of 0
            // or less, ten at the most.
            int w = gmw(unr, n);
            if (w <= 0) break;
            AddBoxText(0, "%s, weapon nbr %d", weapon[w].name, w);
        }
        for (int n = 0; n < 10; n++) {
            int w = grw(unr, n);
            if (w <= 0) break;
            AddBoxText(0, "%s, weapon nbr %d", weapon[w].name, w);
        }
        for (int n = 0; n < 10; n++) {
            int a = getarmor(unr, n);
            if (a <= 0) break;
            AddBoxText(0, "%s, armor nbr %d", armor[a].name, a);
        }
        SetTextScale(1);
        AddGap(2);
        BoxAlign(IT_CENTRE);
        AddBoxText(TI_EXIT, "Exit");
        AddShortcut(TI_EXIT, key_escape);
        AddShortcut(TI_EXIT, 13);
        PlaceBox(-1, -1);
        if (RunScreen(1, 0) == TI_EXIT) return;
    }
}

// The battle orders as text ('C').
static void scripttext(int cnr)
{
    char orders[ORDERTEXTLEN] = "";
    battleordertext(cnr, orders);
    // The 40 extra characters hold the spellpos line: 13 fixed characters, at most 11 for the
    // number, and the terminating zero.
    char text[ORDERTEXTLEN + 40];
    snprintf(text, sizeof text, "%s\n\n spellpos %d\n", orders, com[cnr].spellpos);
    NewBox();
    BoxAlign(IT_LEFT);
    AddBoxText(0, "%s", text);
    PlaceBox(-1, -1);
    waitok();
}

// The record's fields ('D'); a unit that is no commander shows commander
// 0's fields there.
static void debugdump(int unr)
{
    const unitrec &u = unit[unr];
    int c = comof(unr);
    const comrec &k = com[c >= 0 ? c : 0];
    OkMsg("unr %d cnr %d snr %d lnr %d home %d\norder %d a1 %d a2 %d a3 %d\nmorbns %d atk %d\nmc %d sqdm %d sqdsze "
          "%d\npsn %d aff %d ben %d ben2 %d\nam0 %d am1 %d am2 %d am3 %d\nowner %d xp %d\nx %d y %d type %d\ncxpos %d "
          "cypos %d cord %d ctarg %d\nhosta1 %d hosta2 %d hosta3 %d hosta4 %d\ntmp %d kills %d heroab %d hlvl %d "
          "path%d ap %d",
          unr, u.cnr, u.snr, u.lnr, u.home, u.order, u.a1, u.a2, u.a3, u.morbns, u.atk, u.mc, 0, 0, u.psn, int(u.aff),
          int(u.ben), int(u.ben2), u.am0, u.am1, u.am2, u.am3, u.owner, u.xp, u.x, u.y, u.type, k.cxpos, k.cypos,
          k.cord, k.ctarg, k.hosta1, k.hosta2, k.hosta3, k.hosta4, u.tmp, k.kills, k.heroab, k.hlvl, u.path, u.ap);
}

// 'r': a new name under the one rule the orders file is read by.
static void renamecom(int unr)
{
    int c = comof(unr);
    if (c < 0) return;
    // Each refusal has its own message, apart from the default, which returns silently. Only
    // RENAME_OK goes on to the input.
    switch (renamerefusal(unit[unr].owner, c)) {
    case RENAME_OK: break;
    case RENAME_OFF: OkMsg("Commander renaming is not enabled in this game"); return;
    case RENAME_GOD: OkMsg("The Pretender God will not be renamed"); return;
    case RENAME_PROPHET: OkMsg("The Prophet cannot be renamed"); return;
    case RENAME_FAMOUS: OkMsg("%s is a famous person and cannot be renamed", com[c].name); return;
    case RENAME_MERCENARY: OkMsg("%s doesn't want to be renamed", com[c].name); return;
    default: return;
    }
    char name[RENAMELEN + 1] = "";
    // The name is replaced only when inpline returns 1 and something was typed; the copy is
    // limited to the size of the name field.
    if (inpline("Rename commander to", name, RENAMELEN, 1, 1) == 1 && name[0])
        strcpyn(com[c].name, name, sizeof com[c].name);
}

// A left click on an item: it goes where the transfer dialog sends it.
static void moveitem(int unr, int slot)
{
    int c = comof(unr);
    if (c < 0) return;
    int it = com[c].items[slot];
    if (it <= 0 || it >= MAXITEM) return;
    const unitrec &u = unit[unr];
    // The curse is tested before the mercenary's refusal, so a mercenary with a cursed item gives
    // the curse message.
    if (item[it].ab[2] & AFF_CURSED) {
        OkMsg("This item is cursed and cannot be transfered.");
        return;
    }
    if (u.home == MERCENARYHOME) {
        OkMsg("The mercenary won't give away %s magic item.", (monster[u.type].mflags & MF_FEMALE) ? "her" : "his");
        return;
    }
    // Off the map there is nobody to hand it to (the dialog asks only for
    // a province of the map).
    if (u.lnr < 1 || u.lnr > nbrlands) return;
    // An order that keepsorder does not list may not outlast the transfer, so rho is called for it
    // first.
    if (!keepsorder(com[c].hostord)) rho(c);
    giveitem(c, u.lnr, slot);
    // The item may have counted towards leadership, so the limits are applied again after the
    // transfer, and the squads are put in order only once enfll has released its units.
    enfll(c);
    fixcomsquads();
}

// A click on an empty slot: the treasury, where the nation's laboratory is.
static void emptyslot(int unr)
{
    int c = comof(unr);
    const unitrec &u = unit[unr];
    if (c < 0 || u.lnr < 1 || u.lnr > nbrlands) return;
    const landrec &l = land[u.lnr];
    // The treasury opens only in a province of the map that has a laboratory and whose castle
    // value equals the unit's owner.
    if (l.lab > 0 && l.castle == u.owner) viewmit(u.owner, u.lnr, c);
}

// 1 when the box is done.
static int act(ubstate &s, int id)
{
    // The id ranges are tried in turn and the first match wins; k is then the offset inside the
    // range. A negated id is the other kind of click: on an item the positive id moves it and the
    // negative one explains it, while statistics, icons, weapons and armour treat both alike.
    const int unr = s.unr, c = comof(unr), m = unit[unr].type;
    int k;
    if (id == UB_EXIT || id == 0) return 1;
    if (id == UB_GEMS) {
        if (s.mayact && c >= 0) tgems(c, -1);
    } else if (id == UB_RANDMAGIC || id == -UB_RANDMAGIC) {
        randmagicbox(m);
    } else if ((k = rowof(id, UB_SELECT, s.nsel)) >= 0) {
        // Only the unit shown changes; the selection stays, so the player can go back and forth
        // along the strip.
        s.unr = s.sel[k];
    } else if ((k = rowof(id, UB_ITEM, 8)) >= 0) {
        if (s.mayact) moveitem(unr, k);
    } else if ((k = rowof(-id, UB_ITEM, UB_ITEMEND - UB_ITEM)) >= 0) {
        // The whole item range is claimed here, but only the first eight offsets may index the
        // commander's items.
        if (c >= 0 && k < 8 && com[c].items[k] > 0) mibox(com[c].items[k]);
    } else if (rowof(id, UB_SLOT, UB_SLOTEND - UB_SLOT) >= 0) {
        if (s.mayact) emptyslot(unr);
    } else if ((k = rowof(id < 0 ? -id : id, UB_STAT, UB_STATEND - UB_STAT)) >= 0) {
        if (k < NSTATS) ds(unr, m, k);
    } else if ((k = rowof(id < 0 ? -id : id, UB_ICON, UB_ICONEND - UB_ICON)) >= 0) {
        abilityhelp(unr, k);
    } else if ((k = rowof(id < 0 ? -id : id, UB_WEAPON, UB_ARMOR - UB_WEAPON)) >= 0) {
        weaponbox(k);
    } else if ((k = rowof(id < 0 ? -id : id, UB_ARMOR, UB_ARMOREND - UB_ARMOR)) >= 0) {
        armorbox(k);
    } else if (id == UB_TYPEINFO) {
        typedetails(unr);
    } else if (id == UB_SCRIPT) {
        // The script and the record dump need a debug level of 1 or more; below that the keys do
        // nothing.
        if (dbglevel >= 1 && c >= 0) scripttext(c);
    } else if (id == UB_RENAME) {
        if (s.mayact) renamecom(unr);
    } else if (id == UB_DEBUG) {
        if (dbglevel >= 1) debugdump(unr);
    }
    return 0;
}

// ---- Entry points.

void ustatbox(int unr, const int *sel, int mayact, int mode)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "ustatbox: bad unr");
    dbgprint1("ustatbox unr%d sel%p\n", unr, static_cast<const void *>(sel));
    ubstate s{unr, {}, 0, mayact, mode};
    // The list ends at the first negative entry or after MAXSELECTION entries; a null pointer
    // means no selection.
    for (int i = 0; sel && i < MAXSELECTION && sel[i] >= 0; i++) {
        // The table ends at 99999: a larger entry would be read past it.
        fatalif(sel[i] >= MAXUNITS, "ustatbox: bad selection");
        s.sel[s.nsel++] = sel[i];
    }
    // Placed after the checks, so bad arguments are fatal even when there is no window to draw in.
    if (!windowshown()) return;
    for (;;) {
        buildbox(s);
        if (act(s, RunScreen(1, 0))) return;
    }
}

// One layout pass without RunScreen, needing no window test. The caller must pass a valid unit
// number. An entry outside the unit table ends the selection here, where ustatbox would stop with
// a fatal error.
void unitboxlayout(int unr, const int *sel, int mode)
{
    ubstate s{unr, {}, 0, 0, mode};
    for (int i = 0; sel && i < MAXSELECTION && sel[i] >= 0 && sel[i] < MAXUNITS; i++) s.sel[s.nsel++] = sel[i];
    buildbox(s);
}

// The specimen supplies a unit of the type for the ordinary box and stays in scope until ustatbox
// returns. When it has no unit nothing is shown. The box is opened with mayact 0, so nothing about
// this unit can be changed from it.
void mstatbox(int mnr, int goddesign)
{
    specimen s(mnr);
    if (s.unr < 0) return;
    ustatbox(s.unr, nullptr, 0, goddesign ? UB_GODDESIGN : UB_RECRUIT);
}

// Releases the units a commander leads beyond his limits. The unit table is walked in order and
// each follower uses up one place of its leadership class, so the lowest unit numbers keep theirs.
// A commander number or body outside its table is ignored.
void enfll(int cnr)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) return;
    int body = com[cnr].unr;
    if (body < 0 || body >= MAXUNITS) return;
    int limit[3];
    // The return value is the normal limit; the undead and magic limits are written through the
    // two pointers.
    limit[LC_NORMAL] = maxcomunits(cnr, &limit[LC_UNDEAD], &limit[LC_MAGIC]);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        // Skips the dead, units in no squad, units with a commander number of their own, and the
        // commander's body, so none of them takes a place.
        if (r.hp <= 0 || r.snr == -1 || r.cnr >= 0 || u == body) continue;
        bool led = false;
        // A squad entry of -1 is an empty one and must not match.
        for (int32_t sq : com[cnr].sqd) led = led || (sq != -1 && sq == r.snr);
        if (!led) continue;
        fatalif(r.type < 0, "enfll: bad m");
        // With a limit of 2 the first two units bring it to 1 and 0 and stay; the third brings it
        // to -1 and loses its squad. Each class is counted separately, so too many undead cost no
        // normal unit its place.
        if (--limit[leadclass(r.type)] < 0) r.snr = -1;
    }
}

// The initialiser runs at program start and hangs this box into uniterrorbox, so code that calls
// the hook needs no direct call to ustatbox. The comma expression gives the variable its 0; the
// variable exists only to have the assignment run.
[[maybe_unused]] static const int errorboxset = (uniterrorbox = [](int unr) { ustatbox(unr, nullptr, 0, UB_NORMAL); }, 0);
