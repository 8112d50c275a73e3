// The explanation boxes of the unit box (ds, the ability help, random
// magic, weapons, armour) and the site, fort and magic item boxes: each
// lays out the rows of ui/info/explainrows.cpp and repeats until its Exit.
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/notice.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/info/explainrows.h"
#include "ui/info/infoboxes.h"
#include "ui/info/unitlinks.h"
#include "ui/info/unitrows.h"
#include "ui/magic/spellcard.h"
#include "ui/toolkit/gui.h"

// mibox reads ids from 1000 to 1999 as spell cards, so id 1042 opens spell 42. itemlines writes
// the same 1000 as a plain number; change both together.
enum { EX_NUMBER = 1, EX_SPELL = 1000, EX_SPELLEND = 2000 };
enum { KEYS_ESC = 1, KEYS_ENTER = 2, KEYS_SPACE = 4 };

constexpr float BANDWIDTH = 330;

static void addcell(const excell &c)
{
    // A negative tab leaves the cell where the line has got to; tab 0 is a real position.
    if (c.tab >= 0) TabTo(c.tab);
    int k = c.file >= 0 ? AddScaledSprite(c.id, c.file, c.nr, 4, c.scale) : AddBoxText(c.id, "%s", c.text.c_str());
    // The tooltip call names no widget, so it has to follow directly on the add it belongs to, and
    // is skipped when that add returned a negative number.
    if (k >= 0 && !c.tip.empty()) AddTooltip("%s", c.tip.c_str());
}

void layoutexbox(const exbox &b, int keys, int keyid, int key)
{
    NewBox();
    if (b.width > 0) {
        SetBoxMaxWidth(b.width);
        SetBoxMinWidth(b.width);
    }
    if (b.maxheight > 0) SetBoxMaxHeight(b.maxheight);
    if (!b.picleft) SetBoxTitle("%s", b.title.c_str());
    // A picture is a row of its own height: a sprite scaled beyond its
    // row would stand out of it.
    if (b.picleft) {
        SetTextScale(b.picscale);
        BoxAlign(IT_LEFT);
        SetNewLine(0);
        TabTo(10);
        AddScaledSprite(0, b.picfile, b.picnr, 4, 1);
        TabTo(50);
        AddBoxText(0, "%s", b.title.c_str());
        SetNewLine(1);
    } else if (b.picfile >= 0) {
        SetTextScale(b.picscale);
        BoxAlign(IT_CENTRE);
        AddScaledSprite(0, b.picfile, b.picnr, 4, 1);
    }
    BoxAlign(IT_LEFT);
    // Rows come in three forms: a negative gap is a separator and its cells are ignored, a lone
    // cell without band or tab is added straight away, and the rest switch new lines off until
    // their last cell so that the cells share one line.
    for (const exrow &r : b.rows) {
        SetTextScale(r.scale);
        if (r.gap < 0) {
            AddSeparator();
            continue;
        }
        if (r.gap > 0) AddGap(r.gap);
        if (r.cells.size() == 1 && !r.band && r.cells[0].tab < 0) {
            addcell(r.cells[0]);
            continue;
        }
        SetNewLine(0);
        if (r.band) {
            AddColourBox(0, BANDWIDTH, 0.7f, 0.3f, 0.2f, 0.4f);
            NextColumn();
        }
        for (const excell &c : r.cells) addcell(c);
        SetNewLine(1);
    }
    if (!b.desc.empty()) {
        SetTextScale(0.8f);
        AddGap(1);
        AddBoxText(0, "%s", b.desc.c_str());
    }
    // The rows leave their own scale set, so it goes back to 1 before the Exit line.
    SetTextScale(1);
    AddGap(keys & KEYS_SPACE ? 3 : 2);
    BoxAlign(IT_CENTRE);
    AddBoxText(b.exitid, "Exit");
    if (keys & KEYS_ESC) AddShortcut(b.exitid, key_escape);
    if (keys & KEYS_ENTER) AddShortcut(b.exitid, 13);
    if (keys & KEYS_SPACE) AddShortcut(b.exitid, ' ');
    // A keyid of 0 means no extra shortcut; mibox uses this for its 'I' key.
    if (keyid) AddShortcut(keyid, key);
    PlaceBox(-1, -1);
}

