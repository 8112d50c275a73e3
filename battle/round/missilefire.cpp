/*
 * Turns a unit's missile weapons and the fort batteries into hits or flying missiles. For a unit,
 * control runs from shoot, which picks the weapons and spends ammunition, through shootsq for each
 * shot, to hitwhere, which scatters the aim and leaves the landing square in landx and landy.
 * Callers must read that pair before the next hitwhere overwrites it. A weapon without a flight
 * sprite does its damage at once, while one with a sprite goes into the missile pool and hits on
 * landing. Adding, dropping or reordering a random draw shifts the results drawn after it.
 */
#include "battle/round/missilefire.h"

#include <algorithm>
#include <cstdlib>

#include "core/rules/ammo.h"
#include "battle/setup/battlemap.h"
#include "battle/damage/blast.h"
#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "battle/setup/grid.h"
#include "battle/round/missiles.h"
#include "battle/record/soundq.h"
#include "battle/round/targeting.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"
#include "core/rules/landweather.h"
#include "core/rules/unitcheck.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"

int landx = 0, landy = 0;

namespace {

constexpr uint32_t WF_ALLWEATHER = 1u << 23;  // fires in storms and under water
// A bit of the unit's ben field, not of a weapon's wflags, though the number equals WF_ALLWEATHER.
constexpr uint32_t BEN_FLAMING = 1u << 23;
constexpr int FX_MISSILESTYLE = 302;
constexpr int SHOTANIM = 4;

bool allweather(int w) { return (weapon[w].wflags & WF_ALLWEATHER) != 0; }

// The time comes out between base and base + 99, and each call costs one draw.
void shotanim(int unr, int base)
{
    unit[unr].animkind = SHOTANIM;
    unit[unr].animtime = (int16_t)(rnd(100) + base);
}

// The unit in a random slot of the square: rnd of its count, drawn for an
// empty square too, whose slot 0 holds -1.
int randomvictim(int x, int y)
{
    int v = bg[x][y][rnd(squarecount(x, y))];
    fatalif(v >= MAXUNITS || v < -1, "hitwhere: bad vic");
    return v;
}

}  // namespace

// The result lies between -n and n and centres on 0; an n of 0 or less gives 0 and draws nothing.
int scatter(int n)
{
    int s = 0;
    for (int i = 0; i < n; i++) s += rnd(3) - 1;
    return s;
}

int hitwhere(int p, int x, int y, int tx, int ty, int r)
{
    fatalif(x < 0 || y < 0, "hitwhere: bad x,y");
    fatalif(tx < 0 || ty < 0, "hitwhere: bad destx,desty");
    int g = sqdist(x, y, tx, ty);
    int c = rnd(100);
    // Two rolls in 100 cut the precision to a third and four more halve it. What remains above 10
    // then counts double, so 15 becomes 20.
    if (c < 2) p /= 3;
    else if (c < 6) p /= 2;
    if (p > 10) p = 2 * p - 10;
    if (p < 1) p = 0;
    int lx = tx, ly = ty;
    if (g > 1) {
        for (int tries = 0; tries < 100; tries++) {
            lx = tx;
            ly = ty;
            // Nearer targets are hit exactly. With p 20 the bound is 8: distance 6 has no scatter,
            // while distance 9 gives l = (rnd(20) + 11) / 20, which is 0 or 1 step. A p of 0 is
            // divided as 1, so distance 9 then gives 11 steps.
            if (p / 2 - 2 < g) {
                int l = (rnd(p) + 5 * g / 4) / std::max(p, 1);
                lx += scatter(l);
                ly += scatter(l);
            }
            // A landing up to 2 beyond the range is accepted, otherwise it is drawn afresh from
            // the target. After 100 tries the last one stands, even out of range.
            if (r + 2 >= sqdist(x, y, lx, ly)) break;
        }
    }
    // The outermost squares are never landed on: on a map 20 wide, x ends up in 1 to 18.
    lx = std::clamp(lx, 1, std::max(bgsize.w - 2, 1));
    ly = std::clamp(ly, 1, std::max(bgsize.h - 2, 1));
    landx = lx;
    landy = ly;
    return randomvictim(lx, ly);
}

int flamingweapon(int w)
{
    switch (w) {
    case 21: return 209;
    case 22: return 210;
    case 23: return 211;
    case 24:
    case 152: return 212;
    case 25: return 213;
    case 26: return 214;
    case 27: return 215;
    case 154: return 217;
    case 264: return 356;
    case 361: return 405;
    case 362: return 406;
    case 382: return 407;
    default: return w;
    }
}

