/*
 * Shows the caster's spells as a modal list and returns the one picked. choosespell checks the
 * commander, then loops: buildspellchoice draws the rows that the path filter leaves, RunScreen
 * hands back an id, and the id either ends the loop or changes what the next pass shows. The
 * filter lives only as long as one call, while the scroll position is kept in SCROLLSLOT and
 * outlasts it until resetspellscroll. The loop turns the box fade off between passes, and leave
 * turns it on again.
 */
#include "ui/magic/choosespell.h"

#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/magic/schoolspells.h"
#include "ui/magic/spellcard.h"
#include "ui/magic/spelllist.h"
#include "ui/magic/spellrows.h"
#include "ui/toolkit/gui.h"

namespace {

enum { ID_EXIT = 99 };
static_assert(int(ID_KEYHELP) < int(ID_EXIT) && int(ID_EXIT) < int(ROW_SPELL), "the list's ids apart");
constexpr float LISTWIDTH = 450;
constexpr int SCROLLSLOT = 1;
constexpr int TREASURYKINDS = 8;  // Fire .. Nature, then the blood slaves

// The commander's own levels reach both of the spell's.
bool skilled(int c, int s)
{
    const spellrow &sp = spell[s];
    // Up to two paths count, and a negative one asks for nothing. For path levels 3 and 1, a
    // caster with 3 and 0 fails on the second.
    for (int k = 0; k < 2; k++)
        if (sp.path[k] >= 0 && getpathlvl(c, sp.path[k]) < sp.pathlevel[k]) return false;
    return true;
}

// Answers given after the first RunScreen go out through here; otherwise the loop's SetBoxFade(0)
// would stay in force.
int leave(int answer)
{
    SetBoxFade(1);
    return answer;
}

}  // namespace

void resetspellscroll() { ResetListScroll(SCROLLSLOT); }

void gemrow(int nation)
{
    if (nation < 0 || nation >= MAXKINGDOMS) return;
    SetNewLine(0);
    for (int k = 0; k < TREASURYKINDS; k++) {
        AddIcon30(0, MISCFILE, GEMICON + k, 4);
        AddBoxText(0, "%d", kingdom[nation].treasury[k]);
        // The last count ends the row, so that what the caller adds next does not land beside the
        // gems.
        if (k == TREASURYKINDS - 1) SetNewLine(1);
    }
}

void buildspellchoice(const char *title, int c, int ritual, const int filter[NFILTERS])
{
    std::vector<listrow> rows = choicerows(c, ritual, filter);
    NewBox();
    SetBoxTitle("%s", title ? title : "");
    SetBoxMinWidth(LISTWIDTH);
    SetBoxMaxWidth(LISTWIDTH);
    SetBoxCloseId(ID_EXIT);
    BoxAlign(IT_LEFT);
    SetTextScale(0.8f);
    if (ritual) {
        gemrow(unit[com[c].unr].owner);
        AddGap(4);
    }
    addspellrows(rows, LISTWIDTH, 0.8f, 0.8f);
    SetTextScale(1);
    BoxAlign(IT_CENTRE);
    AddGap(4);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, key_escape);
    addfilterkeys();
    UseListScroll(SCROLLSLOT);
    PlaceBox(-1, -1);
}

int choosespell(const char *title, int c, int ritual)
{
    // The caster is checked before anything is shown.
    fatalif(c < 0 || c >= MAXCOMS, "choosespell: bad cnr");
    const int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "choosespell: bad unr");
    const int owner = unit[u].owner;
    fatalif(owner < 0 || owner >= MAXKINGDOMS, "choosespell: bad owner");
    if (!magiconscreen()) return NOSPELL;

    int filter[NFILTERS] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (;;) {
        buildspellchoice(title, c, ritual, filter);
        int id = RunScreen(1, 0);
        SetBoxFade(0);
        SaveListScroll(SCROLLSLOT);

        // 0 is no answer (the world map behind turned with the wheel).
        if (id == ID_EXIT) return leave(NOSPELL);
        if (filterkey(filter, id)) {
            // Another filter means other rows, so the offset just saved no longer fits the list.
            ResetListScroll(SCROLLSLOT);
            continue;
        }
        if (id == ID_KEYHELP) {
            spellkeys();
            continue;
        }
        int s = spellofline(id);
        if (s < 0) continue;
        // A negated row id is a right click: it shows the spell's card and picks nothing.
        if (id < 0) {
            spellcard(s);
            continue;
        }
        // An item's spell is the item's to cast: the levels do not matter.
        if (id >= ROW_ITEMSPELL || !ritual || skilled(c, s)) return leave(s);
        OkMsg("The ritual is too\ncomplex for this mage");
    }
}
