#include "battle/setup/driver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/rules/ammo.h"
#include "battle/setup/autodefence.h"
#include "battle/setup/battlemap.h"
#include "gfx/particles/particles.h"
#include "battle/damage/battlespr.h"
#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/record/checksum.h"
#include "battle/spells/coverage.h"
#include "battle/setup/grid.h"
#include "battle/round/missiles.h"
#include "battle/round/newround.h"
#include "battle/round/orders.h"
#include "battle/record/soundq.h"
#include "core/rules/squads.h"
#include "battle/round/targeting.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/fort.h"
#include "core/content/monster.h"
#include "core/content/spellbook.h"
#include "core/rules/equip.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/battlemsg/battlemsg.h"
#include "gfx/scenery/scenery.h"
#include "core/state/progress.h"
#include "battle/damage/shapes.h"
#include "battle/view/btlview.h"

constexpr int SPECIALSIDE = 24;
constexpr int MAXSTEPS = 100;
constexpr int EN_CAVEDARK = 77;
constexpr int EN_INFERNO = 6;
constexpr int EN_COCYTOS = 9;

void btlreset()
{
    ammomemo memo;
    // Most slots below the highest unit are empty, and the reset of an empty
    // record without a commander depends on the record alone: a slot that
    // holds the same bytes as the last empty one reset gets its result.
    unitrec emptyin{}, emptyout{};
    bool emptyknown = false;
    for (int n = 0; n <= highestunit && n < MAXUNITS; n++) {
        unitrec &u = unit[n];
        bool empty = u.hp <= 0 && u.cnr < 0;
        if (empty && emptyknown && memcmp(&u, &emptyin, sizeof u) == 0) {
            u = emptyout;
            continue;
        }
        if (empty) emptyin = u;
        if (!(u.order == ORD_GUARD && u.owner >= 80)) u.order = 0;
        u.fatigue = u.morbns = u.mprob = u.ap = 0;
        u.atk = u.facing = 0;
        u.a2 = u.a3 = 0;
        u.x = u.y = -1;
        if (u.type >= 0 && u.type < MAXMONSTER) fullammo(n, memo);
        u.psn = u.animkind = u.acted = u.path = 0;
        u.animtime = 0;
        clrbtlfx(n);
        if (empty) {
            emptyout = u;
            emptyknown = true;
        }
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        com[c].spellpos = 0;
        int b = com[c].unr;
        if (b >= 0 && b < MAXUNITS && unit[b].hp > 0) getiba(c);
    }
}

// Every table of the battle back to empty, beyond the part the last battle
// used too, so that nothing of an earlier battle can reach this one.
static void clearbattletables()
{
    clearsqdsizes();
    bgclearall();
    memset(walldef, 0, sizeof walldef);
    hghwalldef = -1;
    memset(btlstate.shape, 0, sizeof btlstate.shape);
    btlstate.hghshape = -1;
    spiralreset();
    squadcomreset();
    clearmissiles();
    clearbattlespr();
    clearsoundq();
    clearbattlemsg();
    if (btlview.reset) btlview.reset();
}

void initbtl(int lnr, int defender, int attacker, int castlemode, int spare1, int spare2)
{
    btlreset();
    if (dbglevel >= 1) dbgprint1("initbattle lnr%d (check=%d)\n", lnr, btlchecksum());
    fatalif(lnr < 0 || lnr >= MAXLANDS, "initbtl: bad lnr");

    btlstaterec &b = btlstate;
    leftplayer = attacker;
    rightplayer = defender;
    b.spare[0] = (int16_t)spare1;
    b.spare[1] = (int16_t)spare2;
    clearbattletables();
    b.turn = 0;
    batland = lnr;
    btlunitsinit(lnr);
    squadindexbuild();
    b.watching = 0;
    b.avenger[0] = b.avenger[1] = 0;
    b.stepcount = 0;
    b.speed = 100;
    b.starthp[0] = b.starthp[1] = 0;

    if (land[lnr].owner != INDEPS && land[lnr].owner == defender && castlemode != 1) autodefence(lnr);

    terrshape();
    resetaicache();
    bgsetup(castlemode);
    if (dbglevel >= 2)
        dbgprint2("initbattle END lnr%d (check=%d) size %dx%d\n", lnr, btlchecksum(), bgsize.w, bgsize.h);
}

