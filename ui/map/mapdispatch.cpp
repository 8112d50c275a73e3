/*
 * Turns the id of a click or key into its effect: orders for commanders, a new current province or
 * view, a changed filter, or a box opened over the map. dispatchmap tests the ranges of ids first
 * and then goes through a switch; a negated id is the right click on the same thing. Jumps are not
 * made on the spot: nextidle and several cases only leave a province or commander in gotoland and
 * gotocom, and takerequests must run afterwards to change mapscreen and the selection. Orders
 * given by map clicks are written straight into the com table's hostord and hosta1.
 */
#include "ui/map/mapdispatch.h"

#include <algorithm>
#include <climits>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/dialogs.h"
#include "core/base/okmsg.h"
#include "core/base/settings.h"
#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/spell.h"
#include "core/files/worldfile.h"
#include "core/rules/players.h"
#include "core/rules/recruit.h"
#include "core/rules/visibility.h"
#include "core/state/ench.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/window/input.h"
#include "host/orders/moverules.h"
#include "host/orders/orderrules.h"
#include "ui/army/army.h"
#include "ui/info/unitbox.h"
#include "ui/info/unitlinks.h"
#include "ui/magic/laboratory.h"
#include "ui/magic/research.h"
#include "ui/magic/spellcard.h"
#include "ui/map/defence.h"
#include "ui/map/mapboxes.h"
#include "ui/map/mapscreen.h"
#include "ui/map/mapview.h"
#include "ui/map/overlays.h"
#include "ui/map/overview.h"
#include "ui/army/setup.h"
#include "ui/info/infoboxes.h"
#include "ui/menus/settingsmenu.h"
#include "ui/stats/stats.h"
#include "ui/map/tokens.h"
#include "ui/messages/messages.h"
#include "ui/orders/changeoneorder.h"
#include "ui/orders/ordermenu.h"
#include "ui/orders/selection.h"
#include "ui/dialogs/dialogs.h"
#include "ui/menus/playturn.h"
#include "ui/toolkit/gui.h"

namespace {

// These are values of hostord and also offsets from ID_ORDER: dispatchmap takes ID_ORDER off an
// order key's id and passes on the rest as the order code.
constexpr int ORD_DEFEND = 0, ORD_MOVE = 1, ORD_SNEAK = 2, ORD_PREACH = 6, ORD_PREACHABROAD = 43;
// Added to the kingdom's filter when Tab goes down. Bits 0x02 and 0x20 are not in it, so those two
// stay as the kingdom has them.
constexpr int SHOWALL = 0x7dd;

// The unit number of a living commander, else -1. The range tests come before com is read, so
// callers may pass -1 or a number taken from an id without checking it first.
int body(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || cnr > highestcom) return -1;
    int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

// A living commander of the screen's nation: his body, else -1.
int own(int cnr)
{
    int u = body(cnr);
    return u >= 0 && unit[u].owner == mapscreen.nation ? u : -1;
}

// selection.last is the index of the last entry, not a count: -1 means nobody is selected and 0
// means one commander.
int firstselected() { return selection.last >= 0 ? selection.cnr[0] : -1; }

// A key number of 0 or less, or beyond the table, counts as not held, so keydown is not read
// outside its range.
bool held(int a, int b) { return (a > 0 && a < NKEYS && keydown[a]) || (b > 0 && b < NKEYS && keydown[b]); }
bool ctrlheld() { return held(key_lctrl, key_rctrl); }
bool shiftheld() { return held(key_lshift, key_rshift); }
bool altheld() { return held(key_lalt, key_mode); }

// The commander whose token or order text is under the mouse, -1 none.
int undermouse()
{
    // Order texts and tokens carry the commander's number in their id, added to the start of their
    // range, so subtracting the start gives him back. He may belong to another nation; callers
    // check with own.
    int i = FindAreaAt(pointerx(), pointery());
    if (i < 0) return -1;
    int id = area[i].id;
    if (id >= ROW_ORDERTEXT && id < ROW_ORDERTEXT + MAXCOMS) return id - ROW_ORDERTEXT;
    if (id >= ROW_TOKEN && id < ROW_TOKEN + MAXCOMS) return id - ROW_TOKEN;
    return -1;
}

void clearallarrows()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) com[c].arrowtime = 0;
}

// Moves the view only, not the current province. lnr is used as an index without a test, so it
// must be a real province.
void centreon(int lnr)
{
    mapview.cx = geo[lnr].x;
    mapview.cy = geo[lnr].y;
    fitmapview();
}

