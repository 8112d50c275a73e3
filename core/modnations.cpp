// The nation commands of mod files.
// Not read yet: the pass applies nothing.
#include "core/modpasses.h"

void parsenations(const char *text, int len, const char *modname) {}
