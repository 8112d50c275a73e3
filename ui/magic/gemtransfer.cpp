/*
 * Moves gems one at a time between two commanders and, where the nation has a laboratory, its
 * treasury. tgems draws the columns and turns each click into a column, a gem kind and a mouse
 * button; tgemclick decides from these who gives and who takes; move checks both sides and carries
 * it out. Changes apply at once to the commanders' gems and the treasury, so Exit undoes nothing.
 */
#include "ui/magic/gemtransfer.h"

#include "core/base/fatal.h"
#include "core/content/gemnames.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/info/unitbox.h"
#include "ui/magic/spelllist.h"
#include "ui/magic/spellrows.h"
#include "ui/pickunit.h"
#include "ui/toolkit/gui.h"

namespace {

// The three row bases are 100 times the column numbers 1 to 3 that tgemclick takes; tgems counts
// on this when it decodes a click.
enum { ID_FIRST = 1, ID_SECOND = 2, ID_EXIT = 9, ROW_FIRST = 100, ROW_SECOND = 200, ROW_TREASURY = 300 };
constexpr int KINDS = 8;  // fire gems .. blood slaves
static_assert(ID_EXIT < ROW_FIRST && ROW_FIRST + KINDS <= ROW_SECOND && ROW_SECOND + KINDS <= ROW_TREASURY,
              "the transfer's ids apart");
constexpr int TREASURYMAX = 32767;
constexpr int MERCENARY = -2;  // home of a mercenary band's unit
constexpr int UNITFILE = 11, LABICON = 130;

int rowof(int id, int base) { return id >= base && id < base + KINDS ? id - base : -1; }

// Guards the helpers that follow: mercenary reads through the unit number without a check of its
// own.
bool present(int c) { return c >= 0 && c < MAXCOMS && com[c].unr >= 0 && com[c].unr < MAXUNITS; }
bool mercenary(int c) { return unit[com[c].unr].home == MERCENARY; }
bool hasroom(int c) { return nbrofgems(c) < MAXCARRIED; }

// The first other living commander of the nation in the province.
int othercom(int cnr, int nation, int lnr)
{
    // Runs in commander order, so the lowest number wins. Dead commanders keep their entries and
    // must be skipped by hit points.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (c == cnr || !present(c)) continue;
        const unitrec &u = unit[com[c].unr];
        if (u.hp > 0 && u.owner == nation && u.lnr == lnr) return c;
    }
    return -1;
}

// One gem of the kind from the giver (a commander, or -1 the treasury) to
// the taker (the same).
int move(int nation, int giver, int taker, int k)
{
    // Both sides are tested before either count changes, so a refused move loses no gem. -1 stands
    // for the treasury and is not meant for both sides at once.
    int16_t &t = kingdom[nation].treasury[k];
    // A mercenary gives nothing away, though he may be handed gems.
    if (giver >= 0 ? com[giver].gems[k] < 1 || mercenary(giver) : t < 1) return 0;
    if (taker >= 0 ? !hasroom(taker) : t >= TREASURYMAX) return 0;
    if (giver >= 0) com[giver].gems[k] = int8_t(com[giver].gems[k] - 1);
    else t = int16_t(t - 1);
    if (taker >= 0) com[taker].gems[k] = int8_t(com[taker].gems[k] + 1);
    else t = int16_t(t + 1);
    return 1;
}

}  // namespace

bool labactive(int nation, int lnr)
{
    // The range test comes first because it protects the lookups after it. A laboratory in a
    // province whose castle belongs to another nation does not count.
    return lnr >= 0 && lnr < MAXLANDS && land[lnr].lab > 0 && land[lnr].castle == nation;
}

int tgemclick(int cnr1, int cnr2, int lab, int who, int k, int right)
{
    if (k < 0 || k >= KINDS || !present(cnr1)) return 0;
    if (!present(cnr2)) cnr2 = -1;
    int nation = unit[com[cnr1].unr].owner;
    if (nation < 0 || nation >= MAXKINGDOMS) return 0;
    if (who == 3) {
        if (!lab || right) return 0;
        // The treasury column collects from the first commander while he has any of the kind, then
        // from the second. If the first has 0 and the second 4, the second drops to 3.
        int giver = com[cnr1].gems[k] > 0 ? cnr1 : cnr2;
        return giver >= 0 ? move(nation, giver, -1, k) : 0;
    }
    if (who != 1 && who != 2) return 0;
    int self = who == 1 ? cnr1 : cnr2, other = who == 1 ? cnr2 : cnr1;
    if (self < 0) return 0;
    if (right) {
        // A laboratory takes what is put down, even when a second commander is there to receive
        // it.
        if (lab) return move(nation, self, -1, k);
        return other >= 0 ? move(nation, self, other, k) : 0;
    }
    // The treasury supplies the gem while it has one, and after that the other commander does.
    // With 1 in the treasury, the first click empties it and the next draws on the other
    // commander.
    if (lab && kingdom[nation].treasury[k] > 0) return move(nation, -1, self, k);
    return other >= 0 ? move(nation, other, self, k) : 0;
}

