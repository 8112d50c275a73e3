/*
 * Turns rows of the band table into mercenaries standing for hire. newmercband draws rows until
 * one fits, popmercs has popgang make the commander and his troops and then fills a hired-band
 * slot, and the items and gear are added last. The slot is looked for before anything is made, so
 * a full list leaves no units behind.
 */
#include "core/rules/mercband.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/mercband.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/population.h"
#include "core/state/gamelists.h"
#include "core/state/units.h"

constexpr int MERCHOME = -2;   // the home of every mercenary
constexpr int FORHIRE = 1504;  // where bands for hire stand

int lastmercband()
{
    // An end row in first place gives -1, which newmercband takes as an empty table; without an
    // end row the whole table counts.
    for (int r = 0; r < MAXMERCBAND; r++)
        if (mercband[r].level == MERCENDLEVEL) return r - 1;
    return MAXMERCBAND - 1;
}

static const char *typename_(int t) { return t >= 0 && t < MAXMONSTER ? monster[t].name : "?"; }

// Limits a value instead of letting it wrap: a leader's doubled experience of 40000 is stored as
// 32767.
static int16_t short16(int v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

int popmercs(const char *band, const char *leader, int comtype, int trooptype, int count, int sizelimit,
             int minprice, int xp, int specnation, int factor)
{
    if (comtype < 0) fatal("popmercs: bad commnr");
    // A negative commander number marks a free slot.
    int slot = 0;
    while (slot < MAXMERCSLOTS && mercslot[slot].cnr >= 0) slot++;
    if (slot >= MAXMERCSLOTS) {
        dbgprint("Can't create new mercs\n");
        return -1;
    }
    int c = popgang(trooptype, comtype, count, SPECIALMON2, FORHIRE);
    dbgprint("Creating new mercs %s cnr %d comtype %s unittype %s\n", band, c, typename_(comtype),
             typename_(trooptype));
    if (c < 0) return -1;
    int sqd = com[c].sqd[0];
    // The troops are recognised by the commander's first squad; without one there is nobody to
    // mark.
    if (sqd >= 0)
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            if (unitfree(u) || unit[u].snr != sqd) continue;
            unit[u].home = MERCHOME;
            unit[u].xp = short16(xp);
        }
    // Set after the troops, so the leader's doubled experience stands in any case.
    unitrec &lead = unit[com[c].unr];
    lead.home = MERCHOME;
    lead.xp = short16(2 * xp);
    if (leader && leader[0]) strcpyn(com[c].name, leader, 36);
    mercslotrec &m = mercslot[slot];
    m.cnr = int16_t(c);
    m.owner = -1;
    m.minprice = short16(minprice);
    strcpyn(m.name, band, sizeof m.name);
    m.specnation = short16(specnation);
    m.bidfactor = short16(factor);
    m.turnsleft = 0;
    m.sizelimit = short16(sizelimit);
    return c;
}

int newmercband(int era, int level)
{
    int last = lastmercband();
    if (last < 0) return -1;
    for (int tries = 0; tries < 100; tries++) {
        int r = rnd(last + 1);
        const mercbandrow &b = mercband[r];
        // Rejected draws use up tries too, so -1 can come back although a fitting row is left.
        if (mercbandused[r]) continue;
        // Era 1 is the lowest bit of the mask, so era 3 tests the value 4.
        if (era >= 1 && era <= 3 && !(b.eramask & (1 << (era - 1)))) continue;
        if (b.level != level) continue;
        int c = popmercs(b.name, b.leader, b.comtype, b.trooptype, b.count, b.sizelimit, b.minprice, b.xp,
                         b.specnation, b.bidfactor);
        if (c >= 0) {
            // The first empty name ends the item list.
            for (int i = 0; i < MERCITEMS && b.items[i][0]; i++) additem(b.items[i], 100);
            addequip(b.equip);
        }
        mercbandused[r] = 1;
        // The row is returned even when popmercs failed, so a result of 0 or more does not prove
        // that a new band stands for hire.
        return r;
    }
    return -1;
}
