/*
 * Holds the armour table and searches it; its used part ends at the first row whose def is ENDDEF,
 * so no count is stored.
 */
#include "core/content/armor.h"

#include <cstring>

#include "core/base/str.h"

armorrow armor[MAXARMOR];

void cleararmor(int nr)
{
    if (nr < 0 || nr >= MAXARMOR) return;
    armorrow &a = armor[nr];
    a.name[0] = 0;
    memset(a.prot, 0, sizeof a.prot);
    a.def = 0;
    a.enc = 0;
    a.type = ARMTYPE_BODY;
    memset(a.fxid, 0, sizeof a.fxid);
    memset(a.fxval, 0, sizeof a.fxval);
}

static bool isend(int nr) { return armor[nr].def == ENDDEF; }

void retermarmors()
{
    int first = 0;
    for (int i = 0; i < MAXARMOR; i++)
        if (isend(i)) {
            first = i;
            break;
        }
    // Clearing sets def to 0, so the old end mark goes as well and the rows up to 398 become
    // usable.
    for (int i = first; i < MAXARMOR; i++) cleararmor(i);
    strcpyn(armor[MAXARMOR - 1].name, "end", NAMELEN);
    armor[MAXARMOR - 1].def = ENDDEF;
}

int armorend()
{
    for (int i = 0; i < MAXARMOR; i++)
        if (isend(i)) return i;
    // Without an end row the whole table counts as used.
    return MAXARMOR;
}

int name2armor(const char *name)
{
    if (!name || !name[0]) return -1;  // blank rows never match
    int end = armorend();
    char first = foldcase(name[0]);  // rows of another first letter are passed by
    for (int i = 0; i < end; i++)
        if (foldcase(armor[i].name[0]) == first && nocasecmp(armor[i].name, name) == 0) return i;
    return -1;
}
