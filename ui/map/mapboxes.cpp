/*
 * Runs the map screen's small boxes, each as a loop that builds the box, waits in RunScreen, acts
 * on the returned id and builds it again. The first pass fades in and later ones do not, and the
 * fade is set back to 1 before control leaves. taxbox writes to the province at each step, while
 * mapfilters works on local toggles and stores them on exit. statsmenu opens other screens and
 * hands a nonzero answer from the nation overview to its caller.
 */
#include "ui/map/mapboxes.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/fatal.h"
#include "core/rules/economy.h"
#include "core/rules/unrestpct.h"
#include "core/rules/visibility.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/scales.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/map/overlays.h"
#include "ui/map/overview.h"
#include "ui/map/scaletext.h"
#include "ui/stats/stats.h"
#include "ui/toolkit/gui.h"

namespace {

enum { ID_DOWN = 1, ID_UP = 2, ID_AUTO = 3, ID_TAXOK = 9, ID_EXIT = 999 };
enum { ID_OVERVIEWITEM = 1, ID_GRAPHS = 2, ID_HALL = 3, ID_GODS = 4, ID_STATSEXIT = 9 };
// Added to the group number so that group 0 does not get id 0, which the boxes here give to plain
// text.
constexpr int ID_FILTER = 1;  // + group
constexpr int GLYPH_DOWN = 247, GLYPH_UP = 245;
constexpr int MENUMODE = 5, MAPMODE = 8;
// Each scale has seven icons for -3 to 3, and SCALEICON is the middle one of scale 0. Scale 2 at
// -1 is 33 + 14 - 1 = 46.
constexpr int SPR_SCALES = 24, SCALEICON = 33;
constexpr int MAXTAX = 200, TAXSTEP = 10;

// Points at the tables below without owning them; they are static, so the pointers stay good.
struct keysection {
    const char *heading;
    const char *const *lines;
    int n;
};

const char *const misc[] = {
    "a = select/deselect all commanders", "b = bid for mercenaries", "d = recruit defence", "e = end turn",
    "f = fort info", "h = hide/show right side menu", "m = read messages", "n = next commander without orders",
    "o = temple and sovrant", "r = recruit units", "s = send messages", "t = transfer units",
    "v = view battles in current province", "x = change tax", "+,- = scroll commanders",
    "ret = deselect all commanders", ">,< = grow or shrink commander tokens",
};
const char *const statistics[] = {
    "F1 = nation overview", "F2 = score graphs", "F3 = hall of fame", "F4 = pretenders of the world",
};
const char *const magic[] = {
    "l = arcane laboratory", "F5 = research", "F6 = global enchantments", "F7 = magic resource treasury",
    "F8 = magic item treasury",
};
const char *const view[] = {
    "right click = select province", "arrows = scroll map", "home = goto capital", "end = zoom x0.5",
    "ins = zoom to cover the whole screen", "del = zoom to view entire map", "page up = zoom in",
    "page down = zoom out", "# = goto province nbr",
};
const char *const filters[] = {
    "1 = flags and forts", "2 = armies", "3 = sovrant", "4 = income and resources",
    "5 = temples and misc symbols", "8 = neighbors", "9 = province names",
};
const char *const orders[] = {
    "space = choose order from menu", "A = reanimate, call spirits", "B = blood hunt", "C = cast ritual spell",
    "D = defend", "E = break siege", "F = forge magic item", "G = call god", "H = heal",
    "M = monthly ritual spell", "P = preach", "R = research", "S = search for magic sites", "T = storm castle",
    "W = capture slaves", "X = patrol", "Z = put all blood slaves in the lab",
};
// Takes the array by reference so that N comes from its length. A line added to a table is counted
// without a number to change by hand.
template <int N> constexpr keysection section(const char *h, const char *const (&l)[N]) { return {h, l, N}; }
const keysection sections[] = {
    section("Misc Shortcuts", misc), section("Statistics screens", statistics), section("Magic", magic),
    section("Map View", view),       section("Map Filters", filters),           section("Unit Orders", orders),
};

// The groups of the filter box: the caption, the bit the toggle starts
// from and the bits the group sets.
struct filtergroup {
    const char *caption;
    // bit alone decides whether the toggle starts on, while all of bits are set when it is on. A
    // group's bits must include its bit, or the toggle would be off when the box is next opened.
    int bit, bits;
};
const filtergroup groups[NFILTERGROUPS] = {
    {"Flags and forts", MF_FLAGS, MF_FLAGS | MF_FORTS},
    {"Armies and arrows", MF_ARMIES, MF_ARMIES | MF_ARROWS},
    {"Sovrant", MF_SOVRANT, MF_SOVRANT},
    {"Income box", MF_INCOME, MF_INCOME},
    {"Misc", MF_MISC, MF_MISC | MF_TEMPLES},
    {"Neighbors", MF_NEIGHBOURS, MF_NEIGHBOURS},
    {"Names", MF_NAMES, MF_NAMES},
};

// The option is a negative one: when its bit is set, the names group is neither offered nor put
// into the mask.
bool namesfiltered() { return !(gameinfo.options & OPT_NONAMEFILTER); }

// Both keys give the caller's own exit id, so its loop needs a single test.
void addexit(int id)
{
    AddBoxText(id, "Exit");
    AddShortcut(id, key_escape);
    AddShortcut(id, key_return);
}

}  // namespace

