// The spell, magic item and name-list commands of mod files.
// Not read yet: the passes apply nothing.
#include "core/modpasses.h"

void parsespells(const char *text, int len, const char *modname) {}

void parseitems(const char *text, int len, const char *modname) {}

void parsenames(const char *text, int len, const char *modname) {}
