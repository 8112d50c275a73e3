/*
 * Chooses where a site-searching ritual should go, by running one province scan with strict limits
 * and then again with looser ones, and finds the spell that stands for a battlefield effect code.
 */
#include "host/magic/ritualtarget.h"

#include "core/base/dbg.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/rules/landquery.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/ritualcheck.h"

namespace {

constexpr int SITESEARCH = 10048;
constexpr int BATTLEENCH = 81;

int searchedpath(int d)
{
    // The result indexes searched[nation], so it must stay within 0 to 8: 51 becomes 0, 12 becomes
    // 8 and -3 becomes 0.
    if (d == 51) return 0;
    return d > 7 ? 8 : d < 0 ? 0 : d;
}

int findtarget(int nation, int cnr, int splnr, int path, int sites, int searched)
{
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        const landrec &r = land[l];
        if (r.owner != nation || r.castle != nation) continue;
        if (foundsites(l) >= sites || r.searched[nation][path] >= searched) continue;
        if (stc(cnr, splnr, l, 0) > 0) return l;
    }
    return -1;
}

}  // namespace

int ritualtarget(int nation, int cnr, int splnr)
{
    if (splnr <= 0 || splnr >= MAXSPELL || nation < 0 || nation >= MAXNATIONS || cnr < 0) return -1;
    const spellrow &s = spell[splnr];
    dbgprint("ritualtarget spl%d (%s)\n", splnr, s.name);
    if (s.effect != SITESEARCH) return -1;
    int path = searchedpath(s.damage);
    int l = findtarget(nation, cnr, splnr, path, 2, 1);
    // A province with 3 sites found and a search level of 3 fails the first pass but qualifies
    // here.
    if (l < 0) l = findtarget(nation, cnr, splnr, path, 4, 4);
    if (l < 0) dbgprint("  no good target found\n");
    return l;
}

int bfxspell(int code)
{
    if (code == 6) return name2spell("Heat from Hell");
    if (code == 77) return name2spell("Darkness");
    for (int s = 1; s < MAXSPELL; s++) {
        // Level -1 ends the scan; later rows are not looked at.
        if (spell[s].researchlevel == -1) break;
        if (spell[s].effect == BATTLEENCH && spell[s].damage == code) return s;
    }
    return 0;
}
