/*
 * Plays out the turn-by-turn effects of enchantments already in force. enchraids finds each entry
 * in the ench table and passes its index to one step function, which reads the caster's nation or
 * province from there. Steps that fight do so in two ways: attackers are put straight into the
 * target province and raidfight is run there, or hunt stages a duel with the attackers in province
 * 0. The other steps change scales, population, corpses and units directly. All steps share the
 * land, unit, com and ench tables and draw from one random stream, so the outcome of a step
 * depends on those before it.
 */
#include "host/magic/enchraids.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "battle/setup/driver.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/landquery.h"
#include "core/rules/magicclass.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/popstate.h"
#include "core/state/scales.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "host/events/horrors.h"
#include "host/battles/hostbattle.h"
#include "host/events/lost.h"
#include "host/magic/ritualattack.h"
#include "core/rules/stealth.h"
#include "host/magic/wishes.h"
#include "core/state/messages.h"

// Read afresh at each battle, so a replacement takes effect from the next battle on, even in the
// middle of a turn.
int (*raidfight)(int lnr, int castlemode, int reports, int vcrnr) = h_b;

namespace {

constexpr int ENCH_PURGATORY = 26, ENCH_SEAOFICE = 28, ENCH_ASTRALPROJECTION = 37, ENCH_ARMADA = 43,
              ENCH_QUARNHOLT = 44, ENCH_GUARDIANS = 52, ENCH_UTTERDARK = 56, ENCH_DOME = 67, ENCH_MELANCHOLIA = 72,
              ENCH_WILDHUNT = 75, ENCH_KINDLY = 80, ENCH_SOULGATE = 81, ENCH_CARRION = 82;
// Nation numbers used as owners: the first holds attackers that fight for no player, the second
// takes over provinces the Armada has emptied.
constexpr int SPECIALMONSTERS = 24, INDEPENDENTS = 25;
constexpr int PATH_FIRE = 0, PATH_EARTH = 3, PATH_NATURE = 6, PATH_BLOOD = 7, PATH_HOLY = 8;
constexpr int FX_HORRORMARK = 261;
constexpr int WOLF = 284, CUSIDHE = 851, LORDOFTHEHUNT = 780, DIREWOLF = 1224, MANIKIN = 313, MANDRAGORA = 314,
              CARRIONBEAST = 715;

// Checks both the number of provinces in this world and the size of the land table, and leaves out
// province 0, where the hunts are fought.
bool onmap(int lnr) { return lnr >= 1 && lnr <= nbrlands && lnr < MAXLANDS; }
bool sea(int lnr) { return (geo[lnr].spec & GEO_SEA) != 0; }
// A province with both the sea and the forest bit counts as sea only.
bool forest(int lnr) { return !sea(lnr) && (geo[lnr].spec & GEO_FOREST) != 0; }
bool living(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }
// The commander's body lives on the map.
bool standing(int cnr) { return cnr >= 0 && cnr < MAXCOMS && living(com[cnr].unr); }
int bodyof(int cnr) { return cnr >= 0 && cnr < MAXCOMS ? com[cnr].unr : -1; }
int16_t unrestplus(int unrest, int v) { return int16_t(std::min(500, unrest + v)); }
int tell(int nation) { return newmsg(-1, nation, MSG_PLAIN, 0); }
// An id of 0 marks the entry as free. Callers that still need the nation, for a message say, must
// copy it before this.
void freeentry(int e)
{
    ench[e].id = 0;
    ench[e].nation = -1;
}
// Tells whether a step that may have freed its own entry can go on with it.
bool alive(int e, int id) { return ench[e].id == id; }

void named(int cnr, const char *name)
{
    if (cnr >= 0 && cnr < MAXCOMS) snprintf(com[cnr].name, sizeof com[cnr].name, "%s", name);
}
void order(int cnr, int cord)
{
    if (cnr >= 0 && cnr < MAXCOMS) com[cnr].cord = int8_t(cord);
}

// The commander of a province enchantment's caster; -1 when the caster is
// no longer a commander.
int castercom(int e)
{
    // The link is checked in both directions. A unit can still carry a commander number whose slot
    // now points to another body, and such a caster counts as lost.
    int u = ench[e].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u ? c : -1;
}

// Takes a corpse of the province, from the first counter, else from the
// second: false when there is none.
bool takecorpse(landrec &l)
{
    for (int16_t &k : l.corpses)
        if (k > 0) {
            k--;
            return true;
        }
    return false;
}

// Hunts: a duel in a copy of the victim's province, held by his nation;
// he comes with his bodyguards and the battle reports as a province
// battle. make() creates the attackers in province 0 (false when they
// could not be made: the hunt is given up); read() sees the outcome before
// province 0 is emptied.
template <class Make, class Read>
void hunt(int victim, int caster, Make make, Read read)
{
    // The province and owner are read from the victim's body now, before the duel, which may kill
    // him.
    int lnr = unit[com[victim].unr].lnr;
    duel d{lnr, lnr, victim, true, unit[com[victim].unr].owner};
    d.castnation = caster;
    d.reports = 1;
    d.fight = raidfight;
    d.needattackers = true;
    fightduel(
        d,
        [&] {
            // A failed make may have put part of its gang in province 0 already: in wildhunt the
            // wolves come before the lord. Emptying the province leaves no attackers, so there is
            // nothing to fight with.
            if (!make()) killand(0);
        },
        nullptr, read);
    // Battles after this one must not count as the work of this caster, so the global goes back to
    // -1 whatever the outcome.
    spellbattlecaster = -1;
}

// Builds the whole fleet in province l, fights there and settles the result. In the gang calls the
// first type is the troops, the second their leader and the third number the count of troops; the
// result is the leader's commander number, or negative when there is none.
void armadaraid(int e, int A, int l)
{
    const char *sword = "The Admiral's Sword";
    int c = poptempgang(536, 613, 13, A, l);
    named(c, "Torgrin");
    order(c, 1);
    if (c >= 0) com[c].sqdxpos[0] = -7, com[c].sqdypos[0] = 5;
    // additem is given no commander, so these calls have to come right after the gang whose leader
    // they equip and before the next gang is made.
    additem("Shield of the Accursed", 100);
    additem("Amulet of Antimagic", 100);
    int s = name2item(sword);
    if (s > 0) labevent(s, 1);
    additem(sword, 100);
    additem("Burning Pearl", 100);
    // A king with fewer than three items leaves the rest of the array null, and the loop below
    // skips those. A troop count of 0 means that he comes alone, with troop type 0.
    const struct {
        const char *name;
        int troops, cord;
        const char *items[3];
    } kings[] = {{"Soulplunder", 19, 1, {"Star of Heroes"}},
                 {"Unjust", 23, 1, {"Flesh Eater", "Enchanted Shield", "Ring of Fire"}},
                 {"Wornhem Helmsman", 22, 5, {"Ice Pebble Staff"}},
                 {"Leperbone", 21, 1, {"Knife of the Damned", "Eye Shield", "Cat Charm"}},
                 {"Ashbreath", 0, 5, {"Fire Plate", "Lightning Rod"}}};
    for (const auto &k : kings) {
        int m = poptempgang(k.troops > 0 ? 536 : 0, 190, k.troops, A, l);
        named(m, k.name);
        order(m, k.cord);
        for (const char *item : k.items)
            if (item) additem(item, 100);
        // named and order check the number themselves, but the direct writes to com below do not,
        // so a king who could not be made must stop here.
        if (m < 0) continue;
        // Compares pointers, not text: k refers to the element of kings itself, so this holds for
        // the first king alone.
        if (k.name == kings[0].name) com[m].sqdxpos[0] = -7, com[m].sqdypos[0] = -5;
        if (k.troops == 0) com[m].paths[PATH_FIRE] = 2, com[m].gems[PATH_FIRE] = 2;
    }
    raidfight(l, 0, 1, l);
    landrec &p = land[l];
    // armada does not pick provinces that A owns, so finding A as owner now means that the fleet
    // has won. The land goes to the independents instead of staying with the caster.
    if (p.owner == A) {
        p.owner = INDEPENDENTS;
        if (p.castle == A) p.castle = INDEPENDENTS;
        int pop = std::max<int>(0, p.pop);
        int lost = pop / 2;
        // The roll that is tested is not the one that is kept, so the second may be higher than
        // half the population, and the min below keeps pop from going negative. With pop 100, a
        // first roll of 40 is under 50; a second roll of 120 is cut to 100, which leaves pop 0 and
        // adds 25 unrest.
        if (openrolls(50, 2) < lost) lost = openrolls(50, 2);
        lost = std::min(lost, pop);
        p.pop = int16_t(pop - lost);
        p.unrest = unrestplus(p.unrest, lost / 4);
    } else {
        // The defenders held the province, which ends the enchantment for good.
        freeentry(e);
    }
    // Comes after the owner has been read and in both outcomes, so that the temporary fleet does
    // not stay in the province.
    ratu(l, 0);
}

void armada(int e)
{
    dbgprint1("  armada\n");
    int A = ench[e].nation;
    // With the sea frozen the fleet loses only this turn; the entry stays and is tried again on
    // the next.
    if (findench(ENCH_SEAOFICE, -1, -1) >= 0) {
        t2msg(tell(A), "The Ghost Ship Armada is stuck in the frozen waters.");
        return;
    }
    for (int draws = 1; draws <= 5000; draws++) {
        int l = 1 + rnd(nbrlands);
        const landrec &p = land[l];
        if (p.owner == A || p.castle == A || p.owner >= 80 || !lic(l)) continue;
        // Forts are passed over for the first 200 draws only, so a fortified province is raided
        // when open ones are rare or lacking.
        if (p.fort > 0 && draws <= 200) continue;
        armadaraid(e, A, l);
        return;
    }
}

// The commanders of each province in commander order, made once for a
// step that looks for victims province by province.
struct comsbyland {
    // Linked lists in two arrays: first[l] is the lowest commander number in province l and
    // next[c] the one after c in the same province, with -1 as the end. Building them once saves a
    // walk through all commanders for each province tried.
    std::vector<int> first, next;
    comsbyland() : first(size_t(nbrlands) + 1, -1), next(size_t(std::max(0, highestcom + 1)), -1)
    {
        std::vector<int> last(first.size(), -1);
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            int u = com[c].unr;
            if (!living(u) || !onmap(unit[u].lnr)) continue;
            int l = unit[u].lnr;
            if (last[l] < 0) first[l] = c;
            else next[last[l]] = c;
            last[l] = c;
        }
    }
    // The first commander of another nation than n whose body still lives
    // in the province and who passes the test.
    template <class Test>
    int find(int l, int n, Test test) const
    {
        for (int c = first[l]; c >= 0; c = next[c]) {
            int u = com[c].unr;
            // The lists are not updated after a battle, so each commander is checked again here.
            // One who has died, moved or changed sides since is passed over, and one who arrived
            // later is not found.
            if (living(u) && unit[u].lnr == l && unit[u].owner != n && test(c)) return c;
        }
        return -1;
    }
};

