#include "core/rules/landweather.h"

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
    if (!inland(lnr) || issunlit(lnr)) return 0;
    return here(EN_DARKNESS, lnr) || here(EN_UTTERDARK, -1);
}
