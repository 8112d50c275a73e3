/*
 * Gives each nation that takes part its place in the world. setupnation handles one nation in a
 * fixed order: findstart picks a province, setcapital takes it over, makegod supplies the god, and
 * fort, army and sites then build on that capital. extraprovinces, startgoods and checkgods run
 * over many kingdoms in one call and read the capital or the god's commander that setupnation
 * stored in kingdom, so they come after it. A refusal counted in unitsrefused ends the program at
 * the next check for room.
 */
#include "world/newgame/nations.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/nation.h"
#include "core/content/spellbook.h"
#include "core/files/newlords.h"
#include "core/rules/building.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/rules/population.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/rules/landquery.h"
#include "core/state/progress.h"
#include "core/state/messages.h"
#include "world/gods/cost.h"
#include "world/gods/random.h"
#include "world/maps/mapinfo.h"
#include "world/newgame/cng.h"
#include "world/newgame/godpaths.h"
#include "world/newgame/startland.h"
#include "core/state/unittable.h"

constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr int CAPITALDEFENCE = 25;
constexpr int IMPRISONED = -7;   // the province of a god not yet awake
constexpr int REDUCEDGOD = 244;  // the form a cheating god is reduced to
constexpr uint16_t LANDAUTOTAX = 0x10;

// Open and closed kingdoms (controller 0 and 3) get nothing from the loops that ask this.
static bool playing(int k) { return kingdom[k].controller == 1 || kingdom[k].controller == 2; }

// The next unit and commander cannot be made: the table is full, most
// likely of a large map's independents.
static void outofunits()
{
    fatal("The unit table is full: the world needs more than its 100000 units and 6000 commanders. "
          "Lower the independents' strength (--indepstr) or use a smaller map.");
}

// A refusal from any earlier step still counts here, which is why startarmy can carry on past a
// commander that was not made.
void checkroom()
{
    if (unitsrefused > 0) outofunits();
}

// Room for the next god: its maker ends the program without naming why.
static void needroom()
{
    if (unitsrefused > 0 || !unitroom() || !comroom()) outofunits();
}

// killand goes first, so that nothing it does to the province can undo the values set here. Fort 1
// and its walls are provisional, as setupfort replaces both, and the scales stay 0 until
// startgoods copies the god's.
static void setcapital(int k, int v)
{
    dbgprint("nation %d  start land %d, geo.spec %d\n", k, v, int(geo[v].spec));
    killand(v);
    landrec &l = land[v];
    l.owner = l.castle = int8_t(k);
    for (int s : {SC_ORDER, SC_PROD, SC_HEAT, SC_GROWTH}) l.scale[s] = 0;
    if (!mapinfo.nohomelandnames) strcpyn(l.name, nation[k].name, sizeof l.name);
    l.sovnation = int8_t(k);
    l.sovstr = 1;
    l.defence = l.fortdef = CAPITALDEFENCE;
    l.fort = 1;
    l.walls = fort[1].def;
    l.lab = 1;
    l.temple = 1;
    l.flags |= LANDAUTOTAX;
    kingdom[k].capital = int16_t(v);
    capitalpop(v);
}

// Returns the god's commander number. A human's god is read into the slots just behind the highest
// used ones, for example commander 41 and unit 301 when highestcom is 40 and highestunit 300. A
// computer's god comes from randgod, with a budget that follows the AI level.
static int makegod(int k, const char *gname, int net)
{
    needroom();
    if (kingdom[k].controller == 1) {
        dbgprint("Load user created god (net %d)\n", net);
        unitcheck(dbglevel);
        int c = highestcom + 1, u = highestunit + 1;
        if (c >= MAXCOMS || u >= MAXUNITS) outofunits();
        if (lnl(gname, k, c, u, nationpass[k], -1) < 0) {
            char msg[200];
            snprintf(msg, sizeof msg, "There is no god for %s in the game's files", nation[k].name);
            fatal(msg);
        }
        // The reader leaves the table counts alone; the god's slots are in
        // use from now on.
        if (u > highestunit) highestunit = u;
        if (c > highestcom) highestcom = c;
        return c;
    }
    dbgprint("Creating random god player %d level %d\n", k, kingdom[k].ailevel);
    return randgod(k, randgodbudget(kingdom[k].ailevel));
}

