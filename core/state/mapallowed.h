// The map's list of nations that may play on it (#allowedplayer lines). The
// map reader fills it; while `allowedlist` is set only the nations whose
// entry is 1 may be chosen.
#pragma once

#include <cstdint>

extern int allowedlist;
extern int8_t allowedplayer[80];
