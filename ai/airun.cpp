/*
 * Runs one nation's turn as a fixed chain of choosers, which share their scores and bonuses
 * through globals, so nations have to be run one after another. aiinit clears the scores left by
 * the nation before, ai_bonus pays gold and gems and sets the bonuses, and the choosers follow.
 * Their order matters: a later one has to beat the score already in aibest, so the earlier choice
 * wins a tie.
 */
#include "ai/airun.h"

#include <cstdint>

#include "ai/choosers.h"
#include "ai/diplomacy.h"
#include "ai/strength.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/nation.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/state/armies.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/progress.h"
#include "host/orders/moverules.h"

int32_t aibest[MAXCOMS];
int aiestimate = 1;
int airesearchbonus = 0;
int airecruitbonus = 0;

void (*aistepwatch)(int nation, int step) = nullptr;

// Keeps the hosting screen's label and redraws it at most every 50 ms.
static void refresh() { progress(""); }

static void step(int n, int k)
{
    if (aistepwatch) aistepwatch(n, k);
}

void ai_run(int n)
{
    step(n, 1);
    // This prints before aiinit has checked n, so an index outside the table borrows the name of
    // nation 0.
    dbgprint2("-- AI running %s (turn %d) --\n", nation[n < 0 || n >= MAXNATION ? 0 : n].name, curturn);
    refresh();

    step(n, 2);
    aiinit(n);
    ai_bonus(n);
    ai_pm(n);
    ai_gems(n);
    ai_depos(n);
    ai_arena(n);
    ai_prophet(n);
    refresh();

    step(n, 3);
    fillcoms(n);
    ai_besieged(n);
    ai_besieging(n);
    ai_fort(n);
    ai_lab(n);
    ai_temple(n);
    ai_search(n);
    ai_callgod(n);
    ai_forge(n);
    refresh();

    step(n, 4);
    ai_castrit(n);
    ai_makemonster(n);
    ai_slaves(n);
    ai_schools(n);
    ai_research(n);
    ai_bloodhunt(n);
    ai_train(n);
    refresh();

    // The military choosers give orders and gems only: the armies'
    // strengths stay as they are from the first to the last of them.
    {
        // These live to the closing brace, so the choosers from ai_preach on run without them.
        comstrmemo strengths;
        moveflagsmemo words;
        squad2commemo leaders;
        step(n, 5);
        ai_magnet(n, kingdom[n].aifront, 4);
        ai_reanimate(n);
        refresh();

        step(n, 6);
        ai_sneak(n);
        refresh();

        step(n, 7);
        ai_attack(n);
        ai_recruitcom(n, 1, 10);
        ai_recruitcom(n, 0, 10);
        ai_recruit(n, 1, 100, 7);
        ai_recruitcom(n, 1, 0);
        ai_mercs(n);
        ai_recruit(n, 0, 500, 1);
        ai_recruit(n, 1, 100, 15);
        ai_defence(n);
        ai_recruit(n, 0, 250, 3);
        ai_assassin(n);
        refresh();

        step(n, 8);
        ai_movetoarmies(n);
        refresh();

        step(n, 9);
        ai_magnet(n, kingdom[n].aitarget, 7);
        refresh();

        step(n, 10);
        ai_front(n);
        refresh();

        step(n, 11);
        ai_randmove(n);
        refresh();
    }

    step(n, 12);
    ai_preach(n);
    ai_patrol(n);
    ai_entersite(n);
    ai_tax(n);
    ai_trade(n);
    step(n, 13);
}

void aiinit(int n)
{
    fatalif(n < 0 || n > 79, "aiinit");
    kingdomrec &k = kingdom[n];
    // 0 means not drawn yet; the value of 1 to 3 is stored with the kingdom, so later runs skip
    // the draw.
    if (k.aggression == 0) {
        k.aggression = int16_t(1 + rnd(3));
        dbgprint1("Randomizing %s to %d\n", nation[n].name, k.aggression);
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) aibest[c] = 0;
    aiestimate = 1;
    if (rnd(100) < 30) aiestimate = 0;
}

// Each call adds to the stores again, so a run makes it just once. An unknown level warns and goes
// on with a bonus of 0.
void ai_bonus(int n)
{
    kingdomrec &k = kingdom[n];
    int bonus = 0;
    switch (k.ailevel) {
    case 1: bonus = -30; break;
    case 2: bonus = 0; break;
    case 3: bonus = 30; break;
    case 4: bonus = 60; break;
    case 5: bonus = 100; break;
    default: dbgprint1("***** Warning: bad AI level!!!\n"); break;
    }
    // Sums are taken wide and kept within the stores' widths: the gold
    // of a rich nation and a gem stock at level 5 (which doubles the
    // income) would otherwise wrap round to a debt.
    int64_t gold = int64_t(k.gold) + int64_t(bonus) * getkinc(n) / 100;
    k.gold = int32_t(gold > INT32_MAX ? INT32_MAX : gold < INT32_MIN ? INT32_MIN : gold);
    // Level 1 cuts the income but does not push the other bonuses below 0. At level 4 plus is 60:
    // research gets 4 and recruiting 20 * resmult / 100, which is 30 at a resmult of 150.
    int plus = bonus > 0 ? bonus : 0;
    airesearchbonus = plus / 15;
    airecruitbonus = (plus / 3) * gameinfo.resmult / 100;
    k.aibonus = int16_t(plus);
    for (int p = 0; p < 7; p++) {
        // The division drops the fraction toward 0: at level 1 an income of 10 gems costs 3, while
        // an income of 3 costs nothing (-90 / 100).
        int v = k.treasury[p] + bonus * visinc(n, p) / 100;
        if (v < 1) v = 0;
        k.treasury[p] = int16_t(v > INT16_MAX ? INT16_MAX : v);
    }
    dbgprint1("AI %d b%d r%d r%d\n", n, bonus, airecruitbonus, airesearchbonus);
}
