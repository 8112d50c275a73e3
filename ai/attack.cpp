// Attacks on hostile neighbours with the armies of a province combined, and
// marches to the front.
#include "ai/aiphase.h"
#include "ai/airun.h"
#include "ai/armies.h"
#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "ai/military.h"
#include "ai/predicates.h"
#include "ai/strength.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/orders/moverules.h"

constexpr int ORD_MOVE = 1;
constexpr int HOME_MERCENARY = -2;
constexpr int MERCENARYBONUS = 500;
constexpr int MAXJOINERS = 100;
constexpr int ALONE = 250;      // below this a leader takes every joiner
constexpr int ENOUGH = 150;     // the least combined strength that attacks

namespace {

// Strengths do not change while the attacks are chosen: each is measured
// once per call.
struct measures {
    // Raising call makes all stored strengths stale at once without clearing the arrays. It has to
    // be raised before the first use, since 0 matches the untouched entries.
    uint32_t call = 0;
    uint32_t armycall[MAXCOMS] = {};
    int32_t armystr[MAXCOMS] = {};
    uint32_t provcall[2][MAXLANDS] = {};
    int32_t provstr[2][MAXLANDS] = {};

    int army(int c)
    {
        if (armycall[c] != call) armycall[c] = call, armystr[c] = comstr(c);
        return armystr[c];
    }
    int province(int fixed, int l)
    {
        if (provcall[fixed][l] != call) provcall[fixed][l] = call, provstr[fixed][l] = fixed ? fixedlandstr(l) : landstr(l);
        return provstr[fixed][l];
    }
};
measures m;

}  // namespace

// Each available commander in turn acts as leader: he gathers others from his province, then tries
// the sum against the neighbours one by one. The first neighbour for which giveorder accepts his
// order ends the search, and only then do the joiners get theirs.
void ai_attack(int nation)
{
    dbgprint2("  ai_attack\n");
    m.call++;
    int last = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
    static int joiner[MAXJOINERS];
    static int16_t mine[MAXCOMS];
    int owned = owncoms(nation, last, mine);
    for (int at = 0; at < owned; at++) {
        int i = mine[at];
        int b = ownbody(nation, i);
        if (b < 0) continue;
        int L = unit[b].lnr;
        if (L <= 0 || !held(nation, L) || !ai_avail(i)) continue;
        bool mercenary = unit[b].home == HOME_MERCENARY;
        // The draw comes before the mercenary test, so a mercenary uses up a random number too;
        // swapping the two would shift the draws that follow.
        if (!(rnd(100) < 90) && !mercenary) continue;
        // A mercenary of strength 200 counts as 700 and so competes with 140, not 40.
        int s = m.army(i) + (mercenary ? MERCENARYBONUS : 0);
        if (aibest[i] >= s / 5) continue;

        int total = s, flags = moveflags(i), joined = 0;
        forcomsin(L, [&](int j) {
            // Lower numbers have already had their turn as leader.
            if (j <= i || ownbody(nation, j) < 0 || !ai_avail(j) || aibest[j] >= m.army(j) / 5) return;
            // With a leader of 120, joiners of 80 and 90 come without a draw (200, then 290); from
            // there each further one comes on an even chance.
            if ((total < ALONE || rnd(100) < 50) && joined < MAXJOINERS) {
                joiner[joined++] = j;
                total += m.army(j);
                flags &= moveflags(j);
            }
        });
        if (total <= ENOUGH) continue;

        fornbors(L, [&](int n) {
            if (!ishostile(nation, n) || !landpassable(n, flags) || !(rnd(100) < 75)) return true;
            int e = m.province(aiestimate == 1, n);
            // Attacks when the defence is under two thirds of the total: 300 goes against 199 (597
            // < 600) but not against 200, except on a 3 in 100 gamble.
            if (!(e * 3 < total * 2 || rnd(100) < 3)) return true;
            if (!giveorder(i, total / 5, ORD_MOVE, n)) return true;
            ai_givegems(i, 1);
            dbgprint1("%s (str%d) attacking %s (str%d) (good %d)\n", com[i].name, total, land[n].name,
                      m.province(0, n), s / 5);
            for (int k = 0; k < joined; k++) {
                int j = joiner[k];
                fatalif(j < 0 || j > highestcom, "ai_attack: bad bc");
                if (!giveorder(j, m.army(j) / 5, ORD_MOVE, n)) continue;
                ai_givegems(j, 1);
                dbgprint2("%s tag (good %d)\n", com[j].name, m.army(j) / 5);
            }
            return false;
        });
    }
}

// Returns lnr itself when it borders a passable hostile province, else searches through own
// provinces up to depth steps away. The neighbours are drawn at random, perhaps the same one
// twice, so -1 means that nothing turned up, not that no front is in reach.
int findfront(int nation, int lnr, int depth, int moveflags)
{
    bool front = false;
    fornbors(lnr, [&](int n) {
        front = ishostile(nation, n) && landpassable(n, moveflags);
        return !front;
    });
    if (front) return lnr;
    if (depth <= 0) return -1;
    int own[20], count = 0;
    fornbors(lnr, [&](int n) {
        if (land[n].owner == nation && landpassable(n, moveflags)) own[count++] = n;
        return true;
    });
    if (count == 0) return -1;
    for (int tries = 0; tries < 5; tries++) {
        int t = findfront(nation, own[rnd(count)], depth - 1, moveflags);
        if (t > 0) return t;
    }
    return -1;
}

// Scores a tenth of the strength where an attack scores a fifth: an army of 200 gets 20 here and
// 40 there, so an attack order stands.
void ai_front(int nation)
{
    int last = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
    static int16_t mine[MAXCOMS];
    int owned = owncoms(nation, last, mine);
    for (int i = 0; i < owned; i++) {
        int c = mine[i];
        int b = ownbody(nation, c);
        if (b < 0) continue;
        int L = unit[b].lnr;
        if (L <= 0 || !held(nation, L) || !ai_avail(c)) continue;
        int score = comstr(c) / 10;
        if (aibest[c] >= score) continue;
        int t = findfront(nation, L, 2, moveflags(c));
        // When t equals L he is at the front already and needs no march.
        if (t < 1 || t == L) {
            dbgprint2("%s move to front failed (%d)\n", com[c].name, t);
            continue;
        }
        if (!giveorder(c, score, ORD_MOVE, t)) continue;
        ai_givegems(c, 1);
        dbgprint2("%s move to front (good %d)\n", com[c].name, score);
    }
}
