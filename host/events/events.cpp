/*
 * Runs the random events phase and decides which events strike where. luck first carries out the
 * events called by rituals, then makes the nations' rolls, then those of units with an event aura.
 * A roll settles the kind of event; tryevents draws rows of that kind until validevent accepts
 * one, and happen passes it to processevent. Three things opened by luck last the whole phase: the
 * province index, the count of living units by type, and the unit-making run. Events change units,
 * so the first two are refreshed when stale, and the run is interrupted for events that free
 * units.
 */
#include "host/events/events.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ai/predicates.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/event.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/mods/general.h"
#include "core/rules/building.h"
#include "core/rules/create.h"
#include "core/rules/getters.h"
#include "core/rules/landquery.h"
#include "core/rules/unitfx.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "host/orders/movement.h"

spelleventrec spellevents[MAXSPELLEVENTS];
int hghspellevent = -1;

namespace {

constexpr int INDEPENDENTS = 25;
constexpr int NATIONSPAN = 85;  // nations an event row may name: 0..84

// While the phase runs, the living units of each type are counted once
// and counted again only after an event has happened.
struct typecounts {
    // open means the phase is running and the counts may be used; fresh means n still matches the
    // unit table.
    bool open = false, fresh = false;
    int32_t n[MAXMONSTER];
};
typecounts alive;

struct typecountscope {
    typecountscope() { alive.open = true, alive.fresh = false; }
    ~typecountscope() { alive.open = false; }
};

// A type outside the monster table counts as not alive. Outside the phase the unit table is
// searched directly, since nothing would then mark old counts as stale.
bool nonealive(int type)
{
    if (type < 0 || type >= MAXMONSTER) return true;
    if (!alive.open) {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (unit[u].hp > 0 && unit[u].type == type) return false;
        return true;
    }
    if (!alive.fresh) {
        memset(alive.n, 0, sizeof alive.n);
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (unit[u].hp > 0 && unit[u].type >= 0 && unit[u].type < MAXMONSTER) alive.n[unit[u].type]++;
        alive.fresh = true;
    }
    return alive.n[type] == 0;
}

// The province lists of an open index, made again when units were made or
// moved since.
void freshlists()
{
    if (staleindexopen()) reindexunits();
}

int unitsof(int lnr, int nation)
{
    freshlists();
    int n = 0;
    forunitsin(lnr, [&](int u) { n += unit[u].owner == nation; });
    return n;
}

// Sovereignty held by a nation other than the province's owner does not count, however strong.
bool ownsovrant(const landrec &l, int strength) { return l.sovnation == l.owner && l.sovstr >= strength; }

// v chooses the sense: 0 requires the terrain to be absent, any other value requires it to be
// present.
bool terrain(int lnr, uint32_t bit, int v) { return ((geo[lnr].spec & bit) != 0) == (v != 0); }

// One requirement at a time is judged here; most codes compare with v, while those for terrain,
// fort and commander use it as a yes or no.
bool meets(int lnr, int code, int v)
{
    const landrec &l = land[lnr];
    int owner = l.owner;
    bool sea = (geo[lnr].spec & GEO_SEA) != 0;
    switch (code) {
    case EVQ_LAB: return l.lab == v;
    case EVQ_POPULATION: return l.pop >= v;
    case EVQ_COAST: return lic(lnr) == v;
    case EVQ_MINUNREST: return l.unrest >= v;
    case EVQ_TEMPLE: return l.temple == v;
    case EVQ_LAND: return v == 0 ? sea : !sea;
    case EVQ_MAXUNREST: return l.unrest <= v;
    case EVQ_MAXUNITS: return unitsof(lnr, owner) <= v;
    case EVQ_GEM: return owner >= 0 && owner < NATIONSPAN && v >= 0 && v < 9 && kingdom[owner].treasury[v] > 0;
    case EVQ_COMMANDER: return (randcom(lnr, owner, 1) >= 0) == (v > 0);
    case EVQ_SOVRANT: return ownsovrant(l, v);
    case EVQ_MOUNTAIN: return terrain(lnr, GEO_MOUNTAIN, v);
    case EVQ_FOREST: return terrain(lnr, GEO_FOREST, v);
    case EVQ_FORT: return (l.fort != 0) == (v != 0);
    // Fails only when the owner itself holds more than v; strong sovereignty of another nation
    // passes.
    case EVQ_SOVRANTATMOST: return !(l.sovstr > v && l.sovnation == owner);
    case EVQ_NATIVEOWNER: return isuwnation(owner) ? sea : !sea;
    case EVQ_NATION:
        fatalif(v < 0 || v >= NATIONSPAN, "bad req_nation");
        return kingdom[v].controller > 0;
    case EVQ_HASSOVRANT:
        if (v == 1) return ownsovrant(l, 1);
        if (v == 0) return !ownsovrant(l, 1);
        // Values other than 0 and 1 make no demand.
        return true;
    case EVQ_TURN: return curturn >= v;
    case EVQ_FULLOWNER:
        fatalif(v < 0 || v >= NATIONSPAN, "bad req_fullowner");
        return owner == v && l.castle == v && l.sovnation == v && l.sovstr >= 1;
    case EVQ_NONEALIVE: return nonealive(v);
    case EVQ_SWAMP: return terrain(lnr, GEO_SWAMP, v);
    case EVQ_WASTE: return terrain(lnr, GEO_WASTE, v);
    // The lists are brought up to date before mc is asked, since an earlier event may have made or
    // moved units.
    case EVQ_PRESENT: freshlists(); return mc(v, lnr, -1, 1) >= 1;
    case EVQ_SEASON: return getseason() == v;
    case EVQ_NOTSEASON: return getseason() != v;
    case EVQ_FREESITES: {
        int empty = 0;
        for (int16_t s : l.site) empty += s <= 0;
        return empty >= v;
    }
    case EVQ_FRESHWATER: return terrain(lnr, GEO_FRESHWATER, v);
    case EVQ_ERA: return gameinfo.era == v;
    case EVQ_NOTERA: return gameinfo.era != v;
    default: break;
    }
    if (code >= EVQ_SCALEMIN && code < EVQ_SCALEMIN + 5) return l.scale[code - EVQ_SCALEMIN] >= v;
    // The value is negated: EVQ_SCALEMAX + 1 with v = 2 needs scale[1] at -2 or below.
    if (code >= EVQ_SCALEMAX && code < EVQ_SCALEMAX + 5) return l.scale[code - EVQ_SCALEMAX] <= -v;
    // An unknown requirement code counts as met.
    return true;
}

// The phase makes its units in one run (beginunitrun), which spares a look
// over the whole unit table for every unit and squad made; an event that
// kills or stages a fight frees slots and squads, so the run stops for it.
struct makingrun {
    makingrun() { beginunitrun(); }
    ~makingrun() { endunitrun(); }
    makingrun(const makingrun &) = delete;
    makingrun &operator=(const makingrun &) = delete;
};

// Must name every effect by which processevent can kill units or stage a battle; an effect of that
// sort missing here would run inside the making run.
bool freesunits(int evt)
{
    const eventrow &e = event[evt];
    for (int i = 0; i < EVENTEFFS && e.eff[i] > 0; i++)
        if (e.eff[i] == EVE_ATTACK || e.eff[i] == EVE_SLAY) return true;
    return false;
}

void happen(int lnr, int evt)
{
    // The range is tested first because freesunits reads the row; a bad number falls through to
    // processevent, which reports it as fatal.
    if (evt >= 0 && evt < MAXEVENT && freesunits(evt)) {
        endunitrun();
        processevent(lnr, evt);
        beginunitrun();
    } else {
        processevent(lnr, evt);
    }
    // The event may have made or killed units, so the next nonealive counts again.
    alive.fresh = false;
}

// Up to 100 draws of the kind; the first event the province meets happens.
void tryevents(int lnr, int kind)
{
    // Rows are drawn with replacement, so the same one may be refused several times; after 100
    // refusals nothing happens.
    for (int i = 0; i < 100; i++) {
        int e = randomevent(kind);
        if (e < 0) return;
        if (validevent(lnr, e)) {
            happen(lnr, e);
            return;
        }
    }
}

// The sum of the bad-luck charms the nation's units in the province carry.
int aversion(int lnr, int nation)
{
    freshlists();
    int v = 0;
    forunitsin(lnr, [&](int u) {
        if (unit[u].owner == nation) v += getunitfx(u, UFX_LUCKCHARM, 1);
    });
    return v;
}

void nationroll(int nation, int roll)
{
    if (rnd(100) >= luckchance(nation, roll)) return;
    int lnr = randland(nation);
    if (lnr < 1) return;
    const landrec &l = land[lnr];
    // With a luck scale of -2 and a misfortune of 5, f is -10 and a good event comes up 60 times
    // in 100; a scale of 2 gives 40.
    int f = l.scale[SC_LUCK] * generalvals.misfortune;
    // Where the nation is not sovereign, a negative f, which favours good events, is dropped,
    // while a positive one still counts.
    if (l.sovnation != nation && f < 0) f = 0;
    int kind;
    if (rnd(100) < 50 - f) {
        kind = rnd(100) < generalvals.eventisrare ? EVK_RAREGOOD : EVK_GOOD;
    } else {
        kind = rnd(100) < generalvals.eventisrare ? EVK_RAREBAD : EVK_BAD;
        // Only bad events can be averted; charms adding up to 100 or more stop them all.
        if (rnd(100) < aversion(lnr, nation)) return;
    }
    tryevents(lnr, kind);
}

}  // namespace

