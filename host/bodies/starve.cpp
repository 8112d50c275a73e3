/*
 * Weighs food against appetite in each province, once for its owner and once more for the holder
 * of its castle when that is another nation. supply works out what a nation has and compares it
 * with usage; a shortfall goes to hunger, which harms the troops and sends at most one message,
 * and enough food goes to fed, which lifts the starvation. The province lists these helpers walk
 * come from the index that host_starve opens first and holds until it returns.
 */
#include "host/bodies/starve.h"

#include <algorithm>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/supply.h"
#include "core/state/armies.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "core/state/messages.h"

static bool of(const unitrec &r, int lnr, int n) { return r.lnr == lnr && r.owner == n; }

// supused from the province's list.
static int usage(int lnr, int n)
{
    // Two points of hunger cost one supply, rounded down: a hunger of 7 with a bonus of 1 gives 3
    // - 1 = 2. The result is negative when the bonuses outweigh the hunger. For n -1 the bonuses
    // of all living units here count, whoever owns them.
    int sum = 0, bonus = 0;
    forlisted(lnr, [&](int u) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != lnr) return;
        if (r.owner == n) sum += unithunger(u);
        if (n == -1 || r.owner == n) bonus += unitsupplybonus(u);
    });
    return sum / 2 - bonus;
}

static void tell(int n, int lnr, const char *fmt)
{
    // The text must hold exactly one %s, which takes the province's name.
    t2msg(newmsg(-1, n, MSG_LAND, lnr), fmt, land[lnr].name);
}

// Too little food: the troops who eat (not the commanders) start to starve
// or, starving already, sicken; four times less often in their own terrain.
static void hunger(int lnr, int n, int s, int used)
{
    // The shortfall as a percentage of the supply: 80 against a need of 100 gives 20 * 100 / 80 =
    // 25. The floor of 1 avoids a division by zero, and the cap of 90 leaves even troops without
    // any food a chance to escape.
    int c = std::min((used - s) * 100 / std::max(s, 1), 90);
    int count = 0, started = 0, worse = 0;
    bool starving = false;
    forlisted(lnr, [&](int u) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || !of(r, lnr, n)) return;
        // Commanders do not starve, though their hunger was counted in usage.
        if (unithunger(u) == 0 || unit2com(u) >= 0) return;
        count++;
        // Noted before the roll, so a unit already starving that escapes this turn still turns the
        // message from "starting to starve" into "starving".
        if (r.aff & AFF_STARVING) starving = true;
        if ((nativeter(u) ? rnd(400) : rnd(100)) >= c) return;
        if (!(r.aff & AFF_STARVING)) {
            r.aff |= AFF_STARVING;
            if (rnd(100) < 10) {
                r.aff |= AFF_DISEASED;
                damage(u, rnd(2), DMG_UNAVOIDABLE, 0);
            }
            started++;
        } else {
            // A second failed roll costs 0 to 2 hit points; half the time a healthy unit also
            // falls ill, or a diseased one loses 0 to 4 more.
            damage(u, rnd(3), DMG_UNAVOIDABLE, 0);
            if (rnd(100) < 50) {
                if (r.aff & AFF_DISEASED) damage(u, rnd(5), DMG_UNAVOIDABLE, 0);
                else r.aff |= AFF_DISEASED;
            }
            worse++;
        }
    });
    // The grave messages need at least five units and all but two of the eaters: 5 of 7 is enough,
    // 5 of 8 is not.
    if (started >= 5 && started >= count - 2 && worse == 0)
        tell(n, lnr, "Your troops in %s are starving badly due to lack of supplies. The troops must get more "
                     "supplies or they will surely die.");
    else if (started >= 1 && worse == 0)
        tell(n, lnr, starving ? "Your troops in %s are starving due to lack of supplies."
                              : "Your troops in %s are starting to starve due to lack of supplies.");
    else if (worse >= 5 && worse >= count - 2)
        tell(n, lnr, "There is a severe lack of supplies in %s. All kind of diseases are flourishing among the "
                     "troops and it is probably too late to save them from dying.");
    else if (started >= 1 || worse >= 1)
        tell(n, lnr, "There is a lack of supplies in %s. Diseases are afflicting the troops.");
    dbgprint("  land %s sup%d usage%d c%d starv%d affs%d\n", land[lnr].name, s, used, c, started, worse);
}

static void fed(int lnr, int n)
{
    int recovered = 0;
    forlisted(lnr, [&](int u) {
        unitrec &r = unit[u];
        if (!of(r, lnr, n) || !(r.aff & AFF_STARVING)) return;
        // Only the starvation ends; a disease caught from it stays.
        r.aff &= ~AFF_STARVING;
        recovered++;
    });
    if (recovered > 0) dbgprint("  %d troops recovered in %s\n", recovered, land[lnr].name);
}

static void supply(int lnr, int n, bool owner)
{
    landrec &l = land[lnr];
    int s = gs(lnr, n, 1);
    // What the owner's troops pillaged this turn feeds them, and only once.
    if (owner) {
        // The owner's pass comes first and empties the store even if the food was not needed, so
        // the castle holder's pass gets none of it.
        s += l.pillage;
        l.pillage = 0;
    }
    // An aibonus of 50 turns a supply of 80 into 120, pillage included. The bound keeps nations
    // beyond the kingdom table from being looked up in it.
    if (n >= 0) s = (n < MAXKINGDOMS ? kingdom[n].aibonus + 100 : 100) * s / 100;
    int used = usage(lnr, n);
    if (s < used) hunger(lnr, n, s, used);
    else fed(lnr, n);
}

void host_starve()
{
    dbgprint("host: starve\n");
    unitindexscope index;
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        supply(lnr, land[lnr].owner, true);
        if (land[lnr].castle != land[lnr].owner) supply(lnr, land[lnr].castle, false);
    }
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        landrec &l = land[lnr];
        // Counts the turns in which province and castle are in different hands, up to 99, which
        // still fits the int8_t; it falls back to 0 once one nation holds both.
        l.siege = int8_t(l.owner == l.castle ? 0 : std::min(l.siege + 1, 99));
    }
}
