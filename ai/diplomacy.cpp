/*
 * Settles one nation's diplomacy for a turn in its kingdom record and its row of relations, where
 * 0 is peace and a positive number is hostility that runs down by one a call. ai_pm first picks
 * the front and target provinces, then may call declarewar, and fades the row last, so a war
 * declared at 10 already stands at 9 when the call ends. declarewar rates the nations at peace
 * with this one by a die roll plus the shared border that borders counts, then writes the relation
 * and sends the message.
 */
#include "ai/diplomacy.h"

#include "ai/predicates.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/nation.h"
#include "core/rules/economy.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "host/economy/upkeep.h"
#include "core/state/messages.h"

constexpr int CTRL_HUMAN = 1;
constexpr int MAXHOSTILEFORTS = 250;
constexpr int WARVALUE = 10;    // a fresh declaration
constexpr int MAXHOSTILITY = 75;

static bool fortress(int l) { return land[l].fort > 0; }

// Income and upkeep are asked for only where a condition reaches them.
namespace {
struct purse {
    int nation, inc = -1, up = -1;
    int income() { return inc >= 0 ? inc : (inc = getkinc(nation)); }
    int upkeep() { return up >= 0 ? up : (up = upk(nation)); }
    // True while income is below one and a half times upkeep: with upkeep 100, income 149 gives
    // 298 < 300 and counts, 150 does not.
    bool overspent() { return income() * 2 < upkeep() * 3; }
};
}  // namespace

void ai_pm(int nation)
{
    dbgprint2("  ai_pm\n");
    kingdomrec &k = kingdom[nation];
    purse p{nation};
    int t = k.aitarget;
    int turns = k.aitargetturns - 1;
    k.aitargetturns = int16_t(turns);
    // A target stored with 4 turns survives the next three calls as 3, 2 and 1 and is dropped on
    // the fourth.
    if (turns < 1) t = turns = 0;
    if (t > 0 && t <= nbrlands && t < MAXLANDS && land[t].owner == nation && land[t].castle == nation) t = 0;

    int front = 0;
    for (int l = 1; l <= nbrlands && l < MAXLANDS && !front; l++)
        if (land[l].castle == nation && fortress(l) && land[l].owner != nation) front = l;
    fatalif(k.capital < 1 || k.capital > nbrlands || k.capital >= MAXLANDS, "ai: bad home");
    // A lost capital takes precedence over the lowest-numbered besieged fortress found above.
    if (land[k.capital].owner != nation) front = k.capital;

    // A nation neither overspent nor above 350 upkeep must win both rolls, about 1 call in 100.
    if (t < 1 && rnd(100) < 10 && (p.overspent() || p.upkeep() > 350 || rnd(100) < 10)) {
        int16_t list[MAXHOSTILEFORTS];
        int count = 0;
        for (int l = 1; l <= nbrlands && l < MAXLANDS && count < MAXHOSTILEFORTS; l++)
            if (fortress(l) && ishostile(nation, l)) list[count++] = int16_t(l);
        if (count > 0) {
            t = list[rnd(count)];
            turns = roll(10) + 2;
        }
    }
    // An own province whose fortress another nation holds replaces whatever target was kept, and
    // its 4 turns are renewed on each call while that lasts.
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if (land[l].owner == nation && fortress(l) && land[l].castle != nation) {
            t = l;
            turns = 4;
            break;
        }
    k.aifront = int16_t(front);
    k.aitarget = int16_t(t);
    k.aitargetturns = int16_t(turns);

    if (nbrofwars(nation) == 0 && otsw(nation) && borderlands(nation, -1) > 0 && (p.overspent() || rnd(100) < 5)) {
        dbgprint1("AI player %d is taking the opportunity to start a war\n", nation);
        declarewar(nation);
    }

    for (int j = 0; j < MAXNATIONS; j++) {
        int8_t &r = relations[nation][j];
        if (!playing(j) || r <= 0) continue;
        // Hostility above 75 is cut to the cap before the step down, so 100 becomes 74.
        int v = (r < MAXHOSTILITY ? r : MAXHOSTILITY) - 1;
        r = int8_t(v);
        if (v == 0) dbgprint1("%d has requested a truce with %d\n", nation, j);
    }
}

// For every nation j, how many of the nation's provinces have a neighbour
// of the same kind owned by j: borderlands(nation, j) for all j in one
// pass over the map.
static void borders(int nation, int count[MAXKINGDOMS])
{
    for (int j = 0; j < MAXKINGDOMS; j++) count[j] = 0;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        if (land[l].owner != nation) continue;
        bool sea = geo[l].spec & GEO_SEA;
        // Keeps a province from counting twice for one owner: three neighbours owned by j still
        // add 1.
        bool seen[MAXKINGDOMS] = {};
        for (int i = 0; i < 20; i++) {
            int n = geo[l].nbor[i];
            if (n <= 0) break;
            if (n > nbrlands || n >= MAXLANDS || bool(geo[n].spec & GEO_SEA) != sea) continue;
            int o = land[n].owner;
            if (o < 0 || o >= MAXKINGDOMS || seen[o]) continue;
            seen[o] = true;
            count[o]++;
        }
    }
}

int declarewar(int nation)
{
    int border[MAXKINGDOMS];
    borders(nation, border);
    int best = -1, bestv = 0;
    for (int j = 0; j < MAXNATIONS; j++) {
        if (j == nation || !playing(j) || relations[nation][j] != 0) continue;
        int v = openroll(6);
        if (kingdom[j].controller == CTRL_HUMAN) v += 4;
        int b = border[j];
        // A human who rolls 5 has 9: without a border that falls to 3, with two border provinces
        // it rises to 11.
        v = b < 1 ? v / 3 : v + b;
        if (v > bestv || (v == bestv && rnd(100) < 50)) {
            best = j;
            bestv = v;
        }
    }
    if (best < 0) return -1;
    dbgprint1("Player %d started war with player %d\n", nation, best);
    relations[nation][best] = WARVALUE;
    int m = newmsg(nation, best, MSG_PLAIN, 0);
    // The parameter hides the global table of the same name, hence the leading colons.
    const char *name = ::nation[nation].name;
    if (nation == 37)
        t2msg(m, "A message from %s\n\nWe shall burn your nation to the ground!", name);
    else if (nation == 28)
        t2msg(m, "A message from %s\n\nYour nation will be destroyed and your people shall join our legion of the dead!",
              name);
    else
        t2msg(m, "A message from %s\n\nWe hereby declare war upon your unholy nation.", name);
    return best;
}
