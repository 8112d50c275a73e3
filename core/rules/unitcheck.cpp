/*
 * Guards against broken records: checkcom tests a commander number and hands his body to
 * checkunit, which tests the unit's number, owner and hit points. A bad number ends in fatal at
 * once, as there is no record to show, while a bad field goes through uniterror, which logs the
 * unit, tells the player and then ends the program. nopercent stands apart and edits a text in
 * place.
 */
#include "core/rules/unitcheck.h"

#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/notice.h"
#include "core/state/kingdoms.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/state/units.h"
#include "core/base/okmsg.h"

void dumpunit(int unr)
{
    dbgprint1("--------- Unit nbr %d ------------\n", unr);
    if (unr >= 0 && unr < MAXUNITS) {
        const unitrec &u = unit[unr];
        // Owners 80..84 are player slots without a nation row.
        if (u.owner >= 0 && u.owner < MAXNATION) dbgprint1("owner: %d (%s)\n", u.owner, nation[u.owner].name);
        else dbgprint1("owner: %d\n", u.owner);
        if (u.type >= 1 && u.type < MAXMONSTER) dbgprint1("type: %d (%s)\n", u.type, monster[u.type].name);
        dbgprint1("hp: %d  lnr: %d  snr: %d  order: %d\n", u.hp, u.lnr, u.snr, u.order);
        dbgprint1("x:%d  y:%d\n", u.x, u.y);
    }
    dbgprint1("\n");
}

void (*uniterrorbox)(int unr) = nullptr;

void uniterror(int cond, const char *message, int unr)
{
    // A cond of 0x10000 counts as no fault, since its low 16 bits are zero.
    if ((cond & 0xffff) == 0) return;
    // The box reads the unit through the same getters that may have found
    // the fault: a second one while it is up goes straight to the end.
    static bool showing = false;
    // This may be called with a number outside the table, as dumpunit tests the range itself.
    dumpunit(unr);
    OkMsg("Nagot gick fel\n\n unit %d\n\n%s", unr, message);
    if (!showing && uniterrorbox && windowshown() && unr >= 0 && unr < MAXUNITS) {
        showing = true;
        uniterrorbox(unr);
    }
    fatal(message);
}

void checkunit(int unr, const char *tag)
{
    char buf[500];
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS) {
        snprintf(buf, sizeof buf, "%s: bad unr", tag);
        fatal(buf);
        // Keeps the read of unit[unr] below from running with a bad index.
        return;
    }
    const unitrec &u = unit[unr];
    if (u.owner < 0 || u.owner >= MAXKINGDOMS) {
        snprintf(buf, sizeof buf, "%s: bad owner", tag);
        uniterror(1, buf, unr);
    }
    if (u.hp < 0) {
        snprintf(buf, sizeof buf, "%s: unit dead", tag);
        uniterror(1, buf, unr);
    }
}

void checkcom(int cnr, const char *tag)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) {
        char buf[500];
        snprintf(buf, sizeof buf, "%s: bad cnr %d", tag, cnr);
        fatal(buf);
        return;
    }
    checkunit(com[cnr].unr, tag);
}

int nopercent(char *text)
{
    // The length stays the same: "5% of 10%" loses both signs and gives 2.
    if (!text) return 0;
    int n = 0;
    for (char *p = text; *p; p++)
        if (*p == '%') {
            *p = ' ';
            n++;
        }
    return n;
}
