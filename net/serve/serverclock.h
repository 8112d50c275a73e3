// The clocks the server's timers read: the local time of day and calendar
// (the host schedule), the millisecond clock and the pause of an idle pass.
// Tests put their own clocks in.
#pragma once

#include <cstdint>
#include <ctime>

struct serverclockrec {
    void (*local)(tm *now);
    uint32_t (*ticks)();
    void (*sleep)(int ms);
};
extern serverclockrec serverclock;
// The program's own clocks.
extern const serverclockrec realclock;
