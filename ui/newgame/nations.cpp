/*
 * Shows nations to choose from and describes them. For a new game, one function works out the rows
 * and another draws them and returns the nation picked. The network client's list works directly
 * on the controller of each kingdom, and opens the description box on a right click. Nation n has
 * the id ROW_SELNATION + n in both lists, which keeps nations clear of the small ids of the
 * buttons.
 */
#include "ui/newgame/nations.h"

#include <cstdio>
#include <cstring>

#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "core/state/mapallowed.h"
#include "gfx/window/input.h"
#include "ui/map/overlays.h"
#include "ui/toolkit/gui.h"
#include "world/newgame/participants.h"

screenrows selectnationrows(int era, int none, int available)
{
    screenrows rows;
    for (int n = 0; n < MAXNATION; n++) {
        const nationrow &r = nation[n];
        // Era 4 switches the era test off, but unused and special nations stay out even then.
        if (r.inuse == NATIONUNUSED || specialnation(n) || (era != 4 && r.era != era)) continue;
        if (available && !kia(n)) continue;
        // Without an allowed list on the map no nation is greyed, whatever allowedplayer holds.
        rows.push_back({ROW_SELNATION + n, nationlabel(n), allowedlist && !allowedplayer[n], nationbrief(n)});
    }
    if (none) rows.push_back({SEL_NONE, "<None>"});
    rows.push_back({SEL_CANCEL, "Cancel"});
    return rows;
}

int selectnation(int era, int none, int available)
{
    screenrows rows = selectnationrows(era, none, available);
    ResetListScroll(1);
    NewBox();
    SetBoxTitle("Select Nation");
    SetTextScale(0.8f);
    BoxAlign(IT_LEFT);
    for (const screenrow &r : rows) {
        // The nations come first in the rows, so the first small id ends the list; the buttons are
        // added below it.
        if (r.id < ROW_SELNATION) break;
        SetNewLine(0);
        // The flag pictures start at 1, so nation 0 has picture 1.
        AddIcon30(0, SPR_FLAGS, r.id - ROW_SELNATION + 1, 0);
        addrow(r);
        SetNewLine(1);
    }
    BoxAlign(IT_CENTRE);
    AddGap(3);
    // findrow may be followed without a null check because selectnationrows added this row under
    // the same flag, and it adds Cancel every time.
    if (none) addrow(*findrow(rows, SEL_NONE));
    addrow(*findrow(rows, SEL_CANCEL));
    AddShortcut(SEL_CANCEL, key_escape);
    PlaceBox(-1, -1);
    for (;;) {
        int id = waitanswer();
        if (id == SEL_CANCEL) return NATION_CANCEL;
        if (id == SEL_NONE && none) return NATION_NONE;
        const screenrow *r = findrow(rows, id);
        if (r && !r->greyed && id >= ROW_SELNATION) return id - ROW_SELNATION;
    }
}

// A nation's description by the key with its number, else with its name.
static std::string nationtext(const char *kind, int n)
{
    // Nation 7 of era 2 is looked up as "era2 nation7" first. A 0 means no such key, and the name
    // is tried next.
    int d = getdscr("%s%d nation%d", kind, int(nation[n].era), n);
    if (d == 0) d = getdscr("%s%d %s", kind, int(nation[n].era), nation[n].name);
    return descr[d] ? descr[d] : "";
}

int nationdescr(int n, int god, int cancel)
{
    // A number outside the table gives the answer of Cancel without showing a box.
    if (n < 0 || n >= MAXNATION) return 0;
    NewBox();
    SetBoxTitle("%s", nation[n].name);
    SetBoxMinWidth(500);
    SetNewLine(0);
    AddIcon40(0, SPR_FLAGS, n + 1, 0);
    AddIcon40(0, SPR_FLAGS, n + 1, 0);
    SetNewLine(1);
    SetTextScale(0.85f);
    BoxAlign(IT_LEFT);
    AddBoxText(0, "%s", nationtext("era", n).c_str());
    AddGap(3);
    AddBoxText(0, "%s", nationtext("summary", n).c_str());
    if (god) {
        AddGap(3);
        AddBoxText(0, "%s worships the pretender %s, %s.", nation[n].name, kingdom[n].godname, sovrant[n].title);
    }
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(4);
    AddBoxText(DESCR_OK, "Ok");
    AddShortcut(DESCR_OK, key_return);
    if (cancel) {
        AddBoxText(DESCR_CANCEL, "Cancel");
        AddShortcut(DESCR_CANCEL, key_escape);
    } else {
        // Without a Cancel button Escape answers Ok, so the key still closes the box.
        AddShortcut(DESCR_OK, key_escape);
    }
    AddShortcut(DESCR_RANDOM, 'R');
    PlaceBox(-1, -1);
    for (;;) {
        int id = waitanswer();
        if (id == DESCR_OK) return 1;
        if (id == DESCR_RANDOM) return 2;
        if (id == DESCR_CANCEL && cancel) return 0;
    }
}

int selectnations()
{
    for (;;) {
        // Each click rebuilds the box. The scroll position is saved before that and used again
        // afterwards, or a long list would jump at every click.
        SaveListScroll(2);
        NewBox();
        SetBoxTitle("Select Your Nation(s)");
        SetTextScale(0.85f);
        for (int n = 0; n < MAXNATION; n++) {
            int c = kingdom[n].controller;
            if (c != 1 && c != -3) continue;
            char label[200];
            const char *name = nation[n].name;
            // A nation without a name is listed by its number, so the row can still be read and
            // clicked.
            if (c == 1)
                name[0] ? snprintf(label, sizeof label, "%s (played by me)", name)
                        : snprintf(label, sizeof label, "%d (played by me)", n);
            else
                name[0] ? snprintf(label, sizeof label, "%s", name) : snprintf(label, sizeof label, "%d", n);
            // A text, not a list row: a right click on it describes the nation.
            if (c == 1) AddBoxText(ROW_SELNATION + n, "%s", label);
            else AddColourText(ROW_SELNATION + n, 0.75f, 0.75f, 0.75f, 1, "%s", label);
        }
        AddGap(4);
        AddBoxText(SEL_OK, "Ok");
        AddShortcut(SEL_OK, key_return);
        AddBoxText(SEL_CANCEL, "Cancel");
        AddShortcut(SEL_CANCEL, key_escape);
        UseListScroll(2);
        PlaceBox(-1, -1);
        int id = waitanswer();
        if (id == SEL_CANCEL) return 0;
        if (id == SEL_OK) {
            // Ok settles the marks: controllers from 50 up become 1, and nations still only
            // offered (-3) go to 0. The loop covers all kingdoms, also those that have no row
            // above.
            for (int n = 0; n < MAXKINGDOMS; n++) {
                if (kingdom[n].controller >= 50) kingdom[n].controller = 1;
                if (kingdom[n].controller == -3) kingdom[n].controller = 0;
            }
            return 1;
        }
        // A right click arrives as the negated id: -107 describes nation 7, while 107 moves it.
        // The range test drops ids that belong to no nation.
        int n = (id < 0 ? -id : id) - ROW_SELNATION;
        if (n < 0 || n >= MAXNATION) continue;
        if (id < 0) {
            nationdescr(n, 0, 0);
        } else {
            int16_t &c = kingdom[n].controller;
            // The reference makes the change in the kingdom itself. 1 and -3 change places, and
            // any other controller stays as it is.
            c = c == 1 ? -3 : c == -3 ? 1 : c;
        }
    }
}
