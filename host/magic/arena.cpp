/*
 * Runs the arena match from its announcement to its prize. deathmatch draws random pairs from the
 * living commanders who hold the death-match order and sends them through arenafight until fewer
 * than two are left, then crowns a sole survivor. The list is rebuilt from com and unit before
 * each bout, so a death or a cleared order takes a champion out. Province 0 serves both as the
 * battlefield and as the place where schedulematch puts the arena enchantment.
 */
#include "host/magic/arena.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/rules/equip.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/scales.h"
#include "core/state/units.h"
#include "host/driver/bugcheck.h"
#include "host/magic/globalench.h"
#include "host/battles/hostbattle.h"
#include "host/events/stage.h"
#include "host/magic/wishes.h"
#include "core/state/messages.h"

namespace {

constexpr int PRIZE = 1;          // the Champion's Trident
constexpr int FX_CHAMPION = 239;  // the bearer keeps what he won
constexpr int BOUTSPERCHAMPION = 10;

std::vector<int> champions()
{
    std::vector<int> v;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        if (b >= 0 && b < MAXUNITS && unit[b].hp > 0 && com[c].hostord == ORD_DEATHMATCH) v.push_back(c);
    }
    return v;
}

void crown(int c)
{
    fatalif(c < 0 || c > highestcom || c >= MAXCOMS, "arena: bad winner com");
    int b = com[c].unr;
    fatalif(b < 0 || b > highestunit || b >= MAXUNITS, "arena: bad winner unit");
    dbgprint("  %s won the death match\n", com[c].name);
    // Capped as an int before narrowing: 32700 + 100 gives 32767, since 32800 does not fit an
    // int16_t.
    unit[b].xp = int16_t(std::min(32767, unit[b].xp + 100));
    // A winner who already has the champion's effect gains the experience but no second prize.
    if (getitemfx(c, FX_CHAMPION, 1) < 1) {
        labevent(PRIZE, 1);
        getitemf(c, PRIZE, 2);
        clrbtlfx(b);
        getiba(c);
    }
    bugcheck(dbglevel);
    int n = unit[b].owner;
    fatalif(n < 0 || n >= MAXNATIONS, "bad winner p");
    for (int k = 0; k < MAXNATIONS; k++)
        if (kingdom[k].controller == 1)
            t2msg(newmsg(-1, k, MSG_PLAIN, 0),
                  "Arena Death Match result\n\nThe death match was won by %s fighting for %s. Congratulations!",
                  com[c].name, nation[n].name);
    bugcheck(dbglevel);
}

}  // namespace

void arenabout(int bout, int a, int b)
{
    killand(0);
    land[0].scale[SC_GROWTH] = 2;
    snprintf(land[0].name, sizeof land[0].name, "The Arena (%d)", bout);
    land[0].owner = land[0].castle = unit[com[a].unr].owner;
    // Read before the moves change where the bodies stand; these are the provinces both are sent
    // back to.
    int froma = unit[com[a].unr].lnr, fromb = unit[com[b].unr].lnr;
    movetoland(a, froma, 0, 0);
    movetoland(b, fromb, 0, 0);
    // Up only while h_b runs, so the battle code can tell an arena bout from an ordinary fight.
    arenabattle = 1;
    h_b(0, BATTLE_FIELD, 1, 0);
    arenabattle = 0;
    movetoland(a, 0, froma, 0);
    movetoland(b, 0, fromb, 0);
    killand(0);
}

void (*arenafight)(int bout, int a, int b) = arenabout;

void deathmatch()
{
    int bouts = 0, limit = -1;
    std::vector<int> left;
    for (;;) {
        bugcheck(dbglevel);
        left = champions();
        int n = int(left.size());
        if (n < 2) break;
        // Set once from the first count and not lowered as champions fall: three champions get at
        // most 30 bouts.
        if (limit < 0) limit = BOUTSPERCHAMPION * n;
        if (bouts >= limit) {
            dbgprint("***** Warning: arena stopped after %d bouts\n", bouts);
            // The emptied list keeps the check after the loop from crowning anyone.
            left.clear();
            break;
        }
        bouts++;
        int a = left[rnd(n)], b;
        // Ends because at least two different champions are in the list here.
        do b = left[rnd(n)];
        while (b == a);
        dbgprint("  Arena fight %d vs %d\n", a, b);
        int na = unit[com[a].unr].owner;
        if (na == unit[com[b].unr].owner) {
            dbgprint("***** Warning: nation %d has two champs\n", na);
            // Without the order he is missing from the next champions() list. The pass still
            // counts as a bout.
            com[a].hostord = 0;
            continue;
        }
        arenafight(bouts, a, b);
    }
    dbgprint("Death match resolved\n");
    bugcheck(dbglevel);
    // A lone champion wins even without a bout; if the last two both fell, nobody is crowned.
    if (left.size() == 1) crown(left[0]);
}

void endmatchorders()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].unr >= 0 && com[c].hostord == ORD_DEATHMATCH) com[c].hostord = 0;
}

void expireench()
{
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        enchrec &r = ench[e];
        // A negative value does not run down. A value of 3 ends on the third call, a value of 0 on
        // the first.
        if (r.id <= 0 || r.value < 0) continue;
        r.value--;
        if (r.value >= 1) continue;
        fatalif(r.xid < 0 || r.xid >= MAXSPELL, "expireench: bad spellnr");
        dbgprint1("  enchantment %s has expired\n", spell[r.xid].name);
        r.id = 0;
        r.nation = -1;
    }
}

void schedulematch(int turn)
{
    // Without a request the roll is made only on turns 4, 8, 12 and so on, with a chance of 7 in
    // 100.
    bool due = arenarequest || (turn > 1 && turn % 4 == 0 && rnd(100) < 7);
    arenarequest = 0;
    if (!due || addench(ENCH_ARENA, 0, -1, 1) < 0) return;
    for (int n = 0; n < MAXNATIONS; n++)
        t2msg(newmsg(-1, n, MSG_PLAIN, 0),
              "A death match competition is scheduled in the arena. The participants must leave now to get there in "
              "time. The winner of the game will receive a powerful magic artifact. Each god can only send one "
              "champion to the competition. May the strongest man win!");
}
