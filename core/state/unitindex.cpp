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

// Joins since the squad lists were made: chains of nodes by a hash of the
// squad number, each in number order of its units; a unit has at most one
// node in a chain. listed[] is each unit's squad in the lists (-1 none).
constexpr int JOINBITS = 16;
constexpr int MAXJOINS = MAXUNITS;
struct joinnode {
    int32_t unr, next;
};
int32_t joinhead[1 << JOINBITS];
joinnode joins[MAXJOINS];
int njoins = 0;
int32_t listed[MAXUNITS];
int listedlast = -1;  // units above it were not there when the lists were made

uint32_t joinhash(int snr) { return (uint32_t(snr) * 2654435761u) >> (32 - JOINBITS); }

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
    for (int u = 0; u <= last; u++) listed[u] = unit[u].hp > 0 ? unit[u].snr : -1;
    listedlast = last;
    static bool cleared = false;
    if (njoins > 0 || !cleared) memset(joinhead, 0xff, sizeof joinhead);
    cleared = true;
    njoins = 0;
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

void notesquad(int unr)
{
    if (scopes == 0 || !squadsfresh || unr < 0 || unr >= MAXUNITS) return;
    const unitrec &r = unit[unr];
    if (r.hp <= 0 || r.snr == -1) return;
    if (unr > listedlast) {
        // Not there when the lists were made, so not announced as made.
        squadsfresh = false;
        return;
    }
    if (listed[unr] == r.snr) return;
    int32_t *link = &joinhead[joinhash(r.snr)];
    while (*link >= 0 && joins[*link].unr < unr) link = &joins[*link].next;
    if (*link >= 0 && joins[*link].unr == unr) return;
    if (njoins >= MAXJOINS) {
        squadsfresh = false;  // more joins than the chains hold: whole-table walks
        return;
    }
    joins[njoins] = {unr, *link};
    *link = njoins++;
}

int joinedfirst(int snr) { return njoins > 0 ? joinhead[joinhash(snr)] : -1; }
int joinedunit(int node) { return joins[node].unr; }
int joinedafter(int node) { return joins[node].next; }
int listedsquad(int unr) { return unr <= listedlast ? listed[unr] : -1; }

unitindexmark unitindexnow() { return {landsfresh, squadsfresh, changes}; }

void unitindexback(const unitindexmark &m)
{
    landsfresh = m.lands && scopes > 0;
    squadsfresh = m.squads && scopes > 0;
    changes = m.changes;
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
