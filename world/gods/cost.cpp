/*
 * Prices a pretender god and judges whether it is a legal design. The price is the sum of the
 * form's own cost, Sovrant strength and scales, magic and awakening, read from the god's commander
 * and unit and from the nation's kingdom and sovrant records. The legality test first checks the
 * form, then the separate parts, and last holds the same price against the budget. The nation's
 * scale limits are applied by one helper, on a copy when testing and on the real record when
 * forcing.
 */
#include "world/gods/cost.h"

#include <cstdint>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mathutil.h"
#include "core/content/fxids.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/scales.h"
#include "core/state/units.h"
#include "world/gods/forms.h"

namespace {

constexpr int STEPSCALE = 40;   // points per scale step towards Order .. Magic
constexpr int STEPSOVSTR = 7;   // times the step cost of the strength above base
constexpr int STEPPATH = 8;     // times the level above the form's own
constexpr int AWAKECOST[3] = {150, 0, -100};  // awake, dormant, imprisoned

// The god's commander and unit, or the caller's fatal.
int godcom(int n, const char *badp, const char *badc, const char *badu, int *unr)
{
    // Each index is checked before it is used to read the next record: nation, then commander,
    // then unit.
    if (n < 0 || n >= MAXNATIONS) fatal(badp);
    int c = kingdom[n].king_cnr;
    if (c < 0 || c >= MAXCOMS) fatal(badc);
    int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) fatal(badu);
    *unr = u;
    return c;
}

// The nation's limits applied to the scales s: key 110 + k raises scale k to
// at least the value, key 116 + k lowers it to at most minus the value.
void clampscales(int n, int8_t *s)
{
    const nationrow &r = nation[n];
    for (int i = 0; i < NATFX && r.fxid[i] != 0; i++) {
        int k = r.fxid[i], v = r.fxval[i];
        if (k >= LFX_FLOORORDER && k < LFX_FLOORORDER + NSCALES && s[k - LFX_FLOORORDER] < v)
            s[k - LFX_FLOORORDER] = int8_t(v);
        if (k >= LFX_CEILORDER && k < LFX_CEILORDER + NSCALES && s[k - LFX_CEILORDER] > -v)
            s[k - LFX_CEILORDER] = int8_t(-v);
    }
}

// The first level of a path the form lacks costs the new-path price, each later one 8 times its
// distance from the form's level. From 0 to 3 at price 10 that is 10 + 16 + 24 = 50; from 2 to 4
// it is 8 + 16 = 24. pathprice in the designer charges by the same steps, so the two must change
// together.
int magiccost(int n, int cnr, int t)
{
    int p = newpathcost(cnr);
    int cost = 0;
    for (int k = PATH_FIRE; k <= PATH_BLOOD; k++) {
        int own = monmagic(t, k), level = kingdom[n].godpaths[k];
        if (level <= own) continue;
        if (own == 0) cost += p;
        for (int j = own + 1; j <= level; j++)
            if (j != 1) cost += STEPPATH * (j - own);
    }
    return cost;
}

// What a design could never hold, each logged: 0 when there is none.
int illegalparts(int n, int c, int u)
{
    const comrec &g = com[c];
    const unitrec &body = unit[u];
    const sovrantrec &sv = sovrant[n];
    int bad = 0;
    // The limits are applied to a copy, so testing leaves the god's scales alone; a scale the
    // clamping would move is illegal.
    int8_t limited[NSCALES];
    memcpy(limited, sv.scale, sizeof limited);
    clampscales(n, limited);
    for (int k = 0; k < NSCALES; k++)
        if (sv.scale[k] < -SCALEMAX || sv.scale[k] > SCALEMAX || sv.scale[k] != limited[k]) {
            dbgprint("FG bad scale %d: %d\n", k, sv.scale[k]);
            bad = 1;
        }
    int base = basesovstr(c);
    if (g.sovstr < base || g.sovstr > GODMAXSOVSTR) {
        dbgprint("FG bad strength %d, base %d\n", g.sovstr, base);
        bad = 1;
    }
    // The levels are held twice, on the commander and in the kingdom record. The price reads only
    // the kingdom's, so both are checked.
    const int8_t *copies[2] = {g.paths, kingdom[n].godpaths};
    for (const int8_t *lv : copies) {
        for (int k = PATH_FIRE; k <= PATH_BLOOD; k++)
            if (lv[k] > GODMAXPATH || lv[k] < monmagic(body.type, k)) {
                dbgprint("FG bad path %d: %d\n", k, lv[k]);
                bad = 1;
            }
        // Holy is free: only the form's own level is legal.
        if (lv[PATH_HOLY] != monmagic(body.type, PATH_HOLY)) {
            dbgprint("FG bad holy: %d\n", lv[PATH_HOLY]);
            bad = 1;
        }
    }
    if (sv.awake < 0 || sv.awake > 2) {
        dbgprint("FG bad awakening %d\n", sv.awake);
        bad = 1;
    }
    // Items, gems and experience have no part in the price, so a god may not bring them along.
    for (int16_t it : g.items)
        if (it != 0) {
            dbgprint("FG item %d on the god\n", it);
            bad = 1;
        }
    for (int8_t gem : g.gems)
        if (gem != 0) {
            dbgprint("FG gems on the god\n");
            bad = 1;
            break;
        }
    if (body.xp != 0) {
        dbgprint("FG experience %d on the god\n", body.xp);
        bad = 1;
    }
    return bad;
}

}  // namespace

