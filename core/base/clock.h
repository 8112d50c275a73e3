// Millisecond clocks and sleeping.
#pragma once

#include <cstdint>

void utilinit();
uint32_t getticks();
int msclock();
void sleepms(int ms);