void wholeview(bool fill)
{
    if (mapview.w <= 0 || mapview.h <= 0) return;
    // The screen is 800 by 600 units. A map of 1600 by 600 gives 0.5 across and 1 down: the
    // smaller shows the whole map with empty bands, the larger fills the screen and cuts off the
    // sides.
    float zx = 800.0f / mapview.w, zy = 600.0f / mapview.h;
    mapview.zoom = fill ? std::max(zx, zy) : std::min(zx, zy);
    mapview.cx = mapview.w / 2.0f;
    mapview.cy = mapview.h / 2.0f;
}

// Owner and castle holder are separate and can be different nations, so the cases below ask for
// the one that their action needs.
bool owns(int lnr) { return land[lnr].owner == mapscreen.nation; }
bool holds(int lnr) { return land[lnr].castle == mapscreen.nation; }

// Works as a toggle: when everyone who counts is already selected, or nobody is here, the
// selection is cleared instead. Commanders acting insane are left out of the test, so that one of
// them unselected does not block the clearing.
void selectall()
{
    std::vector<int> here = comsin(mapscreen.nation, mapscreen.lnr);
    bool all = true;
    for (int c : here)
        if (!actinginsane(c) && !selected(c)) all = false;
    if (all) {
        selection.last = -1;
        return;
    }
    // One free army number is fetched for the whole group, which makes the commanders one army. It
    // is given only to those whom selcom really selected.
    int g = getfreearmynr(mapscreen.nation);
    for (int c : here) {
        selcom(c);
        if (selected(c)) com[c].armynr = int16_t(g);
    }
}

void page(int forward)
{
    // A page is counted in commanders, not in screens: 2 rows of 6 make a step of 12, and going
    // back from 5 stops at 0. At least one row is assumed, so that the step does not become 0
    // before rows have been shown.
    int step = std::max(mapscreen.rowsshown, 1) * companel.perrow;
    mapscreen.page = std::max(0, mapscreen.page + (forward ? step : -step));
}

void infotext(const char *key, const char *title)
{
    // The key goes through "%s" so that a percent sign in it would not be read as a format. A
    // description without text shows as an empty box.
    int d = getdscr("%s", key);
    infobox(0, title, descr[d] ? descr[d] : "");
}

// The spell an enchantment in the list was cast with, -1 none.
int enchspell(int e)
{
    if (e < 0 || e >= MAXENCH || ench[e].id <= 0) return -1;
    // The spell table ends at the first negative researchlevel. For effects from EFF_RITUAL on,
    // damage is compared as the enchantment's id; the first spell that matches is taken.
    for (int s = 1; s < MAXSPELL && spell[s].researchlevel >= 0; s++)
        if (spell[s].effect >= EFF_RITUAL && spell[s].damage == ench[e].id) return s;
    return -1;
}

void orderforall(int code)
{
    // With nobody selected the order key goes to the commander under the mouse. own turns away -1
    // and foreign commanders.
    if (selection.last < 0) {
        int c = undermouse();
        if (own(c) >= 0) changeoneorder(c, code);
        return;
    }
    // The order may change the selection (a dialog): walk a copy.
    std::vector<int> chosen(selection.cnr, selection.cnr + selection.last + 1);
    for (int c : chosen)
        if (own(c) >= 0) changeoneorder(c, code);
}

}  // namespace

int filterkey(int mask, int id)
{
    // The first bit decides for both. With a off, both come on whatever b was; with a on, both are
    // flipped, so a on with b off becomes a off with b on.
    auto pair = [&](int a, int b) { return (mask & a) ? mask ^ (a | b) : mask | a | b; };
    switch (id) {
    case ID_FILTERS + 0: return pair(MF_FLAGS, MF_FORTS);
    case ID_FILTERS + 1: return pair(MF_ARMIES, MF_ARROWS);
    case ID_FILTERS + 2: return mask ^ MF_SOVRANT;
    case ID_FILTERS + 3: return mask ^ MF_INCOME;
    case ID_FILTERS + 4: return pair(MF_MISC, MF_TEMPLES);
    case ID_FILTERS + 7: return mask ^ MF_NEIGHBOURS;
    case ID_FILTERS + 8: return mask ^ MF_NAMES;
    default: return mask;
    }
}

int preachid(int nation, int lnr)
{
    // Holding the castle is enough, even when another nation owns the province.
    bool mine = land[lnr].owner == nation || land[lnr].castle == nation;
    return ID_ORDER + (mine ? ORD_PREACH : ORD_PREACHABROAD);
}

