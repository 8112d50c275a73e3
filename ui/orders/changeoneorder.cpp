/*
 * Turns one menu choice or order key into a change of a commander's order fields. The entry point
 * checks the commander, takes his context from orderctxof, cancels the old order through rho for
 * most choices and then switches on the choice: simple orders go straight into hostord, others
 * first show a message, a sub-menu or the building dialog. Since the old order is usually gone by
 * then, a refused or cancelled choice just returns without setting a new one. A building's gold
 * leaves the treasury when the order is given, not when the turn is hosted.
 */
#include "ui/orders/changeoneorder.h"

#include <cstdint>
#include <cstdio>

#include "battle/damage/deathfx.h"
#include "battle/damage/deathitems.h"
#include "ai/predicates.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/rules/building.h"
#include "core/rules/combatterms.h"
#include "core/rules/economy.h"
#include "core/rules/magicclass.h"
#include "core/rules/research.h"
#include "core/rules/equip.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "host/orders/moverules.h"
#include "host/orders/orderrules.h"
#include "ui/magic/forge.h"
#include "ui/magic/ritualorder.h"
#include "ui/map/chooseland.h"
#include "ui/orders/orderctx.h"
#include "ui/toolkit/box.h"

// These are the values stored in hostord. A menu id is the same number plus 100, so patrol is
// order 3 and menu id 103.
constexpr int ORD_SNEAK = 2, ORD_PATROL = 3, ORD_RESEARCH = 4, ORD_PREACH = 6, ORD_SEARCH = 7, ORD_BLOODHUNT = 8,
              ORD_PROPHET = 10, ORD_CALLGOD = 14, ORD_HEAL = 16, ORD_ALLIES = 17, ORD_LAB = 18, ORD_TEMPLE = 19,
              ORD_FORT = 20, ORD_MANIKINS = 27, ORD_STORM = 31, ORD_BREAKSIEGE = 32, ORD_SACRIFICE = 33,
              ORD_UPRISING = 34, ORD_DEMOLISHFORT = 44, ORD_DEMOLISHLAB = 45, ORD_ATTACK = 47, ORD_ASSASSIN = 48,
              ORD_ENTERSITE = 50, ORD_SLAVES = 51;
constexpr int CODE_SLAVESTOLAB = 59;
// The demolish entries lie 500 above their order codes, not 100, so construct maps them by name
// instead of subtracting.
constexpr int ID_DEMOLISHFORT = 544, ID_DEMOLISHLAB = 545;
// The same index serves the commander's gems and the nation's treasury.
constexpr int SLAVES = 7;
constexpr int TREASURYMAX = 32767;
constexpr uint32_t BEN2_GOD = 1u << 10;

