// Small moves: sneaking, random marches over own land, patrols, and
// assassins and seducers sent after enemy commanders.
#include "ai/aiphase.h"
#include "ai/airun.h"
#include "ai/armies.h"
#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "ai/military.h"
#include "ai/predicates.h"
#include "ai/strength.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/create.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/orders/movement.h"
#include "host/orders/moverules.h"

// Order numbers as giveorder takes them. Sneak and move are given with a destination province;
// patrol, assassinate and seduce are given without one.
constexpr int ORD_MOVE = 1, ORD_SNEAK = 2, ORD_PATROL = 3, ORD_ASSASSINATE = 48, ORD_SEDUCE = 57;
constexpr int SEDUCESCORE = 150, ASSASSINSCORE = 50;
constexpr int RANDMOVETRIES = 20;

// Each level takes one random step to a passable neighbour with the same owner as lnr, then
// recurses from there with one step less. A dead end returns the province reached so far. With
// depth 2 the walk can step out and back again, so the result may equal the start, and ai_randmove
// draws again when it does.
int randownmove(int lnr, int depth, int moveflags)
{
    if (depth <= 0 || lnr < 0 || lnr >= MAXLANDS) return lnr;
    int list[20], count = 0;
    fornbors(lnr, [&](int n) {
        if (land[n].owner == land[lnr].owner && landpassable(n, moveflags)) list[count++] = n;
        return true;
    });
    if (count == 0) return lnr;
    // With a single way on, the walk stops here when rnd(100) gives 49 or less, about half the
    // time.
    if (count == 1 && !(rnd(100) > 49)) return lnr;
    return randownmove(list[rnd(count)], depth - 1, moveflags);
}

// A hostile neighbour is entered three times in the draw. With one hostile and two other passable
// neighbours the list has 5 entries, and the hostile one is picked 3 times in 5. With no passable
// neighbour, lnr itself comes back.
int randmovetarget(int nation, int lnr, int moveflags)
{
    // Room for 20 neighbours entered three times each.
    int list[60], count = 0;
    fornbors(lnr, [&](int n) {
        if (!landpassable(n, moveflags)) return true;
        int times = ishostile(nation, n) ? 3 : 1;
        for (int k = 0; k < times; k++) list[count++] = n;
        return true;
    });
    if (count == 0) return lnr;
    return list[rnd(count)];
}

// The province of the nation's living commander when it lies on the map;
// 0 otherwise.
static int ownprovince(int nation, int c)
{
    // Callers use the result as an index into land, so places below 1 and numbers past either
    // limit become 0, which they skip.
    int b = ownbody(nation, c);
    if (b < 0) return 0;
    int l = unit[b].lnr;
    return l >= 1 && l <= nbrlands && l < MAXLANDS ? l : 0;
}

// Capped so that a loop up to and including it stays inside com and the MAXCOMS arrays.
static int lastcom() { return highestcom < MAXCOMS ? highestcom : MAXCOMS - 1; }

// Offers each stealthy commander one random neighbour as a sneaking target. The score is rolled
// after the target is drawn, since it depends on who owns that province.
void ai_sneak(int nation)
{
    dbgprint2("  ai_sneak\n");
    // Static, so every call shares it. owncoms fills it afresh, and only the first owned entries
    // count.
    static int16_t mine[MAXCOMS];
    int owned = owncoms(nation, lastcom(), mine);
    for (int i = 0; i < owned; i++) {
        int c = mine[i];
        int L = ownprovince(nation, c);
        if (L <= 0) continue;
        int t = unit[com[c].unr].type;
        if (t < 0 || t >= MAXMONSTER || !(monster[t].mflags & MF_STEALTHY)) continue;
        // Weak stealth (14 or less) and strong commanders (150 or more) are both left to other
        // choosers.
        if (stealthstr(c) <= 14 || comstr(c) >= 150 || !ai_avail(c)) continue;
        // Magic users sneak only when they have the assassin attribute as well.
        if (ismagic(c) && getunitfx(com[c].unr, UFX_ASSASSIN, 1) <= 0) continue;
        int to = randmovetarget(nation, L, moveflags(c));
        // Foreign land gets a flat 10 on top of a larger roll, so it usually beats a sneak within
        // the nation's own provinces.
        int score = to <= 0 ? 0 : land[to].owner == nation ? openroll(10) : openroll(50) + 10;
        // giveorder is reached only when the score beats aibest[c]. Gems are handed out after
        // that, so a commander whose order fails gets none here.
        if (aibest[c] >= score || !giveorder(c, score, ORD_SNEAK, to)) continue;
        ai_givegems(c, 1);
        dbgprint2("%s sneaking to %d (good %d)\n", com[c].name, to, score);
    }
}

