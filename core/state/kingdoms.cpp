#include "core/state/kingdoms.h"

kingdomrec kingdom[MAXKINGDOMS];
sovrantrec sovrant[MAXNATIONS];
spellstuffrec spellstuff[MAXKINGDOMS];
char nationpass[MAXNATIONS][50];
int8_t relations[MAXNATIONS][MAXNATIONS];
