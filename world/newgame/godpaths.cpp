/*
 * Copies a nation's godpaths from com, once king_cnr proves to be an in-range slot in use.
 */
#include "world/newgame/godpaths.h"

#include <cstring>

#include "core/state/kingdoms.h"
#include "core/state/units.h"

void copygodpaths(int nation)
{
    if (nation < 0 || nation >= MAXKINGDOMS) return;
    int c = kingdom[nation].king_cnr;
    if (c < 0 || c >= MAXCOMS || comfree(c)) return;
    memcpy(kingdom[nation].godpaths, com[c].paths, sizeof kingdom[nation].godpaths);
}
