/*
 * Judges whether a commander's army may make a journey and packs its abilities into one word for
 * findpath. The sneak, water, land and flight tests share one walk over the army, members, and
 * charge units that lack the ability against a capacity got from getitemfx. mapmove is the full
 * check of a move order: it may let the player shed units that hold the army back, then tries
 * findpath with the movement word, and last a boat. While a moveflagsmemo is open, moveflags keeps
 * its words per commander under a shared stamp.
 */
#include "host/orders/moverules.h"

#include "ai/pathfind.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/state/armies.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/crossings.h"

constexpr int EN_STORM = 16;      // fliers grounded and no ship sails
constexpr int EN_FROZENSEA = 28;  // no army crosses between land and sea
constexpr int EN_WATERWORLD = 59; // every army may go under water
constexpr int NATION_FLAGGED = 41;
constexpr int HOME_MERCENARY = -2;

int (*movequestion)(const char *question, int removable) = nullptr;

namespace {

bool goodcom(int cnr) { return cnr >= 0 && cnr <= highestcom && cnr < MAXCOMS; }
bool goodunit(int unr) { return unr >= 0 && unr < MAXUNITS; }
uint32_t typeflags(int unr) { return validtype(unit[unr].type) ? monster[unit[unr].type].mflags : 0; }

// The commander's own unit, then the living units of his squads, squad by
// squad, in number order. f(unit, isbody) returns false to stop the walk;
// members returns false when it was stopped.
template <class F> bool members(int cnr, F f)
{
    int body = com[cnr].unr;
    if (!f(body, true)) return false;
    for (int k = 0; k < 5; k++) {
        int s = com[cnr].sqd[k];
        if (s == -1) continue;
        // The callback cannot stop forsquad, so go makes the rest of a squad pass untouched once f
        // has said stop. The body is skipped because f has already had it; a second visit would
        // charge its size twice.
        bool go = true;
        forsquad(s, [&](int u) {
            if (go && u != body) go = f(u, false);
        });
        if (!go) return false;
    }
    return true;
}

// The squad unit that needs carrying and does not fit: it leaves its squad
// when detaching, else its size counts against the capacity.
bool carry(int u, int &cap, int detach)
{
    int size = getsize(u);
    // With detach, a unit that does not fit leaves and cap stays as it was, so a smaller one may
    // still find room: cap 5 with sizes 3, 4, 2 keeps the 3 and the 2 and drops the 4. Without
    // detach the 4 takes cap to -2 and the army fails.
    if (cap - size < 0 && detach) {
        unit[u].snr = -1;
        return true;
    }
    cap -= size;
    return cap >= 0;
}

int ask(const char *question, int removable)
{
    return movequestion ? movequestion(question, removable) : MOVEQ_STAY;
}

}  // namespace

int maysneak(int cnr)
{
    fatalif(!goodcom(cnr), "maysneak: bad cnr");
    if (!goodunit(com[cnr].unr)) return 0;
    int cap = getitemfx(cnr, UFX_SNEAKCAP, 1);
    bool fits = members(cnr, [&](int u, bool) {
        if (getstealth(u) < 1) cap -= getsize(u);
        return cap >= 0;
    });
    return fits ? 1 : 0;
}

int watermove(int cnr, int detach)
{
    fatalif(!goodcom(cnr), "watermove: bad cnr");
    int body = com[cnr].unr;
    if (!goodunit(body) || getunitfx(body, UFX_NOSEA, 0) >= 100) return -1;
    int cap = getitemfx(cnr, UFX_WATERBREATHING, 1);
    // The commander's own bar on the sea is tested before this and holds even under the
    // enchantment; the squads' bars and the capacity are then not looked at.
    if (findench(EN_WATERWORLD, -1, -1) >= 0) return 1;
    int result = 1;
    members(cnr, [&](int u, bool isbody) {
        if (canswim(u)) return true;
        if (isbody) {
            cap -= getsize(u);
            if (cap < 0) result = -1;
            return cap >= 0;
        }
        // No capacity helps a squad unit barred from the sea, and detach does not remove it, so
        // the answer is 0 either way.
        if (getunitfx(u, UFX_NOSEA, 0) >= 100) {
            result = 0;
            return false;
        }
        if (!carry(u, cap, detach)) result = 0;
        return result == 1;
    });
    return result;
}

