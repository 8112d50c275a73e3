// Uniform random choices of a commander or a unit in a province, for events,
// rituals and battles. Each counts its candidates in one pass and walks to
// the drawn one in a second pass over the same order.
#include "core/rules/create.h"

#include <functional>

#include "core/rules/magicclass.h"
#include "core/base/fatal.h"
#include "core/state/lands.h"
#include "core/base/rng.h"
#include "core/state/units.h"
#include "core/rules/stealth.h"

static int pickonecom(const std::function<bool(int)> &ok, const char *err)
{
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (ok(c)) n++;
    if (n == 0) return -1;
    int r = rnd(n);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (ok(c) && r-- == 0) return c;
    fatal(err);
    return -1;
}

static int pickoneunit(const std::function<bool(int)> &ok, const char *err)
{
    int n = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (ok(u)) n++;
    if (n == 0) return -1;
    int r = rnd(n);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (ok(u) && r-- == 0) return u;
    fatal(err);
    return -1;
}

// A commander in use with a live body standing where asked.
static bool livecomat(int c, int lnr)
{
    int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return false;
    int at = unit[u].lnr;
    return lnr == -1 ? at >= 1 && at <= nbrlands : at == lnr;
}

static bool visible(int c, int hidden)
{
    if (hidden > 0) return true;
    if (isstealthy(com[c].unr)) return false;
    return hidden == 0 || !ismage(c);
}

int randcom(int lnr, int player, int hidden)
{
    fatalif(lnr < -1 || lnr >= MAXLANDS, "randcom: bad lnr");
    return pickonecom(
        [&](int c) {
            return livecomat(c, lnr) && (player == -1 || unit[com[c].unr].owner == player) && visible(c, hidden);
        },
        "randomcom: error");
}

int randenmcom(int lnr, int player, int hidden)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "randenmcom: bad lnr");
    return pickonecom(
        [&](int c) { return livecomat(c, lnr) && unit[com[c].unr].owner != player && visible(c, hidden); },
        "randenmcom: error");
}

int randenmunit(int lnr, int player)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "randenmunit: bad lnr");
    return pickoneunit([&](int u) { return unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner != player; },
                    "randenunit: error");
}

int randomunit(int lnr, int player)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "randomunit: bad lnr");
    return pickoneunit(
        [&](int u) { return unit[u].hp > 0 && unit[u].lnr == lnr && (player == -1 || unit[u].owner == player); },
        "randomunit: error");
}
