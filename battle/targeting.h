// Choosing targets in battle, and whether a side so outnumbers its enemy
// that its units stop sparing shots.
#pragma once

#include <cstdint>

#include "core/state/kingdoms.h"

extern int8_t overkill[MAXKINGDOMS];
// Sets the side's overkill flag for this battle.
void calcoverkill(int side);