// The province test of the hunts; its rnd(100) comes last.
bool huntground(int l, int H) { return land[l].owner != H && land[l].owner < 80 && forest(l) && rnd(100) < 50; }

int lordalive(int lord) { return lord >= 0 && standing(lord) && com[lord].unr >= 0; }

void wildhunt(int e)
{
    dbgprint("  wild hunt\n");
    int H = ench[e].nation;
    comsbyland coms;
    bool hunted = false;
    // Looks for one victim for the great hunt, beginning with strong priests. The level asked for
    // is k / 2: 5 for k 10, 4 for 9 and 8, and so down to 0 for k 1, when a commander without holy
    // magic will do. Odd passes start at a random province and even ones at 1, and neither wraps
    // round at the end of the map.
    for (int k = 10; k >= 1 && !hunted; k--) {
        int start = k % 2 ? std::max(1, rnd(nbrlands)) : 1;
        for (int l = start; onmap(l) && !hunted; l++) {
            if (!huntground(l, H)) continue;
            dbgprint("  ok province %d\n", l);
            int v = coms.find(l, H, [k](int c) { return getpathlvl(c, PATH_HOLY) >= k / 2; });
            if (v < 0) continue;
            dbgprint("  wild hunt vs %d (%s)\n", v, com[v].name);
            // Set before the duel, so one great hunt is the limit for a turn even if the lord
            // could not be made.
            hunted = true;
            int lord = -1;
            hunt(
                v, -1,
                [&] {
                    popgang(WOLF, -1, 17, H, 0);
                    lord = popgang(CUSIDHE, LORDOFTHEHUNT, 12, H, 0);
                    if (lord < 0) return false;
                    additem("Enchanted Spear", 100);
                    additem("Wall Shaker", 100);
                    additem("Amulet of Resilience", 100);
                    com[lord].gems[PATH_NATURE] = 2;
                    com[lord].gems[PATH_EARTH] = 1;
                    com[lord].cord = 5;
                    return true;
                },
                [&] {
                    // Killing the lord is the way to end the enchantment, and it also calls off
                    // the small hunts below.
                    if (!lordalive(lord)) freeentry(e);
                });
        }
    }
    if (!alive(e, ENCH_WILDHUNT)) return;
    dbgprint("  small hunts\n");
    // Each try costs 1 and each hunt 50 more, from a budget of 200, which allows four hunts at
    // most: started at 1, 52, 103 and 154, they bring the counter to 204.
    for (int counter = 0; counter < 200 && alive(e, ENCH_WILDHUNT);) {
        counter++;
        int l = 1 + rnd(nbrlands);
        if (!huntground(l, H)) continue;
        int v = coms.find(l, H, [](int c) {
            return !isstealthy(com[c].unr) && (getpathlvl(c, PATH_HOLY) > 0 || isholy(com[c].unr));
        });
        if (v < 0) continue;
        dbgprint("  small hunt vs %d (%s)\n", v, com[v].name);
        counter += 50;
        hunt(
            v, -1,
            [&] {
                int leader = rnd(100) < 50 ? popgang(CUSIDHE, CUSIDHE, openroll(4) + 4, H, 0)
                                           : popgang(WOLF, DIREWOLF, openroll(10) + 10, H, 0);
                return leader >= 0;
            },
            [] {});
    }
}

