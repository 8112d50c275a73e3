#include "core/state/unitindex.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/state/lands.h"

namespace {

int scopes = 0;
bool fresh = false;

// Province lists (every slot placed there, the dead too): the units of province l are byland[landstart[l] ..
// landstart[l + 1] - 1].
int landstart[MAXLANDS + 1];
int byland[MAXUNITS];

// Squad lists: squadkey[i] is the squad of the unit bysquad[i], sorted by
// squad, then unit.
std::pair<int32_t, int32_t> pairs[MAXUNITS];
int32_t squadkey[MAXUNITS];
int bysquad[MAXUNITS];
int nsquadded = 0;

void build()
{
    int last = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    int count[MAXLANDS] = {};
    for (int u = 0; u <= last; u++)
        if (unit[u].lnr >= 0 && unit[u].lnr < MAXLANDS) count[unit[u].lnr]++;
    landstart[0] = 0;
    for (int l = 0; l < MAXLANDS; l++) landstart[l + 1] = landstart[l] + count[l];
    int next[MAXLANDS];
    for (int l = 0; l < MAXLANDS; l++) next[l] = landstart[l];
    nsquadded = 0;
    for (int u = 0; u <= last; u++) {
        const unitrec &r = unit[u];
        if (r.lnr >= 0 && r.lnr < MAXLANDS) byland[next[r.lnr]++] = u;
        if (r.hp > 0 && r.snr != -1) pairs[nsquadded++] = {r.snr, u};
    }
    std::sort(pairs, pairs + nsquadded);
    for (int i = 0; i < nsquadded; i++) {
        squadkey[i] = pairs[i].first;
        bysquad[i] = pairs[i].second;
    }
    fresh = true;
}

}  // namespace

unitindexscope::unitindexscope()
{
    if (scopes++ == 0) build();
}

unitindexscope::~unitindexscope()
{
    if (--scopes == 0) fresh = false;
}

void reindexunits()
{
    if (scopes > 0) build();
}

static unsigned changes = 0;

void staleunitindex()
{
    fresh = false;
    changes++;
}

unsigned unitchanges() { return changes; }

bool unitindexed() { return scopes > 0 && fresh; }

bool staleindexopen() { return scopes > 0 && !fresh; }

const int *indexedinland(int lnr, int *n)
{
    *n = landstart[lnr + 1] - landstart[lnr];
    return byland + landstart[lnr];
}

const int *indexedinsquad(int snr, int *n)
{
    const int32_t *lo = std::lower_bound(squadkey, squadkey + nsquadded, snr);
    const int32_t *hi = std::upper_bound(lo, static_cast<const int32_t *>(squadkey + nsquadded), snr);
    *n = int(hi - lo);
    return bysquad + (lo - squadkey);
}
