// The weapon and armour commands of mod files.
// Not read yet: the passes apply nothing.
#include "core/modpasses.h"

void parseweapons(const char *text, int len, const char *modname) {}

void parsearmors(const char *text, int len, const char *modname) {}
