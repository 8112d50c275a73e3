#include "core/state/unitindex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/state/lands.h"

namespace {

int scopes = 0;
bool landsfresh = false, squadsfresh = false;
// The squad lists are sorted only when a walk first asks for them: a pass
// that walks provinces alone never pays for the sort. Until then they count
// as made with the province lists.
bool squadspending = false;
unsigned changes = 0;

// Province lists (every slot placed there, the dead too): the units of
// province l are byland[landstart[l] .. landstart[l + 1] - 1].
int landstart[MAXLANDS + 1];
int byland[MAXUNITS];

// Squad lists: squadkey[i] is the squad of the living unit bysquad[i],
// sorted by squad (as an unsigned number), then unit.
uint32_t squadkey[MAXUNITS];
int bysquad[MAXUNITS];
int nsquadded = 0;

int lastunit() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }

void buildlands()
{
    int last = lastunit();
    static int count[MAXLANDS];
    memset(count, 0, sizeof count);
    for (int u = 0; u <= last; u++)
        if (unit[u].lnr >= 0 && unit[u].lnr < MAXLANDS) count[unit[u].lnr]++;
    landstart[0] = 0;
    for (int l = 0; l < MAXLANDS; l++) {
        landstart[l + 1] = landstart[l] + count[l];
        count[l] = landstart[l];
    }
    for (int u = 0; u <= last; u++) {
        int l = unit[u].lnr;
        if (l >= 0 && l < MAXLANDS) byland[count[l]++] = u;
    }
    landsfresh = true;
}

// Units are met in number order and every pass of the radix sort is
// stable, so each squad's units stay in number order.
void buildsquads()
{
    static uint32_t key2[MAXUNITS];
    static int unit2[MAXUNITS];
    nsquadded = 0;
    int last = lastunit();
    for (int u = 0; u <= last; u++)
        if (unit[u].hp > 0 && unit[u].snr != -1) {
            squadkey[nsquadded] = uint32_t(unit[u].snr);
            bysquad[nsquadded++] = u;
        }
    constexpr int BITS = 11, BUCKETS = 1 << BITS;
    uint32_t *from = squadkey, *to = key2;
    int *ufrom = bysquad, *uto = unit2;
    for (int shift = 0; shift < 32; shift += BITS) {
        int count[BUCKETS + 1] = {};
        for (int i = 0; i < nsquadded; i++) count[((from[i] >> shift) & (BUCKETS - 1)) + 1]++;
        for (int b = 0; b < BUCKETS; b++) count[b + 1] += count[b];
        for (int i = 0; i < nsquadded; i++) {
            int at = count[(from[i] >> shift) & (BUCKETS - 1)]++;
            to[at] = from[i];
            uto[at] = ufrom[i];
        }
        std::swap(from, to);
        std::swap(ufrom, uto);
    }
    // Three passes: the result lies in the second buffers.
    if (from != squadkey) {
        memcpy(squadkey, from, sizeof(uint32_t) * size_t(nsquadded));
        memcpy(bysquad, ufrom, sizeof(int) * size_t(nsquadded));
    }
    squadsfresh = true;
}

void build()
{
    if (!landsfresh) buildlands();
    if (!squadsfresh) squadspending = true;
}

}  // namespace

unitindexscope::unitindexscope()
{
    if (scopes++ == 0) landsfresh = squadsfresh = squadspending = false;
    build();
}

unitindexscope::~unitindexscope()
{
    if (--scopes == 0) landsfresh = squadsfresh = squadspending = false;
}

void reindexunits()
{
    if (scopes == 0) return;
    landsfresh = squadsfresh = false;
    build();
}

void staleunitindex()
{
    landsfresh = squadsfresh = squadspending = false;
    changes++;
}

void stalelandlists()
{
    landsfresh = false;
    changes++;
}

unsigned unitchanges() { return changes; }

bool unitindexed() { return scopes > 0 && landsfresh; }

bool squadsindexed()
{
    if (scopes > 0 && squadspending) {
        buildsquads();
        squadspending = false;
    }
    return scopes > 0 && squadsfresh;
}

bool staleindexopen() { return scopes > 0 && !landsfresh; }

const int *indexedinland(int lnr, int *n)
{
    *n = landstart[lnr + 1] - landstart[lnr];
    return byland + landstart[lnr];
}

const int *indexedinsquad(int snr, int *n)
{
    uint32_t key = uint32_t(snr);
    const uint32_t *lo = std::lower_bound(squadkey, squadkey + nsquadded, key);
    const uint32_t *hi = std::upper_bound(lo, static_cast<const uint32_t *>(squadkey + nsquadded), key);
    *n = int(hi - lo);
    return bysquad + (lo - squadkey);
}