// data[0] to data[2] hold one flag for each of the three sisters, 1 while she lives. Each living
// one hunts once a turn, and a killed one has her flag cleared for good.
void kindlyones(int e)
{
    int K = ench[e].nation;
    int32_t *lives = ench[e].data;
    dbgprint("  kindly ones %d %d %d\n", lives[0], lives[1], lives[2]);
    for (int k = 0; k < 3; k++) {
        if (!lives[k]) continue;
        int v = -1;
        for (int draw = 0; draw < 500 && v < 0; draw++) {
            int c = randcom(-1, -1, 0);
            if (c < 0) {
                // Everyone keeps out of sight: she finds no one this turn.
                dbgprint("***** Warning: No commander in the entire world??\n");
                break;
            }
            int u = com[c].unr;
            if (!living(u) || !onmap(unit[u].lnr) || sea(unit[u].lnr)) continue;
            // The first two go after blood mages, and no test here spares those of K. The third
            // wants a commander with at least one kill who does not serve K.
            bool prey = k < 2 ? getpathlvl(c, PATH_BLOOD) > 0 : com[c].kills >= 1 && unit[u].owner != K;
            if (prey) v = c;
        }
        if (v < 0) continue;
        int erinya = -1;
        hunt(
            v, K,
            [&] {
                erinya = popgang(0, 1296 + k, 0, SPECIALMONSTERS, 0);
                return erinya >= 0;
            },
            [&] {
                // The body's number is fetched before clearcom below, since it is read from the
                // commander's record.
                int u = bodyof(erinya);
                if (!living(u) || com[erinya].unr < 0) {
                    lives[k] = 0;
                    return;
                }
                // A survivor leaves the world without dying; she comes
                // anew next turn.
                clearcom(erinya);
                clearunit(u);
                stalelandlists();
            });
    }
    // Checked after all three hunts, so the enchantment ends in the same turn as the last of them.
    // K was copied at the top because freeentry wipes the nation.
    if (!lives[0] && !lives[1] && !lives[2]) {
        freeentry(e);
        t2msg(tell(K), "All the Kindly Ones have been defeated. The global enchantment is no longer active.");
    }
}