int luckchance(int nation, int roll)
{
    int p = nofprovs(nation);
    int c;
    if (nation == INDEPENDENTS) {
        c = p + 2;
    } else {
        // roll must be 0..3. With 6 provinces the four bases are 15, 20, 14 and 8.
        const int base[4] = {15, 3 * p + 2, 2 * p + 2, p + 2};
        c = base[roll];
        int cap = kingdom[nation].capital;
        if (cap >= 1 && cap <= nbrlands && cap < MAXLANDS)
            c += land[cap].scale[SC_ORDER] * generalvals.turmoilevents +
                 std::abs(land[cap].scale[SC_LUCK]) * generalvals.luckevents;
        c = std::max(c, 3);
        // The limit by turn comes after the floor of 3, so it wins: a chance of 20 on turn 3 is
        // cut to 15. Rarity then divides what is left.
        c = std::min(c, 5 * curturn);
        c /= std::max<int>(gameinfo.eventrarity, 1);
    }
    return roll == 3 ? c / 2 : c;
}

int randomevent(int kind)
{
    // One pass counts the rows of the kind and a second walks to the one picked: if rows 4, 9 and
    // 12 match and pick is 1, row 9 is returned.
    int n = 0;
    for (int e = 0; e < MAXEVENT && event[e].kind != EVK_END; e++) n += event[e].kind == kind;
    if (n == 0) return -1;
    int pick = rnd(n);
    for (int e = 0; e < MAXEVENT && event[e].kind != EVK_END; e++)
        if (event[e].kind == kind && pick-- == 0) {
            dbgprint("  random event %d\n", e);
            return e;
        }
    fatal("randomevent");
    return -1;
}