void moveorder(int target, int ctrl)
{
    if (selection.last < 0) {
        // A click on the map with nobody selected gives no order; in the first two turns it raises
        // the hint instead.
        if (mapscreen.turn == 1 || mapscreen.turn == 2) mapscreen.hint = 1;
        return;
    }
    int lnr = mapscreen.lnr;
    bool mine = owns(lnr), castle = holds(lnr);
    std::vector<int> chosen(selection.cnr, selection.cnr + selection.last + 1);
    for (int c : chosen) {
        if (own(c) < 0 || !rho(c)) continue;
        comrec &k = com[c];
        // Commanders are judged one by one, so a single click can leave some of the group moving
        // and others defending. A target that is missing, is the current province or is refused by
        // mapmove falls through to the stationary orders below.
        if (target >= 1 && target <= nbrlands && target != lnr && mapmove(c, target)) {
            // One who may sneak does so unless Ctrl is held, which makes it an open move. One who
            // may not sneak can move only out of a province the nation owns; elsewhere the click
            // makes him defend.
            int sneak = maysneak(c);
            if (sneak && !ctrl) k.hostord = ORD_SNEAK, k.hosta1 = target;
            else if (!sneak && !mine) k.hostord = ORD_DEFEND, k.hosta1 = -1;
            else k.hostord = ORD_MOVE, k.hosta1 = target;
            // The time starts the arrow of this order; a commander who ended up defending gets
            // none.
            if (k.hostord != ORD_DEFEND) k.arrowtime = int(getticks());
        } else if (!mine && !castle) {
            // Sneaking with target 0 is staying hidden in place, which nextidle counts as idle. It
            // is chosen where the nation has neither the province nor its castle.
            k.hostord = ORD_SNEAK, k.hosta1 = 0;
        } else {
            k.hostord = ORD_DEFEND, k.hosta1 = -1;
        }
    }
}

void selectprovince(int lnr)
{
    // A click outside the provinces changes nothing, not even the selection. The view is not
    // recentred either, unlike a jump through takerequests.
    if (lnr < 1 || lnr > nbrlands) return;
    mapscreen.lnr = lnr;
    selection.last = -1;
    mapscreen.anchor = -1;
    mapscreen.page = 0;
    clearallarrows();
}

int nextidle()
{
    int lnr = mapscreen.lnr, start = selection.last >= 0 ? selection.cnr[0] + 1 : 0;
    // Each province once, from the current one on round to it again; in the
    // current one the commanders from start first, those before it last.
    long best = LONG_MAX;
    int found = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = own(c);
        if (u < 0 || actinginsane(c)) continue;
        int l = unit[u].lnr;
        if (l < 1 || l > nbrlands) continue;
        const comrec &k = com[c];
        // Idle means defending, or sneaking without a target province.
        if (!(k.hostord == ORD_DEFEND || (k.hostord == ORD_SNEAK && k.hosta1 <= 0))) continue;
        // The distance going round the province numbers. With 100 provinces and 40 current, 41
        // gives 1, 100 gives 60, 1 gives 61 and 39 gives 99; commanders of 40 from start on give 0
        // and the earlier ones 100, so they come last.
        int order = l == lnr ? (c >= start ? 0 : nbrlands) : l > lnr ? l - lnr : nbrlands - lnr + l;
        // Distance and commander in one number: since c is below MAXCOMS, a nearer province wins
        // first and the lower commander number second.
        long key = long(order) * MAXCOMS + c;
        if (key < best) best = key, found = c;
    }
    if (found < 0) return 0;
    // Both requests are set together so that takerequests changes the province before it selects
    // the commander.
    gotocom = found;
    gotoland = unit[com[found].unr].lnr;
    return 1;
}

void takerequests()
{
    int n = mapscreen.nation;
    int u = own(gotocom);
    // A commander's own province overrides a province asked for, but only when he is not already
    // in the current one.
    if (u >= 0 && unit[u].lnr > 0 && unit[u].lnr != mapscreen.lnr) gotoland = unit[u].lnr;
    if (gotoland > 0 && gotoland <= nbrlands) {
        selection.last = -1;
        mapscreen.lnr = gotoland;
        mapscreen.page = 0;
        centreon(gotoland);
        clearallarrows();
    }
    u = own(gotocom);
    // Tested after the province has changed: he can be selected only if he stands in the province
    // now current.
    if (u >= 0 && unit[u].lnr > 0 && unit[u].lnr == mapscreen.lnr && unit[u].owner == n) {
        selection.last = -1;
        selcom(gotocom);
        int per = std::max(companel.perrow * companel.rows, 1);
        // Turns pages until he is no longer reported as off the page. The guard ends the loop if
        // no page holds him, and the first page is shown then.
        for (int guard = 0; comonpage(gotocom, mapscreen.page) == 0 && guard < MAXCOMS; guard++)
            mapscreen.page += per;
        if (comonpage(gotocom, mapscreen.page) != 1) mapscreen.page = 0;
    }
    gotoland = gotocom = -1;
}