void setupbtl(int lnr, int defender, int attacker)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "setupbtl: bad lnr");
    cms(defender);
    cms(attacker);
    css(defender);
    css(attacker);
    deployunits(defender, lnr, 1);
    deployunits(attacker, lnr, 0);
    newround(attacker, 1, 0);
    newround(defender, 1, 0);
    prebtlspells(defender, 0);
    prebtlspells(attacker, 0);
    if (dbglevel >= 1) dbgprint1("setupsquads end (check=%d)\n", btlchecksum());
}

namespace {

// The walk of a step over the units of one side: the battle's units in
// number order, as a walk of the whole list, less those of other sides and
// those dead or gone from the province. They are set aside only while
// btlsidegen says that no unit has changed hands and none has been listed
// or made since: such a unit is never ready, a dead one lives again only by
// being made anew (a death that leaves another being is worked out within
// the blow that kills, and nothing strikes, heals or changes the dead), and
// one that joins the side or the battle makes the walk look again from the
// unit it stands on, as the walk of the list would.
struct sidewalk {
    int side;
    uint32_t gen = 0;
    bool built = false;
    std::vector<int> mine;

    void build()
    {
        mine.clear();
        for (int u : battleunits()) {
            const unitrec &r = unit[u];
            if (r.owner == side && r.hp > 0 && r.lnr == batland) mine.push_back(u);
        }
        gen = btlsidegen;
        built = true;
    }
    template <class F>
    void each(F f)
    {
        if (side == -1) {
            for (int u : battleunits()) f(u);
            return;
        }
        if (!built || gen != btlsidegen) build();
        for (size_t i = 0; i < mine.size();) {
            int u = mine[i];
            f(u);
            if (gen == btlsidegen) {
                i++;
                continue;
            }
            build();
            i = size_t(std::upper_bound(mine.begin(), mine.end(), u) - mine.begin());
        }
    }
};

}  // namespace

void dosteps(int side)
{
    clearmissiles();
    btlstaterec &b = btlstate;
    b.stepcount = 0;
    auto ready = [side](int u) {
        const unitrec &r = unit[u];
        return r.lnr == batland && r.hp > 0 && r.ap > 0 && r.fatigue < 100 && (side == -1 || r.owner == side);
    };
    // Only a step marks units as having acted, and each step clears its
    // marks again: the units it marked are kept to be cleared, rather than
    // walking the whole battle a third time.
    std::vector<int> acted;
    acted.reserve(btlnlist);
    sidewalk walk{side};
    // A fast-forwarded view redraws only as often as its frames come.
    auto redraw = [&b] {
        if (b.speed <= 100) drawbattle();
        else battletick();
    };
    while (b.stepcount < MAXSTEPS) {
        uint32_t t0 = viewclock();
        bool did = false;
        // The moving and attacking units go first.
        walk.each([&](int u) {
            if (!ready(u) || (unit[u].order != ORD_ATTACK && unit[u].order != ORD_MOVE)) return;
            if (exeord(u)) did = true;
            unit[u].acted = 1;
            acted.push_back(u);
        });
        if (did) redraw();
        battletick();
        walk.each([&](int u) {
            if (!ready(u) || unit[u].acted) return;
            if (exeord(u)) did = true;
            unit[u].acted = 1;
            acted.push_back(u);
        });
        bool flew = animmissiles();
        if (flew || did) {
            viewwait(t0, 10000 / b.speed);
            redraw();
        }
        if (!flew && !did) b.stepcount = 999;
        for (int u : acted) unit[u].acted = 0;
        acted.clear();
        b.stepcount++;
    }
    drawbattle();
}

void removecorpses()
{
    for (int x = 0; x < bgsize.w; x++)
        for (int y = 0; y < bgsize.h; y++) {
            int32_t *sq = bg[x][y];
            if (sq[0] < 0 || unit[sq[0]].hp >= 1) continue;
            dbgprint2("********** Warning: removed corpse %d from battleground\n", sq[0]);
            squareremove(sq[0], x, y);
        }
}

