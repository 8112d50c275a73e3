/*
 * Decides which units of the battle on batland lose heart and sets their order to ORD_BROKEN.
 * Three entry points act on one side: moraletests rolls for squads with morale problems,
 * leadership breaks undead and magic beings that no fighting commander can lead, and armyrout
 * judges the side as a whole. They meet in shared state: armyrout can raise the mprob that
 * moraletests reads and clears, and a commander broken by one no longer counts for the others.
 * sqdsizetab.routed remembers the routed side and shields its opponent from a rout until the turn
 * limits.
 */
#include "battle/round/morale.h"

#include <algorithm>

#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/round/orders.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/combat.h"
#include "core/rules/leadership.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/battlemsg/battlemsg.h"

namespace {

constexpr int MINDLESS = 50;
// Starting score in armyrout for a side without a fighting commander; 100 or more breaks the whole
// side.
constexpr int AUTOBREAK = 125;
constexpr uint32_t LEAD_UNDEAD = MF2_UNHOLY;
constexpr uint32_t LEAD_MAGIC = MF2_MAGICBEING;
constexpr uint32_t LEAD_NONE = MF2_MARKHUNTER;  // answers to nobody

bool alive(int u) { return unit[u].hp > 0 && unit[u].lnr == batland; }
bool iscommander(int u)
{
    int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u;
}
bool fighting(int u) { return unit[u].order != ORD_BROKEN && unit[u].order != ORD_RETREAT; }

// The side's commanders with a living body in the battle: f(c, body).
template <class F> void commanders(int s, F f)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        // The range test has to come first, because alive indexes unit with b.
        if (b < 0 || b >= MAXUNITS || !alive(b) || unit[b].owner != s) continue;
        f(c, b);
    }
}

void breakunit(int u) { unit[u].order = ORD_BROKEN; }

// Whether a squad of h living units out of the l it had, of morale g, with
// m morale problems and the limit o, must test now.
bool due(int h, int l, int g, int m, int o)
{
    // Of l = 10, a squad of morale 8 is due at 8 living, one of morale 10 or 11 at 7, and any
    // squad at 6, each once m reaches o. At 3 living a single problem is enough.
    return (h <= l * 80 / 100 && g <= 8 && m >= o) || (h <= l * 75 / 100 && g <= 10 && m >= o) ||
           (h <= l * 70 / 100 && g <= 11 && m >= o) || (h <= l * 60 / 100 && m >= o) || (h <= l * 30 / 100 && m >= 1);
}

void testsquad(int u)
{
    int sqd = unit[u].snr;
    int h, l, g, m;
    if (sqd < 0) {
        // A unit without a squad counts as a squad of one. The percentages in due then round down
        // to 0, so only the roll further down can bring it to a test, with a limit of 0.
        h = l = 1;
        g = getmaxmorale(u);
        m = unit[u].mprob;
    } else {
        h = std::max(squadcount(sqd), 1);
        l = std::max(getfullss(sqd), 1);
        g = squadmorale(sqd);
        m = sqdmaxprob(sqd);
    }
    // Half the living, at most 100: 9 living give a limit of 4.
    int o = std::min(h / 2, 100);
    dbgprint2("Squad %d has %d morale problems (fullss %d limit %d)\n", sqd, m, l, o);
    int b = 4;
    bool test = false;
    if (due(h, l, g, m, o)) {
        test = true;
        b = 0;
    }
    // Drawn even when the test is already due, so the generator advances alike in both cases. It
    // lets very small squads into the test whatever share they have lost.
    int r = roll(4);
    if (h <= r && m >= o) {
        test = true;
        b = 0;
    }
    if (test) {
        // The living share in fifths, rounded: 6 of 10 gives (30 + 5) / 10 = 3. With morale 8 the
        // squad then breaks if 11 + v < 13 + w, so equal totals hold.
        int q = (5 * h + l / 2) / l;
        int v = openrolls(6, 2), w = openrolls(6, 2);
        dbgprint2("Squad %d check:___ goodmorale %d+%d badmorale %d+%d\n", sqd, b + q + g, v, 13, w);
        if (b + q + g + v < 13 + w) {
            if (sqd < 0) {
                breakunit(u);
            } else {
                for (int c = -1, k = squadwalk(sqd, &c); k >= 0; k = squadwalk(sqd, &c))
                    if (alive(k)) breakunit(k);
            }
        }
    }
    // Cleared even when no test was made, so the unit's problems do not add up from one call of
    // moraletests to the next.
    unit[u].mprob = 0;
    sqdclearprob(sqd);
}

bool leadercan(int s, bool undead)
{
    bool can = false;
    commanders(s, [&](int c, int b) {
        // This return leaves only the one commander; the walk itself runs to its end. Broken or
        // retreating commanders lead nobody.
        if (can || !fighting(b)) return;
        int und = 0, mag = 0;
        maxcomunits(c, &und, &mag);
        if ((undead ? und : mag) > 0) can = true;
    });
    return can;
}

bool holdsthesovrant(int s) { return land[batland].sovnation == s && land[batland].sovstr >= 1; }

}  // namespace

