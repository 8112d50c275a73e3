// One step of a unit's battle order, by the behaviour of its kind and then
// by the order itself.
#include <cstdlib>

#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/damage/damage.h"
#include "battle/damage/deathitems.h"
#include "battle/setup/grid.h"
#include "battle/round/missilefire.h"
#include "battle/round/movement.h"
#include "battle/round/newround.h"
#include "battle/round/orders.h"
#include "core/rules/squads.h"
#include "battle/round/targeting.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"
#include "core/rules/unitcheck.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"

namespace {

constexpr uint32_t AFF_CONFUSED = 1u << 7;
constexpr uint32_t BEN_BERSERK = 1u << 8;
constexpr int MINDLESS = 50;
constexpr int MERCENARY = -2;
constexpr int PLACE_LEFTFIELD = -9;

bool alivehere(int t) { return t >= 0 && t < MAXUNITS && unit[t].hp > 0 && unit[t].lnr == batland; }
bool commander(int u) { return unit[u].cnr >= 0 && unit[u].cnr < MAXCOMS && com[unit[u].cnr].unr == u; }
int speed(int u) { return getmaxap(u, 1); }
bool defender(int u) { return unit[u].owner == rightplayer; }

// A target unit, or the first living unit of its squad when it is gone.
int findtarget(int t, int sqd)
{
    if (alivehere(t)) return t;
    int f = squadfirst(sqd);
    return alivehere(f) ? f : -1;
}

int walk(int u, int x, int y, int force) { return oneautomove(u, x, y, force); }

bool onthefield(int t) { return unit[t].x >= 0 && unit[t].y >= 0; }

// Shots go only from and at squares of the field: a unit of a third nation
// in the province stands on none.
bool fire(int u, int t)
{
    if (!onthefield(u) || !onthefield(t)) return false;
    if (grw(u, 0) <= 0 || shoot(u, unit[t].x, unit[t].y) < 0) return false;
    unit[u].ap = (int16_t)(unit[u].ap - speed(u));
    return true;
}

// To a square: a flier near it walks, otherwise it flies and, failing that,
// walks.
int goto_(int u, int x, int y)
{
    if (canfly(u) && std::abs(unit[u].x - x) <= 2 && std::abs(unit[u].y - y) <= 2) return walk(u, x, y, 0);
    if (flyunit(u, x, y)) return 1;
    return walk(u, x, y, 0);
}

int ord_m(int u, int x, int y)
{
    if (automeele(u)) return 1;
    return walk(u, x, y, 0);
}

int ord_a(int u, int t, int sqd)
{
    t = findtarget(t, sqd);
    if (t < 0) {
        unit[u].order = 0;
        return 0;
    }
    if (automeele(u)) return 1;
    return walk(u, unit[t].x, unit[t].y, 0);
}

int ord_flyatt(int u, int t, int sqd)
{
    if (automeele(u)) return 1;
    t = findtarget(t, sqd);
    if (t < 0) {
        unit[u].order = 0;
        return 0;
    }
    if (canfly(u) && flyunit(u, unit[t].x, unit[t].y)) return 1;
    // The walk of a move order, without its look for a foe to strike: the
    // look above found none, and finding the target and a flight that did
    // not start change nothing it reads, so it would find none again.
    return walk(u, unit[t].x, unit[t].y, 0);
}

int ord_fly(int u, int x, int y)
{
    if (automeele(u)) return 1;
    unitrec &r = unit[u];
    if (!canfly(u)) {
        // A move order's walk; its look for a foe would repeat the one above.
        walk(u, x, y, 0);
        return 0;
    }
    if (!flyunit(u, x, y)) walk(u, x, y, 0);
    if (r.a3 != -1) {
        r.order = ORD_FLYATTACK;
        r.a1 = -1;
        r.a2 = r.a3;
    } else {
        r.order = 0;
    }
    return 1;
}

int ord_g(int u, int t)
{
    if (!alivehere(t)) {
        dbgprint2("Guarding a corpse unr%d vicunr%d\n", u, t);
        unit[u].order = 0;
        return 0;
    }
    if (automeele(u)) return 1;
    int x = unit[t].x, y = unit[t].y;
    if (x < 1) return 0;
    return goto_(u, x, y);
}

// Off the field towards its own side's edge; gone when it reaches it.
int flee(int u, int force, const char *what)
{
    unitrec &r = unit[u];
    if (!canfly(u)) walk(u, defender(u) ? bgsize.w - 2 : 1, r.y, force);
    if (r.x <= 1 || r.x >= bgsize.w - 2 || canfly(u)) {
        dbgprint2(what, u);
        leavebattle(u);
        return 1;
    }
    return 0;
}

int ord_r(int u) { return flee(u, 0, "retreating unit %d removed from bg\n"); }

int ord_b(int u)
{
    unitrec &r = unit[u];
    if (monster[r.type].mor == MINDLESS) {
        if (r.ap >= 1 && rnd(100) <= 32) damage(u, DMG_KILL, 0, 0);
        else automeele(u);
        r.ap = 0;
        return 1;
    }
    if (!canfly(u)) walk(u, defender(u) ? bgsize.w - 2 : 1, r.y, (monster[r.type].mflags & MF_TRAMPLE) ? 1 : 0);
    if (r.x < 2 || r.x >= bgsize.w - 2 || canfly(u)) {
        dbgprint2("broken unit %d removed from bg\n", u);
        leavebattle(u);
        return 1;
    }
    return 0;
}

int order_fire(int u, int t, int sqd)
{
    unitrec &r = unit[u];
    if (sqd < 0) t = alivehere(t) ? t : -1;
    else t = squadrandom(sqd);
    if (t < 0 || unit[t].lnr != batland) {
        r.order = 0;
        return 0;
    }
    if (automeele(u)) return 1;
    int w = grw(u, 0);
    int d = sqdist(r.x, r.y, unit[t].x, unit[t].y);
    int aim = w > 0 ? weapon[w].att + monster[r.type].prec : 0;
    if (!friendlyfire(t) && w > 0) {
        bool far = commander(u) ? d > aim : d > aim / 2;
        if (far) {
            if (!commander(u)) dbgprint2("avoid ff\n");
            return walk(u, unit[t].x, unit[t].y, 0);
        }
    }
    if (btlstate.stepcount % 4 == 0 && w > 0 && fire(u, t)) return 1;
    return walk(u, unit[t].x, unit[t].y, 0);
}

int o_fat(int u)
{
    fatalif(u < 0, "o_fat: bad unr");
    unitrec &r = unit[u];
    fatalif(r.type < 0 || r.type >= MAXMONSTER, "o_fat: bad m");
    if (automeele(u)) return 1;
    if (grw(u, 0) <= 0 || r.ap <= 0 || btlstate.stepcount % 4 != 0) return 0;
    int t = gettarget(r.owner, TG_ANY, u, FM_CAREFULRANGE);
    dbgprint2("Random fire target for unr%d = x%d y%d\n", u, t >= 0 ? unit[t].x : -1, t >= 0 ? unit[t].y : -1);
    return t >= 0 && fire(u, t) ? 1 : 0;
}

// The units standing in column x of the field, each passed to f; f
// returns true to stop. Every unit of the battle that stands on the field
// is in the square its x and y name (deploy puts it there, and whatever
// takes it off the field sets them to -1), so a pass over the columns from
// one edge sees by column what a pass over the battle's units would.
template <class F>
bool incolumn(int x, F f)
{
    for (int y = 0; y < bgsize.h; y++)
        for (int s = 0; s < BGSLOTS && bg[x][y][s] >= 0; s++)
            if (f(bg[x][y][s])) return true;
    return false;
}

// The rearmost of the side's troops that hold their place: the one of the
// lowest number in the column nearest the side's own edge.
int rearmost(int u, int owner, bool left)
{
    int w = bgsize.w < BGW ? bgsize.w : BGW;
    for (int i = 0; i < w; i++) {
        int x = left ? i : w - 1 - i, r = -1;
        incolumn(x, [&](int v) {
            const unitrec &o = unit[v];
            if (v == u || !alivehere(v) || o.owner != owner || commander(v) || o.x != x) return false;
            if (o.order == ORD_RETREAT || o.order == ORD_BROKEN || o.order == ORD_GUARD) return false;
            if (r < 0 || v < r) r = v;
            return false;
        });
        if (r >= 0) return r;
    }
    return -1;
}

// Whether any of the side's units that is not broken stands beyond the
// column, towards the enemy.
bool anyahead(int owner, bool left, int col)
{
    int w = bgsize.w < BGW ? bgsize.w : BGW;
    for (int x = left ? col + 1 : col - 1; x >= 0 && x < w; x += left ? 1 : -1)
        if (incolumn(x, [&](int v) {
                const unitrec &o = unit[v];
                return alivehere(v) && o.owner == owner && o.order != ORD_BROKEN && o.x == x;
            }))
            return true;
    return false;
}

int ord_rear(int u)
{
    const unitrec &me = unit[u];
    bool left = me.owner == leftplayer, right = me.owner == rightplayer;
    int r = left || right ? rearmost(u, me.owner, left) : -1;
    if (r < 0) {
        int t = gettarget(me.owner, TG_CLOSEST, u, FM_MELEE);
        return t >= 0 ? ord_flyatt(u, t, unit[t].snr) : 0;
    }
    int col = unit[r].x, row = unit[r].y;
    bool ahead = anyahead(me.owner, left, col);
    if (!ahead) col += left ? -1 : 1;
    if (automeele(u)) return 1;
    if (grw(u, 0) > 0) {
        int t = gettarget(me.owner, TG_CLOSEST, u, FM_MISSILE);
        if (t >= 0 && order_fire(u, t, unit[t].snr)) return 1;
    }
    if (col > 0) return goto_(u, col, row);
    return 0;
}

// The behaviours that take no orders: uncontrolled, mark-hunting,
// wandering and frenzied units, and the confused.
int ord_s(int u, int cls)
{
    unitrec &r = unit[u];
    if (cls == 3 || cls == 5) {
        int dx = rnd(3) - 1;
        int dy = rnd(3) - 1;
        int did = move(u, dx, dy, 1) > 0;
        return automelee2(u) || did;
    }
    if (!alivehere(r.a2)) r.a2 = gettarget(r.owner, cls == 2 ? TG_MARKED : TG_ANY, u, FM_MELEE);
    int t = alivehere(r.a2) ? r.a2 : -1;
    int did = 0;
    if (cls == 2 && t >= 0) {
        if (grw(u, 0) > 0 && fire(u, t)) did = 1;
        if (canfly(u)) did |= flyunit(u, unit[t].x, unit[t].y) || walk(u, unit[t].x, unit[t].y, 1);
        else did |= walk(u, unit[t].x, unit[t].y, 1);
    }
    if (cls == 1 || cls == 4) did |= automeele(u);
    if (cls == 2) did |= automelee2(u);
    if (cls == 1 && r.ap > 0 && rnd(100) < 10) r.ap = 0;
    if (!did && (cls == 1 || cls == 4) && t >= 0) {
        if (canfly(u) && flyunit(u, unit[t].x, unit[t].y)) return 1;
        did = walk(u, unit[t].x, unit[t].y, 0);
    }
    return did;
}

}  // namespace