int landmove(int cnr, int detach)
{
    fatalif(!goodcom(cnr), "landmove: bad cnr");
    if (!goodunit(com[cnr].unr)) return -1;
    int cap = getitemfx(cnr, UFX_LANDCARRY, 1);
    int result = 1;
    members(cnr, [&](int u, bool isbody) {
        if (!(typeflags(u) & MF_AQUATIC)) return true;
        if (isbody) {
            // With this item effect an aquatic commander goes ashore for free; otherwise his size
            // is taken before his squads get any capacity.
            if (getitemfx(cnr, UFX_LEAVESEA, 1) > 0) return true;
            cap -= getsize(u);
            if (cap < 0) result = -1;
            return cap >= 0;
        }
        if (!carry(u, cap, detach)) result = 0;
        return result == 1;
    });
    return result;
}

namespace {

// flymove without its log lines; the capacity left in cap.
int flyfit(int cnr, int detach, int &cap)
{
    fatalif(!goodcom(cnr), "flymove: bad cnr");
    fatalif(!goodunit(com[cnr].unr), "flymove: bad u");
    cap = getitemfx(cnr, UFX_FLIGHT, 1);
    int result = 1;
    members(cnr, [&](int u, bool isbody) {
        if (typeflags(u) & MF_FLYING) return true;
        if (isbody) {
            if (bitset(unit[u].ben, 17)) return true;
            cap -= getsize(u);
            if (cap < 0) result = -1;
            return cap >= 0;
        }
        if (!carry(u, cap, detach)) result = 0;
        return result == 1;
    });
    return result;
}

void logflight(int cnr, int cap, int result)
{
    dbgprint("flymove %d %d\n", cnr, cap);
    if (result < 1) dbgprint("No flymove %d\n", cnr);
}

uint32_t flagsstamp = 0;  // of the open memo; 0 none
uint32_t flagsstamps = 0;
// An entry counts only while its stamp equals that of the open memo, so opening a new memo makes
// all earlier entries stale without clearing them.
struct keptflags {
    uint32_t stamp;
    int32_t unr, flags, cap, fly, slot;  // slot: fxitemslot as the asking left it
};
keptflags kept[MAXCOMS];

// The movement word; flightlines gets the log lines its flight report wrote.
int workflags(int cnr, int &cap, int &flight, long &flightlines)
{
    int mm = armymove(cnr);
    // The move has only the low byte of the word; 256 or more would spill into the flag bits.
    if (mm > 255) mm = 255;
    flight = flyfit(cnr, 0, cap);
    long before = dbgmessages;
    logflight(cnr, cap, flight);
    flightlines = dbgmessages - before;
    bool fly = flight > 0;
    // A flight capacity of 10 or more from items lifts a slow flying army to 3: move 2 with
    // capacity 12 becomes 3, while move 4 stays 4.
    if (fly && mm < 3 && getitemfx(cnr, UFX_FLIGHT, 1) >= 10) mm = 3;
    int f = mm;
    if (watermove(cnr, 0) > 0) f |= MOVE_SEA;
    if (landmove(cnr, 0) > 0) f |= MOVE_LAND;
    if (fly) f |= MOVE_FLY;
    if (unit[com[cnr].unr].owner == NATION_FLAGGED) f |= 0x800;
    uint32_t a = armyflags(cnr);
    if (a & MF_FORESTSURVIVAL) f |= MOVE_FOREST;
    if (a & MF_MOUNTAINSURVIVAL) f |= MOVE_MOUNTAIN;
    if (a & MF_WASTESURVIVAL) f |= MOVE_WASTE;
    if (a & MF_SWAMPSURVIVAL) f |= MOVE_SWAMP;
    return f;
}

}  // namespace

int flymove(int cnr, int detach)
{
    int cap;
    int result = flyfit(cnr, detach, cap);
    logflight(cnr, cap, result);
    return result;
}