int validevent(int lnr, int evt)
{
    fatalif(lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS, "validevent: bad lnr");
    fatalif(evt < 0 || evt >= MAXEVENT, "validevent: bad evtnr");
    dbgprint("  checking if event %d is valid\n", evt);
    // Provinces with fewer than 10 people have no drawn events, whatever the row asks.
    if (land[lnr].pop < 10) return 0;
    const eventrow &e = event[evt];
    for (int i = 0; i < EVENTREQS && e.req[i] > 0; i++)
        if (!meets(lnr, e.req[i], e.reqval[i])) return 0;
    return 1;
}

int eventforspell(int id)
{
    for (int e = 0; e < MAXEVENT && event[e].kind != EVK_END; e++)
        for (int i = 0; i < EVENTEFFS && event[e].eff[i] > 0; i++)
            if (event[e].eff[i] == EVE_RITUAL && event[e].effval[i] == id) return e;
    return -1;
}

int nofprovs(int nation)
{
    int n = 0;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) n += land[l].owner == nation;
    return n;
}

void luck()
{
    dbgprint("host: luck\n");
    // These three are destroyed in reverse order at the end of luck: the making run ends first,
    // then the counts close, then the index.
    unitindexscope index;
    typecountscope counts;
    makingrun run;
    for (int i = 0; i <= hghspellevent && i < MAXSPELLEVENTS; i++) {
        int e = eventforspell(spellevents[i].event);
        // Row 0 is refused along with -1, so an event meant for a ritual cannot be the first row
        // of the table.
        if (e <= 0) {
            dbgprint("  unknown spell event id %d\n", spellevents[i].event);
            dbgprint("***** Warning: luck: unkwn evt id (the event is skipped)\n");
            continue;
        }
        // Ritual events go straight to happen: the requirements in the row are not checked.
        happen(spellevents[i].lnr, e);
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        if (n == 23 || n == 24 || kingdom[n].controller < 1) continue;
        for (int r = 0; r < 4; r++) nationroll(n, r);
    }
    // highestunit is read afresh on each step, so units that events add further up the table get
    // their turn as well.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr < 1 || r.lnr > nbrlands) continue;
        int a = getunitfx(u, UFX_EVENTAURA, 1);  // summed: a bad aura is negative
        // The size of the aura is the chance and its sign the kind: -30 gives a bad event 30 times
        // in 100, and 0 never gives one.
        if (rnd(100) >= std::abs(a)) continue;
        int kind = rnd(100) < generalvals.eventisrare ? EVK_RAREGOOD : EVK_GOOD;
        // Negating the kind relies on each bad kind being numbered as the negative of its good
        // one.
        tryevents(r.lnr, a < 0 ? -kind : kind);
    }
}
