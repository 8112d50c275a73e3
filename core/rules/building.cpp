/*
 * Works out what buildings cost and which fortresses a nation may build, from the fort table and
 * the nation's attributes read through nationfx. In orfx an attribute of 0 or less counts as not
 * set and the given default applies. forttype chooses by terrain while canbuildfort judges a type
 * by its flags; neither consults the other, so a caller that needs both answers asks both.
 */
#include "core/rules/building.h"

#include "core/rules/economy.h"
#include "core/state/enchlist.h"
#include "core/base/fatal.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"

constexpr int EN_IRONWALLS = 69;
constexpr int DEFLABCOST = 500;
constexpr int DEFTEMPLECOST = 400;
constexpr int PLAINFORT = 1;  // the fortress of a nation that names none

int fortcost(int nation, int type)
{
    fatalif(nation < 0 || type < 0 || type >= MAXFORT, "fortcost");
    return (fort[type].buildtime + 1) * 200;
}

int fortdef(int type, int lnr)
{
    fatalif(type < 0 || type >= MAXFORT, "fortdef");
    int d = fort[type].def;
    // The 200 is added once, however many such enchantments the province has.
    if (lnr >= 0 && lnr < MAXLANDS && findench(EN_IRONWALLS, lnr, -1) >= 0) d += 200;
    return d;
}

static int orfx(int nation, int id, int def)
{
    int v = nationfx(nation, id);
    return v > 0 ? v : def;
}

int labcost(int nation) { return orfx(nation, LFX_LABCOST, DEFLABCOST); }
int templecost(int nation) { return orfx(nation, LFX_TEMPLECOST, DEFTEMPLECOST); }
int isuwnation(int nation) { return nationfx(nation, LFX_UWNATION) > 0; }

int canbuildfort(int nation, int type)
{
    if (type < 0 || type >= MAXFORT || fort[type].buildable >= FORT_NOBUILD) return 0;
    int f = fort[type].flags;
    bool uw = isuwnation(nation);
    if ((f & FORT_NOTUW) && uw) return 0;
    if ((f & FORT_UWONLY) && !uw) return 0;
    bool special = nationfx(nation, LFX_SPECIALFORTS) > 0;
    // Both sides must agree: a nation with special forts builds only flagged types, any other
    // nation only unflagged ones.
    return special == ((f & FORT_SPECIAL) != 0);
}

int forttype(int nation, int lnr)
{
    int deffort = orfx(nation, LFX_DEFAULTFORT, PLAINFORT);
    if (lnr < 0 || lnr >= MAXLANDS) return orfx(nation, LFX_STARTFORT, deffort);
    uint32_t spec = geo[lnr].spec;
    // Deep sea is tested first, so a province with both bits gets the deep type. Under water the
    // fallback is 0, not deffort.
    if (spec & GEO_DEEPSEA) return orfx(nation, LFX_DEEPFORT, 0);
    if (spec & GEO_SEA) return orfx(nation, LFX_UWFORT, 0);
    static constexpr struct {
        uint32_t bit;
        int id;
    } byterrain[] = {
        {GEO_FOREST, LFX_FORESTFORT}, {GEO_MOUNTAIN, LFX_MOUNTAINFORT}, {GEO_SWAMP, LFX_SWAMPFORT},
        {GEO_FARM, LFX_FARMFORT},     {GEO_CAVE, LFX_CAVEFORT},
    };
    // The first terrain that fits and has a type named wins: forest and mountain together give the
    // forest type, or the mountain type if the nation names no forest one.
    for (const auto &t : byterrain) {
        int v = nationfx(nation, t.id);
        if ((spec & t.bit) && v > 0) return v;
    }
    return deffort;
}
