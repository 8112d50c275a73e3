#include "world/newgame/participants.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "core/state/mapallowed.h"

participantsrec participants = {{}, -1};

int kia(int n)
{
    if (n < 0) fatal("kia");
    if (n >= MAXNATION || kingdom[n].controller != 0 || nation[n].inuse == NATIONUNUSED) return 0;
    for (int k = 0; k < MAXNATION; k++)
        if ((kingdom[k].controller == 1 || kingdom[k].controller == 2) && !strcmp(nation[k].name, nation[n].name))
            return 0;
    return 1;
}

static bool inuse(const slotrec &s) { return s.controller > 0; }

static void take(int n, const slotrec &s)
{
    kingdomrec &k = kingdom[n];
    k.controller = s.controller;
    int16_t *ai[8] = {&k.ailevel, &k.aifront, &k.aitarget, &k.aitargetturns,
                      &k.aggression, &k.aibonus, &k.aispare2[0], &k.aispare2[1]};
    for (int i = 0; i < 8; i++) *ai[i] = s.ai[i];
}

void s2k(int era)
{
    for (int k = 0; k < MAXKINGDOMS; k++)
        if (kingdom[k].controller != 3) kingdom[k].controller = 0;
    for (int i = 0; i <= participants.last; i++) {
        const slotrec &s = participants.slot[i];
        if (!inuse(s) || s.nation < 0) continue;
        if (s.nation >= MAXNATION) fatal("kingdom not available");
        if (kingdom[s.nation].controller != 0) fatal("s2k: two players on same nation");
        if (!kia(s.nation)) {
            dbgprint("%d %s\n", s.nation, nation[s.nation].name);
            fatal("kingdom not available");
        }
        take(s.nation, s);
    }
    for (int i = 0; i <= participants.last; i++) {
        const slotrec &s = participants.slot[i];
        if (!inuse(s) || s.nation >= 0) continue;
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

int uniqueslots()
{
    int count[MAXNATION] = {};
    for (int i = 0; i <= participants.last; i++) {
        const slotrec &s = participants.slot[i];
        if (!inuse(s) || s.nation < 0 || s.nation >= MAXNATION) continue;
        if (++count[s.nation] > 1) return -1;
    }
    return 1;
}
