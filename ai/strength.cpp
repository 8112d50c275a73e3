#include "ai/strength.h"

#include <cstdint>
#include <cstring>

#include "ai/aiphase.h"
#include "ai/specimen.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"

namespace {

int measureunit(int unr)
{
    const unitrec &u = unit[unr];
    int type = u.type;
    fatalif(type < 0 || type >= MAXMONSTER, "unitstr: bad mnr");
    int hp = u.hp;
    int s = hp + 2 * getatt(unr) + 2 * getdef(unr, 2) - 40;
    if (monster[type].mflags & MF_ETHEREAL) s *= 2;
    if (monfx(type, UFX_REGENERATION, -1) > 0) s += hp;
    int prot = getprot(unr);
    s += getunitfx(unr, UFX_FEAR, 1) + prot - 10;
    if (prot > 17) s += hp;
    if (prot > 24) s *= 2;
    return s < 5 ? 5 : s;
}

// The phase's answers. The measure reads the unit's record and, for a
// commander's own unit, the commander's record; the rest of what it reads
// (the province, its enchantments, the god's paths, the turn, the content)
// stays fixed while the phase is open, and the unit's number only leads to
// its record. So a unit that leads no one is answered by its record's
// bytes, shared by the troops alike in a squad and kept across nations; a
// commander's own unit by its commander's slot, with both records. In the
// bytes of a troop its age and experience stand as what the rules read of
// them: whether and how old the unit has grown (oldage), and the
// experience level (xplevel, whose steps are the only experience marks the
// getters compare with), so that troops of different years or a few
// points' experience share their answer.
constexpr int32_t SLOTLEFT = INT32_MIN;  // the measure set no fxitemslot
struct keptunit {
    uint32_t stamp;  // the phase's; 0 none
    int32_t value;
    int32_t slot;    // fxitemslot as the measure left it, or SLOTLEFT
    unitrec u;
};
constexpr int KEPTBITS = 15;
constexpr int KEPTSIZE = 1 << KEPTBITS, KEPTMOST = KEPTSIZE / 4 * 3;
keptunit keptunits[KEPTSIZE];  // open addressing by the record's hash
int keptcount = 0;
uint32_t keptstamp = 0;        // the phase keptcount counts in
struct keptbody {
    uint32_t stamp;
    int32_t unr;
    keptunit k;
    comrec c;
};
keptbody keptbodies[MAXCOMS];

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

// Measures the unit into k, leaving fxitemslot as the measure does; key
// is what k is found by.
int measureinto(int unr, keptunit &k, const unitrec &key, uint32_t now)
{
    int before = fxitemslot;
    fxitemslot = SLOTLEFT;
    k.value = measureunit(unr);
    k.slot = fxitemslot;
    if (fxitemslot == SLOTLEFT) fxitemslot = before;
    memcpy(&k.u, &key, sizeof(unitrec));
    k.stamp = now;
    return k.value;
}

int given(const keptunit &k)
{
    if (k.slot != SLOTLEFT) fxitemslot = k.slot;
    return k.value;
}

}  // namespace

int unitstrmemo = 1;

int unitstr(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "unitstr: bad unr");
    if (!unitstrmemo || !aiphaseopen() || unr > highestunit) return measureunit(unr);
    const unitrec &u = unit[unr];
    uint32_t now = aiphasestamp();
    int c = u.cnr;
    if (c >= 0) {
        // A link that does not hold is the measure's to report.
        if (c > highestcom || c >= MAXCOMS || com[c].unr != unr) return measureunit(unr);
        keptbody &b = keptbodies[c];
        if (b.stamp == now && b.unr == unr && b.k.stamp == now && same(b.k.u, u) && same(b.c, com[c])) return given(b.k);
        b.stamp = now;
        b.unr = unr;
        memcpy(&b.c, &com[c], sizeof(comrec));
        return measureinto(unr, b.k, u, now);
    }
    if (keptstamp != now) keptstamp = now, keptcount = 0;
    unitrec key;
    memcpy(&key, &u, sizeof key);
    key.age = int16_t(oldage(unr));
    key.xp = int16_t(xplevel(u.xp));
    for (uint32_t i = hashof(key) & (KEPTSIZE - 1);; i = (i + 1) & (KEPTSIZE - 1)) {
        keptunit &k = keptunits[i];
        if (k.stamp != now) {
            if (keptcount >= KEPTMOST) return measureunit(unr);
            keptcount++;
            return measureinto(unr, k, key, now);
        }
        if (same(k.u, key)) return given(k);
    }
}

namespace {

uint32_t memostamp = 0;  // of the open memo; 0 none
uint32_t memostamps = 0;
uint32_t comstamp[MAXCOMS];
int32_t comvalue[MAXCOMS];

int measurecom(int cnr);

}  // namespace

comstrmemo::comstrmemo() { memostamp = ++memostamps; }
comstrmemo::~comstrmemo() { memostamp = 0; }

int comstr(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "comstr: bad unr");
    if (!memostamp) return measurecom(cnr);
    if (comstamp[cnr] != memostamp) {
        comvalue[cnr] = measurecom(cnr);
        comstamp[cnr] = memostamp;
    }
    return comvalue[cnr];
}

namespace {

int measurecom(int cnr)
{
    const comrec &c = com[cnr];
    int own = c.unr, lnr = unit[own].lnr;
    int s = unitstr(own);
    if (squadsindexed()) {
        for (int k = 0; k < 5; k++)
            forsquad(c.sqd[k], [&](int u) {
                if (u != own && unit[u].lnr == lnr) s += unitstr(u);
            });
        return s;
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.snr == -1 || r.lnr != lnr || u == own) continue;
        int times = 0;
        for (int k = 0; k < 5; k++) times += c.sqd[k] == r.snr;
        if (times) s += times * unitstr(u);
    }
    return s;
}

}  // namespace

namespace {

constexpr int SPECIMENFAILED = 10;
constexpr int INDEPENDENTS = 25;

int32_t typecache[MAXMONSTER];
uint32_t typestamp[MAXMONSTER];

bool mapland(int lnr) { return lnr >= 0 && lnr <= nbrlands && lnr < MAXLANDS; }

}  // namespace

int typestr(int mnr)
{
    bool cached = aiphaseopen() && mnr >= 0 && mnr < MAXMONSTER;
    if (cached && typestamp[mnr] == aiphasestamp()) return typecache[mnr];
    int s = SPECIMENFAILED;
    {
        specimen one(mnr);
        if (one.unr >= 0) s = unitstr(one.unr);
    }
    if (cached) {
        typecache[mnr] = s;
        typestamp[mnr] = aiphasestamp();
    }
    return s;
}

int landstr(int lnr)
{
    if (!mapland(lnr)) return 0;
    int owner = land[lnr].owner;
    int s = 10 * land[lnr].fortdef;
    forunitsin(lnr, [&](int u) {
        if (unit[u].owner == owner) s += unitstr(u);
    });
    return s;
}

int fixedlandstr(int lnr)
{
    if (!mapland(lnr)) return 0;
    int owner = land[lnr].owner;
    bool all = owner == 23 || owner == 24 || owner == INDEPENDENTS;
    int s = 10 * land[lnr].fortdef;
    forunitsin(lnr, [&](int u) {
        const unitrec &r = unit[u];
        if (r.owner != owner) return;
        if (all || (r.type >= 0 && r.type < MAXMONSTER && (monster[r.type].mflags & MF_IMMOBILE))) s += unitstr(u);
    });
    return s;
}
