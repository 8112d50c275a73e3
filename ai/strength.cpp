#include "ai/strength.h"

#include "ai/aiphase.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"

int unitstr(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "unitstr: bad unr");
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

namespace {

// The living units by squad number: chains through a hash of the number,
// in unit order. A chain may mix squads, so every walk tests the number.
constexpr int HASHBITS = 17;
constexpr int HASHSIZE = 1 << HASHBITS;
int32_t squadhead[HASHSIZE];
int32_t squadnext[MAXUNITS];
uint32_t indexstamp;  // the phase the lists belong to; 0 none

uint32_t squadhash(int snr) { return (uint32_t(snr) * 2654435761u) >> (32 - HASHBITS); }

void buildindex()
{
    for (int32_t &h : squadhead) h = -1;
    int top = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int u = top; u >= 0; u--) {
        if (unit[u].hp <= 0 || unit[u].snr == -1) continue;
        uint32_t h = squadhash(unit[u].snr);
        squadnext[u] = squadhead[h];
        squadhead[h] = u;
    }
    indexstamp = aiphasestamp();
}

// Strength of the living units of squad snr in lnr, leaving out unit own.
int squadstr(int snr, int lnr, int own)
{
    int s = 0;
    for (int u = squadhead[squadhash(snr)]; u >= 0; u = squadnext[u])
        if (unit[u].snr == snr && unit[u].hp > 0 && unit[u].lnr == lnr && u != own) s += unitstr(u);
    return s;
}

}  // namespace

void dropsquadindex() { indexstamp = 0; }

int comstr(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "comstr: bad unr");
    const comrec &c = com[cnr];
    int own = c.unr, lnr = unit[own].lnr;
    int s = unitstr(own);
    if (aiphaseopen()) {
        if (indexstamp != aiphasestamp()) buildindex();
        for (int k = 0; k < 5; k++)
            if (c.sqd[k] != -1) s += squadstr(c.sqd[k], lnr, own);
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
