/*
 * Builds the boxes of the laboratory and temple screens and moves gems and items between a
 * nation's commanders and its treasuries. The laboratory screens loop: a box is built from the
 * current state, RunScreen waits for an id, the id is acted on, and the next pass rebuilds the box
 * so that the change shows. Rows use ids of a base plus an index, which rowof turns back into the
 * index; a right click arrives as the negative id. The menu opens the other laboratory screens and
 * returns to its own loop when they end. The temple box is filled once from templeof and shown
 * once.
 */
#include "ui/magic/laboratory.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/content/fxids.h"
#include "core/content/gemnames.h"
#include "core/content/item.h"
#include "core/content/spell.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/rules/equip.h"
#include "core/rules/provcounts.h"
#include "core/state/ench.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "host/economy/sovspread.h"
#include "ui/info/unitlinks.h"
#include "ui/magic/gemtransfer.h"
#include "ui/magic/research.h"
#include "ui/magic/spellcard.h"
#include "ui/magic/spelllist.h"
#include "ui/magic/spellrows.h"
#include "ui/pickunit.h"
#include "ui/toolkit/gui.h"

namespace {

enum { ID_RESEARCH = 1, ID_ENCHANTMENTS = 2, ID_RESOURCES = 3, ID_ITEMS = 4, ID_EXIT = 999 };
enum { ID_TRANSFER = 1, ROW_NAME = 10, ROW_POOL = 20, ROW_SLOT = 100, ROW_ENCH = 1000, ID_TEMPLEEXIT = 9 };
constexpr int KINDS = 8;        // fire gems .. blood slaves
constexpr int STORESIZE = 50;   // a nation's item store
constexpr int PERROW = 10;
constexpr int EMPTYROWS = 5;    // the enchantment list's least rows
constexpr int MAXLNR = 1505;
constexpr int TREASURYMAX = 32767;
constexpr int MERCENARY = -2;
constexpr int TEMPLEPICS = 1000;
constexpr int MAXD = 10;        // the temple screen's d at most
// Ids are told apart by range alone, so an overlap would send a click on one kind of row to
// another. The item slots take 100..149, below the exit at 999, and the enchantments start at
// 1000.
static_assert(ROW_NAME + KINDS <= ROW_POOL && ROW_POOL + KINDS <= ROW_SLOT && ROW_SLOT + STORESIZE <= int(ID_EXIT) &&
                  int(ID_EXIT) < int(ROW_ENCH),
              "the laboratory's ids apart");
constexpr int BUILDFILE = 5, ITEMFILE = 2, FLAGFILE = 8;
constexpr int LABMENUICON = 258, NOENCHICON = 262;
constexpr float BAND[4] = {0.3f, 0.3f, 0.4f, 0.35f};

// With base 20 and n 8, id 23 gives 3 and id 28 gives -1. Negative ids give -1 too, so a caller
// that wants right clicks passes -id.
int rowof(int id, int base, int n) { return id >= base && id < base + n ? id - base : -1; }

// The range test comes first, so a commander's unit number of -1 is simply not alive and never
// indexes the unit table.
bool alive(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }
bool onmap(int u) { return alive(u) && unit[u].lnr >= 1 && unit[u].lnr < MAXLANDS; }
// Province 0 or one out of range is no laboratory. The castle must be the nation's own: a
// laboratory under another nation's castle does not count.
bool heldlab(int nation, int lnr)
{
    return lnr > 0 && lnr < MAXLANDS && land[lnr].lab > 0 && land[lnr].castle == nation;
}

// A band behind the row being built, every other row.
void band(int row)
{
    if (row % 2 == 0) AddPanelBack(BAND[0], BAND[1], BAND[2], BAND[3]);
}

}  // namespace

int PG(int nation, int path)
{
    fatalif(nation < 0 || path < 0 || nation >= MAXKINGDOMS || path >= 9, "PG: bad");
    // A reference into the nation's record: the room left shrinks as commanders are emptied in
    // turn, so the lower commander numbers are served first.
    int16_t &t = kingdom[nation].treasury[path];
    int moved = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        // Commander slots are walked up to highestcom inclusive, and those without a living unit
        // are passed over here.
        if (!alive(u) || unit[u].owner != nation || unit[u].home == MERCENARY) continue;
        if (!heldlab(nation, unit[u].lnr) || com[c].gems[path] <= 0) continue;
        int n = com[c].gems[path];
        // Takes only what the 16-bit count has room for. With 32760 in the treasury and 10 gems
        // carried, 7 move and 3 stay with the commander. Once it is full, n is 0 and later
        // commanders keep theirs.
        if (n > TREASURYMAX - t) n = TREASURYMAX - t;
        com[c].gems[path] = int8_t(com[c].gems[path] - n);
        t = int16_t(t + n);
        moved += n;
    }
    return moved;
}

