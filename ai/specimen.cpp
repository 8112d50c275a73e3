#include "ai/specimen.h"

#include <vector>

#include "core/state/btlstate.h"
#include "core/content/monster.h"
#include "core/rules/create.h"
#include "core/state/ench.h"

constexpr int INDEPENDENTS = 25;
constexpr int SPECIMENSEED = 0;

// A slot no commander, enchantment or commander link of a unit names: the
// first past the last used when that is free of names, else the first dead
// one free of names; -1 when there is none.
static int unnamedslot()
{
    std::vector<bool> named(MAXUNITS, false);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].unr >= 0 && com[c].unr < MAXUNITS) named[size_t(com[c].unr)] = true;
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].id > 0 && ench[e].unr >= 0 && ench[e].unr < MAXUNITS) named[size_t(ench[e].unr)] = true;
    int next = highestunit + 1;
    if (next >= 0 && next < MAXUNITS && !named[size_t(next)]) return next;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp <= 0 && unit[u].cnr < 0 && !named[size_t(u)]) return u;
    return -1;
}

specimen::specimen(int mnr, bool commander) : specimen(mnr)
{
    if (!commander || unr < 0) return;
    // A slot past the highest commander has held no commander since the
    // game was reset, so nothing names it.
    int c = highestcom + 1;
    if (c < 0 || c >= MAXCOMS) {
        unit[unr] = kept;
        highestunit = keptlast;
        rngstate = keptrng;
        unitindexback(keptindex);
        unr = -1;
        return;
    }
    keptcom = com[c];
    keptcoms = highestcom;
    clearcom(c);
    com[c].unr = unr;
    unit[unr].cnr = c;
    highestcom = c;
    ccm(c);
    cnr = c;
}

specimen::specimen(int mnr)
{
    if (mnr < 0 || mnr >= MAXMONSTER || batland >= 0) return;
    int u = unnamedslot();
    if (u < 0) return;
    kept = unit[u];
    keptlast = highestunit;
    keptrng = rngstate;
    keptindex = unitindexnow();
    seedrnd(SPECIMENSEED);
    clearunit(u);
    unr = newunitin(u, mnr, INDEPENDENTS, 1);
}

specimen::~specimen()
{
    if (cnr >= 0) {
        com[cnr] = keptcom;
        highestcom = keptcoms;
    }
    if (unr < 0) return;
    unit[unr] = kept;
    highestunit = keptlast;
    rngstate = keptrng;
    unitindexback(keptindex);
}