// Ids after which the units are where they were: the screen's own
// selection, view and filters, and move orders (which move nobody yet).
static bool keepsunits(int id)
{
    // An id not listed here is taken as one that may change where units are, and dispatchmap then
    // calls forgetleaders before acting. A new id belongs in this list only if it leaves the units
    // alone.
    if (id == 0 || std::abs(id) == ID_MAP) return true;
    if (id >= ROW_TOKEN && id < ROW_TOKEN + MAXCOMS) return true;
    if (id >= ID_FILTERS && id <= ID_FILTERS + 8) return true;
    switch (id) {
    case ID_CAPITAL: case ID_DEFAULTZOOM: case ID_WHOLEMAP: case ID_FILLSCREEN: case ID_SELECTALL:
    case ID_PAGEBACK: case ID_PAGEON: case ID_NEXTIDLE: case ID_GROW: case ID_SHRINK: case ID_PANELS:
    case ID_TABDOWN: case ID_TABUP: case ID_DESELECT: case ID_ENDTURN:
        return true;
    default: return false;
    }
}

int dispatchmap(int id)
{
    if (!keepsunits(id)) forgetleaders();
    mapscreenrec &m = mapscreen;
    int n = m.nation, lnr = m.lnr;
    if (id >= ID_ORDER && id <= ID_ORDERLAST) {
        orderforall(id - ID_ORDER);
        return 0;
    }
    if (id >= ROW_TOKEN && id < ROW_TOKEN + MAXCOMS) {
        if (own(id - ROW_TOKEN) >= 0) tokenclick(id - ROW_TOKEN, ctrlheld(), shiftheld(), altheld());
        return 0;
    }
    // The mirror of the range above: commander 7's token gives -(ROW_TOKEN + 7) on a right click,
    // and -id - ROW_TOKEN is 7 again. The box wants the unit number, which own returns.
    if (id <= -ROW_TOKEN && id > -ROW_TOKEN - MAXCOMS) {
        int u = own(-id - ROW_TOKEN);
        if (u >= 0) ustatbox(u, nullptr, 1, UB_NORMAL);
        return 0;
    }
    if (id >= ROW_ORDERTEXT && id < ROW_ORDERTEXT + MAXCOMS) {
        if (own(id - ROW_ORDERTEXT) >= 0) changeorder(id - ROW_ORDERTEXT);
        return 0;
    }
    if ((id >= ROW_ENCH && id < ROW_ENCH + MAXENCH) || (id <= -ROW_ENCH && id > -ROW_ENCH - MAXENCH)) {
        int s = enchspell(id > 0 ? id - ROW_ENCH : -id - ROW_ENCH);
        if (s >= 0) spellcard(s);
        return 0;
    }
    if (id >= ID_FILTERS && id <= ID_FILTERS + 8) {
        // While Tab is held the filter keys change only the temporary mask, and the kingdom's own
        // filter is untouched when Tab is released.
        if (m.tabheld) m.tabmask = filterkey(m.tabmask, id);
        else kingdom[n].mapfilter = int16_t(filterkey(kingdom[n].mapfilter, id));
        return 0;
    }
    if (std::abs(id) >= ID_SITE && std::abs(id) < ID_SITE + SITESLOTS) {
        int s = land[lnr].site[std::abs(id) - ID_SITE];
        if (s > 0) featbox(s);
        return 0;
    }
    if (id >= ID_SCALES && id <= ID_SCALES + 5) {
        sovinfo(n, lnr);
        return 0;
    }
    switch (id) {
    case ID_RECRUIT:
        // Recruiting needs the castle, not the ownership of the province; the tax box below is the
        // other way round.
        if (holds(lnr)) buildarmy(lnr, n);
        break;
    case ID_ARMYSETUP: tu(n, lnr, firstselected(), -1); break;
    case ID_ARRIVALSETUP: tu(n, lnr, firstselected(), lnr); break;
    case ID_MESSAGES: msgmenu(n, m.gname); break;
    case ID_OVERVIEW: {
        int r = nationoverview(n);
        if (r > 0) gotoland = r;
        else if (r < 0) gotocom = -1 - r;
        break;
    }
    case ID_SCOREGRAPHS: scoregraphs(n); break;
    case ID_HALLOFFAME: halloffame(n); break;
    case ID_PRETENDERS: pretenders(); break;
    case ID_CAPITAL:
        if (kingdom[n].capital > 0) gotoland = kingdom[n].capital;
        break;
    case ID_DEFAULTZOOM:
        // The zoom is set before centreon, whose last step is fitmapview, so that the fitting
        // works with the new zoom.
        mapview.zoom = mapdefaultzoom;
        centreon(lnr);
        break;
    case ID_WHOLEMAP: wholeview(false); break;
    case ID_FILLSCREEN: wholeview(true); break;
    // The province is looked up from where the pointer is now, not from the id; S2L takes the
    // wraparound into account.
    case ID_MAP: moveorder(S2L(pointerx(), pointery(), gameinfo.wraparound), ctrlheld()); break;
    case -ID_MAP: selectprovince(S2L(pointerx(), pointery(), gameinfo.wraparound)); break;
    case ID_LAB: case -ID_LAB: viewlab(n, lnr); break;
    case ID_TEMPLE: case -ID_TEMPLE:
        if (holds(lnr)) viewtmpl(lnr);
        break;
    case ID_TAX:
        if (owns(lnr)) taxbox(n, lnr);
        break;
    case -ID_TAX: infotext("Tax", "Province Tax"); break;
    case -ID_DEFENCE: infotext("Province Defence", "Province Defence"); break;
    case -ID_UNREST: infotext("Unrest", "Province Unrest"); break;
    case -ID_INCOME: infotext("Income", "Province Income"); break;
    case -ID_RESOURCES: infotext("Resources", "Province Resources"); break;
    case ID_DEFENCE: buydefence(n, lnr); break;
    case ID_KEYS: viewkeys(); break;
    case ID_NATION: gotocom = kingdom[n].king_cnr; break;
    case ID_SELECTALL: selectall(); break;
    case ID_PAGEBACK: page(0); break;
    case ID_PAGEON: page(1); break;
    case ID_RESEARCHSCREEN: viewresearch(n); break;
    case ID_RESOURCETREASURY: viewrt(n, lnr); break;
    case ID_GLOBALS: viewench(n); break;
    case ID_ITEMTREASURY: viewmit(n, lnr, -1); break;
    case ID_NEXTIDLE: nextidle(); break;
    case ID_BATTLES: viewvcrs(n, lnr, m.battles, m.gname); break;
    case ID_GOTONUMBER: {
        int l = inpnbr(1, nbrlands, "Goto province number");
        // The answer is tested again, so a result outside the provinces makes no request.
        if (l >= 1 && l <= nbrlands) gotoland = l;
        break;
    }
    case ID_GROW:
    case ID_SHRINK:
        // The scale moves in steps of 0.1 and stays within 0.6 and 1.4. The settings get the same
        // value, so the two must be changed together.
        tokenscale = id == ID_GROW ? std::min(tokenscale + 0.1f, 1.4f) : std::max(tokenscale - 0.1f, 0.6f);
        settings.mapiconscale = tokenscale;
        break;
    case ID_PANELS: panelsshown = !panelsshown; break;
    case ID_TABDOWN:
        // The mask is filled only when Tab was not already held; a repeated key-down would
        // otherwise undo the filter changes made meanwhile.
        if (!m.tabheld) m.tabmask = kingdom[n].mapfilter | SHOWALL;
        m.tabheld = 1;
        break;
    case ID_TABUP: m.tabheld = 0; break;
    case ID_STATSMENU: {
        int r = statsmenu(n);
        if (r > 0) gotoland = r;
        else if (r < 0) gotocom = -1 - r;
        break;
    }
    case ID_FILTERBOX: mapfilters(n); break;
    case ID_MERCS: hiremercs(n, lnr); break;
    case ID_CHANGEORDER: {
        // Unlike the order keys, this opens the order menu for one commander only: the first
        // selected, or else the one under the mouse.
        int c = selection.last >= 0 ? selection.cnr[0] : undermouse();
        if (own(c) >= 0) changeorder(c);
        break;
    }
    case ID_SCORE:
        if (dbglevel > 0) OkMsg("%d", kdv(n));
        break;
    case ID_DESELECT: selection.last = -1; break;
    case ID_FORT: case -ID_FORT:
        // The fort's box opens only where there is a fort and the province's SEE_NAME bit is set.
        if (land[lnr].fort > 0 && (land[lnr].mapdraw & SEE_NAME)) castlebox(n, lnr, land[lnr].fort);
        break;
    case ID_READMSGS: viewmsgs(n, m.gname); break;
    case ID_OPTIONS: settingsmenu(n, m.gname, m.turn, m.gamenr, m.computer); break;
    case ID_ENDTURN: return 1;
    default: break;
    }
    return 0;
}
