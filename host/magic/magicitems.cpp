// What the commanders' items and their own types do each turn.
#include <algorithm>

#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/magic/comstuff.h"
#include "host/events/horrors.h"
#include "host/bodies/insanity.h"
#include "host/magic/labspell.h"
#include "core/state/messages.h"

// Used in two ways: a commander whose gems total this much gains no more, and no single path may
// rise above it.
constexpr int GEMCAP = 30;
constexpr int ASTRALCORRUPTION = 57;
constexpr int WEREWOLF = 399;
constexpr int LOSTINTIME = -11;  // lost in time and space

namespace {

bool chance(int pct) { return rnd(100) < pct; }
bool living(int u) { return unit[u].hp > 0; }
int typeflags(int u) { return monster[unit[u].type].mflags; }

void addgems(int c, int path, int v)
{
    // The sum is capped before it is narrowed to int8_t: 28 plus 5 leaves 30. A negative v takes
    // gems away, down to 0 at the lowest.
    int g = std::min(com[c].gems[path] + v, GEMCAP);
    com[c].gems[path] = int8_t(std::max(g, 0));
}

void becometype(int u, int type)
{
    unit[u].type = int16_t(type);
    // Hit points are cut to the new type's figure but never raised: 40 becomes 12 for a type with
    // 12, while 5 stays 5.
    unit[u].hp = int16_t(std::min<int>(unit[u].hp, monster[type].hp));
}

void addunrest(int lnr, int v) { land[lnr].unrest = int16_t(std::clamp(land[lnr].unrest + v, 0, 500)); }

void topcorpses(int lnr, int dead)
{
    landrec &l = land[lnr];
    // The dead move from the population to the corpses. Nothing here stops pop from going below 0,
    // so callers must pass no more than live there.
    l.pop = int16_t(l.pop - dead);
    l.corpses[0] = int16_t(std::min(l.corpses[0] + dead, 32767));
}

// Someone else's province of the map: the foreign plagues strike there only.
bool foreignland(int lnr, int n) { return lnr > 0 && lnr < MAXLANDS && land[lnr].owner != n; }

// The commander vanishes: killed, his nation told.
void vanish(int c, int u, int n, int lnr)
{
    // Told before the killing, while the commander record still surely holds his name.
    t2msg(newmsg(-1, n, MSG_LAND, lnr), "Suddenly %s was nowhere to be found.", com[c].name);
    killunit(u);
}

// One effect of an item or of the commander's type.
void effect(int c, int id, int v, bool corruption)
{
    // Read afresh for each effect, because an earlier one may have moved him. P can be a number
    // off the map, and the cases that touch his province's data test for that first.
    int u = com[c].unr, n = unit[u].owner, P = unit[u].lnr;
    bool onmap = P > 0 && P < MAXLANDS;
    switch (id) {
    case UFX_FIREGEMS: case UFX_AIRGEMS: case UFX_WATERGEMS: case UFX_EARTHGEMS:
    case UFX_ASTRALGEMS: case UFX_DEATHGEMS: case UFX_NATUREGEMS: case UFX_BLOODSLAVES:
        if (nbrofgems(c) < GEMCAP) {
            dbgprint("cnr %d getvis %d %d\n", c, id - UFX_FIREGEMS, v);
            // The offset from UFX_FIREGEMS is the path index, so these eight codes must stay
            // consecutive and in path order.
            addgems(c, id - UFX_FIREGEMS, v);
        }
        break;
    case UFX_PATHBOOST:
        // Here v names the path and the gain is always one gem.
        if (nbrofgems(c) < GEMCAP && v >= 0 && v < 8) addgems(c, v, 1);
        break;
    case UFX_FEVERGEMS: {
        if (nbrofgems(c) >= GEMCAP || !(unit[u].aff & AFF_DISEASED)) break;
        int max = getmaxhp(u), hp = unit[u].hp;
        // The worse his wounds, the likelier the fever: with a maximum of 12 it is certain at 9 or
        // less, 50% at 10, 25% at 11 and 10% at full health.
        bool fever = hp <= max - 3 || (hp == max - 2 ? chance(50) : hp == max - 1 ? chance(25) : chance(10));
        if (fever) {
            dbgprint("cnr %d getfevergems %d\n", c, v);
            addgems(c, 0, v);
        }
        break;
    }
    case UFX_XPGAIN:
        if (monster[unit[u].type].mor != 50 && !(typeflags(u) & MF_ANIMAL))
            unit[u].xp = int16_t(std::clamp(unit[u].xp + v, 0, 32767));
        break;
    case UFX_HORRORCHANCE:
        if (chance(v)) addunitfx(u, UFX_HORRORMARKED, 1, 1);
        break;
    case UFX_HEALARMY:
        forunitsin(P, [&](int w) {
            // Units of other nations and starving ones are passed over; the rest get two rounds of
            // healing.
            if (unit[w].owner != n || (unit[w].aff & AFF_STARVING)) return;
            healaff(w);
            healaff(w);
        });
        break;
    case UFX_CASTRITUAL:
        castlabspell(c, v, -1);
        break;
    case UFX_LOWERSOV:
        // Each point of v adds 20%, so 5 or more always succeeds.
        if (chance(20 * v) && onmap) {
            landrec &l = land[P];
            if (l.sovstr > 0) l.sovstr--;
            // A province with no strength left must not keep a nation in sovnation.
            if (l.sovstr == 0) l.sovnation = -1;
        }
        break;
    case UFX_LYCANTHROPY:
        if (chance(v) && !(typeflags(u) & (MF_INANIMATE | MF_UNDEAD)) && monster[unit[u].type].size < 4) {
            dbgprint("  %s has become a werewolf\n", com[c].name);
            becometype(u, WEREWOLF);
        }
        break;
    case UFX_POLYMORPH:
        // The chance is fixed at 3%; v is the monster type he turns into and is checked because it
        // indexes the monster table.
        if (chance(3) && !(typeflags(u) & MF_INANIMATE) && v >= 0 && v < MAXMONSTER) {
            dbgprint("  %s has been polymorphed\n", com[c].name);
            becometype(u, v);
        }
        break;
    case UFX_MADNESS:
        addunitfx(u, UFX_INSANE, rnd(v + 1), 1);
        break;
    case UFX_PLAGUECARRIER: {
        if (!foreignland(P, n)) break;
        // Strikes every unit the walk visits, whoever owns it.
        forunitsin(P, [&](int w) {
            if (chance(v)) unit[w].aff |= AFF_DISEASED;
        });
        addunrest(P, openroll(v));
        // The halving drops the remainder: v 5 and a pop of 1000 give 2 * 1000 / 100, so 20 are
        // lost. The report multiplies by ten and speaks of 200 people; v 1 kills nobody.
        int dead = std::max(0, (v / 2) * land[P].pop / 100);
        topcorpses(P, dead);
        t2msg(newmsg(-1, land[P].owner, MSG_LAND, P), "A very deadly disease is spreading in %s. %d people have died.",
              land[P].name, dead * 10);
        break;
    }
    case UFX_FOREIGNMADNESS: {
        if (!foreignland(P, n)) break;
        forunitsin(P, [&](int w) {
            if (chance(v)) addinsanity(w, openrolls(6, 2), 0);
        });
        // One in a hundred, rounded down: a pop of 1050 loses 10, told as 100 people.
        int dead = std::max(0, land[P].pop / 100);
        topcorpses(P, dead);
        t2msg(newmsg(-1, land[P].owner, MSG_LAND, P),
              "People in %s are rambling about strange dreams, the stars and R'lyeh. Madness has struck the province and "
              "%d people have died.",
              land[P].name, dead * 10);
        break;
    }
    case UFX_KILLPOP:
        if (onmap) {
            // Held between 0 and the present population, which keeps pop from turning negative in
            // topcorpses.
            int k = std::clamp<int>(v, 0, std::max<int>(land[P].pop, 0));
            dbgprint("popkill %d in lnr %d\n", k, P);
            topcorpses(P, k);
        }
        break;
    case UFX_CURSEOWN:
        if (onmap)
            for (int i = 0; i < v; i++) {
                // Each round draws independently, so v is the most units that can be cursed, not a
                // sure number.
                int w = randomunit(P, n);
                if (w >= 0 && living(w)) unit[w].aff |= AFF_CURSED;
            }
        break;
    case UFX_FEEBLEMIND:
        if (onmap)
            for (int i = 0; i < v; i++) {
                int w = randomunit(P, n);
                // The bearer himself is spared. The amount passed is the affliction's bit, not a
                // count of hit points.
                if (w >= 0 && w != u) hitunit(u, w, int(AFF_FEEBLEMIND), 11, 0x21000, 2, 4, 0);
            }
        break;
    case UFX_TIMELOSS:
        if (onmap && chance(v)) {
            t2msg(newmsg(-1, n, MSG_LAND, P), "Suddenly %s was lost in time and space.", com[c].name);
            com[c].hostord = 0;
            // With this province number the later effects of the same turn find him off the map
            // and skip their onmap cases.
            unit[u].lnr = LOSTINTIME;
        }
        break;
    case UFX_VANISHES:
        if (onmap && chance(v)) vanish(c, u, n, P);
        break;
    case UFX_FADES:
        // Under corruption a second, even chance follows a failed first one: v 10 then makes 55%
        // in all.
        if (onmap && (chance(v) || (corruption && chance(50)))) vanish(c, u, n, P);
        break;
    case UFX_FIREASTRALBOOST:
        if (chance(v)) {
            dbgprint("  a magic assassination attempt on %s\n", com[c].name);
            horrorattack(c, -1, 1);
        }
        break;
    case UFX_SENDHORROR:
        if (chance(10)) {
            dbgprint("  a magic assassination attempt on %s\n", com[c].name);
            horrorattack(c, v, 1);
        }
        break;
    default:
        break;
    }
}

void itemfx(int c, bool corruption)
{
    int u = com[c].unr;
    // The three nearest earlier items met: a copy of one of them does nothing.
    int met[3] = {0, 0, 0}, nmet = 0;
    for (int s = 0; s < 8; s++) {
        int it = com[c].items[s];
        if (it <= 0 || it >= MAXITEM) continue;
        bool again = false;
        // Only the last three are remembered: with items 5, 7, 9, 4, 5 the second 5 acts again, as
        // the 4 has overwritten the first.
        for (int k = 0; k < std::min(nmet, 3); k++) again |= met[k] == it;
        met[nmet++ % 3] = it;
        if (again) continue;
        for (int i = 0; i < ITEMFX; i++) {
            // An item's effect list may have gaps, so an empty entry is skipped. The monster list
            // below ends at its first empty entry.
            if (item[it].fxid[i] == 0) continue;
            effect(c, item[it].fxid[i], item[it].fxval[i], corruption);
            // An effect can kill him, and after that neither his other items nor his type may act.
            if (!living(u)) return;
        }
    }
    // Taken after the items, so a commander whom an item has just transformed acts with his new
    // type's effects. A change during the loop below does not switch rows.
    const monsterrow &m = monster[unit[u].type];
    for (int i = 0; i < MONFX && m.fxid[i] != 0; i++) {
        effect(c, m.fxid[i], m.fxval[i], corruption);
        if (!living(u)) return;
    }
}

}  // namespace

void host_magicitems()
{
    dbgprint("host: magicitems\n");
    // Looked up once, so all commanders of the turn are treated alike.
    bool corruption = findench(ASTRALCORRUPTION, -1, -1) >= 0;
    unitindexscope index;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        // Tested at each commander's turn, which leaves out those killed by the effects of
        // commanders before them.
        if (u < 0 || u >= MAXUNITS || !living(u)) continue;
        if (unit[u].type < 0 || unit[u].type >= MAXMONSTER) continue;
        itemfx(c, corruption);
    }
}