namespace {

const char *pathname(int p)
{
    static const char *const names[] = {"Fire", "Air", "Water", "Earth", "Astral", "Death", "Nature", "Blood", "Priest"};
    return p >= 0 && p < 9 ? names[p] : "???";
}

// Leaves hosta2 as it was; an order that needs a second argument sets it separately.
void give(comrec &c, int order, int a1)
{
    c.hostord = int8_t(order);
    c.hosta1 = a1;
}

// The blood slaves the commander carries go into the nation's treasury, as
// many as it holds.
void slavestolab(const orderctx &o)
{
    if (!o.holds || land[o.lnr].lab <= 0) return;
    int8_t &carried = com[o.cnr].gems[SLAVES];
    int16_t &kept = kingdom[o.nation].treasury[SLAVES];
    // Only what fits below the 16-bit limit moves, and the rest stays with the commander: with
    // 32760 kept and 10 carried, 7 move, leaving 32767 and 3. As moved never exceeds carried,
    // neither narrowing cast below can overflow.
    int moved = carried < TREASURYMAX - kept ? carried : TREASURYMAX - kept;
    if (moved <= 0) return;
    kept = int16_t(kept + moved);
    carried = int8_t(carried - moved);
}

void entersite(const orderctx &o, int slot)
{
    comrec &c = com[o.cnr];
    int s = land[o.lnr].site[slot];
    // A positive result permits entry. The two negative results are explained to the player, while
    // 0 refuses silently.
    int r = ces(o.cnr, slot);
    if (r == -1) OkMsg("Only %s mages can enter this site", pathname(s > 0 && s < MAXSITE ? site[s].path : -1));
    if (r == -2) OkMsg("Only one commander can enter a site at once");
    if (r <= 0) return;
    give(c, ORD_ENTERSITE, slot);
    // A scrying site also needs a target province, kept in hosta2. The order is already given
    // here, so leaving the province choice without a target has to take it back with order 0.
    if (site[s].fxid[0] != LFX_SCRY) return;
    int t = chooseland(o.nation, o.lnr, "Select target province");
    if (t > 0) c.hosta2 = t;
    else give(c, 0, 0);
}

void changeshape(const orderctx &o)
{
    if (!hasfx(o, UFX_SHAPECHANGE)) return;
    if (!shapechange(o.u)) {
        OkMsg("It is not possible to change shape now, it could be fatal");
        return;
    }
    itemcheck(o.u, 2);
    rho(o.cnr);
}

// The highest Sovrant the priest's preaching reaches in his province: a
// warning when it is already there. The order is given all the same.
void preach(const orderctx &o, int order)
{
    const landrec &l = land[o.lnr];
    bool ours = l.sovnation == o.nation && l.sovstr > 0;
    // Each holy level counts two, a temple in a province whose castle the nation holds one more,
    // and the national bonus applies only where the sovrant is already the nation's own. A level 3
    // priest with such a temple and no bonus reaches 7, so he is warned at strength 7 but not at
    // 6.
    int reach = 2 * o.holy + (o.holds && l.temple > 0 ? 1 : 0) + (ours ? nationfx(o.nation, LFX_PREACH) : 0);
    if (ours && reach <= l.sovstr)
        OkMsg("%s\n\nPreaching cannot be used to raise the sovrant of this province any higher.", com[o.cnr].name);
    give(com[o.cnr], order, 0);
}

// The conditions are tested from nation to province to commander, so the player sees just the
// first one that fails. The slaves are only checked for here, not taken.
void sacrifice(const orderctx &o)
{
    comrec &c = com[o.cnr];
    const landrec &l = land[o.lnr];
    if (nationfx(o.nation, LFX_SACRIFICESOV) <= 0)
        OkMsg("Only priests of a few choice nations can perform blood sacrifices.");
    else if (l.temple <= 0 || !o.holds)
        OkMsg("A temple is required for blood sacrifices.");
    else if (othersordered(o, ORD_SACRIFICE))
        OkMsg("Only one priest at once may perform a sacrifice in this temple.");
    else if (c.gems[SLAVES] > 0)
        give(c, ORD_SACRIFICE, 0);
    else
        OkMsg("In order to perform a sacrifice %s must be given some blood slaves.", c.name);
}

// A sub-menu: a line of text, its entries at scale 0.85 and "Cancel"
// (Escape), centred and run until a choice.
int runsubmenu(const char *text, const menurows &m)
{
    NewBox();
    AddBoxText(0, "%s", text);
    AddGap(4);
    SetTextScale(0.85f);
    for (int i = 0; i < m.n; i++) {
        AddBoxText(m.e[i].id, "%s", m.e[i].text);
        if (m.e[i].tip[0]) AddTooltip("%s", m.e[i].tip);
    }
    AddBoxText(ID_CANCEL, "Cancel");
    AddShortcut(ID_CANCEL, key_escape);
    PlaceBox(-1, -1);
    int id;
    // RunScreen returns 0 while nothing has been chosen, so the box keeps running until an entry
    // or Cancel gives an id.
    while ((id = RunScreen(1, 0)) == 0) {}
    return id;
}

// The sub-menu's choice 100..899 is the order id - 100.
void submenu(const orderctx &o, const char *format, void (*rows)(int, menurows &))
{
    static menurows m;
    // The rows are static and survive between calls, so the count must be reset or the previous
    // menu's entries would show again.
    m.n = 0;
    rows(o.cnr, m);
    char text[200];
    snprintf(text, sizeof text, format, com[o.cnr].name);
    int id = runsubmenu(text, m);
    // The choice is written directly and does not pass through changeoneorder again. That is why
    // id 121 can open the reanimation menu there and yet mean order 21, ghouls, here.
    if (id >= 100 && id <= 899) com[o.cnr].hostord = int8_t(id - 100);
}

int buildingdialog(const orderctx &o)
{
    static menurows m;
    m.n = 0;
    buildrows(o.cnr, m);
    NewBox();
    SetBoxTitle("Construct Building (%s)", com[o.cnr].name);
    SetTextScale(0.85f);
    for (int i = 0; i < m.n; i++) {
        AddBoxText(m.e[i].id, "%s", m.e[i].text);
        if (m.e[i].tip[0]) AddTooltip("%s", m.e[i].tip);
    }
    // Entries are drawn at 0.85; the scale returns to 1 so that Cancel appears at full size.
    SetTextScale(1);
    AddGap(3);
    AddBoxText(ID_CANCEL, "Cancel");
    AddShortcut(ID_CANCEL, key_escape);
    PlaceBox(-1, -1);
    int id;
    while ((id = RunScreen(1, 0)) == 0) {}
    return id;
}

// A fortress under way whose type is recorded goes on at no cost.
bool continuing(const orderctx &o) { return land[o.lnr].fort < 0 && land[o.lnr].fortbuild > 0; }

// The building dialog until a building is paid for, one is demolished or
// the dialog is left.
void construct(const orderctx &o)
{
    comrec &c = com[o.cnr];
    kingdomrec &k = kingdom[o.nation];
    // Each pass rebuilds the dialog, so after a refusal for lack of gold the player can pick
    // something cheaper.
    for (;;) {
        int id = buildingdialog(o);
        if (id == ID_CANCEL) return;
        // Demolition costs nothing, so it skips the price check and leaves hosta1 untouched.
        if (id == ID_DEMOLISHFORT || id == ID_DEMOLISHLAB) {
            c.hostord = int8_t(id == ID_DEMOLISHFORT ? ORD_DEMOLISHFORT : ORD_DEMOLISHLAB);
            return;
        }
        if (id != ORD_LAB && id != ORD_TEMPLE && id != ORD_FORT) continue;
        int price = buildprice(o.cnr, id);
        if (k.gold < price) {
            OkMsg("Not enough gold. You have %d pounds of gold in the treasury.", k.gold);
            continue;
        }
        k.gold -= price;
        // A fort being continued keeps its recorded type: with fort below 0 and fortbuild 5,
        // hosta1 becomes 5 and the price was 0. Otherwise hosta1 gets the type forttype gives for
        // this nation and province.
        give(c, id, id == ORD_FORT && continuing(o) ? land[o.lnr].fortbuild : forttype(o.nation, o.lnr));
        return;
    }
}

}  // namespace

