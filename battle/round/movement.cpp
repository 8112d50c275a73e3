/*
 * Moves units over the battle grid and lets them strike, charging action points and fatigue as it
 * goes. The automatic walk tries several directions through one shared step, which either puts the
 * unit on the new square or becomes a blow when an enemy holds it. If a wall stands in the way, a
 * path finder picks the side to go round and keeps the choice in the unit's path field, so later
 * calls continue the same way until the direct square opens. Flight takes no steps: it lifts the
 * unit off the grid and sets it down near the goal.
 */
#include "battle/round/movement.h"

#include <cstdlib>

#include "core/state/btlstate.h"
#include "battle/setup/grid.h"
#include "battle/view/btlview.h"
#include "battle/round/melee.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/landquery.h"
#include "core/rules/unitcheck.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/units.h"

namespace {

constexpr uint32_t BEN2_LIGHTFOOT = 1u << 2;  // every step costs one
constexpr uint32_t AFF_LAME = 1u << 5;        // steps and blows tire
constexpr int TARGET_REARMOST = 9;

// The squares a unit may stand on: the field less its border.
bool inside(int x, int y) { return x >= 1 && x <= bgsize.w - 2 && y >= 1 && y <= bgsize.h - 2; }
bool onfield(int x, int y) { return x >= 0 && x < bgsize.w && y >= 0 && y < bgsize.h; }
// Off the field counts as blocked, and that test comes first so that bgmask is not read outside
// the field. A border square is not blocked by its position alone, whereas freesq refuses it.
bool blocked(int x, int y) { return !onfield(x, y) || bgmask[x * BGH + y]; }
// Free for the path finder: on the field and not blocked.
bool freesq(int x, int y) { return inside(x, y) && !bgmask[x * BGH + y]; }

int step(int unr, int dx, int dy, int force, int *disabled);

// A try of one step; disabled is as for step.
int trystep(int unr, int dx, int dy, int force, int *disabled) { return step(unr, dx, dy, force, disabled) > 0; }

}  // namespace

int move(int unr, int dx, int dy, int force)
{
    int disabled = -1;
    return step(unr, dx, dy, force, &disabled);
}

namespace {

// move with isdisabled's answer kept in *disabled (-1 not asked yet): the
// tries of one automatic move ask it of the same unit, and a step that
// fails changes nothing it reads.
int step(int unr, int dx, int dy, int force, int *disabled)
{
    fatalif(unr < 0 || unr > highestunit || unr >= MAXUNITS, "move: bad unr");
    unitrec &u = unit[unr];
    int x = u.x, y = u.y, tx = x + dx, ty = y + dy;
    // The border and the square it stands on are no step: deploy would take
    // either for an inner square.
    if (!inside(tx, ty)) return -1;
    if (dx == 0 && dy == 0) return -2;
    // One point is enough to begin a step of any price, so a diagonal begun with 1 leaves -2, a
    // debt that freshen takes out of the next round's points.
    if (u.ap < 1) return -3;
    if (u.fatigue > 99) return -4;
    if (bgmask[tx * BGH + ty]) return -5;
    if (*disabled < 0) *disabled = isdisabled(unr) ? 1 : 0;
    if (*disabled) return -6;
    if (dx > 0) u.facing = 0;
    if (dx < 0) u.facing = 1;
    int r = deploy(unr, tx, ty);
    if (r != 1) {
        // An enemy's square gives -2 and a full one -3; the full one is struck only with force, so
        // the blow may then fall on a friend.
        if (r == -2 || (r == -3 && force)) {
            strike(unr, tx, ty);
            return 2;
        }
        return -2;
    }
    // The old square is cleared by the saved x and y, and only once deploy has accepted the new
    // one, so a refused step leaves the unit standing where it was.
    if (onfield(x, y)) squareremove(unr, x, y);
    if (u.ben2 & BEN2_LIGHTFOOT) u.ap = (int16_t)(u.ap - 1);
    else u.ap = (int16_t)(u.ap - (dx != 0 && dy != 0 ? 3 : 2));
    if (u.aff & AFF_LAME) {
        u.ap = (int16_t)(u.ap - 1);
        u.fatigue = (int16_t)(u.fatigue + roll(4));
    }
    return 1;
}

}  // namespace