void tgems(int cnr1, int cnr2)
{
    fatalif(cnr1 < 0 || cnr1 >= MAXCOMS || !present(cnr1), "tgems: bad cnr1");
    const unitrec &u = unit[com[cnr1].unr];
    int nation = u.owner, lnr = u.lnr;
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "tgems: bad player");
    fatalif(lnr < 0 || lnr >= MAXLANDS, "tgems: bad lnr");
    // A missing second commander, or the same one twice, is replaced by a companion in the
    // province. If there is none, cnr2 is -1 and his column stays empty.
    if (!present(cnr2) || cnr2 == cnr1) cnr2 = othercom(cnr1, nation, lnr);
    if (!magiconscreen()) return;
    const bool lab = labactive(nation, lnr);
    for (;;) {
        NewBox();
        SetBoxTitle("Transfer Magic Resources");
        BoxAlign(IT_LEFT);
        SetTextScale(2);
        SetNewLine(0);
        const int coms[2] = {cnr1, cnr2};
        for (int i = 0; i < 2; i++) {
            TabTo(45 + 60 * i);
            if (coms[i] < 0) continue;
            AddSprite(ID_FIRST + i, UNITFILE, monster[unit[com[coms[i]].unr].type].sprite, 4);
            AddTooltip("%s, (left click) select another commander", com[coms[i]].name);
        }
        TabTo(165);
        AddColourSprite(0, MISCFILE, LABICON, 4, 1, 1, 1, lab ? 1 : 0.5f);
        SetNewLine(1);
        SetTextScale(1);
        for (int k = 0; k < KINDS; k++) {
            SetNewLine(0);
            TabTo(10);
            AddScaledSprite(0, MISCFILE, GEMICON + k, 4, 0.75f);
            for (int i = 0; i < 2; i++) {
                TabTo(60 + 60 * i);
                if (coms[i] < 0) continue;
                int id = (i ? ROW_SECOND : ROW_FIRST) + k;
                AddBoxText(id, "%d", com[coms[i]].gems[k]);
                AddTooltip("%s, (left click) increase, (right click) decrease", gemname[k]);
                AddColourBox(id, 20, 0, 0, 0, 0);
            }
            TabTo(180);
            // Without a laboratory the count is still shown, but greyed and with id 0, so it
            // cannot be clicked.
            if (lab) {
                AddBoxText(ROW_TREASURY + k, "%d", kingdom[nation].treasury[k]);
                AddTooltip("%s, (left click) increase", gemname[k]);
            } else {
                AddColourText(0, 0.5f, 0.5f, 0.5f, 1, "%d", kingdom[nation].treasury[k]);
            }
            SetNewLine(1);
        }
        BoxAlign(IT_CENTRE);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 0);
        if (id == ID_EXIT) return;
        if (id == ID_FIRST || id == ID_SECOND) {
            // A reference, so the choice replaces that column's commander for the following
            // passes. pickunit answers with a unit, which must belong to the nation and lead back
            // to a valid commander before it is used.
            int &c = id == ID_FIRST ? cnr1 : cnr2;
            int r = pickunit("Select commander", nation, lnr, 1, id == ID_FIRST ? cnr2 : cnr1, 0, 1, 0, 0);
            if (r >= 0 && r < MAXUNITS && present(unit[r].cnr) && unit[r].owner == nation) c = unit[r].cnr;
        } else if (id == -ID_FIRST || id == -ID_SECOND) {
            // A right click on a portrait opens that commander's unit box and changes neither
            // column.
            int c = id == -ID_FIRST ? cnr1 : cnr2;
            if (c >= 0) ustatbox(com[c].unr, nullptr, 0, UB_NORMAL);
        } else {
            // The sign carries the mouse button and the size the cell. For -203, a is 203, which
            // matches column 2 with kind 3, and right is true: the second commander gives up one
            // earth gem.
            int a = id < 0 ? -id : id;
            for (int who = 1; who <= 3; who++)
                if (int k = rowof(a, who * 100); k >= 0) tgemclick(cnr1, cnr2, lab, who, k, id < 0);
        }
    }
}