void viewkeys()
{
    for (int pass = 0;; pass++) {
        NewBox();
        // Only the first pass fades in; a rebuild after some other id would otherwise fade the box
        // again.
        SetBoxFade(pass == 0);
        SetBoxTitle("Keyboard Commands");
        for (const keysection &s : sections) {
            SetTextScale(1);
            AddBoxText(0, "%s", s.heading);
            SetTextSize(16.5f);
            for (int i = 0; i < s.n; i++) AddBoxText(0, "%s", s.lines[i]);
            AddGap(4);
        }
        SetTextScale(1);
        AddBoxText(ID_EXIT, "exit");
        AddShortcut(ID_EXIT, key_escape);
        AddShortcut(ID_EXIT, key_return);
        AddShortcut(ID_EXIT, '?');
        PlaceBox(-1, -1);
        // Any other id just goes round and builds the same box again.
        if (RunScreen(1, MENUMODE) == ID_EXIT) break;
    }
    // A pass after the first leaves the fade off, so it is turned on again for whichever box comes
    // next.
    SetBoxFade(1);
}

void sovinfo(int nation, int lnr)
{
    const landrec &l = land[lnr];
    for (int pass = 0;; pass++) {
        NewBox();
        SetBoxFade(pass == 0);
        SetTextScale(0.85f);
        // Equal minimum and maximum fix the width at 325, the width of the colour bands drawn
        // behind the scales.
        SetBoxMinWidth(325);
        SetBoxMaxWidth(325);
        SetBoxTitle("Sovrant Info");
        BoxAlign(IT_LEFT);
        // Without this knowledge neither the owner, the strength nor the scales are shown.
        if (infolevel(lnr, nation, 1) & SEE_SOVRANT) {
            // At strength 0 no owner is named, and a blank line stands in for the sentence.
            if (l.sovstr == 0) AddBoxText(0, " ");
            else if (l.sovnation == nation)
                AddBoxText(0, "This province is under the influence of %s's Sovrant.", kingdom[nation].godname);
            else AddBoxText(0, "This province is under the influence of an enemy Pretender God's Sovrant");
            AddBoxText(0, "Sovrant strength: %d", l.sovstr);
            AddGap(2);
            SetTextScale(1.5f);
            for (int i = 0; i < NSCALES; i++) {
                int v = l.scale[i];
                char effect[SCALETEXTLEN];
                scaletext(nation, i, v, effect);
                // Keeps the band, the icon and the text on one row until line breaks are turned on
                // again at the end of the step.
                SetNewLine(0);
                // Scales 0, 2 and so on get a band behind them, so the rows alternate.
                if (i % 2 == 0) {
                    AddColourBox(0, 325, 0.7f, 0.3f, 0.2f, 0.4f);
                    NextColumn();
                }
                TabTo(10);
                // The turn file's value picks the sprite: one beyond -3..3
                // shows the icon of its end of the scale.
                AddSprite(0, SPR_SCALES, SCALEICON + 7 * i + std::clamp(v, -3, 3), 4);
                TabTo(60);
                // The number is printed without its sign; scalename gets the signed value and can
                // name the side of the scale.
                AddBoxText2(0, 0, "%s: %d\n%s", scalename(i, v), std::abs(v), effect);
                SetNewLine(1);
            }
            SetTextScale(0.85f);
            AddGap(4);
        } else {
            AddBoxText(0, "Nothing is known about the Sovrant in this province");
        }
        BoxAlign(IT_CENTRE);
        SetTextScale(1);
        AddGap(4);
        addexit(ID_EXIT);
        PlaceBox(-1, -1);
        if (RunScreen(1, MAPMODE) == ID_EXIT) break;
    }
    SetBoxFade(1);
}

