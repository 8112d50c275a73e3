/*
 * Finds the battles due in each province and settles the units that were routed, while the two
 * phase functions only log their place. battlesweep calls h_b on a province again and again until
 * it returns 0. fleeunits picks out living units whose province is PLACE_FLEEING, reads the
 * province they fled from in a1, and moves each to a random neighbour that mayretreat allows or
 * kills it.
 */
#include "host/movement.h"

#include "battle/damage.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "host/hostbattle.h"
#include "host/rituals.h"
#include "ui/messages.h"

constexpr int PLACE_FLEEING = -10;
constexpr int MAXNBOR = 20;

// Not written yet: each phase only marks its place in the turn.
void host_move() { dbgprint("host: move\n"); }
void host_destealth() { dbgprint("host: destealth\n"); }

void battlesweep()
{
    unitindexscope index;
    // One draw sets the direction of the whole field pass: with 10 provinces, up visits 1 to 10,
    // otherwise 11 - i visits 10 down to 1.
    bool up = rnd(2) != 0;
    for (int i = 1; i <= nbrlands && i < MAXLANDS; i++) {
        int lnr = up ? i : nbrlands + 1 - i;
        while (h_b(lnr, BATTLE_FIELD, 1, lnr) != 0) {
        }
    }
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++)
        while (h_b(lnr, BATTLE_STORM, 1, lnr) != 0) {
        }
}

void fleeunits()
{
    dbgprint("host: fleeunits\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != PLACE_FLEEING) continue;
        int from = r.a1;
        int ways[MAXNBOR], count = 0;
        if (from >= 1 && from <= nbrlands && from < MAXLANDS)
            for (int i = 0; i < MAXNBOR && geo[from].nbor[i] > 0; i++)
                if (mayretreat(u, geo[from].nbor[i])) ways[count++] = geo[from].nbor[i];
        int pick = rnd(count);
        int c = r.cnr >= 0 && r.cnr < MAXCOMS && com[r.cnr].unr == u ? r.cnr : -1;
        if (c >= 0) com[c].hostord = 0;
        if (count > 0) {
            r.lnr = int16_t(ways[pick]);
            r.order = 0;
            r.a1 = 0;
            // The unit now stands in another province, so the index is marked stale.
            staleunitindex();
            continue;
        }
        if (c >= 0) {
            int m = newmsg(-1, r.owner, MSG_PLAIN, 0);
            t2msg(m, "%s died when retreating into enemy territory.", com[c].name);
        }
        dbgprint("  broken unit %d has been killed (nowhere to run)\n", u);
        killunit(u);
    }
}