// Ties commander c, as makegod returned it, to nation k. king_cnr is how checkgods finds the god
// again, and it is stored before copygodpaths, which is given only the kingdom's number.
static void setupgod(int k, int c, int v)
{
    int u = com[c].unr;
    unitrec &g = unit[u];
    g.ben2 |= BEN2_GOD;
    strcpyn(kingdom[k].godname, com[c].name, sizeof kingdom[k].godname);
    g.lnr = int16_t(v);
    g.owner = int8_t(k);
    int age = 275 + rnd(50);
    // An age above the first draw is kept; otherwise a second, separate draw of 275 or more
    // replaces it.
    if (g.age <= age) g.age = int16_t(275 + rnd(50));
    kingdom[k].scores[11] = 1;
    kingdom[k].prophet = -1;
    kingdom[k].king_cnr = int16_t(c);
    copygodpaths(k);
    // A god with an awakening still to come does not stay in the capital: the province set above
    // gives way to IMPRISONED and the hit points go to 0.
    if (k < 80 && sovrant[k].awake > 0) {
        dbgprint("God %d prison %d\n", k, int(sovrant[k].awake));
        g.lnr = IMPRISONED;
        g.hp = 0;
    }
}

// Replaces the provisional fort of setcapital with the nation's own type and empties the four site
// slots, so startsites has to run after it. The first slot is marked found even while it holds no
// site.
static void setupfort(int k, int v)
{
    dbgprint("Init fort\n");
    unitcheck(dbglevel);
    int t = forttype(k, -1);
    if (t < 0 || t >= MAXFORT) fatal("cng: bad fort type");
    land[v].fort = int8_t(t);
    land[v].walls = fort[t].def;
    cspellbook(k);
    for (int i = 0; i < 4; i++) land[v].site[i] = land[v].sitefound[i] = 0;
    land[v].sitefound[0] = 1;
}

// A commander of the type in the capital, with up to two squads.
static int armycom(int k, int v, int type, int t1, int n1, int t2, int n2)
{
    int c = newcom(type, k);
    if (c < 0) return -1;
    unit[com[c].unr].lnr = unit[com[c].unr].home = int16_t(v);
    // The slot number moves on only when a squad was made, so the commander's squads stay packed
    // from the front: with no first type, the second type's squad lands in sqd[0].
    int slot = 0;
    for (auto [t, n] : {std::pair{t1, n1}, std::pair{t2, n2}}) {
        if (t <= 0) continue;
        int sqd = newsquad(k);
        if (sqd < 0) continue;
        addunits(t, k, n, v, sqd);
        com[c].sqd[slot++] = sqd;
    }
    return c;
}

// The nation's effects name the commander, two unit types and their numbers; a number not above 0
// becomes 20. A nation without a start commander gets the two fixed commanders instead, the first
// with two squads of 10.
static void startarmy(int k, int v)
{
    dbgprint("populate kingdom %d\n", k);
    unitcheck(dbglevel);
    int sc = nationfx(k, LFX_STARTCOM);
    if (sc > 0) {
        int n1 = nationfx(k, LFX_STARTUNITNBRS1), n2 = nationfx(k, LFX_STARTUNITNBRS2);
        armycom(k, v, sc, nationfx(k, LFX_STARTUNITTYPE1), n1 > 0 ? n1 : 20, nationfx(k, LFX_STARTUNITTYPE2),
                n2 > 0 ? n2 : 20);
        int scout = nationfx(k, LFX_STARTSCOUT);
        if (scout > 0) armycom(k, v, scout, 0, 0, 0, 0);
    } else {
        armycom(k, v, 148, 221, 10, 218, 10);
        armycom(k, v, 427, 0, 0, 0, 0);
    }
}

// Walks the nation's effects in table order up to the first empty id and gives each start site the
// next slot, four at most. Only the slots it fills are written; the others keep what setupfort
// left.
static void startsites(int k, int v)
{
    dbgprint("start sites for player %d\n", k);
    const nationrow &r = nation[k];
    int slot = 0;
    for (int i = 0; i < NATFX && r.fxid[i] != 0 && slot < 4; i++) {
        int s = -1;
        if (r.fxid[i] == LFX_STARTSITE) s = r.fxval[i];
        // The site number rises with the gold setting: a value of 30 gives site 30 while goldmult
        // is below 100, 31 from 100 and 32 from 200.
        if (r.fxid[i] == LFX_STARTSITEBONUS)
            s = r.fxval[i] + (gameinfo.goldmult >= 200 ? 2 : gameinfo.goldmult >= 100 ? 1 : 0);
        if (s < 0) continue;
        land[v].site[slot] = int16_t(s);
        land[v].sitefound[slot] = 1;
        slot++;
    }
    dbgprint("Populate done\n");
    unitcheck(dbglevel);
}

