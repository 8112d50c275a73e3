/*
 * Makes units older and lets old age wear them down. ageunit adds years one at a time, because a
 * year past the maximum age may bring an affliction and a disease costs health in the same year.
 * host_age runs the yearly ageing in one month and a rare extra year for units that age quickly.
 */
#include "host/bodies/ageing.h"

#include <algorithm>

#include "battle/damage/damage.h"
#include "core/rules/combat.h"
#include "core/base/dbg.h"
#include "core/rules/getters.h"
#include "core/content/fxids.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/rules/unitfx.h"
#include "core/content/monster.h"
#include "core/base/rng.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"

int recruiting = 0;

constexpr int GROWTHSCALE = 3;  // Growth/Death

static int bodyof(int unr)
{
    int c = unit[unr].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr ? c : -1;
}

// One stroke of old age.
static void oldagestroke(int unr)
{
    uint32_t &aff = unit[unr].aff;
    // Only afflictions new in this stroke may be taken back below; older ones stay.
    const uint32_t was = aff;
    if (rnd(100) < 50) aff |= AFF_DISEASED;
    else if (rnd(100) > 24) randaff(unr, 0);
    else randaff2(unr, 0);
    const uint32_t gained = aff & ~was;
    aff &= ~(gained & AFF_FRIGHT);
    int c = bodyof(unr);
    if (c >= 0 && (gained & AFF_DISEASED)) {
        // Every level is another even chance to throw off the new disease, so two levels save
        // three in four.
        int tries = getpathlvl(c, 5);
        for (int i = 0; i < tries; i++)
            if (rnd(100) < 50) {
                aff &= ~AFF_DISEASED;
                break;
            }
    }
    if (recruiting) aff &= ~(gained & (AFF_DISEASED | AFF_FEEBLEMIND));
}

void ageunit(int unr, int years, int quiet)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    unitrec &u = unit[unr];
    // Negative years make the unit younger, down to 0, with no strokes.
    if (years < 0) {
        u.age = (int16_t)std::max(0, u.age + years);
        return;
    }
    for (int y = 0; y < years; y++) {
        int m = getmaxage(unr);
        if (u.hp > 0 && u.age > m) {
            // A maximum age of 50 or more gives 1, one of 20 gives 2.5. At scale 0 that means a
            // chance of 250 or 625 in 1000; scale 3 raises 250 to 325. Quiet ageing gives 0, so no
            // stroke falls.
            double f = quiet ? 0.0 : std::max(50.0 / std::max(m, 1), 1.0);
            dbgprint2("affmod %f\n", f);
            if (u.lnr >= 0 && u.lnr <= nbrlands) {
                f = f * (10 + land[u.lnr].scale[GROWTHSCALE]) * 10 * 0.01;
                dbgprint2("affmod %f\n", f);
                dbgprint2("Age %s %d years, %f\n", u.type >= 0 && u.type < MAXMONSTER ? monster[u.type].name : "", years, f);
            }
            if (rnd(1000) < f * 250) oldagestroke(unr);
        }
        if (u.aff & AFF_DISEASED) damage(unr, 1, DMG_UNAVOIDABLE, 0);
        u.age++;
    }
}

void ageexcess(int unr, int quiet)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    int m = getmaxage(unr);
    int k = unit[unr].age - m;
    if (k <= 0) return;
    // The excess years are lived again from the maximum. The first cannot bring a stroke, as the
    // age must exceed the maximum: 3 years over give 2 chances.
    unit[unr].age = (int16_t)m;
    ageunit(unr, k, quiet);
}

constexpr int EN_GIFTOFHEALTH = 30;
constexpr uint32_t BEN_QUICKAGEING = 0x40000;  // some magic items give it their bearer
constexpr int AGEINGMONTH = 10;

void host_age()
{
    dbgprint("host: age\n");
    int e = findench(EN_GIFTOFHEALTH, -1, -1);
    int spared = e >= 0 ? ench[e].nation : -1;
    bool gift = e >= 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || !(r.ben & BEN_QUICKAGEING)) continue;
        // Quick ageing strikes one time in 12, halved for the nation with the enchantment.
        if (rnd(12) == 0 && (!gift || r.owner != spared || rnd(100) < 50)) ageunit(u, 1, 0);
    }
    if (getmonth() != AGEINGMONTH) return;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        int years = getunitfx(u, UFX_FASTAGEING, 1) + 1;
        for (int y = 0; y < years; y++) {
            // Each year is rolled separately, so a spared unit may skip some of its extra years.
            if (gift && unit[u].owner == spared && rnd(100) >= 50) continue;
            ageunit(u, 1, 0);
        }
    }
}
