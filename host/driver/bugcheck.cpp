/*
 * Walks the game's state and its content tables looking for values the rest of the program could
 * not bear. bugcheck picks the checks by level, starting with the memory guards and the map and
 * going on to kingdoms, units, commanders and the content tables. Errors in the map or the content
 * stop the program through fatal, mostly after a debug line that names the row. Some damage to
 * units and commanders is instead reported through uniterror and then repaired in place, so this
 * check can change the game it reads.
 */
#include "host/driver/bugcheck.h"

#include <cstdio>
#include <vector>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/armor.h"
#include "core/content/event.h"
#include "core/content/item.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/getters.h"
#include "core/rules/unitcheck.h"
#include "core/state/gamelists.h"
#include "core/state/guards.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"

// The range test comes first, so a commander's body number can be passed in even when it is -1.
static bool living(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

// A guard word that no longer holds its value means that something has written over memory it does
// not own, and the number in the message tells which guard was hit.
static void guards()
{
    // A further guard needs its text here too: the array would otherwise be filled up with a null
    // pointer, and that would go to fatal.
    static const char *const trap[NGUARDS] = {"bugtrap 1", "bugtrap 2", "bugtrap 3", "bugtrap 4", "bugtrap 5"};
    for (int i = 0; i < NGUARDS; i++)
        if (*guardwords[i] != GUARDVALUE) fatal(trap[i]);
}

static void neighbours()
{
    // A province's list ends at its first entry of 0 or less, or after 20 entries.
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        for (int i = 0; i < 20 && geo[l].nbor[i] > 0; i++) {
            int n = geo[l].nbor[i];
            // Must come before the next test, which uses n as an index.
            if (n > nbrlands || n >= MAXLANDS) {
                dbgprint("bad nbor prov %d (%d) -> %d\n", l, i, n);
                fatal("bad neighbor");
            }
            // Asks only that the neighbour has some exit, not that one leads back to l.
            if (geo[n].nbor[0] < 1) {
                dbgprint("Prov with entrance but no exit %d -> %d\n", l, n);
                fatal("bad neighbor");
            }
        }
}

static void scales()
{
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        for (int8_t s : land[l].scale)
            if (s < -10 || s > 10) fatal("scale bug");
}

static void gods()
{
    for (int k = 0; k < MAXKINGDOMS; k++) {
        int ctrl = kingdom[k].controller;
        // Kingdoms with any other controller need no king and are passed over.
        if (ctrl != 1 && ctrl != 2) continue;
        int c = kingdom[k].king_cnr;
        // The king's number is tested before it indexes com below.
        if (c < 0 || c > highestcom) {
            char msg[500];
            snprintf(msg, sizeof msg, "bugcheck: kingdom has bad king_cnr. kingdom %d king_cnr %d highestcom %d\n", k,
                     c, highestcom);
            fatal(msg);
        }
        if (com[c].unr < 0 || com[c].unr > highestunit) fatal("bugcheck: king has bad unr");
    }
}

static void units()
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        int c = r.cnr;
        // Dead units are tested too, so whoever takes a body from a commander must also clear the
        // unit's cnr. Commanderize does this for its placeholder body, which would otherwise stop
        // the game here.
        if (c >= 0 && (c > highestcom || c >= MAXCOMS || com[c].unr != u)) fatal("damn inconsistency!");
        if (r.hp <= 0) continue;
        bool badtype = r.type < 0 || r.type >= MAXMONSTER;
        if (r.owner < 0) {
            dbgprint("********** Warning: bugcheck: bad owner, unit %d owner %d\n", u, r.owner);
            uniterror(dbglevel > 0, "bugcheck: Bad owner", u);
            // Killing reads the type's row: a unit without one stops below.
            if (!badtype) killunit(u);
        }
        if (badtype) {
            dbgprint("********** Warning: bugcheck: bad type, unit %d type %d\n", u, r.type);
            // The first argument is 1 whatever the debug level, unlike the repairable errors,
            // which pass it only when debugging is on.
            uniterror(1, "bugcheck: Bad type", u);
        }
    }
}

