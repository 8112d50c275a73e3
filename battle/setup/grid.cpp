#include "battle/setup/grid.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "battle/setup/battlemap.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/damage/deathitems.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/particles/grums.h"

int32_t bg[BGW][BGH][BGSLOTS];
bgsizerec bgsize = {0, 0};
uint8_t bgmask[BGW * BGH];
int leftline = 0, rightline = 0;

constexpr int EN_STORM = 16;  // the global storm enchantment

namespace {

// What deploy asks of a square on every try, kept so that it reads no unit
// of the square: the size points of its units and the owner of the first.
// Kept square by square while the units' types and owners stay; worked out
// again from bg after anything else.
int16_t sqsize[BGW][BGH];
int8_t sqowner[BGW][BGH];
bool sqkept = false;
uint32_t sqside = 0, sqtype = 0;
// Every square outside the columns and rows below these is empty, in bg
// and in the two tables: both are emptied whole together, and deploy alone
// fills squares. The grid starts as zeros, unit 0 everywhere, until its
// first emptying.
int sqcols = BGW, sqrows = BGH;

bool kept() { return sqkept && sqside == btlsidegen && sqtype == btltypegen; }

int unitsize(int unr) { return monster[unit[unr].type].size; }

void workout()
{
    for (int x = 0; x < sqcols; x++)
        for (int y = 0; y < sqrows; y++) {
            const int32_t *sq = bg[x][y];
            int sum = 0;
            for (int s = 0; s < BGSLOTS && sq[s] >= 0; s++) sum += unitsize(sq[s]);
            sqsize[x][y] = (int16_t)sum;
            sqowner[x][y] = sq[0] >= 0 ? unit[sq[0]].owner : (int8_t)-1;
        }
    sqkept = true;
    sqside = btlsidegen;
    sqtype = btltypegen;
}

void ensurekept()
{
    if (!kept()) workout();
}

}  // namespace

void squareplaced(int unr, int x, int y, int slot)
{
    if (x >= sqcols) sqcols = x + 1;
    if (y >= sqrows) sqrows = y + 1;
    if (!kept()) return;
    sqsize[x][y] = (int16_t)(sqsize[x][y] + unitsize(unr));
    if (slot == 0) sqowner[x][y] = unit[unr].owner;
}

void bgclearall()
{
    // Only the squares below the marks can hold a unit: the rest of the
    // 800 KB grid is empty already.
    for (int x = 0; x < sqcols; x++) {
        memset(bg[x], 0xff, size_t(sqrows) * sizeof bg[x][0]);
        memset(sqsize[x], 0, size_t(sqrows) * sizeof sqsize[x][0]);
        memset(sqowner[x], 0xff, size_t(sqrows) * sizeof sqowner[x][0]);
    }
    memset(bgmask, 0, sizeof bgmask);
    sqkept = false;
    sqcols = sqrows = 0;
}

static void fieldsize(int castlemode, int *w, int *h)
{
    int n = 0;
    for (int u : battleunits())
        if (unit[u].hp > 0 && unit[u].lnr == batland) n++;
    if (batland == 0 && btlstate.fortkind == 0 && n < 250) {
        *w = 25;
        *h = 20;
    } else if (n <= 1500) {
        *w = 60;
        *h = 30;
    } else {
        *w = (n - 1500) / 100 + 60;
        *h = (n - 1445) / 100 + 30;
        if (*w > 118) *w = 118;
        if (*h > 218) *h = 218;
        dbgprint1("Battlefield enlarged to %d %d (%d units)\n", *w, *h, n);
    }
}

// Each draw is made only when its condition is reached, in this order.
static void weather()
{
    btlstaterec &b = btlstate;
    const landrec &l = land[batland];
    int heat = l.scale[2];
    b.underwater = (geo[batland].spec & GEO_SEA) ? 1 : 0;
    if (findench(EN_STORM, -1, -1) >= 0 && rnd(100) < 50) {
        if (heat > 0) b.storm = 1;
        else if (heat == -1 || heat == 0) b.rain = 1;
    }
    if (heat > 0 && !b.underwater && rnd(100) < 15 * heat) b.storm = 1;
    if (!b.storm && !b.underwater && (heat == -1 || heat == 0) && rnd(100) < 5 - 5 * l.scale[3]) b.rain = 1;
}

