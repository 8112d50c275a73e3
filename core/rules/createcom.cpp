// Commanders: a body from the unit routines, a commander record linked to
// it both ways, a name, and the magic the type is born with.
#include "core/rules/create.h"

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/monmagic.h"
#include "core/content/randname.h"
#include "core/base/rng.h"
#include "core/state/units.h"

int32_t randmagicpct = 0;

static void initcom(comrec &c)
{
    c.hostord = 0;
    c.hosta1 = c.hosta2 = c.hosta3 = 0;
    c.kills = 0;
    c.deathcount = 0;
    c.heroab = c.hlvl = 0;
    c.cxpos = c.cypos = c.cord = c.ctarg = 0;
    c.spellpos = 0;
    c.provmark = 0;
    c.armynr = 0;
    for (int16_t &it : c.items) it = 0;
    for (int k = 0; k < 5; k++) {
        c.sqd[k] = -1;
        c.sqdxpos[k] = c.sqdypos[k] = c.sqdord[k] = c.sqdtarg[k] = 0;
        c.script[k] = -1;
    }
    for (int p = 0; p < 9; p++) c.paths[p] = c.gems[p] = 0;
}

int comroom()
{
    for (int c = 0; c < MAXCOMS; c++)
        if (c > highestcom || com[c].unr < 0) return 1;
    return 0;
}

int newcom(int mnr, int owner)
{
    randmagicpct = 0;
    int u = samplemode ? newunit(mnr, owner, 1) : makeunit(mnr, owner);
    if (u < 0) return -1;
    if (unit[u].cnr >= 0) return unit[u].cnr;

    int c = 0;
    while (c < MAXCOMS && com[c].unr >= 0 && c <= highestcom) c++;
    if (c >= MAXCOMS) {
        unitsrefused++;
        killunit(u);
        return -1;
    }
    com[c].unr = u;
    unit[u].cnr = c;
    for (int o = 0; o <= highestcom && o < MAXCOMS; o++) {
        if (o == c || com[o].unr != u) continue;
        dbgprint1("****** Warning: newcom inconsistency %d %d\n", c, o);
        com[o].unr = -1;
        fatal("inconsistency shit");
    }
    initcom(com[c]);
    randomname(mnr, com[c].name);
    if (c > highestcom) highestcom = c;
    ccm(c);
    return c;
}

// Bits 7 (fire) .. 14 (blood) of a mask code: the paths it allows.
constexpr unsigned MASKPATHS = 0x7f80u;

// A magic path drawn from a mask that allows at least one.
static int maskpath(unsigned mask)
{
    int p;
    do p = rnd(8);
    while (!(mask & mmmaskbit(p)));
    return p;
}

static void addlevels(comrec &c, int path, int n) { c.paths[path] = (int8_t)(c.paths[path] + n); }

void ccm(int cnr)
{
    if (cnr < 0) return;
    fatalif(cnr >= MAXCOMS, "ccm: bad cnr");
    int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "ccm: bad unr");
    randmagicpct = 0;
    comrec &c = com[cnr];
    int type = unit[u].type;
    bool draw = !samplemode;
    for (int i = 0; i < MAXMONMAGIC && monmagictab[i].mnr >= 0; i++) {
        const monmagicrow &r = monmagictab[i];
        if (r.mnr != type) continue;
        unsigned code = r.path;
        if (code <= 8) {
            addlevels(c, (int)code, r.level);
        } else if (code == MM_RANDOM || code == MM_ELEMENTAL || code == MM_SORCERY) {
            randmagicpct += 100;
            if (!draw) continue;
            int p = code == MM_RANDOM ? rnd(8) : code == MM_ELEMENTAL ? rnd(4) : 4 + rnd(4);
            addlevels(c, p, r.level);
        } else if (code >= MM_MASK) {
            // A mask allowing no path gives nothing: a draw from it would
            // never end.
            if ((code & MASKPATHS) == 0) continue;
            randmagicpct += r.level;
            if (!draw) continue;
            int p = maskpath(code);
            int chance = r.level;
            int n = chance >= 300 ? 3 : chance >= 200 ? 2 : rnd(100) < chance ? 1 : 0;
            addlevels(c, p, n);
        }
    }
}