int btlwinner()
{
    if (bgsize.w < 1) return -2;
    int cand = -1;
    for (int x = 0; x < bgsize.w; x++)
        for (int y = 0; y < bgsize.h; y++) {
            int u = bg[x][y][0];
            if (u < 0) continue;
            if (btlstate.endcondition == 1 && unit[u].fatigue >= 100) continue;
            if (cand < 0) cand = unit[u].owner;
            else if (unit[u].owner != cand) return -1;
        }
    return cand < 0 ? -2 : cand;
}

void choosebattlemap(int showland, char *name, int size)
{
    const landrec &l = land[batland];
    uint32_t spec = geo[batland].spec;
    int fk = btlstate.fortkind;
    const char *fortmap = fk > 0 && fk < MAXFORT && fort[fk].mapfile && fort[fk].mapfile[0] ? fort[fk].mapfile : nullptr;
    btlstate.voidbattle = 0;
    btlstate.cave = 0;
    if (spec & GEO_SEA) {
        snprintf(name, size, "%s", fk > 0 ? (fortmap ? fortmap : "kelpcit.d3m") : "sea.d3m");
    } else if (fk > 0) {
        snprintf(name, size, "%s", fortmap ? fortmap : "hillfort.d3m");
    } else if (strncmp(l.name, "The Arena", 9) == 0) {
        snprintf(name, size, "arena.d3m");
    } else if (strcmp(l.name, "The Void") == 0) {
        snprintf(name, size, "plain1.d3m");
        btlstate.voidbattle = 1;
    } else if (strcmp(l.name, "Inferno") == 0 || strcmp(l.name, "Cocytos") == 0) {
        snprintf(name, size, "plain1.d3m");
    } else if (spec & GEO_CAVE) {
        snprintf(name, size, "cave3.d3m");
        btlstate.cave = 1;
    } else if (spec & GEO_MOUNTAIN) {
        int d = showland + 6;
        if (d < 0) d = 0;
        if (d > 11) d = (d - 1) % 11 + 1;
        snprintf(name, size, "mountain%d.d3m", d);
    } else if (spec & GEO_SWAMP) {
        snprintf(name, size, "swamp.d3m");
    } else {
        snprintf(name, size, "plain%d.d3m", showland < 0 ? 0 : showland % 2);
    }
}

// Each side that plays no nation of its own (a monster side, the
// independents) gets the spells of its casters here: the defender is asked
// first, and only one of the two is served.
static void specialspellbooks(int defender, int attacker)
{
    auto special = [](int s) { return s >= MAXNATIONS || (s >= 0 && kingdom[s].controller == 3); };
    if (special(defender)) cispellbook(defender, batland);
    else if (special(attacker)) cispellbook(attacker, batland);
}

btlcomparerec btlcompare = {0, 0, -1};

static void checkturn(int t, int32_t c)
{
    btlcomparerec &k = btlcompare;
    if (btlchecks[t] == 0) {
        btlchecks[t] = c;
        dbgprint1(t == 0 ? "Saving setup checksum\n" : "Saving checksum\n");
        return;
    }
    k.compared++;
    if (btlchecks[t] == c) {
        k.matched++;
        dbgprint1(t == 0 ? "This battle looks just like I have forseen\n" : "Battle running along just as I have forseen\n");
    } else {
        if (k.firstbad < 0) k.firstbad = t;
        dbgprint1("***** Warning: Battle inconsistency (turn %d)\n", t);
    }
}

void repeatblasts(int side)
{
    for (int e = 0; e < MAXBATTLESPR && e <= bview.spritepool; e++) {
        const battlesprrec &s = battlespr[e];
        if (s.kind == -1 || !s.looping || s.owner != side) continue;
        fatalif(s.repblast == 0, "non repeating effect sprite");
        redobattlespr(batland, e);
    }
}

