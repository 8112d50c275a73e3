/*
 * Answers which commanders stand in a province, and whether a unit is a commander's own, without a
 * scan at each question. Opening and closing a scope both move the stamp on; the first comsinland
 * or isbody of a phase finds liststamp behind and calls buildlists, and later calls read the
 * finished arrays. Outside the phase comsinland yields nothing and isbody scans the commanders.
 */
#include "ai/aiphase.h"

#include <cstring>

#include "core/state/lands.h"
#include "core/state/units.h"

static bool open = false;
static uint32_t stamp = 1;

aiphasescope::aiphasescope()
{
    open = true;
    stamp++;
}

aiphasescope::~aiphasescope()
{
    open = false;
    stamp++;
}

bool aiphaseopen() { return open; }
uint32_t aiphasestamp() { return stamp; }

namespace {

// The phase's lists: the commanders of province l are
// bylandcom[comstart[l] .. comstart[l + 1] - 1]; body[u] marks own units.
uint32_t liststamp = 0;
int comstart[MAXLANDS + 1];
int bylandcom[MAXCOMS];
bool body[MAXUNITS];
int lastcom() { return highestcom < MAXCOMS ? highestcom : MAXCOMS - 1; }

void buildlists()
{
    static int count[MAXLANDS];
    memset(count, 0, sizeof count);
    memset(body, 0, sizeof body);
    int last = lastcom();
    for (int c = 0; c <= last; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        // Marked before the hp test: a dead commander's unit still counts as a body, though he is
        // not listed.
        body[u] = true;
        int l = unit[u].lnr;
        if (unit[u].hp > 0 && l >= 0 && l < MAXLANDS) count[l]++;
    }
    comstart[0] = 0;
    for (int l = 0; l < MAXLANDS; l++) {
        comstart[l + 1] = comstart[l] + count[l];
        // The counts become write positions: counts 2, 0, 3 give starts 0, 2, 2, 5, and the second
        // pass fills from there.
        count[l] = comstart[l];
    }
    for (int c = 0; c <= last; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        int l = unit[u].lnr;
        if (l >= 0 && l < MAXLANDS) bylandcom[count[l]++] = c;
    }
    liststamp = stamp;
}

}  // namespace

int comsinland(int lnr, const int **list)
{
    *list = bylandcom;
    if (!open || lnr < 0 || lnr >= MAXLANDS) return 0;
    if (liststamp != stamp) buildlists();
    *list = bylandcom + comstart[lnr];
    return comstart[lnr + 1] - comstart[lnr];
}

bool isbody(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return false;
    if (open) {
        if (liststamp != stamp) buildlists();
        return body[unr];
    }
    for (int c = 0; c <= lastcom(); c++)
        if (com[c].unr == unr) return true;
    return false;
}
