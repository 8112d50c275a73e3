#include "battle/damage/shapes.h"

#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

// The unit becomes type t; lost hit points, divided by div, stay lost.
static int retype(int unr, int t, int div)
{
    unitrec &u = unit[unr];
    int lost = getmaxhp(unr) - u.hp;
    if (lost < 0) lost = 0;
    u.type = (int16_t)t;
    int hp = getmaxhp(unr) - lost / div;
    u.hp = (int16_t)(hp < 1 ? 1 : hp);
    return u.hp;
}

int formchange(int unr)
{
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS || unit[unr].hp <= 0) return 0;
    int t = getunitfx(unr, UFX_FIRSTSHAPE, 0);
    if (t < 1 || t >= MAXMONSTER) return 0;
    return retype(unr, t, 2);
}

void terrshape()
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr < 0 || r.lnr >= MAXLANDS) continue;
        int s = getunitfx(u, (geo[r.lnr].spec & GEO_SEA) ? UFX_SEASHAPE : UFX_LANDSHAPE, 0);
        if (s > 0 && s < MAXMONSTER) retype(u, s, 1);
    }
}
