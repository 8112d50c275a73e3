// Long marches: towards the magnet provinces, and leaders without troops to
// where free troops wait.
#include "ai/aiphase.h"
#include "ai/airun.h"
#include "ai/armies.h"
#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "ai/military.h"
#include "ai/pathfind.h"
#include "ai/predicates.h"
#include "ai/strength.h"
#include "core/base/dbg.h"
#include "core/rules/leadership.h"
#include "core/state/armies.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/orders/moverules.h"

constexpr int ORD_MOVE = 1;
constexpr int MAXGATHERSCORE = 9;

int ai_travel(int cnr, int target)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    int b = com[cnr].unr;
    if (b < 0 || b >= MAXUNITS || unit[b].hp <= 0) return 0;
    int owner = unit[b].owner, from = unit[b].lnr;
    if (from <= 0 || !held(owner, from) || !ai_avail(cnr)) return 0;
    // Nobody is asked while a computer army's move is judged: every
    // question of mapmove gets "stay still".
    noquestions quiet;
    int flags = moveflags(cnr), answer = 0;
    // Each step lies nearer the target than the one before; the cap only
    // guards the walk. The walk goes on while the army can be ordered to
    // the step this turn, whether or not the target itself is in reach (the
    // path finder's own answer to that is not asked here).
    for (int steps = 0, at = from; steps < nbrlands; steps++) {
        int step = findpath(owner, at, target, flags, nullptr);
        if (step <= 0 || !mapmove(cnr, step)) break;
        answer = step;
        if (step == target) break;
        at = step;
    }
    return answer;
}

void ai_magnet(int nation, int m, int divisor)
{
    if (m <= 0 || divisor <= 0) return;
    int last = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
    static int16_t mine[MAXCOMS];
    int owned = owncoms(nation, last, mine);
    for (int i = 0; i < owned; i++) {
        int c = mine[i];
        int b = ownbody(nation, c);
        if (b < 0) continue;
        int L = unit[b].lnr;
        if (L <= 0 || L == m || !held(nation, L) || !ai_avail(c)) continue;
        int score = comstr(c) / divisor;
        // The march is worked out only for a commander it could be given.
        if (aibest[c] >= score) continue;
        int t = ai_travel(c, m);
        if (t <= 0) continue;
        ai_givegems(c, 1);
        if (giveorder(c, score, ORD_MOVE, t)) dbgprint2("%s magnet to %d (good %d)\n", com[c].name, m, score);
    }
}

void ai_movetoarmies(int nation)
{
    int last = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
    // The free units do not change within the call: the province with the
    // most of them is the same for every commander, and found once.
    int target = 0, most = 0;
    bool found = false;
    static int16_t mine[MAXCOMS];
    int owned = owncoms(nation, last, mine);
    for (int i = 0; i < owned; i++) {
        int c = mine[i];
        int b = ownbody(nation, c);
        if (b < 0 || unit[b].lnr <= 0 || unit[b].lnr > nbrlands) continue;
        int score = maxcomunits(c, nullptr, nullptr) / 3;
        if (score > MAXGATHERSCORE) score = MAXGATHERSCORE;
        if (aibest[c] >= score || !ai_avail(c) || comhassquad(c)) continue;
        if (!found) {
            for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
                if (!held(nation, l)) continue;
                int n = landfreeunits(l);
                if (n > most) target = l, most = n;
            }
            found = true;
        }
        if (most <= 0) continue;
        int t = ai_travel(c, target);
        if (t <= 0 || land[t].owner != nation || !giveorder(c, score, ORD_MOVE, t)) continue;
        dbgprint2("%s movetoarmies to %d (good %d)\n", com[c].name, target, score);
    }
}