int nbrofglobals()
{
    int n = 0;
    // highestench is itself a valid index, hence the <=. An lnr of -1 marks an enchantment bound
    // to no province.
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].id > 0 && ench[e].xid > 0 && ench[e].lnr == -1) n++;
    return n;
}

templerates templeof(int n)
{
    // All figures start at 0, which is also the whole answer for a nation out of range and leaves
    // the prophet, home and temple rates at 0 when they are skipped below.
    templerates r{};
    if (n < 0 || n >= MAXKINGDOMS) return r;
    r.temples = nbroftemples(n);
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if (land[l].sovnation == n && land[l].sovstr > 0) r.converted++;
    // The division drops the remainder: 12 temples and a godsov of 3 give 2 + 3 = 5. The god's
    // rate is then 2 * 5 + 10 = 20 and the temples' 12 * 5 = 60. With d held to 10, the god's rate
    // is at most 30.
    int d = r.temples / 5 + godsov(n);
    if (d > MAXD) d = MAXD;
    const kingdomrec &k = kingdom[n];
    // A nation with this effect has one rate only: its god's, fixed at 10 whatever d is.
    const bool single = nationfx(n, LFX_DYINGSOV) != 0;
    // The king and the prophet are stored as commander numbers. A missing one becomes unit -1,
    // which onmap refuses, so the rate stays 0, as it does for a dead one or one off the map.
    int god = k.king_cnr >= 0 && k.king_cnr < MAXCOMS ? com[k.king_cnr].unr : -1;
    if (onmap(god)) r.god = single ? 10 : 2 * d + 10;
    int prophet = k.prophet >= 0 && k.prophet < MAXCOMS ? com[k.prophet].unr : -1;
    if (!single) {
        r.prophet = onmap(prophet) ? d : 0;
        // The home rate lasts only while the nation itself holds the castle in its capital.
        r.home = k.capital > 0 && k.capital < MAXLANDS && land[k.capital].castle == n ? d : 0;
        r.temple = r.temples * d;
    }
    r.victory = victpoints(n);
    return r;
}

void viewench(int nation)
{
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "viewench: bad player");
    // Without a screen there is nobody to answer the loop below. The argument check stands before
    // this, so a bad nation is fatal in text mode too.
    if (!magiconscreen()) return;
    for (;;) {
        NewBox();
        SetBoxMinWidth(300);
        SetBoxTitle("Global Enchantments");
        SetTextScale(0.85f);
        BoxAlign(IT_LEFT);
        // Counts rows shown, not table entries, so the bands alternate evenly when unused entries
        // are skipped.
        int row = 0;
        for (int e = 0; e <= highestench && e < MAXENCH; e++) {
            const enchrec &r = ench[e];
            if (r.id <= 0 || r.xid <= 0 || r.lnr != -1 || r.xid >= MAXSPELL) continue;
            band(row++);
            SetNewLine(0);
            // A nation number outside 0..79 gets its line without a flag.
            if (r.nation >= 0 && r.nation < 80) AddIcon30(0, FLAGFILE, r.nation + 1, 4);
            AddBoxText(ROW_ENCH + e, "\xa4%s", spell[r.xid].name);
            SetNewLine(1);
        }
        // row carries on from the list, so two enchantments are followed by three blank rows and
        // the banding continues unbroken.
        for (; row < EMPTYROWS; row++) {
            band(row);
            AddBoxText(0, " ");
        }
        BoxAlign(IT_CENTRE);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        AddShortcut(ID_EXIT, key_f[6]);
        AddShortcut(ID_EXIT, key_return);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 2);
        if (id == ID_EXIT) return;
        // Left and right clicks both open the card. The id holds the index in ench, not the row's
        // position, so skipped entries do not shift it.
        int e = rowof(id < 0 ? -id : id, ROW_ENCH, MAXENCH);
        if (e >= 0) spellcard(ench[e].xid);
    }
}

