/*
 * Supplies a defaultgeneral that does nothing, so calling it changes no values.
 */
#include "core/mods.h"

void defaultgeneral() {}
