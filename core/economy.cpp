/*
 * Looks up attribute values by id and folds those of a province's sites and its Sovrant nation
 * into one number.
 */
#include "core/economy.h"

#include "core/lands.h"
#include "core/nation.h"
#include "core/site.h"

int nationfx(int n, int id)
{
    if (n < 0 || n >= MAXNATION || id <= 0) return 0;
    const nationrow &r = nation[n];
    for (int i = 0; i < NATFX && r.fxid[i] != 0; i++)
        if (r.fxid[i] == id) return r.fxval[i];
    return 0;
}

// From 0, the values 3 and -2 give 1 as a sum but 3 as the largest; negative values never lower
// the latter.
static int combine(int v, int add, int sum) { return sum ? v + add : (add > v ? add : v); }

int landfx(int lnr, int id, int sum, int allsites)
{
    if (lnr < 0 || lnr >= MAXLANDS || id <= 0) return 0;
    const landrec &l = land[lnr];
    int v = 0;
    // The first entry below 1 ends the site list, whereas an unfound site is merely skipped.
    for (int i = 0; i < 4 && l.site[i] >= 1; i++) {
        int s = l.site[i];
        if (s >= MAXSITE || (!allsites && !l.sitefound[i])) continue;
        for (int k = 0; k < SITEFX && site[s].fxid[k] != 0; k++)
            if (site[s].fxid[k] == id) v = combine(v, site[s].fxval[k], sum);
    }
    if (l.sovstr > 0 && l.sovnation >= 0 && l.sovnation < MAXNATION)
        v = combine(v, nationfx(l.sovnation, id), sum);
    return v;
}
