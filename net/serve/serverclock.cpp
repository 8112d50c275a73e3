/*
 * Starts the server on the program's own clocks, which can be replaced.
 */
#include "net/serve/serverclock.h"

#include "core/base/clock.h"

const serverclockrec realclock = {localnow, getticks, sleepms};
serverclockrec serverclock = realclock;
