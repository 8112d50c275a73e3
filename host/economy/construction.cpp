/*
 * Carries out the building orders and then settles the state of every finished fortress. build
 * goes through the commanders first and the provinces second, so a fortress finished this month
 * already takes part in the second pass. There the walls are made whole when one nation holds both
 * land and castle; otherwise siegewalls sets siegestr against desiegestr. The fort field of a
 * province has two uses: above zero it is the finished type, below zero it counts the months of
 * work done.
 */
#include "host/economy/construction.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/building.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "host/battles/conquest.h"
#include "core/state/messages.h"

constexpr int ORD_LAB = 18;
constexpr int ORD_TEMPLE = 19;
constexpr int ORD_FORT = 20;
constexpr int ORD_DEMOLISHFORT = 44;
constexpr int ORD_DEMOLISHLAB = 45;
constexpr int MINDLESS = 50;  // the morale of a type that does not think

static bool flies(int u)
{
    int t = unit[u].type;
    return t >= 0 && t < MAXMONSTER && (monster[t].mflags & MF_FLYING);
}

static int sq(int v) { return v * v; }

// The province's owner is the besieger. Strength counts squared, so one strong unit outweighs
// several weak ones: strength 10 gives 10 and strength 20 gives 40, and the sum is divided by 10
// at the end. Flying is thus worth one point of wall, as is each point of siege bonus.
int siegestr(int lnr)
{
    int owner = land[lnr].owner, sum = 0;
    forunitsin(lnr, [&](int u) {
        if (unit[u].owner != owner) return;
        // Units without a leader add nothing, nor do those whose leader is busy with any order
        // other than 0.
        int c = unit2leader(u);
        if (c < 0 || com[c].hostord != 0) return;
        sum += sq(getstr(u)) / 10 + (flies(u) ? 10 : 0) + 10 * getunitfx(u, UFX_SIEGEBONUS, 1);
    });
    dbgprint("  siege str in land %s = %d\n", land[lnr].name, sum / 10);
    return sum / 10;
}

// Unlike the besiegers, the garrison needs no leaders: every unit of the castle's holder counts,
// except a commander's own body while he carries out another order.
int desiegestr(int lnr)
{
    int holder = land[lnr].castle, sum = 0;
    forunitsin(lnr, [&](int u) {
        const unitrec &r = unit[u];
        if (r.owner != holder) return;
        // The commander's record must point back at this unit before its order is taken to be the
        // unit's own.
        bool body = r.cnr >= 0 && r.cnr < MAXCOMS && com[r.cnr].unr == u;
        if (body && com[r.cnr].hostord != 0) return;
        bool mindless = r.type >= 0 && r.type < MAXMONSTER && monster[r.type].mor == MINDLESS;
        // A mindless unit counts 1 whatever its strength and gets nothing for flying, though its
        // castle bonus below still counts.
        int v = mindless ? 1 : sq(getstr(u)) / 10 + (flies(u) ? 10 : 0);
        sum += v + 10 * getunitfx(u, UFX_CASTLEDEF, 1);
    });
    dbgprint("  desiege str in land %s = %d\n", land[lnr].name, sum / 10);
    return sum / 10;
}

// The month's work on the fortress of the province, by its first builder.
static void buildfort(int cnr, int lnr)
{
    comrec &c = com[cnr];
    int f = c.hosta1;
    dbgprint("com %d building fort nbr %d\n", cnr, f);
    fatalif(f < 1 || f > 100 || f >= MAXFORT, "build: bad f");
    landrec &l = land[lnr];
    // Work under way goes one month further down; anything else, even a standing fortress, is
    // replaced by a new site at -1.
    if (l.fort < 0) {
        l.fort--;
    } else {
        l.fort = -1;
        l.fortbuild = int8_t(f);
    }
    // With a build time of 3 the field goes -1, -2, -3 and the fortress stands in the third month.
    if (l.fort > -fort[f].buildtime) return;
    l.fort = int8_t(f);
    l.walls = int16_t(fortdef(f, lnr));
    // All living builders in the province are released, not just the one who worked. An order left
    // standing would find fort above zero and begin again at -1.
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        int u = com[k].unr;
        if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr == lnr && com[k].hostord == ORD_FORT)
            com[k].hostord = 0;
    }
}

