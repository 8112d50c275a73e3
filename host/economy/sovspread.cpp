/*
 * Spreads Sovrant by random walks. h_sd freezes every nation's strength, then sends out candles
 * for sacrifices, for gods, capitals and prophets, for temples, for flagged provinces and for
 * units that carry them. Each candle goes through host_sd, which changes the land table at once,
 * so later candles meet what earlier ones left and the order of the stages affects the result.
 * Outside h_sd the strength is counted afresh at each call.
 */
#include "host/economy/sovspread.h"

#include <algorithm>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/provcounts.h"
#include "core/rules/unitcheck.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int ORD_SACRIFICE = 33;
constexpr int HOLY = 8;
constexpr int SLAVES = 7;
constexpr int WALKSTEPS = 1500;
constexpr int NEIGHBOURDRAWS = 1000;

namespace {

bool playing(int n) { return n >= 0 && n < MAXKINGDOMS && (kingdom[n].controller == CTRL_HUMAN || kingdom[n].controller == CTRL_COMPUTER); }
bool dying(int n) { return nationfx(n, LFX_DYINGSOV) != 0; }

// The commander index of the nation's god, or -1 when the nation or the index is out of range, so
// callers may index com with any result that is not negative.
int godof(int n)
{
    int g = n >= 0 && n < MAXKINGDOMS ? kingdom[n].king_cnr : -1;
    return g >= 0 && g < MAXCOMS ? g : -1;
}

}  // namespace

int godsov(int n)
{
    int g = godof(n);
    return g >= 0 ? com[g].sovstr : 0;
}

namespace {

// The nation's Sovrant strength for the candles: the god's value and one
// point for every five temples. Unlike getsovstr a nation without a god is
// no fault here: its god term is 0.
int strength(int n)
{
    if (n < 0 || n >= MAXKINGDOMS) return 0;
    // A god of 6 with 12 temples gives 6 + 2 = 8.
    return godsov(n) + nbroftemples(n) / 5;
}

// During h_sd the strengths hold still: temples and gods do not change
// while candles wander, so each nation's is counted once.
bool cached = false;
// Holds good only while cached is true.
int cache[MAXKINGDOMS];

int candlestrength(int n)
{
    if (cached && n >= 0 && n < MAXKINGDOMS) return cache[n];
    return strength(n);
}

// One pass over the provinces counts the temples of all nations by castle holder. The destructor
// drops the cache, so a later host_sd outside h_sd does not read old strengths.
struct strengthcache {
    strengthcache()
    {
        int temples[MAXKINGDOMS] = {};
        for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++)
            if (land[lnr].temple > 0 && land[lnr].castle >= 0 && land[lnr].castle < MAXKINGDOMS)
                temples[land[lnr].castle]++;
        for (int n = 0; n < MAXKINGDOMS; n++) cache[n] = godsov(n) + temples[n] / 5;
        cached = true;
    }
    ~strengthcache() { cached = false; }
};

bool alive(int u) { return u >= 0 && u <= highestunit && u < MAXUNITS && unit[u].hp > 0; }

void candles(int n, int lnr, int count, int chance)
{
    for (int i = 0; i < count; i++) host_sd(n, lnr, chance);
}

// Slaves in hand are spent before new ones are drawn from the treasury, so a refill serves the
// next sacrifice. The order stands only while the commander still holds slaves.
void sacrifice(int c)
{
    comrec &k = com[c];
    const unitrec &u = unit[k.unr];
    int n = u.owner;
    fatalif(n < 0 || n >= MAXKINGDOMS, "h_sd: bad p");
    if (nationfx(n, LFX_SACRIFICESOV) == 0) {
        dbgprint("Invalid blood sacrifice, %d\n", c);
        k.hostord = 0;
        return;
    }
    int lnr = u.lnr;
    int priest = getpathlvl(c, HOLY) + getunitfx(k.unr, UFX_SACRIFICE, 1);
    // The priest's level plus his unit bonus caps the slain: 5 slaves at level 3 lose 3 and light
    // 6 candles.
    int slain = std::min<int>(k.gems[SLAVES], priest);
    if (lnr > 0 && slain > 0) {
        k.gems[SLAVES] = int8_t(k.gems[SLAVES] - slain);
        candles(n, lnr, 2 * slain, 10 * godsov(n));
    }
    if (k.gems[SLAVES] <= 0 && k.hostord == ORD_SACRIFICE && lnr > 0 && lnr < MAXLANDS && land[lnr].lab) {
        // The upper limit of 127 is what the int8_t gem count can hold; a negative treasury yields
        // 0.
        int take = std::clamp<int>(std::min<int>(priest, kingdom[n].treasury[SLAVES]), 0, 127);
        k.gems[SLAVES] = int8_t(k.gems[SLAVES] + take);
        kingdom[n].treasury[SLAVES] = int16_t(kingdom[n].treasury[SLAVES] - take);
    }
    k.hostord = k.gems[SLAVES] > 0 ? ORD_SACRIFICE : 0;
}

// Works only where the nation holds the castle. Power 1 with a temple makes v = 2: own strength
// below 2 rises with 40 per cent, foreign strength falls with 60.
void inquisition(int n)
{
    int power = nationfx(n, LFX_INQUISITION);
    if (power <= 0) return;
    dbgprint("  inquisition preaching for player %d\n", n);
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        landrec &l = land[lnr];
        if (l.castle != n) continue;
        int v = power + (l.temple != 0);
        if (l.sovnation == n) {
            if (l.sovstr < v && rnd(100) < 20 * v) l.sovstr++;
        } else if (l.sovnation >= 0 && l.sovstr >= 1) {
            // The strength drops only if the draw succeeds; at 0 the province is left without a
            // Sovrant nation.
            if (rnd(100) < 30 * v && --l.sovstr <= 0) {
                l.sovstr = 0;
                l.sovnation = -1;
            }
        }
    }
}

