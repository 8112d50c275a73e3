/*
 * Sets up province 0 for a staged fight and handles the commander and report that belong to it.
 * repland must come before anyone is moved in, since it empties the province first. saveorder and
 * restoreorder go around the battle and share a single slot, so a second save forgets the first.
 */
#include "host/events/stage.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/state/messages.h"

namespace {

constexpr int INDEPENDENTS = 25;
constexpr int SQUAD_GUARD = 4;  // a squad's battle order: guard the commander
constexpr int CORD_RETREAT = 7, CORD_FIREFLEE = 9;

// The commander whose order is being kept, or -1 for none.
int savedcom = -1;
int8_t savedcord = 0;

// Province 0 as one of the places off the map.
void offmap(const char *name, uint32_t spec, const int8_t (&scales)[NSCALES])
{
    landrec &z = land[0];
    snprintf(z.name, sizeof z.name, "%s", name);
    geo[0].spec = spec;
    memcpy(z.scale, scales, sizeof z.scale);
    z.sovnation = -1;
    z.sovstr = 0;
    z.owner = z.castle = INDEPENDENTS;
}

}  // namespace

void repland(int lnr)
{
    // The old occupants go first, and fort and defence are cleared for every kind of place, so a
    // copy has neither even if its model does.
    killand(0);
    landrec &z = land[0];
    z.fort = 0;
    z.defence = 0;
    switch (lnr) {
    case LOSTINVOID: offmap("The Void", 0, {0, 0, 0, 0, 0, -3}); return;
    case INFERNO: offmap("Inferno", GEO_WASTE, {3, 0, -3, 3, 0, 0}); return;
    case COCYTOS: offmap("Cocytos", GEO_WASTE, {3, 0, 3, 3, 0, 0}); return;
    default: break;
    }
    fatalif(lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS, "rep.land: bad lnr");
    const landrec &p = land[lnr];
    // The name goes through a local buffer with a forced end, so that printing it cannot run past
    // the field.
    char name[sizeof p.name];
    memcpy(name, p.name, sizeof name);
    name[sizeof name - 1] = 0;
    snprintf(z.name, sizeof z.name, "%s (special)", name);
    geo[0].spec = geo[lnr].spec;
    z.sovstr = p.sovstr;
    z.sovnation = p.sovnation;
    memcpy(z.scale, p.scale, sizeof z.scale);
    // Both come from the owner, so the copy is not under siege even when the real province is.
    z.owner = z.castle = p.owner;
}

int movetoland(int cnr, int from, int to, int bodyguards)
{
    if (cnr < 0) return 0;
    // A number beyond the table becomes -2 and is fatal below, which keeps it apart from -1, the
    // free record that is quietly accepted.
    int u = cnr < MAXCOMS ? com[cnr].unr : -2;
    // A free record (-1) is a commander gone, as one who fell in the fight.
    if (u == -1) return from;
    fatalif(u < 0 || u >= MAXUNITS, "movetoland: bad unr");
    if (unit[u].hp <= 0 || unit[u].lnr != from) return from;
    const comrec &c = com[cnr];
    dbgprint("  moving %s to land %d\n", c.name, to);
    unit[u].lnr = int16_t(to);
    int allowance = 5 + getunitfx(u, UFX_BODYGUARD, 0);
    if (bodyguards) {
        int moved = 0;
        // Squads are taken in order until the allowance is used up. With an allowance of 8 and two
        // guarding squads of 6, the whole first squad goes and 2 of the second.
        for (int k = 0; k < 5 && moved < allowance; k++) {
            if (c.sqd[k] == -1 || c.sqdord[k] != SQUAD_GUARD) continue;
            forsquad(c.sqd[k], [&](int g) {
                if (moved < allowance && unit[g].lnr == from && g != u) {
                    unit[g].lnr = int16_t(to);
                    moved++;
                }
            });
        }
    }
    stalelandlists();
    return allowance;
}

void saveorder(int cnr)
{
    // Cleared first, so that restoreorder does nothing when this commander has no order to keep.
    savedcom = -1;
    if (cnr < 0 || cnr >= MAXCOMS || comfree(cnr)) return;
    if (com[cnr].cord != CORD_RETREAT && com[cnr].cord != CORD_FIREFLEE) return;
    savedcom = cnr;
    savedcord = com[cnr].cord;
    com[cnr].cord = 0;
}

void restoreorder()
{
    // The record is tested again, because the commander may have fallen in the battle.
    if (savedcom >= 0 && !comfree(savedcom)) com[savedcom].cord = savedcord;
    savedcom = -1;
}

int stagereport(int nation, int kind, int value, int lnr)
{
    int m = newmsg(-1, nation, kind, value);
    if (m >= 0 && kind == MSG_BATTLE) mess[m].value[1] = lnr;
    return m;
}

void stageseed(int msg, int seed)
{
    // Other kinds of report use value 0 for something else, such as the province of a scout
    // report, so only battle reports are touched.
    if (msg >= 0 && mess[msg].kind == MSG_BATTLE) mess[msg].value[0] = seed;
}
