/*
 * Writes spell rows of two kinds, a spell with default values and the end marker; both calls need
 * a row inside the table.
 */
#include "core/content/spell.h"

#include <cstring>

#include "core/base/fatal.h"
#include "core/base/str.h"

spellrow spell[MAXSPELL];

void clearspell(int splnr)
{
    if (splnr < 0 || splnr >= MAXSPELL) fatal("clearspell");
    spellrow &s = spell[splnr];
    s.school = SCH_NONE;
    s.path[0] = 0;
    s.path[1] = -1;
    s.pathlevel[0] = 1;
    s.pathlevel[1] = 0;
    s.fatiguecost = 20;
    s.aoe = 0;
    s.effect = 2;
    s.range = 5025;
    s.precision = 0;
    s.damage = 10;
    s.nreff = 1;
    s.flightspr = 10073;
    s.explspr = 10113;
    s.spec = 0;
    s.nextspell = 0;
    s.sound = 0;
    memset(s.fxid, 0, sizeof s.fxid);
    memset(s.fxval, 0, sizeof s.fxval);
}

void endspells(int splnr)
{
    if (splnr < 0 || splnr >= MAXSPELL) fatal("endspells");
    spellrow &s = spell[splnr];
    // Name searches stop at the name "end", countspells() at research level -1 and defspellbook()
    // at EFF_END, so the marks belong together.
    strcpyn(s.name, "end", NAMELEN);
    s.school = SCH_NONE;
    s.researchlevel = -1;
    s.effect = EFF_END;
}
