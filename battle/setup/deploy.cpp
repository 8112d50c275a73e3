// Putting units on the battlefield: into one square, by a random walk near
// a point, next to a squad mate, and the placement of whole armies before
// the first round.
#include <algorithm>

#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/setup/grid.h"
#include "battle/round/orders.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/state/units.h"

constexpr int BLOODSLAVE = 326;
// Tries of a random walk before it gives up walking and scans.
constexpr int WALKTRIES = 10000;

// Kept to lo..hi; lo wins on a field too small to have both.
static int keep(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

int deploy(int unr, int x, int y)
{
    fatalif(unr < 0 || unr > highestunit || unr >= MAXUNITS, "deploy: bad unr");
    unitrec &u = unit[unr];
    fatalif(u.hp < 0, "deploying dead guy");
    x = keep(x, 1, bgsize.w - 2);
    y = keep(y, 1, bgsize.h - 2);
    int32_t *sq = bg[x][y];
    if (int r = squareroom(x, y, u.owner, monster[u.type].size)) return r;
    if (bgmask[x * BGH + y]) return -4;
    for (int s = 0; s < BGSLOTS; s++) {
        if (sq[s] >= 0) continue;
        sq[s] = unr;
        squareplaced(unr, x, y, s);
        u.x = (int16_t)x;
        u.y = (int16_t)y;
        // A listed unit only changes square: the list and its owners stay.
        if (!btlunitlisted(unr)) btlunitadd(unr);
        return 1;
    }
    return -1;
}

// When no square within reach takes the unit, the walk would not end: the
// first square of the allowed columns that does take it is used, else there
// is no room at all.
static void lastscan(int unr, int x0, int x1)
{
    for (int x = x0; x <= x1; x++)
        for (int y = 1; y <= bgsize.h - 2; y++)
            if (deploy(unr, x, y) == 1) return;
    fatal("no space left on bg");
}

// side 0 keeps to x <= w/2, side 1 to x >= w/2, -1 to neither.
static void walk(int unr, int x, int y, int side)
{
    int w = bgsize.w, h = bgsize.h, mid = w / 2;
    int x0 = x, y0 = y;
    int fails = 0;
    while (deploy(unr, x, y) != 1) {
        fails++;
        if (fails >= WALKTRIES) {
            lastscan(unr, side == 1 ? mid : 1, side == 0 ? mid : w - 2);
            return;
        }
        if (fails == 3 || fails == 6 || fails == 9 || fails == 12) {
            x = x0;
            y = y0;
        }
        x += rnd(3) - 1;
        y += rnd(3) - 1;
        x = keep(x, 1, w - 2);
        y = keep(y, 1, h - 2);
        if (side == 0 && x > mid) x = mid;
        if (side == 1 && x < mid) x = mid;
    }
}

void deploy_side(int unr, int x, int y, int side)
{
    dbgprint2("deploy_side %d at %d %d (w%d h%d)\n", unr, x, y, bgsize.w, bgsize.h);
    walk(unr, x, y, side == 0 ? 0 : 1);
}

int deploynear(int unr, int x, int y)
{
    walk(unr, x, y, -1);
    return 1;
}

// The rectangle the last call that needed more than six columns reached,
// and its squad.
static int cachesqd = -1, cachec = 0, cacher = 0;

void spiralreset() { cachesqd = -1; }

int spiralplace(int unr, int x0, int y0, int side)
{
    int w = bgsize.w, mid = w / 2;
    int sqd = unit[unr].snr;
    int c = 2, r = 2;
    if (sqd == cachesqd) {
        c = cachec;
        r = cacher;
    }
    bool rowsnext = true;
    for (;;) {
        int d = std::min(c / 10, 2);
        for (int i = 0; i < c; i++) {
            int x = side == 0 ? x0 + c / 2 - i : x0 - c / 2 + i;
            if (side == 0 ? x > mid + d : x < mid - d) continue;
            for (int j = 0; j < r; j++) {
                int res = deploy(unr, x, y0 + j - r / 2);
                if (res != 1) continue;
                if (c > 6) {
                    cachesqd = sqd;
                    cachec = c;
                    cacher = r;
                }
                return res;
            }
        }
        if (c < 7) {
            if (rowsnext) r++;
            else c++;
            rowsnext = !rowsnext;
        } else {
            c += 2;
            r += 2;
        }
        fatalif(c > 470, "no space left on bg");
    }
}

void deployunits(int player, int lnr, int side)
{
    dbgprint2("auto placement player %d\n", player);
    int w = bgsize.w, h = bgsize.h;
    fatalif(w < 1 || h <= 0, "zero area");
    int f = w >= 30 && h >= 30 ? 1 : 2;
    int line = side == 0 ? leftline : rightline;
    int sign = side == 0 ? 1 : -1;

    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        if (b < 0 || b >= MAXUNITS) continue;
        unitrec &u = unit[b];
        if (u.hp <= 0 || u.lnr != lnr || u.x >= 0 || u.owner != player) continue;
        u.facing = (int8_t)side;
        int x = line + sign * (com[c].cxpos / f);
        int y = h / 2 + com[c].cypos / f;
        dbgprint2("deploycom %s at %d %d\n", com[c].name, x, y);
        deploy_side(b, x, y, side);
    }

    dbgprint2("deployunits\n");
    for (int n : battleunits()) {
        unitrec &u = unit[n];
        if (u.hp <= 0 || u.lnr != lnr || u.x >= 0 || u.owner != player) continue;
        u.facing = (int8_t)side;
        int first = squadfirst(u.snr);
        if (first >= 0 && unit[first].x > 0) {
            spiralplace(n, unit[first].x, unit[first].y, side);
            continue;
        }
        int x = line, y = h / 2;
        int k = -1;
        int owner = u.snr >= 0 ? squadcom(u.snr, &k) : -1;
        if (u.type == BLOODSLAVE && u.order == ORD_GUARD) {
            int g = u.a1 >= 0 && u.a1 < MAXUNITS ? unit[u.a1].cnr : -1;
            if (g >= 0 && g < MAXCOMS && com[g].unr == u.a1) {
                x = line + sign * (com[g].cxpos / f);
                y = h / 2 + com[g].cypos / f;
            }
        } else if (owner >= 0) {
            fatalif(k < 0, "a.plcmnt: bad sqd");
            x = line + sign * (com[owner].sqdxpos[k] / f);
            y = h / 2 + com[owner].sqdypos[k] / f;
        }
        dbgprint2("deploy %s at %d %d (squad %d)\n", monster[u.type].name, x, y, u.snr);
        deploy_side(n, x, y, side);
    }
}
