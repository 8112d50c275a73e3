/*
 * Defines the shared pointer table, whose entries start out null.
 */
#include "core/content/namelist.h"

const char *namelist[NAMELISTS][NAMELISTLEN];
