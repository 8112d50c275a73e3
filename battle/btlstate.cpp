/*
 * Defines the shared battle globals; all start at zero, so batland begins as the scratch land.
 */
#include "battle/btlstate.h"

btlstaterec btlstate;
int batland = 0;
int32_t btlchecks[NBTLCHECKS];