int dobatl(int defender, int attacker, int ignored, int nowatch, int mayabort, int showland)
{
    btlstaterec &b = btlstate;
    dbgprint1("dobatl: highestunit %d highestcom %d endcondition %d bgsize %dx%d\n", highestunit, highestcom,
              b.endcondition, bgsize.w, bgsize.h);
    battle_incheck();
    btlcompare = {0, 0, -1};
    b.abortreq = 0;
    b.watchfrom = 0;
    // What follows fights the same watched or not: watching only draws.
    b.watching = nowatch == 0;
    b.mayabort = mayabort;
    clearbattlespr();
    b.cave = 0;

    specialspellbooks(defender, attacker);

    memset(overkill, 0, sizeof overkill);
    overkill[defender] = (int8_t)calcoverkill(defender);
    overkill[attacker] = (int8_t)calcoverkill(attacker);
    preord(defender);
    preord(attacker);

    if (b.watching && btlview.begin) btlview.begin();
    clearstatobjs();
    char name[100], path[PATHLEN + 120];
    choosebattlemap(showland, name, sizeof name);
    snprintf(path, sizeof path, "%s/battlemaps/%s", datapath, name);
    LoadBattleMap(path, 1, 1, 1);
    if (!(geo[batland].spec & GEO_SEA) && b.fortkind > 0) fortwalls(defender);

    int r1 = rnd(4096), r2 = rnd(4096);
    seedrnd(r1 + 4096 * r2);
    if (b.watching && btlview.camerastart) btlview.camerastart();

    int watching = b.watching;
    b.watching = 0;
    setupbtl(batland, defender, attacker);
    mksqdsizes();
    b.starthp[0] = sidehp(defender);
    b.starthp[1] = sidehp(attacker);
    b.watching = watching;

    const char *lname = land[batland].name;
    if (strcmp(battlemapname, "cave1.d3m") == 0) addench(EN_CAVEDARK, batland, -1, 0);
    if (strcmp(lname, "Inferno") == 0) addench(EN_INFERNO, batland, -1, 0);
    if (strcmp(lname, "Cocytos") == 0) addench(EN_COCYTOS, batland, -1, 0);

    getready(defender, attacker, showland);
    checkturn(0, btlchecksum());

    b.sides[0] = defender == SPECIALSIDE ? 23 : defender;
    b.sides[1] = attacker == SPECIALSIDE ? 23 : attacker;
    b.sides[2] = SPECIALSIDE;
    int k = 2;
    int result;
    for (;;) {
        battle_incheck();
        removecorpses();
        drawbattle();
        int w = btlwinner();
        if (w >= 0 || w == -2 || b.turn >= GIVEUPTURN) {
            if (w == -1) {
                dbgprint("***** Warning: battle undecided at turn %d, given to the defender\n", b.turn);
                w = defender;
            }
            result = w;
            dbgprint1("_____The winner is %d_______\n", w);
            b.winner = w;
            aftermath();
            if (b.watchfrom) {
                b.watching = 1;
                b.watchfrom = 0;
            }
            break;
        }
        k = (k + 1) % 3;
        int s = b.sides[k];
        newround(s, 0, 0);
        compturn(s);
        dosteps(s);
        repeatblasts(s);
        if (k == 2) {
            b.turn++;
            int r = rnd(1000);
            if (!b.watching) {
                char label[60];
                snprintf(label, sizeof label, "Resolving battle (turn %d)", b.turn);
                progress(label);
            }
            int32_t c = btlchecksum();
            dbgprint1("----- turn %d  (rand %d)(check %d)\n", b.turn, r, c);
            if (b.turn < NBTLCHECKS) checkturn(b.turn, c);
            // The view stopped by 'n' comes back with the turn it asked for.
            if (b.watchfrom && b.turn >= b.watchfrom) {
                b.watching = 1;
                b.watchfrom = 0;
            }
        }
        if (b.abortreq && b.mayabort) {
            b.watching = 0;
            b.voidbattle = 0;
            result = -1;
            b.winner = -1;
            batland = -1;
            bgsize.w = bgsize.h = 0;
            b.storm = b.rain = b.underwater = 0;
            btlunitsclear();
            squadindexclear();
            break;
        }
    }
    delfount(MAPFOUNT);
    if (btlview.end) btlview.end();
    return result;
}