// A battle of the special monsters (or the nation) in the province itself,
// its temporary attackers removed after.
void provincebattle(int l)
{
    raidfight(l, 0, 1, l);
    ratu(l, 0);
}

void utterdark(int e)
{
    dbgprint1("  utterdark\n");
    int U = ench[e].nation;
    int P = findench(ENCH_PURGATORY, -1, -1);
    // Four draws, not four battles: one that hits a province of U or a shielded one is lost and
    // not drawn again. The same province can come up twice.
    for (int t = 0; t < 4; t++) {
        int l = 1 + rnd(nbrlands);
        const landrec &p = land[l];
        if (p.owner == U) continue;
        // Purgatory shields a province where its caster's nation is the sovnation with strength
        // above 0, unless flag bit 4 is set there.
        if (P >= 0 && !(p.flags & 4) && p.sovnation == ench[P].nation && p.sovstr > 0) continue;
        switch (rnd(3)) {
        case 0: poptempgang(0, 88, 0, SPECIALMONSTERS, l); break;
        case 1: poptempgang(442, 676, openroll(6), SPECIALMONSTERS, l); break;
        default:
            poptempgang(676, 843, openroll(4) + 1, SPECIALMONSTERS, l);
            poptempgang(675, -1, openroll(4) - 1, SPECIALMONSTERS, l);
            break;
        }
        provincebattle(l);
    }
}

