// What a unit can and cannot do where it stands: burn, freeze, fight, fly,
// move on the map and hide.
#include <cstring>

#include "core/state/armies.h"
#include "core/state/unitindex.h"
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/landweather.h"
#include "core/rules/unitfx.h"

namespace {

bool intable(int unr) { return unr >= 0 && unr <= highestunit && unr < MAXUNITS; }
uint32_t flags(int unr) { return validtype(unit[unr].type) ? monster[unit[unr].type].mflags : 0; }
// A storm keeps on the ground whoever is not made for it.
bool grounded(int unr)
{
    return stormench(unit[unr].lnr) && getunitfx(unr, UFX_STORMBONUS, 1) <= 0 &&
           getunitfx(unr, UFX_STORMIMMUNE, 1) <= 0;
}

// The commander's body, living; -1 for anything else.
int livebody(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || comfree(cnr)) return -1;
    int u = com[cnr].unr;
    return u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

// Living units in the commander's province that it leads, its body first.
// A unit of one of his squads is his to lead when no earlier commander is
// its body or lists its squad too (unit2leader), found here without a walk
// over the commanders for every unit.
template <class F> void eachled(int cnr, int body, F f)
{
    f(body);
    const comrec &me = com[cnr];
    int first[5];
    for (int k = 0; k < 5; k++) first[k] = me.sqd[k] == -1 ? -1 : squad2com(me.sqd[k]);
    int lnr = unit[body].lnr;
    auto visit = [&](int u) {
        const unitrec &r = unit[u];
        if (u == body || r.snr == -1) return;
        int k = 0;
        while (k < 5 && me.sqd[k] != r.snr) k++;
        if (k == 5) return;
        int leader = first[k];
        int own = r.cnr >= 0 && r.cnr < MAXCOMS && com[r.cnr].unr == u ? r.cnr : -1;
        if (own >= 0 && (leader < 0 || own < leader)) leader = own;
        if (leader == cnr) f(u);
    };
    if (lnr >= 0 && lnr < MAXLANDS) {
        forunitsin(lnr, visit);
        return;
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr) visit(u);
}

}  // namespace

int canburn(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    if (bitset(u.ben, 27) || bitset(u.ben, 10) || bitset(u.ben, 13) || bitset(u.ben2, 16)) return 0;
    if (flags(unr) & (MF_ETHEREAL | MF_COLD | MF_FIREIMMUNE)) return 0;
    return !seaprov(u.lnr);
}

int canfreeze(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    if (bitset(u.ben, 27) || bitset(u.ben, 12) || bitset(u.ben, 13)) return 0;
    if (bitset(u.ben2, 16) || bitset(u.ben2, 15)) return 0;
    return !(flags(unr) & (MF_ETHEREAL | MF_HEAT | MF_COLDIMMUNE));
}

int isdisabled(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    if (u.fatigue >= 100) return 1;
    constexpr uint32_t helpless = 1u << 6 | 1u << 14 | 1u << 16 | 1u << 17 | 1u << 29;
    if (uint32_t(u.aff) & helpless) return 1;
    if (u.cnr >= 0) return getunitfx(unr, UFX_PARALYZED, 1) > 0 || getunitfx(unr, UFX_ENTANGLED, 1) > 0;
    // Asked at every step of every unit in a battle. Without a commander,
    // getunitfx sums the first of the unit's own values and the first of
    // its type's for these two attributes (its flags give neither): both
    // are read in one look at each list, which seldom holds either.
    int para = 0, tang = 0;
    bool pfound = false, tfound = false;
    for (int i = 0; i < 4; i++) {
        int id = u.fxid[i];
        if (id != UFX_PARALYZED && id != UFX_ENTANGLED) continue;
        if (id == UFX_PARALYZED && !pfound) para = u.fxval[i], pfound = true;
        if (id == UFX_ENTANGLED && !tfound) tang = u.fxval[i], tfound = true;
    }
    if (validtype(u.type)) {
        const monsterrow &m = monster[u.type];
        pfound = tfound = false;
        for (int i = 0; i < MONFX && m.fxid[i] != 0; i++) {
            int id = m.fxid[i];
            if (id == UFX_PARALYZED && !pfound) para += m.fxval[i], pfound = true;
            if (id == UFX_ENTANGLED && !tfound) tang += m.fxval[i], tfound = true;
        }
    }
    return para > 0 || tang > 0;
}

int canfly(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    uint32_t f = flags(unr);
    if (seaprov(u.lnr)) return (f & MF_FLYING) && watertype(u.type);
    bool wings = (f & MF_FLYING) || bitset(u.ben, 17) || getunitfx(unr, UFX_FLIGHT, 1) > 0;
    return wings && !grounded(unr);
}

int invoid(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    int lnr = unit[unr].lnr;
    // Lost in time and space, or fighting in the scratch province made into the Void.
    bool void_ = lnr == -11 || (lnr == 0 && strcmp(land[0].name, "The Void") == 0);
    return void_ && getunitfx(unr, UFX_VOIDBEING, 1) <= 0;
}

int nativeter(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    fatalif(u.type < 0, "nativeter: bad mnr");
    if (u.lnr < 0 || u.lnr > nbrlands || u.lnr >= MAXLANDS || u.type >= MAXMONSTER) return 0;
    uint32_t t = geo[u.lnr].spec, f = monster[u.type].mflags;
    return ((t & GEO_WASTE) && (f & MF_WASTESURVIVAL)) || ((t & GEO_SWAMP) && (f & MF_SWAMPSURVIVAL)) ||
           ((t & GEO_FOREST) && (f & MF_FORESTSURVIVAL)) || ((t & GEO_MOUNTAIN) && (f & MF_MOUNTAINSURVIVAL));
}

int getsize(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    fatalif(!validtype(unit[unr].type), "getsize: bad m");
    return monster[unit[unr].type].size;
}

int getmapmove(int unr)
{
    fatalif(!intable(unr), "getmapmove: bad unr");
    const unitrec &u = unit[unr];
    if (!validtype(u.type)) return 0;
    int v = monster[u.type].mapmove;
    bool wet = inland(u.lnr) ? seaprov(u.lnr) : watertype(u.type);
    if (v < 3 && !wet && canfly(unr)) v++;
    return v;
}

int armymove(int cnr)
{
    int body = livebody(cnr);
    if (body < 0) return 0;
    int slowest = getmapmove(body);
    eachled(cnr, body, [&](int u) {
        int v = getmapmove(u);
        if (v < slowest) slowest = v;
    });
    return slowest;
}

uint32_t armyflags(int cnr)
{
    int body = livebody(cnr);
    if (body < 0) return 0;
    uint32_t f = ~0u;
    eachled(cnr, body, [&](int u) { f &= flags(u); });
    return f;
}

int getstealth(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "gs: bad unr");
    uint32_t f = flags(unr);
    if (!(f & MF_STEALTHY)) return 0;
    return (f & MF_ILLUSION ? 65 : 40) + getunitfx(unr, UFX_STEALTH, 1);
}
