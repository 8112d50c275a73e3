/*
 * Keeps the list of who plays and turns it into the controllers of the kingdoms. The editing
 * functions change partlist alone, where slots 0 to last count; a removed slot may stay among them
 * with controller 0, which inuse filters out. slotsready tells whether the list can be taken, and
 * s2k then writes it into kingdom, ending the program on a conflict that is still there.
 */
#include "world/newgame/participants.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "core/rules/players.h"
#include "core/state/mapallowed.h"

participantsrec partlist = {{}, -1};

// Nation n cannot clash with its own name in the loop, because its controller is known to be 0 by
// then. A closed kingdom (3) fails the first test.
int kia(int n)
{
    if (n < 0) fatal("kia");
    if (n >= MAXNATION || kingdom[n].controller != 0 || nation[n].inuse == NATIONUNUSED) return 0;
    for (int k = 0; k < MAXNATION; k++)
        if ((kingdom[k].controller == 1 || kingdom[k].controller == 2) && !strcmp(nation[k].name, nation[n].name))
            return 0;
    return 1;
}

// A closed slot (3) counts as in use too, so s2k also gives it a nation.
static bool inuse(const slotrec &s) { return s.controller > 0; }

// The pointers tie the slot's settings to the kingdom's fields by position, so their order
// matters: index 4, SLOT_AITYPE, lands in aggression, where s2k looks for type 0 at its end.
static void take(int n, const slotrec &s)
{
    kingdomrec &k = kingdom[n];
    k.controller = s.controller;
    int16_t *ai[8] = {&k.ailevel, &k.aifront, &k.aitarget, &k.aitargetturns,
                      &k.aggression, &k.aibonus, &k.aispare2[0], &k.aispare2[1]};
    for (int i = 0; i < 8; i++) *ai[i] = s.ai[i];
}

// Slots that name a nation are served in a first pass, so that a random draw cannot take a nation
// that a later slot asks for.
void s2k(int era)
{
    for (int k = 0; k < MAXKINGDOMS; k++)
        if (kingdom[k].controller != 3) kingdom[k].controller = 0;
    for (int i = 0; i <= partlist.last; i++) {
        const slotrec &s = partlist.slot[i];
        if (!inuse(s) || s.nation < 0) continue;
        if (s.nation >= MAXNATION) fatal("kingdom not available");
        if (kingdom[s.nation].controller != 0) fatal("s2k: two players on same nation");
        if (!kia(s.nation)) {
            dbgprint("%d %s\n", s.nation, nation[s.nation].name);
            fatal("kingdom not available");
        }
        take(s.nation, s);
    }
    for (int i = 0; i <= partlist.last; i++) {
        const slotrec &s = partlist.slot[i];
        if (!inuse(s) || s.nation >= 0) continue;
        // Draws repeat until a nation fits. The limit of 2000 keeps the loop from running for ever
        // when none is left; an era below 1 admits nations of every era.
        for (int draws = 0;; draws++) {
            if (draws >= 2000) fatal("no nation available");
            int n = rnd(MAXNATION);
            if (era >= 1 && nation[n].era != era) continue;
            if (!kia(n)) continue;
            if (allowedlist && !allowedplayer[n]) continue;
            take(n, s);
            break;
        }
    }
    for (int k = 0; k < MAXNATION; k++)
        if (kingdom[k].controller == 2 && kingdom[k].aggression == 0) kingdom[k].aggression = int16_t(1 + rnd(3));
}

// Random slots are skipped, since several may be random at once. A number past the nation table is
// skipped as well, to stay inside count; s2k ends the program on it.
int uniqueslots()
{
    int count[MAXNATION] = {};
    for (int i = 0; i <= partlist.last; i++) {
        const slotrec &s = partlist.slot[i];
        if (!inuse(s) || s.nation < 0 || s.nation >= MAXNATION) continue;
        if (++count[s.nation] > 1) return -1;
    }
    return 1;
}

static slotrec computerslot()
{
    slotrec s{};
    s.controller = 2;
    s.ai[SLOT_AILEVEL] = 2;
    s.ai[SLOT_AITYPE] = 0;
    s.nation = -1;
    return s;
}

void defaultslots()
{
    slotrec human{};
    human.controller = 1;
    human.nation = -1;
    partlist.slot[0] = human;
    partlist.slot[1] = computerslot();
    partlist.last = 1;
}

// last + 1 is the number of slots, and removed ones in the middle still count towards both limits.
int canaddslot(int era) { return partlist.last + 1 < eranations(era) && partlist.last + 1 < MAXSLOTS; }

int addslot(int era)
{
    if (!canaddslot(era)) return 0;
    slotrec s = computerslot();
    // removeslot trims removed slots off the end, so the controller copied here belongs to a slot
    // in use.
    if (partlist.last >= 0) {
        const slotrec &p = partlist.slot[partlist.last];
        s.controller = p.controller;
        s.ai[SLOT_AILEVEL] = p.ai[SLOT_AILEVEL];
        s.ai[SLOT_AITYPE] = p.ai[SLOT_AITYPE];
    }
    partlist.slot[++partlist.last] = s;
    return 1;
}

static bool inlist(int i) { return i >= 0 && i <= partlist.last; }

void setslotnation(int i, int n)
{
    if (inlist(i)) partlist.slot[i].nation = int16_t(n);
}

// A slot removed from the middle stays as a gap, so the indexes behind it hold. With slots 0 to 3,
// removing 2 leaves last at 3; removing 3 after that drops last to 1.
void removeslot(int i)
{
    if (!inlist(i)) return;
    partlist.slot[i].controller = 0;
    while (partlist.last >= 0 && partlist.slot[partlist.last].controller == 0) partlist.last--;
}

// Going from level 5 to human leaves the 5 in the slot, and the way back sets it to 1. A removed
// slot matches no branch and stays removed.
void cycleplayer(int i)
{
    if (!inlist(i)) return;
    slotrec &s = partlist.slot[i];
    if (s.controller == 2 && s.ai[SLOT_AILEVEL] < AILEVELS) {
        s.ai[SLOT_AILEVEL]++;
    } else if (s.controller == 2 || s.controller == 3) {
        s.controller = 1;
    } else if (s.controller == 1) {
        s.controller = 2;
        s.ai[SLOT_AILEVEL] = 1;
    }
    if (s.controller == 2 && s.ai[SLOT_AILEVEL] < 1) s.ai[SLOT_AILEVEL] = 1;
}

void cycleaitype(int i)
{
    if (inlist(i)) partlist.slot[i].ai[SLOT_AITYPE] = int16_t((partlist.slot[i].ai[SLOT_AITYPE] + 1) % AITYPES);
}

void allhuman()
{
    for (int i = 0; i <= partlist.last; i++)
        if (inuse(partlist.slot[i])) partlist.slot[i].controller = 1;
}

void allcomputer()
{
    for (int i = 0; i <= partlist.last; i++) {
        slotrec &s = partlist.slot[i];
        if (!inuse(s)) continue;
        s.controller = 2;
        s.ai[SLOT_AILEVEL] = 2;
        s.ai[SLOT_AITYPE] = 0;
    }
}

// The slots keep their old contents, but addslot overwrites a slot whole before it counts again.
void removeall() { partlist.last = -1; }

int slotsready()
{
    bool human = false;
    for (int i = 0; i <= partlist.last; i++) human = human || partlist.slot[i].controller == 1;
    return human && uniqueslots() == 1;
}
