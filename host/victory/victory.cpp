/*
 * Removes nations that have lost their footing, decides whether somebody has won, and ends the
 * hosting of a finished game. host_loosers does the elimination first and looks for a winner among
 * those left, storing him in gameinfo.winner; host_winners reads that field to tell whether the
 * game goes on. The controller field carries the state between them: 1 and 2 are in play, and
 * elimination turns it negative. autotax stands apart and only sets tax rates.
 */
#include "host/victory/victory.h"

#include <cstdio>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/settings.h"
#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/getters.h"
#include "core/rules/provcounts.h"
#include "core/rules/research.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/state/progress.h"
#include "core/rules/unrestpct.h"
#include "core/state/messages.h"

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;

// Eliminated nations have a negative controller and so fail here, as do those with 0.
static bool inplay(int n) { return kingdom[n].controller == CTRL_HUMAN || kingdom[n].controller == CTRL_COMPUTER; }

void killnationunits(int nation)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        // Units already dead are passed over, so killunit is not run on them again.
        if (unit[u].hp <= 0 || unit[u].owner != nation) continue;
        killunit(u);
        // A being that comes back from its death is killed once more.
        if (unit[u].hp > 0 && unit[u].owner == nation) killunit(u);
    }
}

void killnation(int nation)
{
    kingdomrec &k = kingdom[nation];
    // A human becomes -2 and anyone else -1. A second call would turn -2 into -1, so call this
    // only for a nation still in play.
    k.controller = int16_t(k.controller == CTRL_HUMAN ? -2 : -1);
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        landrec &r = land[l];
        // Owner, castle and Sovrant are tested one by one because three different nations can hold
        // them in one province. Only the parts held by this nation are cleared.
        if (r.owner == nation) {
            r.owner = -1;
            r.defence = 0;
        }
        if (r.castle == nation) {
            r.castle = -1;
            r.temple = 0;
        }
        if (r.sovnation == nation) {
            r.sovnation = -1;
            r.sovstr = 0;
            r.nuque = 0;
            r.ncque = 0;
        }
    }
    killnationunits(nation);
}

void host_winners()
{
    dbgprint("host: winners\n");
    int humans = 0, computers = 0;
    for (int n = 0; n < 80; n++) {
        if (kingdom[n].controller == CTRL_HUMAN) humans++;
        if (kingdom[n].controller == CTRL_COMPUTER) computers++;
    }
    // With a human in play and no winner yet, the game simply goes on.
    if (humans > 0 && gameinfo.winner < 0) return;
    // Under superhost even a won game is hosted further while at least two nations remain, human
    // or computer.
    if (settings.superhost && humans + computers >= 2) {
        dbgprint("Game Over!\n");
        return;
    }
    if (settings.textonly) {
        dbgprint("The true God has ascended!\n");
        // A scheduled host must notice that a won game has nothing left to
        // host. A game of computers alone ends here from its first turn on,
        // as it always has.
        int w = gameinfo.winner;
        char msg[300] = "";
        if (w >= 0 && w < 80)
            snprintf(msg, sizeof msg, "This game is over: %s has won it. There is nothing more to host.", nation[w].name);
        fatal(msg);
        return;
    }
    // The "Game Over!" box waits for the screen toolkit; until then the
    // turn goes on as when its Quit is not taken.
    startprogress("Thinking...", 0);
}

void autotax()
{
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if (land[l].flags & LAND_AUTOTAX) land[l].tax = int16_t(unrestpct(l));
}

// A god's commander and body for the messages about him.
static int godunit(int n)
{
    // Tests only that the indexes are in range, not that the god is alive, so a dead god can still
    // be named in the messages.
    int c = kingdom[n].king_cnr;
    if (c < 0 || c > highestcom || c >= MAXCOMS || com[c].unr < 0 || com[c].unr >= MAXUNITS) return -1;
    return com[c].unr;
}

static void vanquish(int n, int lands, int sov)
{
    int u = godunit(n);
    if (u < 0) {
        fatal("hl: bad king cnr");
        return;
    }
    const char *god = com[kingdom[n].king_cnr].name, *name = nation[n].name;
    for (int k = 0; k < 80; k++) {
        int m = newmsg(-1, k, MSG_PLAIN, 0);
        // Having no Sovrant decides the text, even when no province is left either: 3 provinces
        // and 0 Sovrant give the first text, 0 provinces and 2 Sovrant the second.
        if (sov == 0)
            t2msg(m,
                  "%s the God of %s has been permanently vanquished. At the end %s sovrant did not touch a single "
                  "province and %s lifeforce died with %s sovrant.",
                  god, name, hisher(u), hisher(u), hisher(u));
        else
            t2msg(m,
                  "%s the God of %s has been permanently vanquished. At the end %s did not rule a single province "
                  "and %s now has nowhere to return.",
                  god, name, heshe(u), heshe(u));
    }
    // Comes after the messages, which take the god's name and pronouns from his commander and unit
    // while these are still untouched.
    killnation(n);
    dbgprint(" %s is out! (lands %d) (sov %d)", name, lands, sov);
}