// For a dying nation only the god's first, certain candle and the inquisition remain; the others
// are skipped.
void nationcandles(int n)
{
    int s = candlestrength(n);
    int g = godof(n);
    if (g >= 0) {
        int u = com[g].unr;
        if (u < 0 || u >= MAXUNITS) {
            char text[300];
            snprintf(text, sizeof text, "god has no unit cnr%d comname=%s unr%d\n", g, com[g].name, u);
            fatal(text);
            return;
        }
        if (unit[u].hp > 0) {
            uniterror(unit[u].lnr >= MAXLANDS, "god has bad lnr", u);
            host_sd(n, unit[u].lnr, 100);
            if (!dying(n)) candles(n, unit[u].lnr, 2, 10 * s);
        }
    }
    int cap = kingdom[n].capital;
    // A capital in foreign hands lights nothing.
    if (cap > 0 && cap < MAXLANDS && land[cap].owner == n && !dying(n)) candles(n, cap, 2, 10 * s);
    int p = kingdom[n].prophet;
    if (p >= 0 && p < MAXCOMS && alive(com[p].unr) && !dying(n)) host_sd(n, unit[com[p].unr].lnr, 10 * s);
    inquisition(n);
}

}  // namespace

// The nation's strength g caps what a candle can raise and also weighs against foreign strength. A
// failed raise in an own or unclaimed province sends the candle on to a random neighbour, while a
// foreign province ends the walk.
void host_sd(int n, int lnr, int chance)
{
    if (lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS) return;
    int g = candlestrength(n);
    int b = nationfx(n, LFX_SUPPRESSFOREIGN);
    if (rnd(100) >= chance) return;
    int at = lnr;
    for (int step = 0; step < WALKSTEPS; step++) {
        landrec &l = land[at];
        int h = l.sovstr;
        if (l.sovnation == n || l.sovnation < 0) {
            // An empty province is raised without a draw if g is above 0. At strength 4 the chance
            // is 18 per cent, and from 10 upwards it is nil, however strong the nation.
            if (h < g && (h == 0 || rnd(100) < 30 - 3 * h)) {
                l.sovstr = int16_t(h + 1);
                l.sovnation = int8_t(n);
                return;
            }
        } else {
            // The first foreign province stops the candle, whether or not
            // it weakens the Sovrant there.
            if (rnd(100) < b + 5 * (g - h + 10) && --l.sovstr <= 0) {
                // The odds compare both strengths: g = 6 against h = 4 with b = 0 gives 5 * 12 =
                // 60 per cent. Losing the last point leaves the province unclaimed.
                l.sovstr = 0;
                l.sovnation = -1;
            }
            return;
        }
        int next = 0;
        // Empty slots are drawn too and simply drawn again, so each real neighbour stays equally
        // likely; the limit keeps a province without neighbours from looping forever.
        for (int d = 0; d < NEIGHBOURDRAWS && next < 1; d++) next = geo[at].nbor[rnd(20)];
        if (next < 1) {
            dbgprint("Sovrant sucked into black hole at %d\n", at);
            break;
        }
        fatalif(next >= MAXLANDS, "host_sd: bad c");
        at = next;
    }
    dbgprint("Sovrant couldn't spread  start %d end %d\n", lnr, at);
}

void h_sd()
{
    dbgprint("host: spreadsov\n");
    // Must stand before the first candle and last until the function ends.
    strengthcache strengths;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (alive(com[c].unr) && com[c].hostord == ORD_SACRIFICE) sacrifice(c);

    for (int n = 0; n < MAXKINGDOMS; n++)
        if (playing(n)) nationcandles(n);

    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        const landrec &l = land[lnr];
        // The chance rests on the god alone, without the temple bonus; with no god it is 0 and the
        // candle fails.
        if (l.temple != 0 && playing(l.castle) && !dying(l.castle)) host_sd(l.castle, lnr, 10 * godsov(l.castle));
    }
    // The low three bits of flags give 0 to 7 candles, each at 50 per cent.
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++)
        if (playing(land[lnr].castle)) candles(land[lnr].castle, lnr, land[lnr].flags & 7, 50);

    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0) continue;
        fatalif(r.owner < 0, "fx_sovi.: bad p");
        if (r.owner >= MAXNATIONS || r.lnr <= 0 || godof(r.owner) < 0) continue;
        int count = getunitfx(u, UFX_SOVCANDLES, 1);
        if (count > 0) candles(r.owner, r.lnr, count, 10 * godsov(r.owner));
    }

    // In the early turns this comes after all candles, so none of them can leave a capital without
    // its own Sovrant. A foreign strength of 3 there stays 3 but passes to the nation.
    if (curturn < 4)
        for (int n = 0; n < MAXNATIONS; n++) {
            int cap = kingdom[n].capital;
            if (kingdom[n].controller <= 0 || cap <= 0 || cap >= MAXLANDS) continue;
            land[cap].sovstr = std::max<int16_t>(land[cap].sovstr, 1);
            land[cap].sovnation = int8_t(n);
        }
}