void viewrt(int nation, int lnr)
{
    // Province 0 is allowed and means none: the treasury can be viewed, but no commander is drawn
    // and the transfer line is left out.
    fatalif(lnr < 0 || lnr > MAXLNR, "viewrt: bad lnr");
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "viewrt: bad player");
    if (!magiconscreen()) return;
    // The one draw of these screens: the commander the transfer opens with.
    const int giver = lnr > 0 ? randcom(lnr, nation, 1) : -1;
    // The giver stays the same for as long as the screen is open, while counts and incomes are
    // read again each pass, so a pool or a transfer shows at once.
    for (;;) {
        const kingdomrec &k = kingdom[nation];
        NewBox();
        SetBoxMinWidth(280);
        SetBoxTitle("Magic Resource Treasury");
        SetTextScale(0.85f);
        BoxAlign(IT_LEFT);
        for (int g = 0; g < KINDS; g++) {
            int income = visinc(nation, g), count = k.treasury[g];
            band(g);
            SetNewLine(0);
            AddScaledSprite(0, MISCFILE, GEMICON + g, 4, 0.75f);
            AddBoxText(ROW_NAME + g, "\xa4%s", gemname[g]);
            AddTooltip("%d %s available in the treasury. Income %d per month.", count, gemname[g], income);
            TabTo(130);
            AddBoxText(0, "%d", count);
            if (income != 0) {
                AddTooltip("%d %s available in the treasury.", count, gemname[g]);
                TabTo(160);
                AddBoxText(0, "+%d", income);
                AddTooltip("Income %d %s per month", income, gemname[g]);
            }
            TabTo(210);
            AddBoxText(ROW_POOL + g, "pool");
            AddTooltip("Bring in all magic resources of this type from commanders located in provinces with a lab.");
            SetNewLine(1);
        }
        if (giver >= 0) {
            AddGap(2);
            AddBoxText(ID_TRANSFER, "Transfer gems to commanders");
        }
        BoxAlign(IT_CENTRE);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        AddShortcut(ID_EXIT, key_f[7]);
        AddShortcut(ID_EXIT, key_return);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 2);
        if (id == ID_EXIT) return;
        // PG's count is not needed, since the next pass reads the treasury anew. Right clicks
        // match neither test and only redraw.
        if (int g = rowof(id, ROW_POOL, KINDS); g >= 0) PG(nation, g);
        else if (id == ID_TRANSFER && giver >= 0) tgems(giver, -1);
    }
}

void viewmit(int nation, int lnr, int cnr)
{
    fatalif(lnr < 0 || lnr > MAXLNR, "viewmit: bad lnr");
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "viewmit: bad player");
    if (!magiconscreen()) return;
    // A commander out of range or dead is treated as none chosen, so com[cnr] can be read below
    // whenever cnr is not -1.
    if (cnr < 0 || cnr >= MAXCOMS || !alive(com[cnr].unr)) cnr = -1;
    // Decides whether items may be taken out; without a held laboratory they can still be looked
    // at.
    const bool lab = heldlab(nation, lnr);
    for (;;) {
        // Points into the nation's record, so clearing a slot below changes the real store.
        int16_t *store = kingdom[nation].store;
        NewBox();
        SetBoxTitle("Magic Item Treasury");
        SetTextScale(1.5f);
        BoxAlign(IT_LEFT);
        SetNewLine(0);
        for (int s = 0; s < STORESIZE; s++) {
            int it = store[s];
            // Any value outside the item table counts as an empty slot. Its box has id 0 and so
            // answers no click.
            if (it < 1 || it >= MAXITEM) {
                AddColourBox(0, 40, 1, 1, 1, 0.08f);
            } else {
                // The id carries the slot, not the item: slot 12 is 112. Two copies of one item
                // thus stay distinct.
                AddIcon40(ROW_SLOT + s, ITEMFILE, item[it].pic, 4);
                if (!lab) AddTooltip("%s, (right click) info", item[it].name);
                else if (cnr >= 0) AddTooltip("Give %s to %s, (right click) info", item[it].name, com[cnr].name);
                else AddTooltip("Give %s to a commander, (right click) info", item[it].name);
            }
            // Breaks the line after slots 9, 19 and so on. After slot 49 this opens one more line,
            // which the SetNewLine(1) behind the loop closes.
            if ((s + 1) % PERROW == 0) {
                SetNewLine(1);
                SetNewLine(0);
            }
        }
        SetNewLine(1);
        SetTextScale(1);
        BoxAlign(IT_CENTRE);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        AddShortcut(ID_EXIT, key_f[8]);
        AddShortcut(ID_EXIT, key_return);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 2);
        if (id == ID_EXIT) return;
        if (int s = rowof(id, ROW_SLOT, STORESIZE); s >= 0) {
            int it = store[s];
            if (it < 1 || it >= MAXITEM) continue;
            if (!lab) {
                OkMsg("You must be in a province with a lab in order to retrieve a magic item");
            } else if (cnr >= 0) {
                // The slot is cleared only once getitem has accepted the item; cleared earlier, a
                // refused item would be lost.
                if (getitem(cnr, it) >= 0) {
                    store[s] = 0;
                    getiba(cnr);
                }
            } else {
                // With no commander chosen, giveitem receives the slot number rather than the
                // item, and this branch does not touch the store itself.
                giveitem(-1, lnr, s);
            }
        } else if (int s = rowof(-id, ROW_SLOT, STORESIZE); s >= 0) {
            // Right click: the item's information, with or without a laboratory.
            if (store[s] >= 1 && store[s] < MAXITEM) mibox(store[s]);
        }
    }
}

