/*
 * Answers questions by scanning the commander and enchantment tables up to their highest used
 * entry, changing nothing. findcomorder and nbrcomorder share hasorder, so they agree on who
 * matches. That test and comdest go through livecom, which demands a body with hit points left,
 * while comnation and hasitem need only a record in use and so answer for the dead too.
 */
#include "core/rules/comlists.h"

#include "core/state/ench.h"
#include "core/state/units.h"

// The move orders: their first argument is the destination.
constexpr int ORD_MOVE = 1;
constexpr int ORD_SNEAK = 2;
constexpr int ORD_PATROLMOVE = 46;
constexpr int ORD_ATTACK = 47;

static bool livecom(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || comfree(cnr)) return false;
    int u = com[cnr].unr;
    return u < MAXUNITS && unit[u].hp > 0;
}

static bool hasorder(int cnr, int nation, int lnr, int order)
{
    // livecom must come first: it checks the ranges that make the com and unit lookups after it
    // valid.
    if (!livecom(cnr) || com[cnr].hostord != order) return false;
    const unitrec &u = unit[com[cnr].unr];
    return (nation == -1 || u.owner == nation) && (lnr == -1 || u.lnr == lnr);
}

int findcomorder(int nation, int lnr, int order)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (hasorder(c, nation, lnr, order)) return c;
    return -1;
}

int nbrcomorder(int nation, int lnr, int order)
{
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (hasorder(c, nation, lnr, order)) n++;
    return n;
}

int comnation(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || comfree(cnr) || com[cnr].unr >= MAXUNITS) return -1;
    return unit[com[cnr].unr].owner;
}

int comdest(int cnr)
{
    if (!livecom(cnr)) return -1;
    int o = com[cnr].hostord;
    return o == ORD_MOVE || o == ORD_SNEAK || o == ORD_PATROLMOVE || o == ORD_ATTACK ? com[cnr].hosta1 : -1;
}

int hasitem(int cnr, int it)
{
    // Refusing 0 and below keeps a slot holding 0 from counting as a match.
    if (it <= 0 || cnr < 0 || cnr >= MAXCOMS || comfree(cnr)) return 0;
    for (int s : com[cnr].items)
        if (s == it) return 1;
    return 0;
}

int nbrofglobals(int unr)
{
    int n = 0;
    // Province -1 in the enchantment's record marks it as global; entries with an id of 0 or less
    // are passed over.
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].id > 0 && ench[e].lnr == -1 && ench[e].unr == unr) n++;
    return n;
}
