/*
 * Elapsed time is counted from the tick utilinit stores, so that call must come before getticks is
 * relied on. Calendar time is separate: localnow adds a fixed shift, taken from SOV3_NOW, to the
 * running system clock.
 */
#include "core/base/clock.h"

#include <cstdio>
#include <cstdlib>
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

// Unsigned subtraction stays right when the 32-bit tick wraps, about every 49.7 days.
uint32_t getticks() { return platformticks() - starttick; }

int msclock() { return int(clock() / (CLOCKS_PER_SEC / 1000)); }

void sleepms(int ms)
{
    if (ms < 0) ms = 0;
    timespec ts = {ms / 1000, long(ms % 1000) * 1000000L};
    // A signal can end the sleep early; nanosleep then leaves the remaining time in ts for the
    // next try.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

long long startingnow(const char *text)
{
    if (!text) return -1;
    tm t = {};
    char tail = 0;
    // The final %c catches trailing text: it makes n 7, and the string is refused.
    int n = sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                   &t.tm_sec, &tail);
    if (n != 6 || t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 ||
        t.tm_min > 59 || t.tm_sec > 60 || t.tm_year < 1970)
        return -1;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // Lets mktime decide whether daylight saving applies.
    t.tm_isdst = -1;
    time_t at = mktime(&t);
    return at == time_t(-1) ? -1 : (long long)at;
}

void localnow(tm *out)
{
    // How far SOV3_NOW sets the clock from the system's, found once.
    static bool known = false;
    static long long shift = 0;
    if (!known) {
        long long at = startingnow(getenv("SOV3_NOW"));
        if (at >= 0) shift = at - (long long)time(nullptr);
        known = true;
    }
    time_t t = time_t((long long)time(nullptr) + shift);
    localtime_r(&t, out);
}
