/*
 * Keeps a fixed pool of lingering square effects, where kind -1 marks a free entry and a counter
 * in the battle view gives the highest one in use. Entries that end leave gaps, which newbattlespr
 * fills from the bottom. Blasts set the repeat fields after addbattlespr, and redobattlespr sends
 * them back through blastsquare.
 */
#include "battle/damage/battlespr.h"

#include "battle/damage/blast.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/state/btlstate.h"

battlesprrec battlespr[MAXBATTLESPR];

static int &hghspr() { return bview.spritepool; }

static void shrink()
{
    while (hghspr() >= 0 && battlespr[hghspr()].kind == -1) hghspr()--;
}

int newbattlespr()
{
    int e = 0;
    while (e <= hghspr() && e < MAXBATTLESPR && battlespr[e].kind != -1) e++;
    if (e >= MAXBATTLESPR) return -1;
    if (e > hghspr()) hghspr() = e;
    battlespr[e] = {0, 0, -1, 1, 50, 0, -1, 1, -1, 0, -1, 0, 0, 0, 0};
    return e;
}

int addbattlespr(int x, int y, int kind, int frames, int looping)
{
    int e = newbattlespr();
    if (e < 0) {
        dbgprint1("***warning: Out of battlespr!\n");
        return -1;
    }
    battlesprrec &s = battlespr[e];
    s.x = (int16_t)x;
    s.y = (int16_t)y;
    s.kind = (int16_t)kind;
    s.frames = (int16_t)frames;
    s.looping = (int16_t)looping;
    // The start of a loop only staggers the drawing.
    if (looping) s.countdown = (int16_t)vrnd(50);
    return e;
}

void redobattlespr(int lnr, int e)
{
    if (e < 0 || e >= MAXBATTLESPR) return;
    const battlesprrec &s = battlespr[e];
    if (s.kind == -1 || s.repblast == 0) return;
    // Both globals must be set just before the call, since the next blast takes and clears them
    // whoever starts it.
    blastoverland = lnr;
    blastoverowner = s.owner;
    blastsquare(s.caster, s.x, s.y, s.blastdmg, 1, s.repblast, s.blastflags, -1, 0, 1, -1);
}

void unlinkbattlespr(int unr)
{
    for (int e = 0; e <= hghspr() && e < MAXBATTLESPR; e++)
        if (battlespr[e].kind != -1 && battlespr[e].caster == unr) battlespr[e].caster = -1;
}

void battlesprround()
{
    for (int e = 0; e <= hghspr() && e < MAXBATTLESPR; e++) {
        battlesprrec &s = battlespr[e];
        if (s.kind == -1 || s.rounds <= 0) continue;
        if (--s.rounds == 0) s.kind = -1;
    }
    // Only free entries at the top lower the counter: with 0 and 2 in use it stays 2, and falls to
    // 0 once entry 2 ends.
    shrink();
}

void clearbattlespr()
{
    for (battlesprrec &s : battlespr) s.kind = -1;
    hghspr() = -1;
}
