/*
 * Decides from the host order of a commander whether he, or a MF_STEALTHY unit in one of his
 * squads, keeps out of battle.
 */
#include "core/rules/stealth.h"

#include "core/rules/squads.h"
#include "core/content/monster.h"
#include "core/state/units.h"

// Host orders under which a commander stays out of sight.
static bool hidingorder(int order)
{
    return order == 2 || order == 34 || order == 43 || order == 48 || order == 57;
}

int isstealthy(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    // A commander's body is judged by his order alone, so MF_STEALTHY is not asked of it.
    if (u.cnr >= 0 && u.cnr < MAXCOMS && com[u.cnr].unr == unr) return hidingorder(com[u.cnr].hostord) ? 1 : 0;
    if (u.type < 0 || u.type >= MAXMONSTER || !(monster[u.type].mflags & MF_STEALTHY)) return 0;
    int c = squadcom(u.snr);
    if (c < 0) return 0;
    int b = com[c].unr;
    if (b < 0 || b >= MAXUNITS || unit[b].hp <= 0) return 0;
    return hidingorder(com[c].hostord) ? 1 : 0;
}
