/*
 * The shared popcur record, started with -1 in five fields.
 */
#include "core/popstate.h"

popcurrec popcur = {-1, -1, -1, -1, -1};
