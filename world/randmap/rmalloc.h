// Blocks of the random map generator, whose sizes grow with the square of
// the map's: computed in 64 bits, and a block that cannot be had ends the
// program with its size and purpose.
#pragma once

#include <cstdint>

#include "core/base/mem.h"

void *rmalloc(int64_t bytes, const char *what);
