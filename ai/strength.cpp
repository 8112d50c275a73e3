/*
 * Measures strength from the single unit upwards: commanders' armies, unit types and provinces are
 * all sums or samples of the same unit measure. Answers are remembered at three levels, for units,
 * for commanders and for types, and stamps tell when a remembered commander or type answer has
 * gone stale. Callers must therefore not change armies while a commander memo is open.
 */
#include "ai/strength.h"

#include "ai/aiphase.h"
#include "ai/specimen.h"
#include "ai/troopmemo.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"

namespace {

// Hit points 10, attack, defence and protection 10 and no fear give 10 + 20 + 20 - 40 + 0 = 10.
// The order matters: the ethereal doubling comes before regeneration and protection are added,
// whereas protection above 24 doubles the whole sum.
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

troopmemo troopstrengths(measureunit);
bodymemo bodystrengths(measureunit);

}  // namespace

int unitstr(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "unitstr: bad unr");
    return unit[unr].cnr >= 0 ? bodystrengths(unr) : troopstrengths(unr);
}

namespace {

uint32_t memostamp = 0;  // of the open memo; 0 none
uint32_t memostamps = 0;
uint32_t comstamp[MAXCOMS];
int32_t comvalue[MAXCOMS];

int measurecom(int cnr);

}  // namespace

// A new stamp makes all earlier answers stale without clearing the table. Memos must not be
// nested, since the end of the inner one closes the outer too.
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
                // The commander's own unit was counted at the start, so it is skipped here.
                if (u != own && unit[u].lnr == lnr) s += unitstr(u);
            });
        return s;
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.snr == -1 || r.lnr != lnr || u == own) continue;
        int times = 0;
        // Counts how many of the five slots name the unit's squad, so that this scan agrees with
        // the indexed way above when a squad is listed twice.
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
        // The specimen lives only in this block, so the world is restored before the answer is
        // stored.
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