void viewlab(int nation, int lnr)
{
    fatalif(lnr < 0 || lnr > MAXLNR, "viewlab: bad lnr");
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "viewlab: bad player");
    dbgprint1("viewlab lnr %d\n", lnr);
    if (!magiconscreen()) return;
    for (;;) {
        NewBox();
        SetBoxTitle("Arcane Laboratory");
        SetNewLine(0);
        AddScaledSprite(ID_RESEARCH, MISCFILE, LABMENUICON, 4, 2.5f);
        AddTooltip("(F5) Research");
        // The icon tells whether any global enchantment is active, counted again each time the
        // menu is rebuilt.
        AddScaledSprite(ID_ENCHANTMENTS, MISCFILE, nbrofglobals() > 0 ? LABMENUICON + 1 : NOENCHICON, 4, 2.5f);
        AddTooltip("(F6) Global Enchantments");
        AddScaledSprite(ID_RESOURCES, MISCFILE, LABMENUICON + 2, 4, 2.5f);
        AddTooltip("(F7) Magic Resource Treasury");
        AddScaledSprite(ID_ITEMS, MISCFILE, LABMENUICON + 3, 4, 2.5f);
        AddTooltip("(F8) Magic Item Treasury");
        SetNewLine(1);
        // The pairs must follow the order of the ids 1..4, because pair i is bound to ID_RESEARCH
        // + i: 't' and F7 are pair 2 and give 3, the resource treasury.
        const int keys[4][2] = {{'r', key_f[5]}, {'e', key_f[6]}, {'t', key_f[7]}, {'i', key_f[8]}};
        for (int i = 0; i < 4; i++)
            for (int key : keys[i]) AddShortcut(ID_RESEARCH + i, key);
        BoxAlign(IT_CENTRE);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        AddShortcut(ID_EXIT, key_return);
        PlaceBox(-1, -1);
        switch (RunScreen(1, 2)) {
        case ID_EXIT: return;
        case ID_RESEARCH: viewresearch(nation); break;
        case ID_ENCHANTMENTS: viewench(nation); break;
        case ID_RESOURCES: viewrt(nation, lnr); break;
        // No commander is known from the menu, so -1 leaves the choice of who gets an item to
        // giveitem.
        case ID_ITEMS: viewmit(nation, lnr, -1); break;
        default: break;
        }
    }
}

void viewtmpl(int lnr)
{
    fatalif(lnr < 1 || lnr > MAXLNR - 1, "viewtmpl: bad lnr");
    int n = land[lnr].castle;
    // Must precede nationfx and templeof, which are asked about the castle's holder.
    if (n < 0 || n >= MAXKINGDOMS || !magiconscreen()) return;
    int pic = nationfx(n, LFX_TEMPLEPIC);
    fatalif(pic < 0 || pic > TEMPLEPICS, "bad templepic");
    templerates r = templeof(n);
    NewBox();
    SetBoxTitle("Temple");
    SetTextScale(3.5f);
    AddSprite(0, BUILDFILE, pic, 4);
    SetTextScale(0.85f);
    BoxAlign(IT_LEFT);
    AddBoxText(0, "Number of temples %d", r.temples);
    AddBoxText(0, "Converted provinces %d", r.converted);
    BoxAlign(IT_CENTRE);
    SetTextScale(0.95f);
    AddBoxText(0, "Conversion Rates");
    SetTextScale(0.85f);
    BoxAlign(IT_LEFT);
    AddBoxText(0, "God %d", r.god);
    AddBoxText(0, "Prophet %d", r.prophet);
    AddBoxText(0, "Home province %d", r.home);
    AddBoxText(0, "Temples %d", r.temple);
    // Each point held is shown as five, so 3 reads 15; the line is left out at 0.
    if (r.victory > 0) AddBoxText(0, "Victory points %d", 5 * r.victory);
    SetTextScale(1);
    BoxAlign(IT_CENTRE);
    AddBoxText(ID_TEMPLEEXIT, "Exit");
    AddShortcut(ID_TEMPLEEXIT, key_escape);
    AddShortcut(ID_TEMPLEEXIT, key_return);
    PlaceBox(-1, -1);
    RunScreen(1, 0);
}
