#include "host/bodies/deadeater.h"

#include <algorithm>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/rules/combat.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/landquery.h"
#include "host/events/events.h"
#include "host/battles/hostbattle.h"
#include "host/bodies/promote.h"
#include "core/state/messages.h"

// Its four stages.
constexpr int EATER1 = 994, EATER2 = 995, EATER3 = 996, EATERFREE = 997;
constexpr const char *EATERNAME = "The Eater of the Dead";

static void tellowner(int owner, int lnr, const char *text)
{
    t2msg(newmsg(-1, owner, MSG_LAND, lnr), "%s", text);
}

static void name(int cnr)
{
    if (cnr >= 0) strcpyn(com[cnr].name, EATERNAME, sizeof com[cnr].name);
}

// The battle the free Eater fights at once where it stands.
static void eaterbattle(int lnr) { h_b(lnr, BATTLE_SPELL, 1, lnr); }

// Grown too strong: it belongs to the independents from now on. A unit
// that cannot be made a commander (no record free) stays an ordinary unit
// of theirs, out of the squad it followed.
static void breakfree(int u)
{
    unitrec &r = unit[u];
    int lnr = r.lnr;
    r.type = EATERFREE;
    tellowner(r.owner, lnr, "The eater of the dead has grown too powerful and it is now impossible to control.");
    r.owner = INDEPS;
    int c = Commanderize(u);
    if (c < 0) r.snr = -1;
    name(c);
    eaterbattle(lnr);
}

// A free Eater that has eaten enough gives a hundred of its corpses to a
// new Eater next door.
static void split(int u)
{
    int lnr = unit[u].lnr;
    addunitfx(u, UFX_CORPSESEATEN, -100, 1);
    int to = randnbr(lnr);
    if (to < 0) to = lnr;
    int c = popcom(EATERFREE, to);
    if (c >= 0) {
        name(c);
        addunitfx(com[c].unr, UFX_CORPSESEATEN, 100, 0);
    }
    eaterbattle(lnr);
}

void host_deadeater()
{
    dbgprint("host: deadeater\n");
    // The bound is read at every step: an Eater made by a split further up
    // the table eats this turn as well.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr < 1 || r.lnr >= MAXLANDS) continue;
        int appetite = getunitfx(u, UFX_CORPSEEATER, 1);
        if (appetite < 1) continue;
        landrec &l = land[r.lnr];
        int n = std::min(appetite, std::max(l.corpses[0] + l.corpses[1], 0));
        addunitfx(u, UFX_CORPSESEATEN, n, 1);
        int first = std::clamp(int(l.corpses[0]), 0, n);
        l.corpses[0] = int16_t(l.corpses[0] - first);
        l.corpses[1] = int16_t(l.corpses[1] - (n - first));
        if (r.hp < getmaxhp(u)) r.hp = int16_t(std::min(r.hp + getunitfx(u, UFX_CORPSEHP, 1) * n, 32767));
        dbgprint("Deadeater %d eaten %d\n", u, n);

        int e = getunitfx(u, UFX_CORPSESEATEN, 1);
        if (r.type == EATER1 && e > 50) {
            r.type = EATER2;
            tellowner(r.owner, r.lnr,
                      "The eater of the dead is growing in power and it is starting to look really promising.");
        } else if (r.type == EATER2 && e > 100) {
            r.type = EATER3;
            tellowner(r.owner, r.lnr,
                      "The eater of the dead is growing in power and if it continues to grow at this rate it will "
                      "soon become impossible to control.");
        } else if ((r.type == EATER3 && e > 150 && rnd(100) < 20) ||
                   (r.type == EATERFREE && r.owner != INDEPS && rnd(100) < 20)) {
            breakfree(u);
        } else if (r.type == EATERFREE && r.owner == INDEPS && e >= 251) {
            split(u);
        }
    }
}
