#include "core/rules/landweather.h"

#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"

constexpr unsigned GEO_SEA = 0x4;

// Enchantments of weather and light.
constexpr int EN_STORM = 1;
constexpr int EN_PERPETUALSTORM = 16;
constexpr int EN_SOLARBRILLIANCE = 21;
constexpr int EN_UTTERDARK = 56;
constexpr int EN_MIST = 70;
constexpr int EN_MISTSOFDECEPTION = 71;
constexpr int EN_DARKNESS = 77;

static bool inland(int lnr) { return lnr >= 0 && lnr < MAXLANDS; }
static bool here(int id, int lnr) { return findench(id, lnr, -1) >= 0; }

int stormench(int lnr)
{
    if (!inland(lnr) || (geo[lnr].spec & GEO_SEA)) return 0;
    return here(EN_PERPETUALSTORM, -1) || here(EN_STORM, lnr);
}

int ismist(int lnr)
{
    if (!inland(lnr) || (geo[lnr].spec & GEO_SEA)) return 0;
    return here(EN_MIST, lnr) || here(EN_MISTSOFDECEPTION, lnr);
}

int issunlit(int lnr) { return inland(lnr) && here(EN_SOLARBRILLIANCE, lnr); }

int isdark(int lnr)
{
    if (!inland(lnr)) return 0;
    // Asked at every attack and defence of a unit: one look over the
    // enchantments for the sun, the darkness and the global dark at once.
    bool sun = false, dark = false, utter = false;
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        const enchrec &r = ench[e];
        if (r.id <= 0) continue;
        if (r.lnr == lnr) {
            sun |= r.id == EN_SOLARBRILLIANCE;
            dark |= r.id == EN_DARKNESS;
        }
        utter |= r.lnr == -1 && r.id == EN_UTTERDARK;
    }
    return !sun && (dark || utter);
}
