/*
 * Storage for the name lists: every pointer is null at program start.
 */
#include "core/namelist.h"

const char *namelist[NAMELISTS][NAMELISTLEN];
