/*
 * Changes a province's defence and the nation's gold together, one point at a time. The two may
 * functions give the limits, stepdefence checks them again before it changes anything, and
 * buydefence repeats the dialog until it returns 0.
 */
#include "ui/map/defence.h"

#include <cstdio>

#include "ai/predicates.h"
#include "core/base/fatal.h"
#include "core/rules/visibility.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "ui/dialogs/dialogs.h"

namespace {

// The province's defence when the turn began: upkeep leaves the two
// equal, and the orders intake refuses any defence below it.
int startdefence(int lnr) { return land[lnr].fortdef; }

}  // namespace

int maybuydefence(int nation, int lnr)
{
    // The nation's range is tested first, before it is handed to the other checks.
    return nation >= 0 && nation < MAXNATIONS && held(nation, lnr) && defok(nation, lnr);
}

int mayraisedefence(int nation, int lnr)
{
    if (!maybuydefence(nation, lnr)) return 0;
    int d = land[lnr].defence;
    // The next point costs d + 1, so gold above d is just enough: going from 5 to 6 needs 6 gold.
    return kingdom[nation].gold > d && d < MAXDEFENCE;
}

int maylowerdefence(int nation, int lnr)
{
    return maybuydefence(nation, lnr) && land[lnr].defence > startdefence(lnr);
}

void stepdefence(int nation, int lnr, int step)
{
    landrec &l = land[lnr];
    if (step > 0 && mayraisedefence(nation, lnr)) {
        // Raising changes the level before paying, and lowering refunds before changing it. Both
        // thus use the higher level: 5 to 6 costs 6 and 6 to 5 returns 6.
        l.defence++;
        kingdom[nation].gold -= l.defence;
    } else if (step < 0 && maylowerdefence(nation, lnr)) {
        kingdom[nation].gold += l.defence;
        l.defence--;
    }
}

void buydefence(int nation, int lnr)
{
    if (!maybuydefence(nation, lnr)) return;
    for (;;) {
        char text[100];
        snprintf(text, sizeof text, "You have %d gold left", int(kingdom[nation].gold));
        int step = plusminus("Buy Province Defence", text,
                             "Province Defence doesn't cost any upkeep and will defend your province against small "
                             "attacks. The more you buy the better the defence will get. Defences of 10 or more will "
                             "patrol your province against enemy spies and a value of 20 or more will get a second "
                             "commander for the defence.",
                             land[lnr].defence, mayraisedefence(nation, lnr), maylowerdefence(nation, lnr));
        if (step == 0) return;
        stepdefence(nation, lnr, step);
    }
}