int automeele(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "automeele: bad unr");
    const unitrec &u = unit[unr];
    if (u.lnr != batland || u.hp <= 0 || !inside(u.x, u.y)) return 0;
    static const int8_t order[8][2] = {{-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
    // The unit stands inside the border: its neighbours are all on the field.
    // Their first units are read together, and their records asked for
    // before the first is looked at, so that the reads of a crowd overlap;
    // only a corpse taken away (the squares are read again) or the step,
    // which ends the look, changes a square in between.
    const int32_t *here = &bg[u.x][u.y][0];
    // Distances in the flat bg array from the unit's own first slot: (1, -1) is one column on and
    // one square back, (BGH - 1) * BGSLOTS. The entries must stay in the sequence of order, since
    // i picks the square here and the step there.
    static constexpr int along[8] = {
        (-1 * BGH + 0) * BGSLOTS, (1 * BGH + 0) * BGSLOTS,  (-1 * BGH - 1) * BGSLOTS, (0 * BGH - 1) * BGSLOTS,
        (1 * BGH - 1) * BGSLOTS,  (-1 * BGH + 1) * BGSLOTS, (0 * BGH + 1) * BGSLOTS,  (1 * BGH + 1) * BGSLOTS,
    };
    int first[8];
    auto readsquares = [&] {
        for (int i = 0; i < 8; i++) {
            first[i] = here[along[i]];
            if (first[i] >= 0) __builtin_prefetch(&unit[first[i]].hp);
        }
    };
    readsquares();
    for (int i = 0; i < 8; i++) {
        int v = first[i];
        if (v < 0) continue;
        if (unit[v].hp <= 0) {
            dbgprint("attacker\n");
            dumpunit(unr);
            dbgprint("victim\n");
            dumpunit(v);
            dbgprint("***** Warning: molesting the dead\n");
            bgremove(v);
            readsquares();
            i = -1;  // the squares are looked at again
            continue;
        }
        fatalif(unit[v].lnr != batland, "automeele: vic in a.c.");
        if (unit[v].owner == u.owner) continue;
        // The step into the enemy's square is what makes the attack. A refusal, for instance for
        // want of points, only passes the look on to the next neighbour.
        if (move(unr, order[i][0], order[i][1], 0) > 0) return 1;
    }
    return 0;
}

int automelee2(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "automelee2: bad unr");
    const unitrec &u = unit[unr];
    if (u.lnr != batland || u.hp <= 0) return 0;
    // The first pass strikes only where the first unit of the square is horror-marked; the second
    // takes any occupied square without asking for the owner.
    for (int pass = 0; pass < 2; pass++)
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                int x = u.x + dx, y = u.y + dy;
                if ((dx == 0 && dy == 0) || !onfield(x, y)) continue;
                int v = bg[x][y][0];
                if (v < 0) continue;
                if (pass == 0 && getunitfx(v, UFX_HORRORMARKED, 1) <= 0) continue;
                int r = strike(unr, x, y);
                if (pass == 0 ? r > 0 : r >= 1) return 1;
            }
    return 0;
}

int strike(int unr, int x, int y)
{
    unitrec &u = unit[unr];
    uint32_t t0 = viewclock();
    // The pose is drawn whether or not anyone watches.
    u.animkind = 4;
    u.animtime = (int16_t)(rnd(25) + 60);
    drawbattle();
    int r = atkman(unr, x, y);
    // The price is paid whatever atkman answers, and it may take the points below zero.
    u.ap = (int16_t)(u.ap - getmaxap(unr, 0));
    if (u.aff & AFF_LAME) u.fatigue = (int16_t)(u.fatigue + roll(6));
    viewwait(t0, 12500 / btlstate.speed);
    return r;
}

int oneautomove(int unr, int gx, int gy, int force)
{
    fatalif(unr < 0 || unr > highestunit || unr >= MAXUNITS, "oneautomove: bad unr");
    unitrec &u = unit[unr];
    fatalif(u.hp <= 0, "oneautomove: dead cannot move");
    fatalif(u.lnr != batland, "oneautomove: unit is in another country");
    if (monster[u.type].mflags & MF_IMMOBILE) return 0;
    // The border can't be stepped on, so a goal there is pulled to the nearest inner square: on a
    // field 40 wide, gx 39 becomes 38.
    gx = gx < 1 ? 1 : gx > bgsize.w - 2 ? bgsize.w - 2 : gx;
    gy = gy < 1 ? 1 : gy > bgsize.h - 2 ? bgsize.h - 2 : gy;
    int x = u.x, y = u.y;
    int disabled = -1;
    int sx = sgn(gx - x), sy = sgn(gy - y);
    // The row is corrected only when it is off by more than a third of the columns left. From (10,
    // 10) to (22, 13) the third is 4 and the unit goes straight on; to (22, 15) it steps
    // diagonally.
    int third = std::abs(gx - x) / 3;
    int fy = y + third < gy ? 1 : gy < y - third ? -1 : 0;

    if ((u.order == 2 || u.order == 12) && ubtarget(unr) == TARGET_REARMOST && u.path == 0 && btlstate.turn <= 9 &&
        sx != 0 && std::abs(gx - x) > 2 && trystep(unr, sx, 0, force, &disabled))
        return 1;
    if (u.path == 0 && trystep(unr, sx, fy, force, &disabled)) return 1;
    // For a unit on its way round a wall this is the first try, and success means the direct way
    // is open again, so path goes back to 0.
    bool last = trystep(unr, sx, sy, force, &disabled);
    if (last) {
        u.path = 0;
        return 1;
    }
    if (u.path == 0) {
        // Other squares that still bring the unit nearer in column or row. With the goal in the
        // same row or column, the sideways part is drawn at random instead.
        if (gx != x && sy != 0) {
            if (trystep(unr, sx, 0, force, &disabled) || trystep(unr, 0, sy, force, &disabled) ||
                trystep(unr, sx, -sy, force, &disabled))
                return 1;
        } else if (gx != x) {
            if (trystep(unr, sx, rnd(3) - 1, force, &disabled)) return 1;
        } else if (sy != 0) {
            if (trystep(unr, rnd(3) - 1, sy, force, &disabled)) return 1;
        }
    }
    int dx = x + sx, dy = y + sy;
    // Only a wall on the direct square calls for the path finder; a step refused for another
    // reason, such as a crowd, leaves the unit where it is.
    if (onfield(dx, dy) && inside(dx, dy) && bgmask[dx * BGH + dy]) {
        dbgprint2("pathfinding required from %d %d to %d %d\n", x, y, gx, gy);
        int px = 0, py = 0;
        int r = fbp(unr, gx, gy, &px, &py);
        dbgprint2("findbattlepath ret %d (%d %d)\n", r, px, py);
        if (r != 0) last = trystep(unr, px, py, force, &disabled);
    }
    return last ? 1 : 0;
}

