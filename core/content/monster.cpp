/*
 * Holds the unit type table and the operations that reset, end and search it. The first row whose
 * sprite is -1 bounds each search here, so whatever writes sprite also decides how far names can
 * be found. Rows behind that marker still exist in the array but are invisible to name2mon.
 */
#include "core/content/monster.h"

#include <cstring>

#include "core/base/str.h"

monsterrow monster[MAXMONSTER];

void clearmonster(int mnr, int groups)
{
    if (mnr < 0 || mnr >= MAXMONSTER) return;
    monsterrow &m = monster[mnr];
    if (groups & MONDEF_NAME) m.name[0] = 0;
    if (groups & MONDEF_STATS) {
        m.ap = 12;
        m.mapmove = 2;
        m.size = 2;
        m.hp = 10;
        m.prot = 0;
        m.str = m.enc = m.prec = m.att = m.def = m.mr = m.mor = 10;
        m.gcost = 10;
        m.rcost = 1;
        m.mflags2 = 0;
    }
    if (groups & MONDEF_EQUIP) {
        memset(m.weapons, 0, sizeof m.weapons);
        memset(m.armors, 0, sizeof m.armors);
    }
    // These fields are cleared by each accepted call, even one that asks for the name alone, so
    // flags and attributes must be set after it.
    m.mflags = 0;
    memset(m.fxid, 0, sizeof m.fxid);
    memset(m.fxval, 0, sizeof m.fxval);
}

static bool isend(int mnr) { return monster[mnr].sprite == -1; }

void retermmonsters()
{
    int first = 0;
    for (int i = 0; i < MAXMONSTER; i++)
        if (isend(i)) {
            first = i;
            break;
        }
    for (int i = first; i < MAXMONSTER; i++) {
        clearmonster(i, MONDEF_ALL);
        // clearmonster leaves sprite alone, so the old marker has to be wiped here or lookups
        // would still stop at it.
        monster[i].sprite = 0;
    }
    strcpyn(monster[MAXMONSTER - 1].name, "end", NAMELEN);
    monster[MAXMONSTER - 1].sprite = -1;
}

int monsterend()
{
    for (int i = 0; i < MAXMONSTER; i++)
        if (isend(i)) return i;
    return MAXMONSTER;
}

int name2mon(const char *name)
{
    if (!name || !name[0]) return -1;  // blank rows never match
    // Content loading asks thousands of names of a table of thousands of
    // rows: a row whose first letter differs is passed by without the call.
    char first = foldcase(name[0]);
    for (int i = 0; i < MAXMONSTER && !isend(i); i++)
        if (foldcase(monster[i].name[0]) == first && nocasecmp(monster[i].name, name) == 0) return i;
    return -1;
}
