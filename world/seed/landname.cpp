#include "world/seed/landname.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/content/landnames.h"

namespace {

constexpr int TRIES = 25;
constexpr int NAMECMP = sizeof(landrec::name);

int samenames(const char *name)
{
    int n = 0;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if (strncmp(land[l].name, name, NAMECMP) == 0) n++;
    return n;
}

}  // namespace

int landnamelistof(int lnr)
{
    uint32_t spec = geo[lnr].spec;
    if ((spec & GEO_SEA) && !(spec & GEO_DEEPSEA)) return LNSEA;
    if (spec & GEO_DEEPSEA) return LNDEEPSEA;
    if (spec & GEO_SWAMP) return LNSWAMP;
    if (spec & GEO_FARM) return LNFARM;
    if ((spec & GEO_FOREST) && (spec & GEO_MOUNTAIN)) {
        int woods = rnd(100);
        if (woods < 50) return LNFOREST;
    }
    if ((spec & GEO_FOREST) && (spec & GEO_BORDERMOUNT)) {
        int woods = rnd(100);
        if (woods < 75) return LNFOREST;
    }
    if (spec & (GEO_MOUNTAIN | GEO_CAVE | GEO_BORDERMOUNT)) return LNMOUNTAIN;
    if (spec & GEO_FOREST) return LNFOREST;
    return LNPLAINS;
}

void setlandname(int lnr)
{
    if (lnr < 0 || lnr >= MAXLANDS) return;
    int k = 0, pick = 0;
    for (int t = 0; t < TRIES; t++) {
        k = landnamelistof(lnr);
        int names = hghlandname[k] + 1;
        if (names <= 0) return;
        pick = rnd(names);
        strcpyn(land[lnr].name, landnames[k][pick], sizeof land[lnr].name);
        int dup = samenames(land[lnr].name);
        dbgprint2("setlandname, dup%d try%d\n", dup, t);
        if (dup <= 1) return;
    }
    // The draws met only names in use, as they do on a large map whose
    // provinces take most of a list: the next name of the list after the
    // last draw that no province holds, when there is one (no draw more).
    int names = hghlandname[k] + 1;
    for (int i = 1; i < names; i++) {
        const char *name = landnames[k][(pick + i) % names];
        if (samenames(name) > 0) continue;
        strcpyn(land[lnr].name, name, sizeof land[lnr].name);
        return;
    }
}
