/*
 * Makes units and commanders for the current battle and puts them on the field. Both ways create
 * first, then enlist the body with half its action points, then deploy it near the wanted square.
 */
#include "battle/damage/tempunits.h"

#include "core/state/btlstate.h"
#include "battle/setup/grid.h"
#include "core/rules/squads.h"
#include "core/base/fatal.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/state/units.h"

constexpr int BATTLESQUADS = 200;

// The battle's own: in the battle province, temporary, half its moves.
static void enlist(int u)
{
    unitrec &r = unit[u];
    r.tmp = 1;
    r.lnr = r.home = (int16_t)batland;
    r.ap = (int16_t)(getmaxap(u, 1) / 2);
}

int newtempunit(int m, int x, int y, int p, int s)
{
    fatalif(m < 0 || m >= MAXMONSTER, "newtempunit: bad mnr");
    int u = makeunit(m, p);
    if (u < 0) return u;
    enlist(u);
    if (s == -1) s = newsquad(BATTLESQUADS);
    if (s == -1) {
        // The unit exists before its squad is known, so without a squad it is emptied again.
        unit[u].hp = 0;
        unit[u].lnr = -1;
        return -1;
    }
    unit[u].snr = s;
    squadnote(u);
    deploynear(u, x, y);
    return u;
}

int ntc(int m, int x, int y, int p)
{
    int c = newcom(m, p);
    if (c < 0) return c;
    int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "ntc: bad u");
    enlist(u);
    deploynear(u, x, y);
    return c;
}
