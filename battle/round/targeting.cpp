#include "battle/round/targeting.h"

#include <cstdlib>

#include "ai/strength.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/setup/grid.h"
#include "battle/round/orders.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"
#include "core/rules/magicclass.h"
#include "core/rules/slots.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"

int8_t overkill[MAXKINGDOMS];

namespace {

constexpr int MINDLESS = 50;
constexpr uint32_t WF_SPARESMINDLESS = 1u << 17;  // never aimed at the mindless

struct aim {
    int p, u, mode;
    int w;       // the first missile weapon, 0 none
    int range;
    bool careful(int c) const { return mode != FM_CAREFUL || friendlyfire(c); }
    bool morale(int c) const
    {
        return !(w > 0 && (weapon[w].wflags & WF_SPARESMINDLESS) && monster[unit[c].type].mor == MINDLESS);
    }
    bool inrange(int c) const
    {
        if (mode != FM_CAREFULRANGE && mode != FM_RANGE) return true;
        if (u < 0) return true;
        long dx = unit[c].x - unit[u].x, dy = unit[c].y - unit[u].y;
        return dx * dx + dy * dy <= long(range) * range;
    }
};

bool validenemy(int c, int p)
{
    if (c < 0 || c > highestunit || c >= MAXUNITS) return false;
    // Only a listed unit can stand in the battle province alive; the mark,
    // a byte a unit, answers for the many draws that hit anything else
    // without reaching into the large unit table.
    if (!btlunitlisted(c)) return false;
    const unitrec &r = unit[c];
    return r.lnr == batland && r.hp > 0 && r.owner != p;
}

// The body of a commander drawn or scanned, -1 when it has none alive.
int bodyof(int c)
{
    if (c < 0 || c > highestcom || c >= MAXCOMS) return -1;
    int b = com[c].unr;
    if (b < 0 || b >= MAXUNITS || unit[b].hp <= 0) return -1;
    return b;
}

bool archer(int c)
{
    const monsterrow &m = monster[unit[c].type];
    for (int i = 0; i < 4 && i < 8; i++) {
        int w = m.weapons[i];
        if (w > 0 && w < MAXWEAPON && weapon[w].range > 0) return true;
    }
    return false;
}

bool cavalry(int c)
{
    const monsterrow &m = monster[unit[c].type];
    return m.ap >= 20 || (m.mflags & MF_MOUNTED);
}

bool classfits(int cls, int c, int draws)
{
    switch (cls) {
    case TG_ARCHER: return archer(c);
    case TG_CAVALRY: return cavalry(c);
    case TG_FLIER: return canfly(c);
    case TG_LARGE: {
        int s = monster[unit[c].type].size;
        return s >= 5 || (s == 4 && draws > 5000);
    }
    default: return false;
    }
}

int mages(const aim &a)
{
    for (int i = 0; i < 1500; i++) {
        int c = rnd(highestcom + 1);
        int b = bodyof(c);
        if (b >= 0 && validenemy(b, a.p) && ismage(c) && a.careful(b) && a.morale(b)) return b;
    }
    int t = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = bodyof(c);
        if (b < 0 || !validenemy(b, a.p) || !ismagic(c) || !a.careful(b)) continue;
        t = a.morale(b) ? b : -1;
    }
    return t;
}

int commanders(const aim &a)
{
    for (int i = 0; i < 2500; i++) {
        int b = bodyof(rnd(highestcom + 1));
        if (b >= 0 && validenemy(b, a.p) && a.careful(b) && a.morale(b)) return b;
    }
    return -1;
}

// The first of `draws` draws of rnd(n) that hit(c, i) accepts (i counts
// the draws from 1), -1 when none does. hit accepts only units of the
// battle's list, and some(c) accepts every unit hit could accept at any
// draw. When the first draws miss, the list is searched once: with nothing
// there to hit, the remaining draws are skipped, the generator left where
// they would leave it. A draw late in a battle with its enemies gone then
// costs nothing instead of thousands of misses.
template <class Hit, class Some>
int firsthit(int n, int draws, Hit hit, Some some)
{
    constexpr int PROBE = 64;
    int i = 1;
    for (; i <= draws && i <= PROBE; i++) {
        int c = rnd(n);
        if (hit(c, i)) return c;
    }
    if (i > draws) return -1;
    bool any = false;
    for (int c : battleunits())
        if (some(c)) {
            any = true;
            break;
        }
    if (!any) {
        rndskip(draws - i + 1);
        return -1;
    }
    for (; i <= draws; i++) {
        int c = rnd(n);
        if (hit(c, i)) return c;
    }
    return -1;
}

int drawnkind(const aim &a, int cls)
{
    // classfits only widens as the draws go on: the last draw's test
    // accepts whatever an earlier one would.
    return firsthit(
        highestunit + 1, 15000,
        [&](int c, int i) { return validenemy(c, a.p) && a.careful(c) && classfits(cls, c, i) && a.morale(c); },
        [&](int c) { return validenemy(c, a.p) && a.careful(c) && classfits(cls, c, 15000) && a.morale(c); });
}

