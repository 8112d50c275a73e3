#include "battle/btlstate.h"

btlstaterec btlstate;
int32_t btlchecks[NBTLCHECKS];
