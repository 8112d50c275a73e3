/*
 * Holds both description tables, null at start, so finddescr stops at unfilled slots.
 */
#include "core/content/descr.h"

const char *descr[MAXDESCR];
const char *spelldescr[MAXSPELLDESCR];