void ai_randmove(int nation)
{
    static int16_t mine[MAXCOMS];
    int owned = owncoms(nation, lastcom(), mine);
    for (int i = 0; i < owned; i++) {
        int c = mine[i];
        int L = ownprovince(nation, c);
        if (L <= 0 || !held(nation, L) || !ai_avail(c)) continue;
        // A commander in a fort passes this test about three times in four.
        if (land[L].fort > 0 && !(rnd(100) < 75)) continue;
        // Strength 150 scores 10. Strength 40 would score 2 and is raised to 3, which still
        // outranks both patrol scores.
        int score = comstr(c) / 15;
        if (score < 3) score = 3;
        // Tested before the walk, so no random steps are drawn for a commander who already has
        // something as good.
        if (aibest[c] >= score) continue;
        int flags = moveflags(c), t = L;
        // A walk that ends where it began is drawn again, up to 20 times; if t is still L after
        // that, no order is given.
        for (int tries = 0; tries < RANDMOVETRIES && t == L; tries++) t = randownmove(L, 2, flags);
        if (t <= 0 || t == L || !giveorder(c, score, ORD_MOVE, t)) continue;
        ai_givegems(c, 1);
        dbgprint2("%s rand move to %d (good %d)\n", com[c].name, t, score);
    }
}

void ai_patrol(int nation)
{
    static int16_t mine[MAXCOMS];
    int owned = owncoms(nation, lastcom(), mine);
    for (int i = 0; i < owned; i++) {
        int c = mine[i];
        int L = ownprovince(nation, c);
        if (L <= 0 || !held(nation, L) || !ai_avail(c)) continue;
        // At 1 or 2 points a patrol only replaces a choice that scored less, so it serves as the
        // fallback.
        int score = land[L].unrest >= 10 ? 2 : 1;
        if (aibest[c] >= score || !giveorder(c, score, ORD_PATROL)) continue;
        dbgprint2("%s patrolling (good %d)\n", com[c].name, score);
    }
}

void ai_assassin(int nation)
{
    static int16_t mine[MAXCOMS];
    int owned = owncoms(nation, lastcom(), mine);
    for (int i = 0; i < owned; i++) {
        int c = mine[i];
        int P = ownprovince(nation, c);
        if (P <= 0) continue;
        // Seducing takes precedence: a commander with both attributes gets the seduce order and
        // its higher score.
        bool seducer = getitemfx(c, UFX_SEDUCECAPITAL, 1) > 0;
        if (!seducer && getunitfx(com[c].unr, UFX_ASSASSIN, 1) <= 0) continue;
        int score = seducer ? SEDUCESCORE : ASSASSINSCORE;
        int owner = land[P].owner;
        // The order of the tests matters for the random sequence: the 50 in 100 roll is made only
        // in hostile land, and randcom is asked only after the roll succeeds.
        if (owner == nation || !ishostile(nation, P) || !(rnd(100) < 50) || randcom(P, owner, 0) < 0) continue;
        if (aibest[c] >= score || !giveorder(c, score, seducer ? ORD_SEDUCE : ORD_ASSASSINATE)) continue;
        dbgprint2(seducer ? "%s seducing (good %d)\n" : "%s assassinating (good %d)\n", com[c].name, score);
    }
}