void taxbox(int nation, int lnr)
{
    // A number below 1 means no province and the box does not open, while one beyond the table is
    // a fatal error.
    if (lnr < 1) return;
    fatalif(lnr >= MAXLANDS, "taxbox: bad lnr");
    landrec &l = land[lnr];
    // A local copy for the toggle, which needs an int to point at. The flag bit in the province is
    // the lasting state, so each branch below that changes one must bring the other into line.
    int automatic = (l.flags & LAND_AUTOTAX) ? 1 : 0;
    for (int pass = 0;; pass++) {
        NewBox();
        SetBoxFade(pass == 0);
        SetBoxMinWidth(300);
        SetBoxMaxWidth(300);
        SetBoxTitle("Tax Rate");
        SetTextScale(0.85f);
        // The income is worked out again on each pass, after any change to the rate.
        AddBoxText(0, "Income for %s is %d gold per turn", l.name, gi(lnr, nation));
        AddGap(3);
        BoxAlign(IT_LEFT);
        SetTextScale(1);
        SetNewLine(0);
        TabTo(120);
        AddBoxText(ID_DOWN, "%c", GLYPH_DOWN);
        AddShortcut(ID_DOWN, key_down);
        TabTo(140);
        AddBoxText(0, "%d ", l.tax);
        TabTo(175);
        AddBoxText(ID_UP, "%c", GLYPH_UP);
        AddShortcut(ID_UP, key_up);
        SetNewLine(1);
        BoxAlign(IT_CENTRE);
        AddGap(2);
        SetTextScale(0.75f);
        AddToggle(ID_AUTO, &automatic, "Set tax rate automatically for this province");
        AddTooltip("Enable this to have your trusted servants set a tax rate for good income and low unrest");
        AddGap(4);
        SetTextScale(1);
        AddBoxText(ID_TAXOK, "Ok");
        AddShortcut(ID_TAXOK, key_return);
        // Escape does the same as Ok: changes are already in the province, so there is no way to
        // leave without them.
        AddShortcut(ID_TAXOK, key_escape);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        if (r == ID_UP || r == ID_DOWN) {
            int t = l.tax + (r == ID_UP ? TAXSTEP : -TAXSTEP);
            // The sum is brought into 0..200 before it is narrowed: 195 and a step up give 205,
            // which becomes 200.
            l.tax = int16_t(t > MAXTAX ? MAXTAX : t < 0 ? 0 : t);
            // A rate set by hand is the player's own: the servants stop.
            automatic = 0;
            l.flags = int16_t(l.flags & ~LAND_AUTOTAX);
        } else if (r == ID_AUTO) {
            // Switching the toggle sets the rate from unrestpct at once, whether it went on or
            // off. Switched off, the province keeps that rate until it is changed by hand.
            l.tax = int16_t(unrestpct(lnr));
            // Relies on the toggle having already changed automatic when RunScreen returns. Only
            // the autotax bit is touched; the other flags stay.
            l.flags = int16_t(automatic ? l.flags | LAND_AUTOTAX : l.flags & ~LAND_AUTOTAX);
        } else if (r == ID_TAXOK) {
            break;
        }
    }
    SetBoxFade(1);
}