// Levels add up: level 2 offers ghouls, soulless and longdead warriors. From level 3 on, the
// further rows also need the matching attribute of the nation owning the commander's unit.
void reanimrows(int cnr, menurows &m)
{
    int r = reanimlvl(cnr), n = unit[com[cnr].unr].owner;
    if (r >= 1) {
        addmenu(m, 121, 0, nullptr, "reanimate ghouls");
        addmenu(m, 122, 0, nullptr, "reanimate soulless");
    }
    if (r >= 2) addmenu(m, 123, 0, nullptr, "reanimate longdead warriors");
    if (r >= 3 && nationfx(n, LFX_REANIMHORSES) > 0) addmenu(m, 124, 0, nullptr, "reanimate longdead horsemen");
    if (r >= 3 && nationfx(n, LFX_TOMBWYRMS) > 0) addmenu(m, 126, 0, nullptr, "reanimate tomb wyrm");
    if (r >= 4 && nationfx(n, LFX_REANIMLICTORS) > 0) addmenu(m, 125, 0, nullptr, "revive lictors");
}

void spiritrows(int cnr, menurows &m)
{
    int s = callspiritlvl(cnr);
    if (s >= 1) addmenu(m, 154, 0, nullptr, "call dispossessed spirits");
    if (s >= 2) addmenu(m, 155, 0, nullptr, "call shadows");
    if (s >= 3) addmenu(m, 156, 0, nullptr, "call apparitions");
}