int basesovstr(int cnr)
{
    int b = getitemfx(cnr, UFX_STARTSOV, 1);
    return b >= 1 ? b : 1;
}

int newpathcost(int cnr)
{
    int p = getitemfx(cnr, UFX_PATHCOST, 1);
    return p >= DEFAULTPATHCOST ? p : DEFAULTPATHCOST;
}

int sovcost(int n, int cnr, int base)
{
    const int8_t *s = sovrant[n].scale;
    // Positive steps lower the price and negative ones raise it, but heat counts by its size, so
    // either direction lowers it. All six scales at 3 make 18 steps, or 720 points off.
    int steps = s[SC_ORDER] + s[SC_PROD] + (s[SC_HEAT] < 0 ? -s[SC_HEAT] : s[SC_HEAT]) + s[SC_GROWTH] +
                s[SC_LUCK] + s[SC_MAGIC];
    return STEPSOVSTR * stepcost(com[cnr].sovstr - base, 100) - STEPSCALE * steps;
}

int gdp(int n)
{
    int u;
    int c = godcom(n, "gdp: bad p", "gdp: bad c", "gdp: bad u", &u);
    int t = unit[u].type;
    if (t < 1 || t >= MAXMONSTER) fatal("gdp: bad m");
    int cost = monster[t].gcost;
    cost += sovcost(n, c, basesovstr(c));
    cost += magiccost(n, c, t);
    int a = sovrant[n].awake;
    if (a >= 0 && a <= 2) cost += AWAKECOST[a];
    return cost;
}

int fg(int n, int turn)
{
    int u;
    int c = godcom(n, "fg: bad p", "fg: bad c", "fg: bad u", &u);
    // Only a negative turn is tested, but the indices above are checked on every call.
    if (turn >= 0) return 0;
    int t = unit[u].type;
    int shape = getunitfx(u, UFX_SHAPECHANGE, 0);
    // validgod refuses a type that changes into a lower-numbered one, so a god standing in its
    // second shape is accepted through the other shape.
    if (!validgod(n, t) && !(shape > 0 && validgod(n, shape))) {
        dbgprint("FG bad m\n");
        return 1;
    }
    int bad = illegalparts(n, c, u);
    int points = gdp(n);
    dbgprint("FG %d %d\n", n, points);
    // A design costing exactly the budget is legal.
    return bad || points > GODPOINTS ? 1 : 0;
}

int scalelow(int n, int k)
{
    int lo = -SCALEMAX;
    const nationrow &r = nation[n];
    // With several limits on one scale the highest floor wins; one below -SCALEMAX changes
    // nothing.
    for (int i = 0; i < NATFX && r.fxid[i] != 0; i++)
        if (r.fxid[i] == LFX_FLOORORDER + k && r.fxval[i] > lo) lo = r.fxval[i];
    return lo;
}

int scalehigh(int n, int k)
{
    int hi = SCALEMAX;
    const nationrow &r = nation[n];
    // Ceilings are stored negated: a value of 1 holds the scale to -1 or less. The lowest ceiling
    // wins.
    for (int i = 0; i < NATFX && r.fxid[i] != 0; i++)
        if (r.fxid[i] == LFX_CEILORDER + k && -r.fxval[i] < hi) hi = -r.fxval[i];
    return hi;
}

int fsds(int n)
{
    if (n < 0 || n >= MAXNATIONS) fatal("fsds");
    clampscales(n, sovrant[n].scale);
    return 1;
}