// Commanders that name the same living unit: each later one is found
// through a list per unit rather than by comparing every pair, in the
// same order and with the same repairs.
static void twins()
{
    int top = highestcom < MAXCOMS - 1 ? highestcom : MAXCOMS - 1;
    if (top < 1) return;
    // Static, so that the memory is kept from one call to the next; both lists are filled afresh
    // each time.
    static std::vector<int> first, next;
    first.assign(MAXUNITS, -1);
    next.assign(size_t(top) + 1, -1);
    // Going down from the top leaves each unit's list in rising order: if commanders 3, 7 and 12
    // name unit 40, then first[40] is 3, next[3] is 7 and next[7] is 12.
    for (int c = top; c >= 0; c--) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        next[c] = first[u];
        first[u] = c;
    }
    for (int c = 0; c <= top; c++) {
        int u = com[c].unr;
        if (!living(u)) continue;
        for (int d = next[c]; d >= 0; d = next[d]) {
            // The lists were built before any repair, so the record itself is asked again. A third
            // commander of the same unit is still found after the first pair is cleared, because u
            // keeps the number.
            if (com[d].unr != u) continue;
            dbgprint("********** Warning: bugcheck: twin commanders, unit %d type %d\n", u, unit[u].type);
            uniterror(dbglevel > 0, "bugcheck: twin commanders", u);
            // The kill has to come before the type is wiped, since it reads the type's row.
            killunit(u);
            com[c].unr = -1;
            com[d].unr = -1;
            // A link left standing would fail the test in units at the next check, as the
            // commander no longer names this unit.
            unit[u].cnr = -1;
            unit[u].type = -1;
        }
    }
}

static void experience()
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].xp < 0) {
            uniterror(dbglevel > 0, "bad xp", u);
            // The healing phase stops counting at 32767, so experience does not become negative
            // there by overflowing.
            unit[u].xp = 0;
        }
}

static void gems()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!living(com[c].unr)) continue;
        for (int p = 0; p < 9; p++) {
            int8_t &g = com[c].gems[p];
            if (g >= 0 && g <= 100) continue;
            dbgprint("********* bad gems %d %d\n", p, g);
            uniterror(dbglevel > 0, "bad gems", com[c].unr);
            // A bad count is lost rather than brought to the nearest limit: 120 becomes 0, not
            // 100.
            g = 0;
        }
    }
}

// An attribute list ends at its first id 0; every id before it must be a
// known one with a value.
template <class Id, class Val>
static void fxlist(const Id *id, const Val *val, int n, const char *bad, const char *pointless, const char *badmsg,
                   const char *pointlessmsg, int row, const char *name)
{
    // The formats bad and pointless must take a number and then a string, for row and name. An
    // entry in use with value 0 is refused because it would have no effect, and whatever follows
    // the first id 0 is not looked at.
    for (int i = 0; i < n && id[i] != 0; i++) {
        if (id[i] < 1 || id[i] > 500) {
            dbgprint(bad, row, name);
            fatal(badmsg);
        }
        if (val[i] == 0) {
            dbgprint(pointless, row, name);
            fatal(pointlessmsg);
        }
    }
}