void guardians(int e)
{
    int G = ench[e].nation;
    dbgprint("  guard. deep owner%d\n", G);
    // Three turns out of four nothing happens. Otherwise one battle is fought, in the first drawn
    // sea province under G's sovnation that G does not own.
    if (rnd(100) >= 25) return;
    for (int d = 0; d < 5000; d++) {
        int l = 1 + rnd(nbrlands);
        if (!sea(l) || land[l].sovnation != G || land[l].owner == G) continue;
        dbgprint("land %d ok\n", l);
        dbgprint("  g.d. attack %d\n", l);
        poptempgang(0, 564, 0, G, l);
        // An open roll minus one can be 0, so each of these groups may stay away. The leader above
        // comes in any case.
        poptempgang(565, -1, openroll(4) - 1, G, l);
        poptempgang(642, -1, openroll(6) - 1, G, l);
        poptempgang(816, -1, openroll(6) - 1, G, l);
        if (!(geo[l].spec & GEO_DEEPSEA)) {
            for (int type : {1062, 1063, 1064}) poptempgang(type, -1, openroll(6) - 1, G, l);
            if (rnd(100) < 25) poptempgang(1234, -1, 1, G, l);
        } else {
            poptempgang(438, -1, openroll(8) - 1, G, l);
            if (rnd(100) < 25) poptempgang(1664, -1, 1, G, l);
        }
        provincebattle(l);
        return;
    }
}

// The living units of the nation in the province, listed before a step
// changes them.
std::vector<int> unitsof(int nation, int l)
{
    std::vector<int> v;
    // The numbers are copied out because killing units or horror attacks change the table during
    // the caller's loop. For the same reason callers test each unit again before using it.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == l && unit[u].owner == nation) v.push_back(u);
    return v;
}