// Returns 0 on exit. A nonzero answer from the nation overview ends the menu and is passed on as
// it is; after a 0, or after any of the other screens, the menu comes back without a fade.
int statsmenu(int nation)
{
    for (int pass = 0;; pass++) {
        NewBox();
        SetBoxFade(pass == 0);
        SetBoxTitle("Statistics");
        SetTextScale(0.9f);
        AddBoxText(ID_OVERVIEWITEM, "Nation overview");
        AddTooltip("(F1) Your nation at a glance");
        AddShortcut(ID_OVERVIEWITEM, key_f[1]);
        AddBoxText(ID_GRAPHS, "Score graphs");
        AddTooltip("(F2) A comparison of nations");
        AddShortcut(ID_GRAPHS, key_f[2]);
        AddBoxText(ID_HALL, "Hall of Fame");
        AddTooltip("(F3) The most famous heroes of this era");
        AddShortcut(ID_HALL, key_f[3]);
        AddBoxText(ID_GODS, "Pretenders of the world");
        AddTooltip("(F4) The competing Pretender Gods");
        AddShortcut(ID_GODS, key_f[4]);
        AddGap(3);
        SetTextScale(1);
        addexit(ID_STATSEXIT);
        PlaceBox(-1, -1);
        int r = RunScreen(1, MENUMODE);
        // Set before the switch because two of its branches return from inside the loop, and
        // because the screens opened there should start with the fade on.
        SetBoxFade(1);
        switch (r) {
        case ID_OVERVIEWITEM: {
            int o = nationoverview(nation);
            if (o != 0) return o;
            break;
        }
        case ID_GRAPHS: scoregraphs(nation); break;
        case ID_HALL: halloffame(nation); break;
        case ID_GODS: pretenders(); break;
        case ID_STATSEXIT: return 0;
        default: break;
        }
    }
}

int filtermask(const int on[NFILTERGROUPS])
{
    int mask = 0;
    // The names group adds nothing when the option hides it, even if its flag is on.
    for (int g = 0; g < NFILTERGROUPS; g++)
        if (on[g] && (g != FG_NAMES || namesfiltered())) mask |= groups[g].bits;
    return mask;
}

void filtergroups(int mask, int on[NFILTERGROUPS])
{
    // Only the group's first bit is looked at. A mask with MF_FORTS but without MF_FLAGS starts
    // that toggle off, and filtermask then gives neither bit.
    for (int g = 0; g < NFILTERGROUPS; g++) on[g] = (mask & groups[g].bit) ? 1 : 0;
}

void mapfilters(int nation)
{
    // Checked before the nation indexes kingdom, both for reading the filter here and for storing
    // it at the end.
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "mapfilters: bad nation");
    int on[NFILTERGROUPS];
    filtergroups(kingdom[nation].mapfilter, on);
    for (int pass = 0;; pass++) {
        NewBox();
        SetBoxFade(pass == 0);
        SetBoxTitle("Map Filters");
        BoxAlign(IT_LEFT);
        SetTextScale(0.85f);
        // The id carries the group number and each toggle points at its own flag, so no branch is
        // needed after RunScreen to apply a change.
        for (int g = 0; g < NFILTERGROUPS; g++)
            if (g != FG_NAMES || namesfiltered()) AddToggle(ID_FILTER + g, &on[g], "%s", groups[g].caption);
        BoxAlign(IT_CENTRE);
        SetTextScale(1);
        AddGap(3);
        addexit(ID_EXIT);
        PlaceBox(-1, -1);
        if (RunScreen(1, MENUMODE) == ID_EXIT) break;
    }
    SetBoxFade(1);
    // The mask is built anew from the toggles, so a bit that belongs to no group is not carried
    // over. The current filter and the nation's stored one are set together to keep them the same.
    // This happens on each way out, Escape included.
    mapfilter = filtermask(on);
    kingdom[nation].mapfilter = int16_t(mapfilter);
}