void bgsetup(int castlemode)
{
    btlstaterec &b = btlstate;
    b.fortkind = castlemode == 1 ? land[batland].fort : 0;
    int w, h;
    fieldsize(castlemode, &w, &h);
    bgsize.w = (int16_t)w;
    bgsize.h = (int16_t)h;

    hghloot = -1;
    b.deaths[0] = b.deaths[1] = 0;
    sqdsizetab.routed = -1;
    hghwalldef = -1;
    leftline = w / 5 + 2;
    rightline = w - (w / 5 + 2);

    for (int x = 0; x < w; x++)
        for (int y = 0; y < h; y++) {
            for (int s = 0; s < BGSLOTS; s++) bg[x][y][s] = -1;
            bgmask[x * BGH + y] = 0;
        }
    sqkept = false;
    cleargrums();
    setgrums(24, 73, 0.1f, -3.0f, 0.0f, 4.5f);

    b.storm = b.rain = b.underwater = 0;
    weather();
}

static bool onfield(int x, int y) { return x >= 0 && x < BGW && y >= 0 && y < BGH; }

void squareremove(int unr, int x, int y)
{
    int32_t *sq = bg[x][y];
    for (int s = 0; s < BGSLOTS; s++) {
        if (sq[s] != unr) continue;
        for (int t = s; t < BGSLOTS - 1; t++) sq[t] = sq[t + 1];
        sq[BGSLOTS - 1] = -1;
        if (kept()) {
            sqsize[x][y] = (int16_t)(sqsize[x][y] - unitsize(unr));
            if (s == 0) sqowner[x][y] = sq[0] >= 0 ? unit[sq[0]].owner : (int8_t)-1;
        }
        return;
    }
}

void bgremove(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    unitrec &u = unit[unr];
    if (onfield(u.x, u.y)) squareremove(unr, u.x, u.y);
    u.x = u.y = -1;
}

int squarecount(int x, int y)
{
    if (!onfield(x, y)) return 0;
    int n = 0;
    while (n < BGSLOTS && bg[x][y][n] >= 0) n++;
    return n;
}

int squaresize(int x, int y)
{
    if (!onfield(x, y)) return 0;
    ensurekept();
    return sqsize[x][y];
}

int squareroom(int x, int y, int owner, int size)
{
    ensurekept();
    if (bg[x][y][0] >= 0 && sqowner[x][y] != owner) return -2;
    if (sqsize[x][y] + size > BGSLOTS) return -3;
    return 0;
}

int squareowner(int x, int y)
{
    if (!onfield(x, y)) return -1;
    ensurekept();
    return sqowner[x][y];
}

int sqdist(int x1, int y1, int x2, int y2)
{
    int e = abs(x1 - x2), f = abs(y1 - y2);
    int d = e + f;
    for (int k : {0, 3, 6, 9})
        if (e > k && f > k) d--;
    return d;
}

void slotpos(int n, int slot, int *ox, int *oy)
{
    static const int8_t xs[6][6] = {{16}, {6, 18}, {5, 22, 13}, {4, 19, 12, 8}, {4, 19, 6, 18, 23},
                                    {4, 19, 6, 18, 23, 15}};
    static const int8_t ys[6][6] = {{26}, {17, 28}, {14, 21, 29}, {14, 19, 24, 20}, {14, 19, 24, 15, 22},
                                    {14, 17, 24, 13, 22, 26}};
    if (n < 1) n = 1;
    if (n > 6) n = 6;
    if (slot < 0) slot = 0;
    if (slot >= n) slot = n - 1;
    *ox = xs[n - 1][slot];
    *oy = ys[n - 1][slot];
}
