/*
 * Defines two tables of text pointers, null until filled.
 */
#include "core/descr.h"

const char *descr[MAXDESCR];
const char *spelldescr[MAXSPELLDESCR];