int fbp(int unr, int gx, int gy, int *dx, int *dy)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "fbp: bad unr");
    unitrec &u = unit[unr];
    int x = u.x, y = u.y;
    int e = sgn(gx - x), f = sgn(gy - y);
    *dx = *dy = 0;
    if (!inside(x, y)) return 0;
    if (freesq(x + e, y + f)) {
        u.path = 0;
        *dx = e;
        *dy = f;
        return 2;
    }
    // A detour already begun keeps its side without a new test walk, so the unit does not turn
    // back and forth before the wall. It goes a column forward if it can, otherwise one more
    // square along the wall.
    if (u.path == 1 || u.path == 2) {
        int side = u.path == 1 ? -1 : 1;
        if (e == 0) return 0;
        if (freesq(x + e, y)) {
            *dx = e;
            return 1;
        }
        if (blocked(x, y + side)) return 0;
        *dy = side;
        return 1;
    }
    if (e == 0 || freesq(x + e, y)) return 0;
    // Smaller y is tested first and wins when both ways reach the goal. The step returned is the
    // sidestep with which the test walk set out.
    if (straightline(0, x, y, gx, gy, 1)) {
        u.path = 1;
        *dy = -1;
    } else if (straightline(0, x, y, gx, gy, 2)) {
        u.path = 2;
        *dy = 1;
    } else {
        return 0;
    }
    return 1;
}

int straightline(int n, int x, int y, int gx, int gy, int mode)
{
    for (;; n++) {
        if (x == gx && y == gy) return 1;
        // The count ends walks that get nowhere: in the goal's own column with a wall between, sx
        // is 0 and the last branch below moves nothing.
        if (n > 100 || x < 1 || y <= 0 || x >= bgsize.w - 1 || y >= bgsize.h - 1) return 0;
        int sx = sgn(gx - x), sy = sgn(gy - y);
        if (!blocked(x + sx, y + sy)) {
            x += sx;
            y += sy;
        } else if (blocked(x + sx, y)) {
            int ny = mode == 1 ? y - 1 : y + 1;
            if (blocked(x, ny)) return 0;
            y = ny;
        } else {
            x += sx;
        }
    }
}

int flyunit(int unr, int gx, int gy)
{
    fatalif(unr < 0 || unr > highestunit || unr >= MAXUNITS, "flyunit: bad unr");
    unitrec &u = unit[unr];
    fatalif(u.hp <= 0, "flyunit: dead cannot fly");
    fatalif(u.lnr != batland, "flyunit: unit is in another country");
    if (u.ap < 1 || !canfly(unr) || gx < 0 || gy < 0) return 0;
    // Measured before bgremove, which takes the unit off its square.
    int d = std::abs(gx - u.x) + std::abs(gy - u.y);
    bgremove(unr);
    deploynear(unr, gx, gy);
    bool weather = findench(7, batland, -1) >= 0 || btlstate.rain || btlstate.storm;
    bool sure = getunitfx(unr, UFX_STORMIMMUNE, 0) > 0 || getunitfx(unr, UFX_STORMBONUS, 0) > 0;
    // Bad weather doubles the fatigue unless the unit is proof against it. A flight of 20 squares
    // with encumbrance 5 costs 100 / 20 = 5, in rain 10.
    int divisor = !sure && weather ? 10 : 20;
    u.ap = (int16_t)(u.ap - (getmaxap(unr, 1) + 1) / 2);
    u.fatigue = (int16_t)(u.fatigue + d * getenc(unr, 0) / divisor);
    return 1;
}
