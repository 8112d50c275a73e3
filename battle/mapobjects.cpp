/*
 * Defines the fixed-size, zero-initialised tables of vegetation objects and their boxes.
 */
#include "battle/mapobjects.h"

massobjrec massobj[MAXMASSOBJS];
massboxrec massbox[MAXMASSBOXES];