int shootsq(int unr, int w, int x, int y)
{
    uniterror(w < 0, "s.sq.: bad w", unr);
    fatalif(unr < 0 || unr >= MAXUNITS, "s.sq.: bad unr");
    int range = weaponrange(unr, w);
    uniterror(range == 0, "s.sq.: shooting with zero range weapon", unr);
    const unitrec &u = unit[unr];
    int p = getprec(unr) + weapon[w].att;
    hitwhere(p, u.x, u.y, x, y, range);
    // The swap comes after range and precision were taken, so those stay the plain weapon's, while
    // sprite, damage and effects are the flaming one's.
    if (u.ben & BEN_FLAMING) w = flamingweapon(w);
    const weaponrow &r = weapon[w];
    if (r.flyspr < 0) {
        int v = randomvictim(landx, landy);
        // One victim serves the whole chain, and its hp is tested at each link because an earlier
        // one may have killed it. The count of links ends a chain that loops.
        for (int links = 0; w > 0 && w < MAXWEAPON && links < MAXWEAPON; links++) {
            const weaponrow &c = weapon[w];
            int area = weaponarea(w), got = 0;
            if (area == 0) {
                if (v >= 0 && unit[v].hp > 0) {
                    got = hitunit(unr, v, c.dmg, c.dt, int(c.wflags), 1, -1, 0);
                    addmsunit(v, c.explspr, c.explframes);
                }
            } else {
                got = blastsquare(unr, landx, landy, c.dmg, area, c.dt, int(c.wflags), c.explspr, c.explframes, 1, -1);
            }
            int next = c.secondaryeffect;
            // A negative link is followed regardless, a positive one only when this weapon's hit
            // returned more than 0: -30 leads to weapon 30 even after a miss.
            w = next < 0 ? -next : next > 0 && got > 0 ? next : 0;
        }
    } else {
        int style = wpnfx(w, FX_MISSILESTYLE);
        addmw(u.x, u.y, landx, landy, 1, r.flyspr, r.flyframes, -1, 0, unr, w, 0, u.owner, style ? style : 2);
    }
    shotanim(unr, 100);
    return 1;
}

int shoot(int unr, int x, int y)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "shoot: bad unr");
    unitrec &u = unit[unr];
    fatalif(u.lnr < 0, "shoot: bad lnr");
    int result = -2;
    // A shot can bring its own shooter down (a blast about the landing
    // square, a death it sets off): one no longer on the field fires no
    // more.
    auto standing = [&u] { return u.hp > 0 && u.x >= 0 && u.y >= 0; };
    for (int i = 0; i < 4 && standing(); i++) {
        int w = grw(unr, i);
        // An empty slot ends the search, so later slots are not looked at.
        if (w <= 0) break;
        int8_t &am = ammoof(unr, i);
        int range = weaponrange(unr, w);
        if (range == 0 || am <= 0 || (btlstate.underwater && !allweather(w))) continue;
        // Asked before the distance test, so a reloading weapon reports 0 even when the target is
        // out of its range.
        if (reloadstep(am)) {
            result = std::max(result, 0);
            continue;
        }
        int d = sqdist(u.x, u.y, x, y);
        if (d < 4 || d > range) continue;
        soundq(weapon[w].sound, sqvolume(x, y), sqpan(x, y));
        shotanim(unr, 50);
        result = std::max(result, 0);
        if (stormench(batland) && !allweather(w) && rnd(100) < 50) {
            dbgprint2("storm, no fire\n");
            // The storm costs ammunition although nothing flies, and the weapon adds no shot to
            // the result.
            am = (int8_t)(am - 1);
            shotanim(unr, 100);
            continue;
        }
        int n = weapon[w].nratt;
        if (n > 1) {
            // A volley pays once: nratt 3 takes 1 from am and adds up to 3 to the result.
            am = (int8_t)(am - 1);
            for (int k = 0; k < n && standing(); k++) result += shootsq(unr, w, x, y);
        } else {
            spendshot(am, n);
            result += shootsq(unr, w, x, y);
        }
    }
    return result;
}

void wallfire()
{
    for (int i = 0; i <= hghwalldef && i < MAXWALLDEF; i++) {
        walldefrec &b = walldef[i];
        int w = b.weapon;
        if (b.shots <= 0 || w <= 0 || w >= MAXWEAPON) continue;
        // The count is read as shots per call and is not lowered here; each shot picks its own
        // target.
        for (int s = 0; s < b.shots; s++) {
            if (stormench(batland) && !allweather(w) && rnd(2) == 0) continue;
            int t = gettarget(rightplayer, TG_ANY, -1, FM_CAREFUL);
            if (t < 0 || unit[t].x < 0 || unit[t].y < 0) continue;
            // Precision 10 is not raised in hitwhere, so barring a bad roll the shot is exact up
            // to distance 3 (10 / 2 - 2).
            hitwhere(10, b.x, b.y, unit[t].x, unit[t].y, 1000);
            soundq(weapon[w].sound, sqvolume(b.x, b.y), sqpan(b.x, b.y));
            const weaponrow &r = weapon[w];
            if (r.flyspr < 0)
                blastsquare(-1, landx, landy, r.dmg, weaponarea(w), r.dt, int(r.wflags), r.explspr, r.explframes, 1, -1);
            else
                addmw(b.x, b.y, landx, landy, 1, r.flyspr, r.flyframes, -1, 0, -1, w, 0, rightplayer, 2);
        }
    }
}
