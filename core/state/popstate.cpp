/*
 * Defines the current-commander record, every field starting at -1 for none.
 */
#include "core/state/popstate.h"

popcurrec popcur = {-1, -1, -1, -1, -1};
