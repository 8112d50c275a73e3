#include "core/base/clock.h"

#include <ctime>

#include "core/base/mathutil.h"

static uint32_t starttick = 0;

// The platform's millisecond tick count: a monotonic clock that only grows.
static uint32_t platformticks()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

void utilinit()
{
    starttick = platformticks();
    fatantable();
}

uint32_t getticks() { return platformticks() - starttick; }

int msclock() { return int(clock() / (CLOCKS_PER_SEC / 1000)); }

void sleepms(int ms)
{
    if (ms < 0) ms = 0;
    timespec ts = {ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}