static void tell(int n, int lnr, const char *fmt)
{
    int m = newmsg(-1, n, MSG_LAND, lnr);
    t2msg(m, fmt, land[lnr].name);
}

// A besieged fortress: the besiegers tear the gate down, the garrison mends it.
static void siegewalls(int lnr)
{
    landrec &l = land[lnr];
    int s = siegestr(lnr), r = desiegestr(lnr);
    int full = fortdef(l.fort, lnr);
    // Walls of 100 with 30 torn down and 10 mended come to 80. The result is held between 0 and
    // the full value before it is narrowed to 16 bits.
    int w = l.walls - s + r;
    l.walls = int16_t(w < 0 ? 0 : w > full ? full : w);
    int besieger = l.owner, holder = l.castle;
    // Without defenders no word of a breach or of damage is sent; only the message about unharmed
    // walls goes out regardless.
    bool manned = nofdefenders(lnr) > 0;
    if (l.walls == 0 && manned) {
        tell(besieger, lnr, "The entrance to the fortification in %s has been breached. We can storm the fort any time now.");
        tell(holder, lnr, "The entrance to the fortification in %s has been breached. The enemy might storm the fort any time now.");
    } else if (l.walls < full && manned) {
        tell(besieger, lnr, r < s ? "We have started to destroy the gate at the fort in %s. But we need more time to succeed."
                                  : "The defenders of the fort in %s are repairing the fort faster than we can tear it down. We need more men in order to breach it.");
        tell(holder, lnr, "We are under siege in %s and our walls are damaged.");
    } else if (l.walls == full) {
        tell(besieger, lnr, "The fortification in %s is unharmed, we need more men to breach it.");
        tell(holder, lnr, "We are under siege in %s, but the enemy cannot harm our walls.");
    }
}

void build()
{
    dbgprint("host: build\n");
    unitindexscope index;
    // Marks provinces whose fortress work is done for the month, so a second builder does not
    // speed it up. Being static, it must be cleared on each call.
    static bool worked[MAXLANDS];
    memset(worked, 0, sizeof worked);
    for (int cnr = 0; cnr <= highestcom && cnr < MAXCOMS; cnr++) {
        comrec &c = com[cnr];
        int u = c.unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        int lnr = unit[u].lnr, n = unit[u].owner;
        if (lnr <= 0 || lnr >= MAXLANDS) continue;
        landrec &l = land[lnr];
        switch (c.hostord) {
        case ORD_LAB: l.lab = 1; break;
        case ORD_TEMPLE: l.temple = 1; break;
        case ORD_DEMOLISHFORT:
            // Razing the fortress takes both castle and land, while the laboratory below takes
            // only the castle. The order is used up even when the condition fails.
            if (l.castle == n && l.owner == n) l.fort = 0;
            break;
        case ORD_DEMOLISHLAB:
            if (l.castle == n) l.lab = 0;
            break;
        case ORD_FORT:
            if (!worked[lnr]) buildfort(cnr, lnr);
            worked[lnr] = true;
            // Skips the reset below, because the work lasts for months; buildfort itself clears
            // the order on completion.
            continue;
        default: continue;
        }
        // An order of 0 also lets this commander count in the siege sums of the second pass.
        c.hostord = 0;
    }
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        landrec &l = land[lnr];
        // Zero is no fortress and a negative value is one still being built; neither has walls to
        // tend.
        if (l.fort <= 0) continue;
        if (l.castle == l.owner) l.walls = int16_t(fortdef(l.fort, lnr));
        else siegewalls(lnr);
    }
}