const char *sidename(int s)
{
    if (s >= 0 && s < MAXNATION) return nation[s].name;
    return "the Special Monsters";
}

int comleadsundead(int s) { return leadercan(s, true) ? 1 : 0; }
int comleadsmagic(int s) { return leadercan(s, false) ? 1 : 0; }

void moraletests(int s)
{
    for (int u : battleunits())
        if (alive(u) && unit[u].owner == s && unit[u].mprob > 0) testsquad(u);
}

void leadership(int s)
{
    // Both answers are taken once before the walk, which skips commanders, so the units broken in
    // it cannot alter them.
    bool undead = comleadsundead(s), magic = comleadsmagic(s);
    if (undead && magic) return;
    for (int u : battleunits()) {
        if (!alive(u) || unit[u].owner != s || iscommander(u)) continue;
        uint32_t f = monster[unit[u].type].mflags2;
        if (f & LEAD_NONE) continue;
        // A being with both flags is judged as undead only: with a leader for undead it stays,
        // even if nobody leads magic beings.
        if (!undead && (f & LEAD_UNDEAD)) breakunit(u);
        else if (!magic && (f & LEAD_MAGIC) && !(f & LEAD_UNDEAD)) breakunit(u);
    }
}

void armyrout(int s)
{
    btlstaterec &b = btlstate;
    int good = 0;
    for (int u : battleunits()) {
        const unitrec &r = unit[u];
        if (!alive(u) || r.owner != s || r.snr < 0) continue;
        // The count goes only into the report and has no bearing on a.
        if (r.order != ORD_RETREAT && r.order != ORD_BROKEN && r.order != ORD_GUARD && r.order != ORD_LEAVING) good++;
    }
    int a = AUTOBREAK;
    commanders(s, [&](int, int body) {
        if (!fighting(body)) return;
        // One fighting commander is enough to take the score from 125 to 0.
        a = 0;
        if (monster[unit[body].type].mflags & MF_IMMOBILE) good++;
    });

    int routed = sqdsizetab.routed;
    if (s == leftplayer || s == rightplayer) {
        bool left = s == leftplayer;
        int start = left ? b.starthp[1] : b.starthp[0];
        int hp = sidehp(s);
        dbgprint2(left ? "leftplayer teamhp %d max %d\n" : "rightplayer teamhp %d max %d\n", hp, start);
        // With 200 hp at the start, 49 left scores at least 50 and 99 left at least 25, the latter
        // only while no side has routed. The 64-bit products cannot overflow.
        if (int64_t(hp) * 100 < int64_t(start) * 25) a = std::max(a, 50);
        else if (int64_t(hp) * 100 < int64_t(start) * 50 && routed < 0) a = std::max(a, 25);
    }
    // Overrides both the losses and a missing commander, but the turn limits are applied
    // afterwards and still win.
    if (routed >= 0 && routed != s) a = -40;
    if (s == leftplayer) {
        if (b.turn >= 61) a = 140;
        else if (b.turn >= 51) a = 130;
    } else if (s == rightplayer) {
        if (b.turn >= 81) a = 140;
        else if (b.turn >= 71) a = 130;
    } else if (s == 24 && b.turn < 55) {
        a = 0;
    }

    if (a >= 50) {
        if (s == INDEPENDENTS) battlemsg("The Independent armies are routed");
        else battlemsg("The armies of %s are routed", sidename(s));
        sqdsizetab.routed = s;
        if (a >= 100) dbgprint1("Army rout 100 for %s\n", sidename(s));
        else dbgprint1("Army rout 50 for %s (no units left)\n", sidename(s));
    }
    dbgprint2(s == leftplayer ? "Mrlreport (left): good%d broken%d autobreak%d turn%d\n"
                              : "Mrlreport (right): good%d broken%d autobreak%d turn%d\n",
              good, b.deaths[1], a, b.turn);
    if (a > 0) dbgprint2("autobreak %d for %s\n", a, sidename(s));

    if (a >= 100) {
        for (int u : battleunits())
            if (alive(u) && unit[u].owner == s) breakunit(u);
    } else if (a >= 50) {
        // Only commanders break at this level. If none is left fighting, the next call starts from
        // AUTOBREAK, which is enough to break the whole side. Commanders of morale 50 stay, as do
        // immortal ones while the side holds the land's sovrant.
        bool sov = holdsthesovrant(s);
        commanders(s, [&](int, int body) {
            int t = unit[body].type;
            fatalif(t < 0, "newround: bad type");
            if (sov && (monster[t].mflags & MF_IMMORTAL)) return;
            if (monster[t].mor == MINDLESS) return;
            breakunit(body);
        });
    } else if (a >= 25) {
        dbgprint2("Break tests for eveyone (%s)\n", sidename(s));
        // Since moraletests passes over units with mprob 0, this brings units without problems of
        // their own to a test.
        for (int u : battleunits())
            if (alive(u) && unit[u].owner == s) unit[u].mprob = (int16_t)(unit[u].mprob + 1);
    }
}