// Whether the nation meets the game's victory condition; held is the
// victory points of the castles it holds.
static bool meets(int n, int held)
{
    int v = gameinfo.victoryvalue;
    // Only condition 1 uses held; the others ask for the nation's current totals, or for its saved
    // points in condition 5. With any other number a nation can win only by being the last one
    // left.
    switch (gameinfo.victorycond) {
    case 1: return held >= v;
    case 2: return totsov(n) >= v;
    case 3: return nbroflands(n) >= v;
    case 4: return totresearch(n) >= v;
    case 5: return kingdom[n].vp >= v;
    default: return false;
    }
}

static void rejoice(int w)
{
    if (w < 0 || w >= 80) {
        fatal("bad wingod");
        return;
    }
    for (int n = 0; n < 80; n++) {
        // Only the other human nations are ended. Unlike in killnation, their provinces and
        // Sovrant stay, and computer nations are not touched at all.
        if (n == w || kingdom[n].controller != CTRL_HUMAN) continue;
        kingdom[n].controller = -2;
        killnationunits(n);
    }
    int c = kingdom[w].king_cnr;
    // Each index is checked before it leads to the next: commander, then unit, then monster type.
    if (c < 0 || c > highestcom || c >= MAXCOMS) fatal("bad wingod");
    int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) fatal("bad winunr");
    if (unit[u].type < 0 || unit[u].type >= MAXMONSTER) fatal("bad winmnr");
    const char *god = com[c].name;
    for (int n = 0; n < 80; n++) {
        int m = newmsg(-1, n, MSG_PLAIN, 0);
        t2msg(m,
              "Rejoice! A true god has ascended!\n\n%s, %s, great ruler of %s, has led %s people to victory!\n\nIn all "
              "the temples of this world, hymns are sung to %s's glory, offerings made to the great God of All. This "
              "world is now at peace. One being rules supreme and has banished the false pretenders to places of "
              "darkness and eternal suffering.",
              god, sovrant[w].title, nation[w].name, hisher(u), god);
    }
}

void host_loosers()
{
    dbgprint("host: loosers\n");
    for (int n = 0; n < 80; n++) {
        if (!inplay(n)) continue;
        int lands = 0, sov = 0;
        for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
            if (land[l].castle == n) lands++;
            if (land[l].sovnation == n && land[l].sovstr > 0) sov++;
        }
        // A nation needs both a province whose castle it holds and one with its Sovrant, though
        // not the same one. Losing either puts it out.
        if (lands > 0 && sov > 0) continue;
        vanquish(n, lands, sov);
    }

    // Counted after the eliminations, so nations just put out are not among those left, and
    // killnation has already taken their castles.
    int left = 0, held[80] = {};
    for (int n = 0; n < 80; n++)
        if (inplay(n)) left++;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        int c = land[l].castle, vp = land[l].flags & 7;
        // Two castles worth 3 and 1 give their holder 4; provinces without a castle holder count
        // for nobody.
        if (vp > 0 && c >= 0 && c < 80) held[c] += vp;
    }
    dbgprint("______ month %d _______\n", getmonth());
    // Points are added to the saved total in this month only, and before the victory test below,
    // so they can decide the game in the same call.
    if (getmonth() == 4)
        for (int n = 0; n < 80; n++)
            if (inplay(n)) {
                kingdom[n].vp = int16_t(kingdom[n].vp + held[n]);
                dbgprint("Summer vp__  %d for %d\n", held[n], n);
            }

    if (gameinfo.winner < 0) {
        int winner = -1;
        for (int n = 0; n < 80; n++) {
            if (!inplay(n)) continue;
            // The last nation left wins even without maywin. There is no break, so when several
            // meet the condition the highest number wins: of 3 and 17 it is 17.
            if (left == 1 || (kingdom[n].maywin && meets(n, held[n]))) winner = n;
        }
        if (winner < 0) return;
        gameinfo.winner = int8_t(winner);
        dbgprint("Game Over! The winner is %s.\n", nation[winner].name);
        if (settings.textonly) {
            // The flush sends the line out at once, even when standard output is buffered.
            printf("Game Over! The winner is %s.\n", nation[winner].name);
            fflush(stdout);
        }
    }
    // Once a winner is stored the search is skipped and this runs on every later call, so the
    // messages go out again each time. Rivals already at -2 are passed over.
    rejoice(gameinfo.winner);
}
