// What the battle set-up and the screens read off a unit: its battle order
// and target, the colour of its status marker and the gems it carries.
#include "core/rules/squads.h"
#include "core/state/armies.h"
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/base/fatal.h"

namespace {

// The order (or target) byte that applies to the unit: its commander's own,
// or the one its squad has in the commander that owns the squad.
int battlebyte(int unr, bool target)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "ubp: bad unr");
    int c = unit2com(unr);
    if (c >= 0) return target ? com[c].ctarg : com[c].cord;
    int link;
    int owner = squadcom(unit[unr].snr, &link);
    if (owner < 0 || link < 0) return 0;
    return target ? com[owner].sqdtarg[link] : com[owner].sqdord[link];
}

int atmost(int v, int top) { return v < top ? v : top; }

}  // namespace

int ubp(int unr) { return battlebyte(unr, false); }
int ubtarget(int unr) { return battlebyte(unr, true); }

int unitcolour(int unr)
{
    fatalif(unr < 0 || unr > highestunit || unr >= MAXUNITS, "unitcolour: bad unr");
    const unitrec &u = unit[unr];
    fatalif(!validtype(u.type), "unitcolour: bad m");
    int full = monster[u.type].hp;
    int red = 0, green = 0, blue = 0;
    // A type without hit points gives no measure of wounds.
    if (u.hp < full && full > 0) red = atmost((full - u.hp) * 28 / full, 31);
    if (u.psn > 0) green = atmost(u.psn * 4, 63);
    if (u.fatigue > 10) blue = atmost((u.fatigue - 10) / 4, 31);
    return red << 11 | green << 5 | blue;
}

int nbrofgems(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || comfree(cnr)) return 0;
    int n = 0;
    for (int p = 0; p < 8; p++) n += com[cnr].gems[p];
    return n;
}