int rearmost(const aim &a)
{
    dbgprint2("Rearmost enemy (for unr %d)\n", a.u);
    int best = -1, bestkey = -9999;
    for (int c : battleunits()) {
        if (!validenemy(c, a.p) || !a.careful(c)) continue;
        const unitrec &r = unit[c];
        int key = r.owner == rightplayer ? r.x : r.owner == leftplayer ? -r.x : -99999;
        if (r.order == ORD_BROKEN) key -= 50;
        if (key > bestkey && a.morale(c)) {
            best = c;
            bestkey = key;
        }
    }
    return best;
}

int closest(const aim &a)
{
    dbgprint2("Closest enemy (for unr %d)\n", a.u);
    const unitrec &me = unit[a.u];
    int best = -1, bestkey = 9999;
    for (int c : battleunits()) {
        if (!validenemy(c, a.p) || !a.careful(c)) continue;
        const unitrec &r = unit[c];
        int key = std::abs(r.x - me.x) + rnd(3) + std::abs(r.y - me.y) / 2;
        if (r.order == ORD_BROKEN) key += 50;
        if (key < bestkey && a.morale(c)) {
            best = c;
            bestkey = key;
        }
    }
    return best;
}

bool marked(int c) { return getunitfx(c, UFX_HORRORMARKED, 1) >= 1; }

int markedone(const aim &a)
{
    auto hit = [&](int c) { return validenemy(c, a.p) && marked(c); };
    int got = firsthit(highestunit + 1, 15000, [&](int c, int) { return hit(c); }, hit);
    if (got >= 0) return got;
    int t = -1;
    for (int c : battleunits())
        if (validenemy(c, a.p) && marked(c)) t = c;
    return t;
}

int fallback(const aim &a)
{
    bool careful = a.mode == FM_CAREFUL || a.mode == FM_CAREFULRANGE;
    auto hit = [&](int c) {
        return validenemy(c, a.p) && !unit[c].tmp && (!careful || friendlyfire(c)) && a.morale(c) && a.inrange(c);
    };
    int got = firsthit(highestunit + 1, 15000, [&](int c, int) { return hit(c); }, hit);
    if (got >= 0) return got;
    int t = -1;
    for (int c : battleunits()) {
        if (!validenemy(c, a.p) || (careful && !friendlyfire(c))) continue;
        t = a.morale(c) && a.inrange(c) ? c : -1;
    }
    return t;
}

}  // namespace

int weaponrange(int unr, int w)
{
    if (w <= 0 || w >= MAXWEAPON) return 0;
    int r = weapon[w].range;
    if (r >= 0) return r;
    return monster[unit[unr].type].str / -r;
}

long gettargets = 0;

int gettarget(int p, int cls, int u, int mode)
{
    gettargets++;
    aim a = {p, u, mode, 0, 0};
    if (mode >= 1 && u >= 0) {
        a.w = grw(u, 0);
        a.range = weaponrange(u, a.w);
        if ((mode == FM_CAREFUL || mode == FM_CAREFULRANGE) && a.w > 0 && weapon[a.w].att > 20) a.mode = mode + 1;
    }
    int t = -1;
    if (cls == TG_MAGE) t = mages(a);
    if (t < 0 && (cls == TG_COMMANDER || cls == TG_MAGE)) t = commanders(a);
    if (t < 0 && (cls == TG_ARCHER || cls == TG_CAVALRY || cls == TG_FLIER || cls == TG_LARGE)) t = drawnkind(a, cls);
    if (t < 0 && cls == TG_REARMOST) t = rearmost(a);
    if (t < 0 && cls == TG_CLOSEST && u >= 0) t = closest(a);
    if (t < 0 && cls == TG_MARKED) t = markedone(a);
    if (t < 0) t = fallback(a);
    dbgprint2("gettarget player %d targtype %d unr %d eu %d mode %d\n", p, cls, u, t, mode);
    return t;
}

int friendlyfire(int t)
{
    if (t < 0) return 1;
    const unitrec &r = unit[t];
    int same = 0, other = 0;
    for (int x = r.x - 1; x <= r.x + 1; x++)
        for (int y = r.y - 1; y <= r.y + 1; y++) {
            if (x < 0 || y < 0 || x >= bgsize.w || y >= bgsize.h) continue;
            int v = bg[x][y][0];
            if (v < 0 || unit[v].hp <= 0) continue;
            if (unit[v].owner == r.owner) same++;
            else other++;
        }
    return same >= other;
}

// A commander whose magic could turn a battle: many path levels and gems
// to spend, or the items of a caster.
static bool dangerous(int c)
{
    int gems = 0;
    for (int p = 0; p < 7; p++) gems += com[c].gems[p];
    if (getpathlvl(c, PATHS_ALL) > 3 && gems > 1) return true;
    return getslotitem(c, SLOT_MISC, 0) && (getslotitem(c, SLOT_HAND, 0) || getslotitem(c, SLOT_MISC, 1));
}

int calcoverkill(int p)
{
    dbgprint1("calcoverkill player %d\n", p);
    long own = 0, enemy = 0;
    for (int u : battleunits()) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != batland) continue;
        int s = unitstr(u);
        if (r.owner == p) {
            own += s;
            continue;
        }
        enemy += s;
        int c = r.cnr;
        if (c >= 0 && c < MAXCOMS && com[c].unr == u && dangerous(c)) return 0;
    }
    dbgprint1("calcoverkill %ld vs %ld\n", own, enemy);
    if (enemy > 1000 || 5 * enemy >= own) return 0;
    dbgprint1("Overkill for player %d (%ld vs %ld)\n", p, own, enemy);
    return 1;
}
