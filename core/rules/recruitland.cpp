// Army numbers and sites of provinces.
#include "core/rules/recruit.h"

#include "core/base/fatal.h"
#include "core/state/lands.h"
#include "core/base/rng.h"
#include "core/content/site.h"
#include "core/state/units.h"

constexpr int MAXARMYNR = 30000;
constexpr int ARMYNRTRIES = 50000;

int armynrused(int nation, int armynr)
{
    // An entry whose body number lies outside the unit table is passed over before unit is
    // indexed. The nation is read from the body, not from the commander record.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u >= 0 && u < MAXUNITS && unit[u].owner == nation && com[c].armynr == armynr) return 1;
    }
    return 0;
}

int getfreearmynr(int nation)
{
    // Numbers are drawn at random and tested, so the count of draws varies from call to call.
    for (int i = 0; i < ARMYNRTRIES; i++) {
        int nr = rnd(MAXARMYNR) + 1;
        if (!armynrused(nation, nr)) return nr;
    }
    fatal("getfreearmynr");
    return 0;
}

int addfeatnr(int lnr, int nr)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "addfeatnr: bad lnr");
    // A number past the site table names no site.
    if (nr <= 0 || nr >= MAXSITE) return -1;
    landrec &l = land[lnr];
    // The search stops at slot 3 without testing it, so when 0 to 2 are taken slot 3 is
    // overwritten.
    int s = 0;
    while (s < 3 && l.site[s] >= 1) s++;
    l.site[s] = (int16_t)nr;
    l.sitefound[s] = site[nr].level < 1 ? 1 : 0;
    return s;
}

int addfeatname(int lnr, const char *name) { return addfeatnr(lnr, sitename2nr(name)); }
