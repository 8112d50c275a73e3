#include "host/economy/preach.h"

#include <algorithm>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/rules/players.h"
#include "core/rules/unitfx.h"
#include "core/state/lands.h"
#include "core/state/units.h"

constexpr int ORD_PREACH = 6;
constexpr int ORD_HIDDENPREACH = 43;
constexpr int ORD_FHTAGN = 62;
constexpr int PATH_HOLYMAGIC = 8;
constexpr int MAXSOVRANT = 10;

namespace {

// The province the commander's living body stands in, or 0.
int preachland(int c)
{
    int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return 0;
    int l = unit[u].lnr;
    return l > 0 && l < MAXLANDS ? l : 0;
}

// A foreign Sovrant loses a point, with at least 1 % chance. True on success.
bool weardown(landrec &l, int s)
{
    if (rnd(100) < std::max(1, (3 * s - l.sovstr) * 5)) {
        l.sovstr = int16_t(l.sovstr - 1);
        return true;
    }
    return false;
}

// A preacher of the given power for nation n: his Sovrant grows where it is
// his or none, a foreign one wears down. True on success.
bool preach(int lnr, int n, int s, int inquisitor)
{
    landrec &l = land[lnr];
    int d = l.sovstr;
    if (d == 0 || l.sovnation == n) {
        if (d < s && rnd(100) < 15 * s) {
            l.sovstr = int16_t(std::min(d + 1, MAXSOVRANT));
            l.sovnation = int8_t(n);
            return true;
        }
        return false;
    }
    if (inquisitor) {
        s *= 2;
        dbgprint("  (using inquisition)\n");
    }
    return weardown(l, s);
}

}  // namespace

void host_preach()
{
    dbgprint("host: preach\n");
    int successes = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int lnr = preachland(c), order = com[c].hostord;
        if (!lnr || (order != ORD_PREACH && order != ORD_HIDDENPREACH)) continue;
        int u = com[c].unr, n = unit[u].owner, t = unit[u].type;
        landrec &l = land[lnr];
        bool undead = t >= 0 && t < MAXMONSTER && (monster[t].mflags & MF_UNDEAD);
        int s = undead ? 0 : 2 * getpathlvl(c, PATH_HOLYMAGIC);
        if (l.sovnation == n) s += landfx(lnr, LFX_PREACH, 1, 0);
        if (order == ORD_HIDDENPREACH) s -= 1;
        else if (l.temple) s += 1;
        dbgprint("  %s is preaching in %s\n", com[c].name, l.name);
        successes += preach(lnr, n, s, getunitfx(u, UFX_INQUISITOR, 0) > 0);
    }
    if (successes > 0) dbgprint("  %d successful preachings\n", successes);
}

void host_fhtagn()
{
    dbgprint("host: fhtagn\n");
    int heretic = -1;
    for (int n = 0; n < 80; n++)
        if (isplaying(n) && nationfx(n, LFX_HERESY) > 0) heretic = n;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int lnr = preachland(c);
        if (!lnr || com[c].hostord != ORD_FHTAGN) continue;
        landrec &l = land[lnr];
        int s = 2 * getpathlvl(c, PATH_HOLYMAGIC) + 2;
        dbgprint("  %s fhtagn in %s\n", com[c].name, l.name);
        // Without a heretic nation no Sovrant can grow: the ritual only wears
        // down what stands.
        if (heretic < 0) {
            if (l.sovstr > 0) weardown(l, s);
            continue;
        }
        preach(lnr, heretic, s, 0);
    }
}