void leavebattle(int u)
{
    int watching = btlstate.watching;
    btlstate.watching = 0;
    int16_t keep = hghloot;
    unitrec &r = unit[u];
    if (r.home == MERCENARY) {
        dbgprint2("retreating merc %d was killed\n", u);
        damage(u, DMG_KILL, 0, 0);
    } else {
        for (int i = 0; i < 5; i++) roundfx(u, 1);
        bgremove(u);
        r.lnr = PLACE_LEFTFIELD;
        r.snr = -1;
    }
    hghloot = keep;
    btlstate.watching = watching;
}

int exeord(int u)
{
    if (u < 0 || u > highestunit || u >= MAXUNITS) {
        dumpunit(u);
        fatal("exeord: bad unr");
        return 0;
    }
    ensureord(u);
    unitrec &r = unit[u];
    uint32_t kind = monster[r.type].mflags2;
    int cls = 0;
    if ((r.aff & AFF_CONFUSED) && rnd(100) < 50) cls = 5;
    else if (kind & MF2_MARKHUNTER) cls = 2;
    else if (kind & MF2_WANDERER) cls = 3;
    else if ((r.ben & BEN_BERSERK) || (kind & MF2_FRENZIED)) cls = 4;
    if (cls) return ord_s(u, cls);
    if (r.order == ORD_BROKEN) return ord_b(u);
    if (r.order == ORD_RETREAT) return ord_r(u);
    if (kind & MF2_UNCONTROLLED) return ord_s(u, 1);
    switch (r.order) {
    case ORD_NONE: return automeele(u);
    case ORD_MOVE: return ord_m(u, r.a1, r.a2);
    case ORD_ATTACK: return ord_a(u, r.a1, r.a2);
    case ORD_FIRE:
    case ORD_FIREFLEE: return order_fire(u, r.a1, r.a2);
    case ORD_FLY: return ord_fly(u, r.a1, r.a2);
    case ORD_GUARD: return ord_g(u, r.a1);
    case ORD_FLYATTACK: return ord_flyatt(u, r.a1, r.a2);
    case ORD_RANDOMFIRE: return o_fat(u);
    case ORD_REAR: return ord_rear(u);
    default: return 0;
    }
}
