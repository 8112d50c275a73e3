/*
 * Lists the mercenary bands for a nation and lets it bid on them from a province it owns.
 * hiremercs draws the list and opens mercbox for a chosen row; mercbox leaves the gold to mercbid
 * and refundbid. Both loop until Exit and read the slots and bids again on each pass, so a change
 * made in one box shows on the next draw.
 */
#include <algorithm>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/mercok.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/army/army.h"
#include "ui/army/mercview.h"
#include "ui/toolkit/gui.h"

namespace {

// Row ids start above the buttons: slot 2 has id 102.
enum { ID_HIRE = 1, ID_RESET = 2, ID_EXIT = 9, ROW_BAND = 100 };
constexpr int UNITFILE = 11, FLAGFILE = 8;
constexpr int EMPLOYERS = 80;

int bodyof(int cnr) { return cnr >= 0 && cnr < MAXCOMS ? com[cnr].unr : -1; }

}  // namespace

// The numbers are checked along their chain, from slot to commander to unit to type, before the
// first draw, because mercbandtext uses them as indexes without testing them.
void mercbox(int slot, int n, int lnr)
{
    fatalif(slot < 0 || slot >= mercslots(), "mercbox: bad mercnr");
    fatalif(n < 0 || n >= MAXKINGDOMS, "mercbox: bad player");
    int c = mercof(slot).cnr;
    fatalif(c < 0 || c >= MAXCOMS, "mercbox: bad cnr");
    int u = bodyof(c);
    fatalif(u < 0 || u >= MAXUNITS || unit[u].type < 0 || unit[u].type >= MAXMONSTER, "mercbox: bad unr");
    for (;;) {
        const mercview s = mercof(slot);
        const kingdomrec &k = kingdom[n];
        char text[600];
        mercbandtext(slot, n, text, sizeof text);
        NewBox();
        SetBoxTitle("%s", s.name);
        SetTextScale(0.85f);
        AddBoxText(0, "%s", text);
        if (k.bid[slot] > 0) {
            AddGap(3);
            AddBoxText(0, "Your current bid is %d pounds of gold.", int(k.bid[slot]));
        }
        SetTextScale(0.95f);
        BoxAlign(IT_CENTRE);
        AddGap(3);
        // A band with two or more months left takes no bids, so its box has only Exit.
        if (s.turnsleft <= 1) {
            AddBoxText(ID_HIRE, "Hire");
            AddBoxText(ID_RESET, "Reset");
        }
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        AddShortcut(ID_EXIT, key_return);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 0);
        if (id == ID_EXIT) return;
        // With no bid placed this leaves the gold as it is.
        if (id == ID_RESET) refundbid(slot, n);
        else if (id == ID_HIRE && s.turnsleft <= 1) mercbid(slot, n, lnr);
    }
}

void hiremercs(int n, int lnr)
{
    fatalif(n < 0 || n >= MAXKINGDOMS, "hiremercs: bad player");
    fatalif(lnr < 0 || lnr >= MAXLANDS, "hiremercs: bad lnr");
    for (;;) {
        const kingdomrec &k = kingdom[n];
        NewBox();
        SetBoxMinWidth(400);
        SetBoxTitle("Hire Mercenaries");
        SetTextScale(0.85f);
        BoxAlign(IT_LEFT);
        TabTo(24);
        AddBoxText(0, "Company name");
        TabTo(220);
        AddBoxText(0, "Employer");
        TabTo(300);
        AddBoxText(0, "Bid");
        TabTo(350);
        AddBoxText(0, "Land");
        AddSeparator();
        int rows = 0;
        for (int s = 0; s < mercslots(); s++) {
            const mercview m = mercof(s);
            if (m.cnr < 0) continue;
            // The row can be chosen only if mercok agrees and the nation owns the province;
            // otherwise the name is shown without an id.
            bool offered = mercok(s, lnr) && land[lnr].owner == n;
            int u = bodyof(m.cnr);
            if (m.cnr < 0 || u < 0 || u >= MAXUNITS) continue;  // mercok let the band go
            // Counting the rows shown, not the slots, keeps the stripes alternating across empty
            // slots.
            if (rows++ % 2) AddPanelBack(0.7f, 0.3f, 0.2f, 0.4f);
            SetNewLine(0);
            int type = unit[u].type;
            // A type outside the table falls back to sprite 0, so monster[] is not read out of
            // range.
            AddIcon40(0, UNITFILE, type >= 0 && type < MAXMONSTER ? monster[type].sprite : 0, 4);
            if (offered) AddBoxText(ROW_BAND + s, "%s", m.name);
            else AddBoxText(0, "\xa4%s\xa4", m.name);
            // An owner outside this range, such as the -1 of a free band, gets no flag or months.
            if (m.owner >= 0 && m.owner < EMPLOYERS) {
                AddTooltip("%s is currently employing this mercenary band", nation[m.owner].name);
                TabTo(250);
                AddIcon30(0, FLAGFILE, m.owner + 1, 4);
                AddBoxText(0, "\xa4%d", int(m.turnsleft));
                if (m.turnsleft == 1) AddTooltip("1 month left of employment");
                else AddTooltip("%d months left of employment", int(m.turnsleft));
            }
            if (k.bid[s] > 0) {
                TabTo(300);
                AddBoxText(0, "%d", int(k.bid[s]));
                TabTo(350);
                AddBoxText(0, "%d", int(k.bidlnr[s]));
            }
            SetNewLine(1);
            AddGap(0);
            dbgprint("Merc %d owner %d\n", s, int(m.owner));
        }
        if (rows == 0) AddBoxText(0, "No mercenaries are available this month");
        BoxAlign(IT_CENTRE);
        AddGap(3);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        AddShortcut(ID_EXIT, key_return);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 0);
        if (id == ID_EXIT) return;
        // A negative id leads to the same band: -102 and 102 both give slot 2. Ids below 100 come
        // out negative and are ignored.
        int s = id >= 0 ? id - ROW_BAND : -id - ROW_BAND;
        // The row's tests are repeated because mercbox is fatal on an empty slot.
        if (s >= 0 && s < mercslots() && mercof(s).cnr >= 0 && mercok(s, lnr) && land[lnr].owner == n)
            mercbox(s, n, lnr);
    }
}
