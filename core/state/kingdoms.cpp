/*
 * Defines the player and nation tables, with guardword4 following the spell books.
 */
#include "core/state/kingdoms.h"
#include "core/state/guards.h"

kingdomrec kingdom[MAXKINGDOMS];
sovrantrec sovrant[MAXNATIONS];
spellstuffrec spellstuff[MAXKINGDOMS];
int32_t guardword4;
char nationpass[MAXNATIONS][50];
int8_t relations[MAXNATIONS][MAXNATIONS];
