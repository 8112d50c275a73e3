// Millisecond clocks and sleeping.
#pragma once

#include <cstdint>
#include <ctime>

void utilinit();
uint32_t getticks();
int msclock();
void sleepms(int ms);

// The local time of day and calendar. When the environment variable
// SOV3_NOW holds a local time "YYYY-MM-DD HH:MM:SS", the clock starts at that
// moment on the first call and runs on from there, so that a schedule of
// weekdays and hours can be tried in seconds.
void localnow(tm *out);
// The moment SOV3_NOW names as seconds since the epoch; -1 when it is not
// set or not such a time.
long long startingnow(const char *text);