static void monsters()
{
    // Each type asks the magic table once; held still, a query walks only its type's rows instead of the
    // whole table, which made the check quadratic in the number of types.
    bool washeld = monmagicheld();
    // Taken only if no caller holds the table already, and given back below on the same condition,
    // so a caller's hold outlasts this check.
    if (!washeld) holdmonmagic(1);
    // The table ends at the first row whose sprite is -1.
    for (int m = 0; m < MAXMONSTER && monster[m].sprite != -1; m++) {
        const monsterrow &r = monster[m];
        fxlist(r.fxid, r.fxval, MONFX, "Bad unitfx for monster %d (%s)\n", "Pointless unitfx for monster %d (%s)\n",
               "Bad unitfx", "Pointless unitfx", m, r.name);
        int cost = monrescost(m);
        if (cost < 0 || cost > 1000) {
            dbgprint("Bad resource cost (%d) for monster %d (%s)\n", cost, m, r.name);
            fatal("Bad monres");
        }
        if (r.weapons[0] != 0)
            for (int i = 0; i < MONWPN && r.weapons[i] != 0; i++)
                if (r.weapons[i] < 0 || r.weapons[i] > 999) {
                    dbgprint("Bad weapon (%d) for monster %d (%s)\n", r.weapons[i], m, r.name);
                    fatal("Bad weapon");
                }
        // A type with any level in path 8 must carry the holy flag as well.
        if (monmagic(m, 8) > 0 && !(r.mflags & MF_HOLY)) {
            dbgprint("Unholy priest %d (%s)\n", m, r.name);
            fatal("No holiness");
        }
    }
    if (!washeld) holdmonmagic(0);
}

static void items()
{
    // A row may have no name, so an empty string stands in for the null pointer that %s must not
    // be given.
    for (int i = 0; i < MAXITEM && item[i].constlevel != ITEMENDLEVEL; i++)
        fxlist(item[i].fxid, item[i].fxval, ITEMFX, "Bad itemfx for magicitem %d (%s)\n",
               "Pointless itemfx for magicitem %d (%s)\n", "Bad itemfx", "Pointless itemfx", i,
               item[i].name ? item[i].name : "");
}

static void armors()
{
    int end = armorend();
    for (int a = 0; a < end && a < MAXARMOR; a++)
        fxlist(armor[a].fxid, armor[a].fxval, ARMFX, "Bad fx for armor %d (%s)\n", "Pointless fx for armor %d (%s)\n",
               "Bad armor fx", "Pointless armor fx", a, armor[a].name);
}

static void spells()
{
    // Row 0 is checked even if its research level is -1; from row 1 on, that value ends the table.
    for (int s = 0; s < MAXSPELL && (s == 0 || spell[s].researchlevel != -1); s++) {
        const spellrow &r = spell[s];
        for (int i = 0; i < SPELLFX && r.fxid[i] != 0; i++) {
            if (r.fxid[i] < 1 || r.fxid[i] > 500) {
                dbgprint("Bad fx for spell %d\n", s);
                dbgprint("(%s)\n", r.name);
                fatal("Bad spell fx");
            }
            if (r.fxval[i] == 0) {
                dbgprint("Pointless fx for spell %d\n", s);
                dbgprint("(%s)\n", r.name);
                fatal("Pointless spellfx");
            }
        }
    }
}

static void bands()
{
    for (int i = 0; i < MAXMERCSLOTS; i++)
        if (mercslot[i].cnr >= 0 && mercslot[i].name[0] == 0) {
            // A slot that has a commander must also have a name.
            dbgprint("********** Warning: bad merc %d cnr %d\n", i, mercslot[i].cnr);
            fatal("bad merc");
        }
}

// An event's requirements end at the first code 0; none may be negative.
static void events()
{
    for (int e = 0; e < MAXEVENT && event[e].kind != EVK_END; e++)
        for (int i = 0; i < EVENTREQS && event[e].req[i] != 0; i++)
            if (event[e].req[i] < 0) {
                dbgprint("event %d (%s)\n", e, event[e].text ? event[e].text : "");
                fatal("bad event");
            }
}

// Level 0 or below checks the guards alone, and level 9 the guards and the map; any other level
// above 0 runs everything. units comes before twins because twins may kill a unit, which needs a
// valid type.
void bugcheck(int level)
{
    dbgprint("host_bugcheck\n");
    guards();
    if (level >= 1) neighbours();
    if (level == 9 || level <= 0) return;
    scales();
    gods();
    units();
    twins();
    experience();
    gems();
    monsters();
    items();
    armors();
    spells();
    bands();
    events();
}