void melancholia(int e)
{
    dbgprint1("  melancholia\n");
    int l = ench[e].lnr;
    landrec &p = land[l];
    p.scale[SC_PROD] = 3;
    // The enchantment wears down whatever sovereignty the province has, and at 0 the province is
    // left with no sovnation.
    p.sovstr = int16_t(p.sovstr - roll(2));
    if (p.sovstr <= 0) {
        p.sovstr = 0;
        p.sovnation = -1;
    }
    int O = p.owner, deserters = 0;
    for (int u : unitsof(O, l)) {
        if (!living(u)) continue;
        // As with the Armada's losses, the roll kept is a second one, so t is not bound to 18.
        // Morale equal to t is enough to stay.
        int t = openrolls(6, 2) < 18 ? openrolls(6, 2) : 18;
        if (getmaxmorale(u) >= t) continue;
        // A second chance through magic resistance. With resistance 10 and rolls of 7 against 7,
        // 17 is not below 16 and the unit stays; with 7 against 9, 17 is below 18 and it deserts.
        if (getmr(u) + openrolls(6, 2) < openrolls(6, 2) + 9) {
            killunit(u);
            deserters++;
        }
    }
    // Units of an owner outside the nation range have been tested like others, but there is nobody
    // to tell.
    if (O < 0 || O >= MAXNATIONS) return;
    if (deserters > 0)
        t2msg(tell(O),
              "The population of %s has become depressed and listless. Peasants doesn't care about harvesting, "
              "craftsmen seldom work and %d of our soldiers have deserted. Even the temples are left untended.",
              p.name, deserters);
    else
        t2msg(tell(O),
              "The population of %s has become depressed and listless. Peasants doesn't care about harvesting, "
              "craftsmen seldom work. Even the temples are left untended.",
              p.name);
}

void dome(int e)
{
    dbgprint1("  dome of corruption\n");
    int l = ench[e].lnr;
    landrec &p = land[l];
    if (rnd(100) < 20) p.scale[SC_MAGIC] = int8_t(std::max(-3, p.scale[SC_MAGIC] - 1));
    // Works on the units of the nation that holds the castle, which need not be the province's
    // owner.
    for (int u : unitsof(p.castle, l)) {
        if (!living(u) || unit[u].lnr != l) continue;
        int c = unit[u].cnr;
        bool commander = c >= 0 && c < MAXCOMS && com[c].unr == u;
        if (rnd(100) < (commander && ismage(c) ? 7 : 2)) addunitfx(u, FX_HORRORMARK, 1, 1);
        if (!commander) continue;
        // Comes after the marking, so a fresh mark counts at once. An effect value of 1 gives 20
        // percent, 2 gives 40 and 3 or more 50; at 0 no attack comes.
        if (rnd(100) < std::min(50, 20 * getunitfx(u, FX_HORRORMARK, 1))) horrorattack(c, -1, 1);
    }
}

void quarnholt(int e)
{
    dbgprint1("  quarnholt\n");
    int I = ench[e].nation;
    for (int t = 0; t < 2; t++) {
        int l = rnd(nbrlands);
        if (!onmap(l)) continue;  // province 0 is no target
        const landrec &p = land[l];
        if (sea(l) || p.scale[SC_HEAT] <= 0 || p.owner == I || p.castle == I) continue;
        switch (rnd(4)) {
        case 0: poptempgang(845, 845, rnd(3), SPECIALMONSTERS, l); break;
        case 1: poptempgang(511, 845, openroll(6), SPECIALMONSTERS, l); break;
        case 2: poptempgang(WOLF, 399, openrolls(20, 2), SPECIALMONSTERS, l); break;
        default: poptempgang(DIREWOLF, 399, openrolls(6, 2), SPECIALMONSTERS, l); break;
        }
        // The attackers belong to the special monsters, so the nation behind the battle is named
        // through this global, and withdrawn right after the battle.
        spellbattlecaster = int16_t(I);
        provincebattle(l);
        spellbattlecaster = -1;
    }
}

void carrion(int e)
{
    dbgprint("  carrion woods\n");
    int R = ench[e].nation;
    for (int l = 1; onmap(l); l++) {
        landrec &p = land[l];
        if (p.sovnation != R) continue;
        int pop = std::max<int>(0, p.pop);
        // Two percent rounded up, so even the smallest population shrinks: 1 loses 1, 100 loses 2
        // and 101 loses 3. The dead go into the first corpse counter, where the raising below can
        // use them in the same turn.
        int loss = (pop + 49) / 50;
        p.pop = int16_t(pop - loss);
        p.corpses[0] = int16_t(std::min(32767, p.corpses[0] + loss));
        if (p.owner != R) continue;
        int GD = p.scale[SC_GROWTH], MD = p.scale[SC_MAGIC];
        for (int i = 0; i < 5; i++) {
            // The chance is 50 percent less 10 for each step of growth: 80 at -3, 20 at 3.
            // takecorpse must stay last, as it uses up a corpse and may do so only when the other
            // tests have passed.
            if (rnd(10) >= 5 - GD || sea(l) || !takecorpse(p)) continue;
            popgang(rnd(100) < 1 - MD - GD ? MANDRAGORA : MANIKIN, -1, 1, R, l);
        }
        for (int i = 0; i < 2; i++) {
            if (rnd(10) >= 6 - GD || !forest(l)) continue;
            int t = randhorror(R, l, 2 - MD - GD);
            // The two types raised from corpses above are not wanted here, so they are replaced by
            // type 715 or 716.
            if (t == MANIKIN || t == MANDRAGORA) t = CARRIONBEAST + rnd(2);
            popgang(t, -1, 1, R, l);
        }
        // Works only with a negative growth scale: 10 percent at -1, 30 at -3, nothing at 0 or
        // above.
        if (rnd(100) < -10 * GD && forest(l) && p.temple > 0) popgang(1093, -1, 1, R, l);
    }
}