// findstart only picks the province; setcapital makes it owned. A nation must therefore be set up
// completely before the next one searches, or the next could not see that the province is taken.
void setupnation(int k, const char *gname, int net)
{
    dbgprint("Setup nation %d\n", k);
    // The kingdoms past the nation table are no people of their own.
    if (k < 0 || k >= MAXNATION) fatal("cng: bad nation");
    unitcheck(dbglevel);
    if (highestunit > MAXUNITS - 1) fatal("cng99: bad highestunit");
    newgamestage("start");
    int v = findstart(k);
    newgamestage("nation");
    setcapital(k, v);
    newgamestage("god");
    int c = makegod(k, gname, net);
    newgamestage("nation");
    setupgod(k, c, v);
    setupfort(k, v);
    startarmy(k, v);
    // The low three bits of flags hold a count from 0 to 7. At 7 it is left alone, since one more
    // would carry into the next bit and turn the count to 0. A count above 0 also keeps
    // extraprovinces from taking a province.
    if ((gameinfo.options & OPT_CAPITALVP) && (gameinfo.victorycond == 1 || gameinfo.victorycond == 5) &&
        (land[v].flags & 7) != 7)
        land[v].flags = int16_t(land[v].flags + 1);
    startsites(k, v);
    checkroom();
}

// The capital is the first province, so startprovs 3 means two rounds. The nations take turns
// within a round, so none gathers its whole share before the others have had a chance.
void extraprovinces()
{
    for (int r = 2; r <= gameinfo.startprovs; r++)
        for (int k = 0; k < MAXKINGDOMS; k++) {
            if (!playing(k)) continue;
            progress("");
            int cap = kingdom[k].capital, at = cap;
            bool uw = isuwnation(k);
            // The walk passes through the nation's own land and starts again at the capital when
            // it meets another nation, sea that the nation cannot use, or a province with a count
            // in its low flag bits. After 1000 steps without a free province the nation goes
            // without one in this round.
            for (int step = 0; step < 1000; step++) {
                int v = randnbr(at);
                if (v <= 0) v = cap;
                const landrec &l = land[v];
                bool other = l.owner >= 0 && l.owner < 80 && l.owner != INDEPENDENTS && l.owner != k;
                if (other || ((geo[v].spec & GEO_SEA) && !uw) || (l.flags & 7)) {
                    at = cap;
                    continue;
                }
                if (l.owner == INDEPENDENTS || l.owner < 0) {
                    killand(v);
                    land[v].owner = land[v].castle = int8_t(k);
                    land[v].defence = land[v].fortdef = int8_t(roll(10));
                    land[v].flags |= LANDAUTOTAX;
                    break;
                }
                at = v;
            }
        }
}

// goldmult is a percentage: 100 gives 200 + 200 = 400 gold, 150 gives 500, and 0 still leaves 200.
// Gold is set outright, while the gem income is added to what the treasury already holds.
void startgoods()
{
    for (int k = 0; k < MAXKINGDOMS; k++) {
        if (!playing(k)) continue;
        int cap = kingdom[k].capital;
        if (k < MAXNATIONS && cap > 0)
            for (int s = 0; s < NSCALES; s++) land[cap].scale[s] = sovrant[k].scale[s];
        kingdom[k].gold = 200 + gameinfo.goldmult * 200 / 100;
        for (int p = 0; p < 8; p++) kingdom[k].treasury[p] = int16_t(kingdom[k].treasury[p] + visinc(k, p));
        for (const char *story : {"start story 1", "start story 2"}) {
            int m = newmsg(-1, k, MSG_PLAIN, 0);
            t2msg(m, "%s", descr[getdscr("%s", story)]);
        }
    }
}

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// A nonzero result of fg marks a human's god as too strong. The letter goes to each nation number
// below MAXNATIONS, playing or not. The god loses its paths both in the commander and in the
// kingdom's copy, which have to agree. startgoods copies the scales to the capital, so scales
// clamped after it has run do not reach the land.
void checkgods()
{
    if (gameinfo.options & OPT_NOCHEATCHECK) return;
    for (int k = 0; k < MAXNATIONS; k++) {
        if (kingdom[k].controller != 1 || !fg(k, -1)) continue;
        for (int n = 0; n < MAXNATIONS; n++) {
            int m = newmsg(-1, n, MSG_PLAIN, 0);
            t2msg(m,
                  "%s has cheated\n\n%s has a God that is too powerful considering the current Sovrants 3 rules. "
                  "This might be caused by cheating or by using the wrong mod when designing the God. The "
                  "offending God has been reduced in power.",
                  nation[k].name, nation[k].name);
        }
        int c = kingdom[k].king_cnr;
        if (c < 0 || c >= MAXCOMS) fatal("cng: bad c");
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) fatal("cng: bad u");
        for (int p = 0; p < 8; p++) com[c].paths[p] = kingdom[k].godpaths[p] = 0;
        unit[u].type = REDUCEDGOD;
        // What the designer cannot make is taken back as well: the scales
        // and the awakening the file claimed.
        for (int8_t &s : sovrant[k].scale) s = int8_t(clamp(s, -3, 3));
        sovrant[k].awake = clamp(sovrant[k].awake, 0, 2);
    }
}