// Hosting builds one laboratory, temple or new fortress however many
// commanders are ordered to, and gives nobody his gold back: a building
// another commander is already paying for is not offered.
void buildrows(int cnr, menurows &m)
{
    orderctx o = orderctxof(cnr);
    const landrec &l = land[o.lnr];
    int t = forttype(o.nation, o.lnr);
    if (l.fort == 0 && t > 0 && t < FORTS && nbrlandorder(o.lnr, ORD_FORT) == 0) {
        const fortrow &f = fort[t];
        char tip[MENUTIP];
        snprintf(tip, sizeof tip, "%s: admin %d, defence %d, siege supplies %d, time to build %d months", f.name, f.admin,
                 f.def, f.supply, f.buildtime);
        addmenu(m, ORD_FORT, 0, tip, "Build %s (%d)", f.name, fortcost(o.nation, t));
    }
    // Going on with a fort under way in a sea province is offered only to underwater nations.
    if (l.fort < 0 && (!seaprov(o.lnr) || isuwnation(o.nation)))
        addmenu(m, ORD_FORT, 0, nullptr, "Continue fort construction (0)");
    if (l.lab <= 0 && ismage(cnr) && nbrlandorder(o.lnr, ORD_LAB) == 0)
        addmenu(m, ORD_LAB, 0, nullptr, "Build lab (%d)", labcost(o.nation));
    if (l.temple <= 0 && ispriest(cnr) && nbrlandorder(o.lnr, ORD_TEMPLE) == 0)
        addmenu(m, ORD_TEMPLE, 0, nullptr, "Build temple (%d)", templecost(o.nation));
    if (l.fort > 0 && l.castle == l.owner) addmenu(m, ID_DEMOLISHFORT, 0, nullptr, "Demolish fort");
    if (l.lab > 0) addmenu(m, ID_DEMOLISHLAB, 0, nullptr, "Demolish lab");
}

// Uses the same cost functions as the labels in buildrows, so the price shown and the price
// charged agree. An id that is no building order costs 0.
int buildprice(int cnr, int id)
{
    orderctx o = orderctxof(cnr);
    switch (id) {
    case ORD_LAB: return labcost(o.nation);
    case ORD_TEMPLE: return templecost(o.nation);
    case ORD_FORT: {
        if (continuing(o)) return 0;
        int t = forttype(o.nation, o.lnr);
        return t >= 0 && t < MAXFORT ? fortcost(o.nation, t) : 0;
    }
    default: return 0;
    }
}

