#include "core/rules/visibility.h"

#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/rules/building.h"
#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"

constexpr int EN_ASTRALEYE = 15;   // a global enchantment that shows its nation the world
constexpr int EN_SCRYA = 36;       // province enchantments that show the caster the province
constexpr int EN_SCRYB = 37;
constexpr int PATH_DEATHMAGIC = 5;
constexpr int MAXNBOR = 20;

// Only one step of neighbours is looked at.
static int guard = 0;

// Every living commander of the nation in the province: in unit order when
// the units are indexed, else in commander order. f returns true to stop.
template <class F> static void comsin(int lnr, int nation, F f)
{
    if (unitindexed()) {
        bool stop = false;
        forunitsin(lnr, [&](int u) {
            int c = unit[u].cnr;
            if (stop || c < 0 || c >= MAXCOMS || com[c].unr != u || unit[u].owner != nation) return;
            stop = f(c);
        });
        return;
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.hp > 0 && r.lnr == lnr && r.owner == nation && f(c)) return;
    }
}

int unitsinland(int lnr, int nation)
{
    int found = 0;
    comsin(lnr, nation, [&](int c) {
        found = getitemfx(c, UFX_SPY, 1) > 0 ? 2 : 1;
        return found == 2;
    });
    return found;
}

int infolevel(int lnr, int nation, int nonbors)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "infolevel: bad lnr");
    if (nation < 0 || lnr == 0) return 0;
    if (gameinfo.winner >= 0) return -1;
    const landrec &l = land[lnr];
    int sov = l.sovstr > 0 ? l.sovnation : -1;
    int mask = 0;
    if (nonbors == 0)
        comsin(lnr, nation, [&](int c) {
            bool dead = getpathlvl(c, PATH_DEATHMAGIC) > 0 || reanimlvl(c) > 0 || callspiritlvl(c) > 0;
            if (dead) mask |= SEE_CORPSES;
            return dead;
        });
    if (l.owner == nation) return mask | 0xafb;
    if (l.castle == nation) mask |= 0xff;
    if (findench(EN_ASTRALEYE, -1, nation) >= 0) {
        mask |= 0xab;
        if (sov == nation) mask |= 0x804;
    }
    if (findench(EN_SCRYA, lnr, nation) >= 0 || findench(EN_SCRYB, lnr, nation) >= 0) mask |= 0x87f;
    if (sov == nation) mask |= 0xcb;
    int eyes = unitsinland(lnr, nation);
    if (eyes >= 1) mask |= 0x347;
    if (eyes == 2) mask |= 0xa38;
    if (guard == 0 && (!(mask & SEE_NAME) || !(mask & SEE_SOVRANT))) {
        guard = 1;
        for (int i = 0; i < MAXNBOR; i++) {
            int n = geo[lnr].nbor[i];
            if (n < 1 || n > nbrlands || n >= MAXLANDS) break;
            if (infolevel(n, nation, 1) & SEE_EYES) mask |= SEE_NAME;
            if (land[n].sovnation == nation && land[n].sovstr > 0) mask |= SEE_SOVRANT;
        }
        guard = 0;
    }
    return mask;
}

void setinfolevels(int nation, int nonbors)
{
    // Every province asks its neighbours too: the lists save a pass over
    // the commanders for each of them.
    unitindexscope scope;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) land[l].mapdraw = int16_t(infolevel(l, nation, nonbors));
}

int defok(int nation, int lnr)
{
    if (lnr < 0 || lnr >= MAXLANDS || !(geo[lnr].spec & GEO_SEA)) return 1;
    return isuwnation(nation) || nationfx(nation, LFX_SEADEFCOM1) > 0 ? 1 : 0;
}
