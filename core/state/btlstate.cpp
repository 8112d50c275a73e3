/*
 * Defines the running battle's state; batland starts at -1, meaning no battle is on.
 */
#include "core/state/btlstate.h"

btlstaterec btlstate = {0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {}, -1, 0, 0, 0, {0, 0, 0}, 0};
int batland = -1;
int leftplayer = -1;
int rightplayer = -1;
int32_t btlchecks[NBTLCHECKS];
bviewstate bview = {0, -1};