moveflagsmemo::moveflagsmemo()
{
    // The counter has wrapped to 0, which means no memo. Old stamps could now match again, so they
    // are wiped and counting restarts at 1.
    if (++flagsstamps == 0) {
        for (keptflags &k : kept) k.stamp = 0;
        flagsstamps = 1;
    }
    flagsstamp = flagsstamps;
}
moveflagsmemo::~moveflagsmemo() { flagsstamp = 0; }

int moveflags(int cnr)
{
    int cap, flight;
    long flightlines;
    if (!flagsstamp) return workflags(cnr, cap, flight, flightlines);
    fatalif(!goodcom(cnr), "flymove: bad cnr");
    keptflags &k = kept[cnr];
    // The unit number is compared too, so a commander slot tied to another unit since is worked
    // out again. A repeated answer must leave the same traces as the first: the flight lines in
    // the log and the value of fxitemslot.
    if (k.stamp == flagsstamp && k.unr == com[cnr].unr) {
        logflight(cnr, k.cap, k.fly);
        fxitemslot = k.slot;
        return k.flags;
    }
    long before = dbgmessages;
    int f = workflags(cnr, cap, flight, flightlines);
    // Kept only when its flight lines are all it logged (and only then are
    // they the lines to give again).
    if (dbgmessages - before == flightlines) k = {flagsstamp, com[cnr].unr, f, cap, flight, fxitemslot};
    else k.stamp = 0;
    return f;
}

void dropimmobile(int cnr)
{
    if (!goodcom(cnr) || !goodunit(com[cnr].unr) || unit[com[cnr].unr].hp <= 0) return;
    forunitsin(unit[com[cnr].unr].lnr, [&](int u) {
        if (getmapmove(u) <= 0 && unit2leader(u) == cnr) unit[u].snr = -1;
    });
    fixcomsquads();
}

int mapmove(int cnr, int lnr)
{
    fatalif(!goodcom(cnr), "mapmove: bad cnr");
    int body = com[cnr].unr;
    fatalif(!goodunit(body), "mapmove: bad unr");
    if (typeflags(body) & MF_IMMOBILE) {
        dbgprint("com %d is immobile\n", cnr);
        return 0;
    }
    if (lnr <= 0) return 0;
    // Neither end may lie off the map: an army lost in time goes nowhere.
    int from = unit[body].lnr;
    if (lnr > nbrlands || lnr >= MAXLANDS || from < 1 || from > nbrlands) return 0;
    int removable = unit[body].home != HOME_MERCENARY;
    // Any answer but remove goes on with the army unchanged and leaves the verdict to the tests
    // below, which see the army without the units dropped here.
    if (armymove(cnr) < 1 && ask("This army is immobile", removable) == MOVEQ_REMOVE) dropimmobile(cnr);
    int water = watermove(cnr, 0);
    int ashore = landmove(cnr, 0);
    int boat = getitemfx(cnr, UFX_SAILING, 1) > 0;
    int fromsea = seaprov(from), tosea = seaprov(lnr);
    bool frozen = findench(EN_FROZENSEA, -1, -1) >= 0;
    if (fromsea != tosea && frozen) {
        dbgprint("sea is frozen\n");
        return 0;
    }
    // Only 0 can be mended by dropping squad units; -1 means the commander himself cannot go, so
    // nobody is asked.
    if (tosea && water == 0 && ask("This army cannot travel underwater", removable) == MOVEQ_REMOVE) {
        water = watermove(cnr, 1);
        fixcomsquads();
    }
    if (!tosea && ashore == 0 && ask("This army cannot travel above the surface", removable) == MOVEQ_REMOVE) {
        landmove(cnr, 1);
        fixcomsquads();
    }
    int ok = 0;
    // This comes after the detaching, so that the movement word describes the army as it now
    // stands.
    findpath(unit[body].owner, from, lnr, moveflags(cnr), &ok);
    dbgprint("from %d(sea%d) to %d(sea%d) (water%d boat%d)\n", from, fromsea, lnr, tosea, water, boat);
    // A ship is tried only when no path was found and the goal is land, with neither a frozen sea
    // nor the storm in force.
    if (!ok && boat && !tosea && !frozen && findench(EN_STORM, -1, -1) < 0) ok = boatmove(cnr, from, lnr);
    return ok;
}
