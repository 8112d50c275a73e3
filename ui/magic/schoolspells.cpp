/*
 * Lists the spells of one school, offers the menu of schools that leads there, and shows the key
 * help. schoolspells builds its box through buildschoolspells on every pass, keeping the scroll
 * position in one slot and the path filter in schoolfilter. An answer closes the list, changes the
 * filter, opens the help or opens a spell's card, and the list is then rebuilt.
 */
#include "ui/magic/schoolspells.h"

#include "core/rules/schools.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/magic/spellcard.h"
#include "ui/magic/spelllist.h"
#include "ui/magic/spellrows.h"
#include "ui/toolkit/gui.h"

namespace {

enum { ID_EXIT = 1, ID_SCHOOL = 10, ID_KEYSEXIT = 999 };
static_assert(ID_SCHOOL + NSCHOOLS <= ID_ALLPATHS, "school ids below the filter's");
constexpr float LISTWIDTH = 453;
constexpr float EXITTAB = 210;
constexpr int SCROLLSLOT = 0;
constexpr int ALLLEVELS = 100;

}  // namespace

// One filter serves every school and outlives the screen, so a list opened later starts with the
// paths chosen last.
int schoolfilter[NFILTERS] = {1, 1, 1, 1, 1, 1, 1, 1};

void buildschoolspells(int nation, int school, int limit)
{
    // Accepts one school more than the menu offers, as SCH_HOLY is itself allowed.
    if (school < 0 || school > SCH_HOLY) return;
    std::vector<listrow> rows = schoolrows(nation, school, limit, schoolfilter);
    NewBox();
    SetBoxTitle("%s", schoolname[school]);
    SetBoxMinWidth(LISTWIDTH);
    SetBoxMaxWidth(LISTWIDTH);
    SetBoxCloseId(ID_EXIT);
    BoxAlign(IT_LEFT);
    addspellrows(rows, LISTWIDTH, 0.8f, 0.85f);
    SetTextScale(1);
    AddGap(4);
    SetNewLine(0);
    TabTo(EXITTAB);
    AddBoxText(ID_EXIT, "Exit");
    SetNewLine(1);
    AddShortcut(ID_EXIT, key_escape);
    AddShortcut(ID_EXIT, key_return);
    AddShortcut(ID_EXIT, ' ');
    addfilterkeys();
    UseListScroll(SCROLLSLOT);
    PlaceBox(-1, -1);
}

void schoolspells(int nation, int school, int limit)
{
    // The heading names the school; Divine is the last name there is.
    if (school < 0 || school > SCH_HOLY || !magiconscreen()) return;
    // Each opening starts at the top; without this the slot would still hold the previous school's
    // position.
    ResetListScroll(SCROLLSLOT);
    for (;;) {
        buildschoolspells(nation, school, limit);
        int id = RunScreen(1, 0);
        // Saved before the answer is handled, so the list returns to its place after a card or the
        // help.
        SaveListScroll(SCROLLSLOT);
        // 0 is no answer (the world map behind turned with the wheel): the
        // list stays.
        if (id == ID_EXIT) return;
        if (filterkey(schoolfilter, id)) {
            // A new filter changes which rows there are, so the old position no longer applies.
            ResetListScroll(SCROLLSLOT);
        } else if (id == ID_KEYHELP) {
            spellkeys();
        } else {
            int s = spellofline(id);
            if (s >= 0) spellcard(s);
        }
    }
}

void viewschools()
{
    if (!magiconscreen()) return;
    for (;;) {
        NewBox();
        SetBoxTitle("Magic Schools");
        SetTextScale(0.85f);
        for (int s = 0; s < NSCHOOLS; s++) AddBoxText(ID_SCHOOL + s, "%s", schoolname[s]);
        SetTextScale(1);
        AddGap(4);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        AddShortcut(ID_EXIT, key_return);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 0);
        // Must come before the next test, since 0 is also below ID_SCHOOL and would close the
        // menu.
        if (id == 0) continue;  // no answer: the scene behind moved
        if (id < ID_SCHOOL) return;
        // Id 12 opens school 2. Nation -1 leaves no spell out, and a limit of 100 lies above every
        // research level, so nothing is half-seen.
        if (id < ID_SCHOOL + NSCHOOLS) schoolspells(-1, id - ID_SCHOOL, ALLLEVELS);
    }
}

void spellkeys()
{
    if (!magiconscreen()) return;
    static const char *const lines[] = {
        "f = view fire magic only",   "a = view air magic only",    "w = view water magic only",
        "e = view earth magic only",  "s = view astral magic only", "d = view death magic only",
        "n = view nature magic only", "b = view blood magic only",  "* = clear filter"};
    // The setting outlasts this box, so it is put back after the loop; that is why the loop ends
    // with break and not return.
    SetBoxFade(0);
    for (;;) {
        NewBox();
        SetBoxTitle("Keyboard Commands");
        AddBoxText(0, "Filters");
        for (const char *l : lines) AddSmallText(0, "%s", l);
        AddGap(4);
        AddBoxText(ID_KEYSEXIT, "exit");
        AddShortcut(ID_KEYSEXIT, key_escape);
        AddShortcut(ID_KEYSEXIT, key_return);
        AddShortcut(ID_KEYSEXIT, '?');
        PlaceBox(-1, -1);
        if (RunScreen(1, 0) == ID_KEYSEXIT) break;
    }
    SetBoxFade(1);
}
