/*
 * Defines the one shared newgame record with its starting values.
 */
#include "world/newgame/settings.h"

newgamerec newgame = {{5, 0, 0}};