// The range checks must precede orderctxof, which indexes the unit and land tables unchecked.
// Where the old order has to be cancelled and rho returns false, the new choice is dropped.
void changeoneorder(int cnr, int code)
{
    if (cnr < 0 || cnr >= MAXCOMS) return;
    comrec &c = com[cnr];
    if (c.unr < 0 || c.unr >= MAXUNITS) {
        fatal("coo: bad unr");
        return;
    }
    int lnr = unit[c.unr].lnr;
    if (lnr < 0 || lnr >= MAXLANDS) {
        fatal("coo: bad lnr");
        return;
    }
    dbgprint1("changeoneorder %d (%s)\n", cnr, c.name);
    orderctx o = orderctxof(cnr);
    const landrec &l = land[lnr];
    if (code == CODE_SLAVESTOLAB) {
        slavestolab(o);
        return;
    }
    // The rituals, forging and alchemy cancel the old order only once
    // their screens have a choice.
    if (code != 9 && code != 60 && code != 11 && code != -5 && !rho(cnr)) return;
    // Codes below 0 give ids under 100, which stand for dialogs rather than orders.
    int id = code + 100;
    bool lab = l.lab > 0;
    switch (id) {
    case ID_ENTERSITE: case ID_ENTERSITE + 1: case ID_ENTERSITE + 2: case ID_ENTERSITE + 3:
        entersite(o, id - ID_ENTERSITE);
        return;
    case ID_ALCHEMY:
        if (ismage(cnr)) alch(lnr, cnr);
        return;
    case ID_SHAPE: changeshape(o); return;
    case ID_BUILD: construct(o); return;
    case 101:
    case 146:
        // The destination is read from hosta1, so it must be there already. The commander's own
        // province is refused, and mapmove has the last word.
        if (c.hosta1 >= 1 && c.hosta1 != lnr && mapmove(cnr, c.hosta1)) c.hostord = int8_t(code);
        return;
    case 102:
        if (maysneak(cnr)) give(c, ORD_SNEAK, 0);
        return;
    case 103: give(c, ORD_PATROL, 0); return;
    case 104:
        if (lab && o.holds && getresearch(cnr, 0) >= 1) {
            c.hostord = ORD_RESEARCH;
            c.hosta2 = 0;
        }
        return;
    case 105:
        if (o.holds && lab) train(lnr, cnr);
        return;
    case 106:
    case 143:
        // Both preaching choices share these checks; passing the code on keeps them apart in
        // hostord.
        if (maypreach(o)) preach(o, code);
        return;
    case 107:
        if (ismagic(cnr)) c.hostord = ORD_SEARCH;
        return;
    case 108:
        if (o.owns) c.hostord = ORD_BLOODHUNT;
        return;
    case 109:
    case 160:
        if (lab && o.holds && (ismage(cnr) || getitemrit(cnr, 0) > 0)) ritualorder(cnr, id);
        return;
    case 110:
        if (!(unit[o.u].ben2 & BEN2_GOD)) c.hostord = ORD_PROPHET;
        return;
    case 111:
        if (lab && o.holds && ismage(cnr)) forge(lnr, cnr);
        return;
    case 114:
        if ((o.owns || o.holds) && maycallgod(o)) c.hostord = ORD_CALLGOD;
        return;
    case 116:
        if (hasfx(o, UFX_HEALER)) c.hostord = ORD_HEAL;
        return;
    case 117:
        if (callsallies(o)) c.hostord = ORD_ALLIES;
        return;
    case 121:
        if (o.holy < 1 || !o.owns) return;
        // A commander with this second kind of reanimation gets the manikin order at once and
        // never sees the sub-menu.
        if (reanimlvl2(cnr) >= 1) c.hostord = ORD_MANIKINS;
        else if (reanimlvl(cnr) >= 1) submenu(o, "Reanimate (%s)", reanimrows);
        return;
    case 131:
        // Storming is for a force outside a castle whose walls are down; breaking a siege, below,
        // is for one whose nation holds the castle but not the province.
        if (l.fort > 0 && !o.holds && o.mobile && l.walls <= 0) c.hostord = ORD_STORM;
        return;
    case 132:
        if (l.fort > 0 && o.holds && !o.owns && o.mobile) c.hostord = ORD_BREAKSIEGE;
        return;
    case 133: sacrifice(o); return;
    case 134:
        if (hasfx(o, UFX_SPY)) c.hostord = ORD_UPRISING;
        return;
    case 147: give(c, ORD_ATTACK, lnr); return;
    case 148:
        if (hasfx(o, UFX_ASSASSIN)) c.hostord = ORD_ASSASSIN;
        return;
    case 151:
        if (o.owns && o.holds && hasfx(o, UFX_CAPTURESLAVES)) c.hostord = ORD_SLAVES;
        return;
    case 154:
        if (callspiritlvl(cnr) >= 1) submenu(o, "Call Spirits (%s)", spiritrows);
        return;
    default:
        break;
    }
    // Item rituals span a range of ids, so they are tested after the switch.
    if (id >= ID_ITEMRITUAL && id < ID_ITEMRITUAL + ITEMRITUALS) {
        ritualorder(cnr, id);
        return;
    }
    // Any other choice is its order code, which the order byte holds.
    if (id >= 100 && code <= INT8_MAX) c.hostord = int8_t(code);
}