void soulgate(int e)
{
    dbgprint("  soul gate\n");
    int S = ench[e].nation;
    for (int l = 1; onmap(l); l++) {
        landrec &p = land[l];
        if (p.castle != S) continue;
        int n = openroll(6);
        for (int i = 0; i < n; i++) {
            // Without a temple or a fort r stays 0, so each try depends on a corpse being there.
            // In a fort, 75 percent of the tries turn to 20 to 22, and then 5 percent of all turn
            // to 40, which falls to the default case.
            int r = p.temple > 0 ? rnd(6) : 0;
            if (p.fort > 0) {
                if (rnd(100) < 75) r = 20 + rnd(3);
                if (rnd(100) < 5) r = 40;
            }
            switch (r) {
            case 0:
                if (takecorpse(p)) popgang(674, -1, 1, S, l);
                break;
            case 1:
            case 2: popgang(675, -1, 1, S, l); break;
            case 3: popgang(rnd(100) < 20 ? 442 : 676, -1, 1, S, l); break;
            case 4:
                if (p.pop > 0) {
                    popgang(677, -1, 1, S, l);
                    p.pop = int16_t(std::max(0, p.pop - 10));
                }
                break;
            case 5: popgang(rnd(100) < 5 ? 255 : 566, -1, 1, S, l); break;
            case 20:
            case 21:
                if (rnd(100) < 20) popgang(682, -1, 1, S, l);
                popgang(673, -1, openroll(6), S, l);
                break;
            case 22: popgang(672, -1, 1, S, l); break;
            default: popgang(0, 681, 0, S, l); break;
            }
        }
    }
}

void astralprojection(int e)
{
    // eachlocal has made the same lookup just before, so c is a real commander here.
    int c = castercom(e);
    acc(c, ench[e].lnr, -1);
}

// Each province enchantment of the id whose province is on the map and
// whose caster is still a commander.
void eachlocal(int id, void (*run)(int e))
{
    // Each entry is tested when its turn comes, so a caster killed by an earlier entry's step no
    // longer counts.
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].id == id && onmap(ench[e].lnr) && castercom(e) >= 0) run(e);
}

}  // namespace

void enchraids(int)
{
    constexpr struct {
        int id;
        void (*run)(int e);
    } globals[] = {{ENCH_ARMADA, armada}, {ENCH_WILDHUNT, wildhunt}, {ENCH_KINDLY, kindlyones},
                   {ENCH_UTTERDARK, utterdark}, {ENCH_GUARDIANS, guardians}};
    for (const auto &s : globals) {
        // Looked up right before its step and not all at once, so that changes made by an earlier
        // raid are seen.
        int e = findench(s.id, -1, -1);
        if (e >= 0) s.run(e);
    }
    eachlocal(ENCH_MELANCHOLIA, melancholia);
    eachlocal(ENCH_DOME, dome);
    int e = findench(ENCH_QUARNHOLT, -1, -1);
    if (e >= 0) quarnholt(e);
    if ((e = findench(ENCH_CARRION, -1, -1)) >= 0) carrion(e);
    if ((e = findench(ENCH_SOULGATE, -1, -1)) >= 0) soulgate(e);
    eachlocal(ENCH_ASTRALPROJECTION, astralprojection);
}