// Shows the box until its Exit (or an id below 1 when belowone); other
// ids go to act. An empty box is not shown.
template <class F>
static void runexbox(const exbox &b, int keys, bool belowone, F act)
{
    if (b.title.empty() && b.rows.empty()) return;
    if (!windowshown()) return;
    for (;;) {
        // The box is built anew on each pass, because act may have opened and closed another box
        // in between.
        layoutexbox(b, keys, 0, 0);
        int id = RunScreen(1, 0);
        // Id 0 ends the loop for all callers. Without belowone a negative id still reaches act,
        // which is why weaponbox drops the sign itself.
        if (id == b.exitid || (belowone && id < 1) || id == 0) return;
        act(id);
    }
}

static void noact(int) {}

void ds(int unr, int mnr, int stat)
{
    fatalif(mnr < 0, "ds: bad mnr");
    dbgprint1("ds unr %d mnr %d stat %d\n", unr, mnr, stat);
    // mnr is checked and logged but goes no further: dsbox takes the type from the unit.
    runexbox(dsbox(unr, stat), KEYS_ESC | KEYS_ENTER | KEYS_SPACE, false, noact);
}

void abilityhelp(int unr, int icon)
{
    dbgprint1("abilityhelp unr %d icon %d\n", unr, icon);
    runexbox(abilitybox(unr, icon), KEYS_ESC | KEYS_ENTER, false, noact);
}

void randmagicbox(int mnr)
{
    dbgprint1("randmagicbox mnr %d\n", mnr);
    runexbox(randmagicrows(mnr), KEYS_ESC | KEYS_ENTER, false, noact);
}

// A weapon's secondary effect opens that weapon's box.
void weaponbox(int wnr)
{
    dbgprint1("weaponbox %d\n", wnr);
    // The secondary effect's row has the id UB_WEAPON plus its weapon number, which rowof looks up
    // in the span below UB_ARMOR. The call nests, so leaving the inner box brings this one back.
    runexbox(weaponlines(wnr), KEYS_ESC | KEYS_ENTER, false, [](int id) {
        int k = rowof(id < 0 ? -id : id, UB_WEAPON, UB_ARMOR - UB_WEAPON);
        if (k > 0) weaponbox(k);
    });
}

void armorbox(int anr)
{
    dbgprint1("armorbox %d\n", anr);
    runexbox(armorlines(anr), KEYS_ESC | KEYS_ENTER, false, noact);
}

void featbox(int snr)
{
    dbgprint1("featbox %d\n", snr);
    // Enter does not close this box, but a negative id does, unlike in the others.
    runexbox(sitelines(snr), KEYS_ESC, true, noact);
}

void castlebox(int nation, int lnr, int type)
{
    dbgprint1("castlebox %d %d %d\n", nation, lnr, type);
    exbox b = fortlines(nation, lnr, type);
    runexbox(b, KEYS_ESC | KEYS_ENTER, false, noact);
}

// 'I': the item's number.
static void itemnumber(int inr)
{
    exbox b;
    b.title = item[inr].name ? item[inr].name : "";
    b.exitid = 999;
    exrow r;
    r.cells.push_back({0, -1, 0, 1, "Magic item number: " + std::to_string(inr), ""});
    b.rows.push_back(r);
    runexbox(b, KEYS_ESC | KEYS_ENTER, false, noact);
}

// This has its own loop because runexbox passes no extra shortcut to layoutexbox. itemlines checks
// inr before itemnumber can index the item table with it.
void mibox(int inr)
{
    dbgprint1("mibox %d\n", inr);
    exbox b = itemlines(inr);
    if (!windowshown()) return;
    for (;;) {
        layoutexbox(b, KEYS_ESC | KEYS_ENTER, EX_NUMBER, 'I');
        int id = RunScreen(1, 0);
        if (id == b.exitid || id == 0) return;
        int k = id < 0 ? -id : id;
        if (k == EX_NUMBER) itemnumber(inr);
        else if (k >= EX_SPELL && k < EX_SPELLEND) spellcard(k - EX_SPELL);
    }
}
