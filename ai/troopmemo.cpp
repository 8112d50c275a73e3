#include "ai/troopmemo.h"

#include <cstdlib>
#include <cstring>

#include "ai/aiphase.h"
#include "core/base/fatal.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/rules/unitfx.h"

int troopmemos = 1;

namespace {

constexpr int32_t SLOTLEFT = INT32_MIN;  // the measure set no fxitemslot
constexpr int TABLEBITS = 15;
constexpr int TABLESIZE = 1 << TABLEBITS, MOST = TABLESIZE / 4 * 3;

template <class T> bool same(const T &a, const T &b) { return memcmp(&a, &b, sizeof(T)) == 0; }

uint32_t hashof(const unitrec &u)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(&u);
    uint64_t h = 0x9e3779b97f4a7c15ull;
    size_t i = 0;
    for (; i + 8 <= sizeof u; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    for (; i < sizeof u; i++) h = (h ^ p[i]) * 0x100000001b3ull;
    return uint32_t(h >> 32) ^ uint32_t(h);
}

// Measures, noting the item slot the measure leaves (SLOTLEFT when it
// sets none) and leaving fxitemslot as the measure does.
int measured(int (*measure)(int), int unr, int32_t *slot)
{
    int before = fxitemslot;
    fxitemslot = SLOTLEFT;
    int v = measure(unr);
    *slot = fxitemslot;
    if (fxitemslot == SLOTLEFT) fxitemslot = before;
    return v;
}

// A table made zero at its first use by the system, page by page as the
// phase touches it (it is large and few of its entries are used): filling
// it at once would cost the first nation's run milliseconds.
template <class T> T *zeroed(size_t n)
{
    void *p = calloc(n, sizeof(T));
    fatalif(!p, "troopmemo: out of memory");
    return static_cast<T *>(p);
}

int given(int value, int32_t slot)
{
    if (slot != SLOTLEFT) fxitemslot = slot;
    return value;
}

}  // namespace

int troopmemo::operator()(int unr)
{
    if (!troopmemos || !aiphaseopen() || unr < 0 || unr > highestunit || unr >= MAXUNITS || unit[unr].cnr >= 0)
        return measure(unr);
    const unitrec &u = unit[unr];
    uint32_t now = aiphasestamp();
    if (!table) table = zeroed<kept>(TABLESIZE);
    if (stamp != now) stamp = now, count = 0;
    unitrec key;
    memcpy(&key, &u, sizeof key);
    key.age = int16_t(oldage(unr));
    key.xp = int16_t(xplevel(u.xp));
    key.snr = 0;
    for (uint32_t i = hashof(key) & (TABLESIZE - 1);; i = (i + 1) & (TABLESIZE - 1)) {
        kept &k = table[i];
        if (k.stamp != now) {
            if (count >= MOST) return measure(unr);
            count++;
            k.value = measured(measure, unr, &k.slot);
            memcpy(&k.key, &key, sizeof key);
            k.stamp = now;
            return k.value;
        }
        if (same(k.key, key)) return given(k.value, k.slot);
    }
}

static bodymemo::comkey keyof(const comrec &c)
{
    bodymemo::comkey k;
    memset(&k, 0, sizeof k);
    k.unr = c.unr;
    memcpy(k.items, c.items, sizeof k.items);
    k.heroab = c.heroab;
    k.hlvl = c.hlvl;
    memcpy(k.paths, c.paths, sizeof k.paths);
    k.sovstr = c.sovstr;
    return k;
}

int bodymemo::operator()(int unr)
{
    if (!troopmemos || !aiphaseopen() || unr < 0 || unr > highestunit || unr >= MAXUNITS) return measure(unr);
    const unitrec &u = unit[unr];
    int c = u.cnr;
    // A link that does not hold is the measure's to report.
    if (c < 0 || c > highestcom || c >= MAXCOMS || com[c].unr != unr) return measure(unr);
    uint32_t now = aiphasestamp();
    if (!table) table = zeroed<kept>(MAXCOMS);
    kept &b = table[c];
    comkey ck = keyof(com[c]);
    if (b.stamp == now && b.unr == unr && same(b.u, u) && same(b.c, ck)) return given(b.value, b.slot);
    b.value = measured(measure, unr, &b.slot);
    b.stamp = now;
    b.unr = unr;
    memcpy(&b.u, &u, sizeof u);
    b.c = ck;
    return b.value;
}
