/*
 * Holds the weapon table, whose used part ends at the first row with dmg equal to ENDDMG. Lookups
 * by name stop at that row, so moving the mark changes which rows can be found.
 */
#include "core/content/weapon.h"

#include <cstring>

#include "core/base/str.h"

weaponrow weapon[MAXWEAPON];

void clearweapon(int nr)
{
    if (nr < 0 || nr >= MAXWEAPON) return;
    weaponrow &w = weapon[nr];
    w.name[0] = 0;
    w.dmg = 2;
    w.att = 0;
    w.def = 0;
    w.dt = DT_NORMAL;
    w.len = 1;
    w.range = 0;
    w.nratt = 1;
    w.ammo = 0;
    w.wflags = WF_DEFAULT;
    w.secondaryeffect = 0;
    w.flyspr = -1;
    w.flyframes = 0;
    w.explspr = -1;
    w.explframes = 0;
    w.spare2 = 0;
    w.sound = 7;
    memset(w.fxid, 0, sizeof w.fxid);
    memset(w.fxval, 0, sizeof w.fxval);
}

static bool isend(int nr) { return weapon[nr].dmg == ENDDMG; }

// With the end row at 484, rows 484 to 998 become default weapons and 999 the new end. Clearing
// comes first because it sets dmg to 2, which would wipe out the mark. Without an end row, first
// stays 0 and the whole table is reset.
void retermweapons()
{
    int first = 0;
    for (int i = 0; i < MAXWEAPON; i++)
        if (isend(i)) {
            first = i;
            break;
        }
    for (int i = first; i < MAXWEAPON; i++) clearweapon(i);
    strcpyn(weapon[MAXWEAPON - 1].name, "end", NAMELEN);
    weapon[MAXWEAPON - 1].dmg = ENDDMG;
}

int weaponend()
{
    for (int i = 0; i < MAXWEAPON; i++)
        if (isend(i)) return i;
    return MAXWEAPON;
}

int name2wpn(const char *name)
{
    if (!name || !name[0]) return -1;  // blank rows never match
    int end = weaponend();
    // Rows of another first letter are passed by without the comparison.
    char first = foldcase(name[0]);
    auto same = [&](int i) { return foldcase(weapon[i].name[0]) == first && nocasecmp(weapon[i].name, name) == 0; };
    for (int i = 0; i < end; i++)
        if ((weapon[i].wflags & WF_STR) && same(i)) return i;
    for (int i = 0; i < end; i++)
        if (same(i)) return i;
    return -1;
}
