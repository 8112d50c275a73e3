/*
 * Guards each engine request for drawing, waiting or floating text with the watching flag and a
 * set hook. Damage numbers take two calls: spotof before the blow records place and hit points,
 * showloss after it floats the difference there. unitpos reads only the grid, so it also answers
 * unwatched.
 */
#include "battle/view/btlview.h"

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "core/base/clock.h"
#include "core/state/btlstate.h"
#include "core/state/units.h"

btlviewhooks btlview;

static bool watched() { return btlstate.watching != 0; }

int drawbattle() { return watched() && btlview.draw ? btlview.draw() : 0; }

void blastflash(int kind)
{
    if (watched() && btlview.flash) btlview.flash(kind);
}

void battletick()
{
    if (watched() && btlview.tick) btlview.tick(1);
}

void battletick5()
{
    if (watched() && btlview.tick) btlview.tick(5);
}

void battledelay(int ms)
{
    if (watched() && btlview.delay && ms >= 0) btlview.delay(ms);
}

uint32_t viewclock()
{
    if (!watched()) return 0;
    // Without a clock hook, a watched battle falls back to the program's ticks.
    return btlview.clock ? btlview.clock() : getticks();
}

void viewwait(uint32_t start, int ms)
{
    if (watched() && btlview.wait) btlview.wait(start, ms);
}

int getready(int defender, int attacker, int showland)
{
    return watched() && btlview.getready ? btlview.getready(defender, attacker, showland) : 1;
}

void unittext(int unr, float r, float g, float b, float a, float fade, const char *text)
{
    if (watched() && btlview.unittext) btlview.unittext(unr, r, g, b, a, fade, text);
}

void dmgtext(float x, float z, int number)
{
    if (watched() && btlview.dmgtext && number != 0) btlview.dmgtext(x, z, number);
}

void unitpos(int unr, float *x, float *z)
{
    *x = *z = -1;
    if (unr < 0 || unr >= MAXUNITS) return;
    const unitrec &u = unit[unr];
    if (u.x < 0 || u.y < 0 || u.x >= bgsize.w || u.y >= bgsize.h) return;
    const int32_t *sq = bg[u.x][u.y];
    int n = 0, slot = -1;
    // Runs on past the match, since slotpos needs the square's full count of units.
    for (; n < BGSLOTS && sq[n] >= 0; n++)
        if (sq[n] == unr) slot = n;
    if (slot < 0) return;
    int ox, oy;
    // An offset of 16 adds nothing: u.x = 10 with ox = 24 gives 0.5 * 10.25 = 5.125 past the
    // origin.
    slotpos(n, slot, &ox, &oy);
    *x = bgoriginx + 0.5f * (float(u.x) + float(ox - 16) / 32);
    *z = bgoriginz + 0.5f * (float(u.y) + float(oy - 16) / 32);
}

viewspot spotof(int unr)
{
    viewspot s;
    // The default x of -1 makes showloss skip this unit.
    if (!watched() || !btlview.dmgtext || unr < 0 || unr >= MAXUNITS) return s;
    unitpos(unr, &s.x, &s.z);
    s.hp = unit[unr].hp;
    return s;
}

void showloss(const viewspot &s, int unr)
{
    if (s.x < 0 || unr < 0 || unr >= MAXUNITS) return;
    // Overkill is not shown: from 7 points to -5 floats 7, not 12.
    int hp = unit[unr].hp > 0 ? unit[unr].hp : 0;
    dmgtext(s.x, s.z, s.hp - hp);
}
