/*
 * Turns commanders' work into magic progress: research points into school levels, empowerment into
 * path levels, and forge orders into items in a kingdom's store. host_research sums points per
 * owning nation, lets research spend them school by school, and calls cspellbook once all nations
 * have their new levels. h_train and host_makeitems walk the commanders, act on the order number
 * they find and clear it. Forging reads and raises itemsinplay, which upditemsinplay rebuilds from
 * what commanders carry and kingdoms store, so the limit on unique items depends on those counts
 * being current.
 */
#include "host/magic/research.h"

#include <algorithm>
#include <cstring>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/spellbook.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "host/events/horrors.h"
#include "core/state/progress.h"
#include "core/state/messages.h"
#include "core/rules/schools.h"

constexpr int ORD_EMPOWER = 5;
constexpr int ORD_FORGE = 11;
constexpr int TOPSCHOOLLEVEL = 9;
constexpr int UNIQUELEVEL = 4;  // items of this construction level and above exist once
constexpr int DJINN = 490;
constexpr int MAXINPLAY = 125;
constexpr int STORESIZE = 50;

namespace {

// True when the commander's unit index is in range and that unit has hit points left. The index c
// itself is not checked, so callers must keep it below MAXCOMS.
bool hasbody(int c)
{
    int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0;
}

void research(int n, int total)
{
    fixschoolpct(n, -1);
    researchrec &r = spellstuff[n].research;
    int rp[NSCHOOLS];
    splitrp(r.pct, total, rp);
    for (int s = 0; s < NSCHOOLS; s++) {
        dbgprint("  p%d class%d - %d rp\n", n, s, rp[s]);
        // A school already at the top drops its share of the new points and leaves its stored
        // points as they were.
        if (r.level[s] >= TOPSCHOOLLEVEL) continue;
        if (rp[s] > 0) dbgprint("  player %d researching %d pnt in %d\n", n, rp[s], s);
        int points = r.points[s] + rp[s];
        // A school stops at its top level however many points it is given.
        for (int cost = nextlevelcost(r.level[s]); r.level[s] < TOPSCHOOLLEVEL && points >= cost;
             cost = nextlevelcost(r.level[s])) {
            points -= cost;
            r.level[s]++;
            t2msg(newmsg(-1, n, MSG_RESEARCH, 0), "Research in %s is completed", schoolname[s]);
            dbgprint("  new spell level researched\n");
        }
        // Points short of the next level carry over to later calls: 30 stored plus 50 new against
        // a cost of 60 gives one level and leaves 20. The cap keeps the remainder within the
        // 16-bit field.
        r.points[s] = int16_t(std::min(points, 32767));
    }
}

}  // namespace

void host_research()
{
    dbgprint("host: research\n");
    int total[MAXNATIONS] = {};
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int rp = researcherrp(c);
        int n = rp ? unit[com[c].unr].owner : -1;
        if (n >= 0 && n < MAXNATIONS) total[n] += rp;
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        research(n, total[n]);
        progress("Research");
    }
    for (int n = 0; n < MAXNATIONS; n++) cspellbook(n);
}

void h_train()
{
    dbgprint("host: train\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!hasbody(c) || com[c].hostord != ORD_EMPOWER) continue;
        int p = com[c].hosta1;
        fatalif(p < 0 || p > 7, "h_train: bad school");
        com[c].paths[p]++;
        com[c].hostord = 0;
    }
}

namespace {

// The lamp is made: every Djinn goes back into it.
void freedjinn()
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0 || unit[u].type != DJINN) continue;
        // Read before killunit, because the message still needs the unit's owner, province and
        // commander afterwards.
        int c = unit[u].cnr, n = unit[u].owner, lnr = unit[u].lnr;
        killunit(u);
        if (c >= 0 && c < MAXCOMS)
            t2msg(newmsg(-1, n, MSG_LAND, lnr), "%s the Jinn vanished in a puff of smoke.", com[c].name);
    }
}

void forge(int c)
{
    comrec &r = com[c];
    int n = unit[r.unr].owner;
    int it = r.hosta1;
    // An orders file names the item; one outside the table makes nothing.
    if (it < 1 || it >= MAXITEM || n < 0 || n >= MAXKINGDOMS) {
        r.hostord = 0;
        return;
    }
    int16_t *store = kingdom[n].store;
    // The search covers slots 0 to 48; if it finds none free, slot stays at 49.
    int slot = STORESIZE - 1;
    for (int i = 0; i < STORESIZE - 1; i++)
        if (store[i] <= 0) {
            slot = i;
            break;
        }
    const itemrow &row = item[it];
    // Counting at once means a second commander who forges the same unique item later in this pass
    // gets the failure message. Both outcomes go on to the hgu calls and lose the order.
    if (row.constlevel < UNIQUELEVEL || itemsinplay[it] == 0) {
        if (itemsinplay[it] < MAXINPLAY) itemsinplay[it]++;
        store[slot] = int16_t(it);
        if (row.fxid[0] == UFX_LAMP) freedjinn();
    } else {
        t2msg(newmsg(-1, n, MSG_COM, c), "%s failed in the creation of %s.", r.name, row.name);
    }
    hgu(c, row.mainpath, r.hosta2);
    if (row.secondarypath >= 0) hgu(c, row.secondarypath, r.hosta3);
    r.hostord = 0;
}

}  // namespace

void host_makeitems()
{
    dbgprint("host: makeitems\n");
    // The walk runs up or down with equal chance, so low commander numbers do not always come
    // first when two forge the same unique item. Going down with last at 9, i = 0 gives commander
    // 9.
    bool up = rnd(100) < 50;
    int last = std::min(highestcom, MAXCOMS - 1);
    for (int i = 0; i <= last; i++) {
        int c = up ? i : last - i;
        if (hasbody(c) && com[c].hostord == ORD_FORGE) forge(c);
    }
}

void upditemsinplay()
{
    dbgprint("host: upditemsinplay\n");
    memset(itemsinplay, 0, sizeof itemsinplay);
    auto count = [](int it) {
        if (it > 0 && it < MAXITEMS && itemsinplay[it] < MAXINPLAY) itemsinplay[it]++;
    };
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].unr >= 0)
            for (int16_t it : com[c].items) count(it);
    for (int n = 0; n < MAXKINGDOMS; n++)
        if (kingdom[n].controller > 0)
            for (int16_t it : kingdom[n].store) count(it);
}
