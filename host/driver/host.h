// Hosting: one turn of a game turned into the next. The world file and
// every entitled nation's orders are read, the phases of the turn run in
// their fixed order, and the new world file and turn files are written.
#pragma once

#include <cstdint>

constexpr int HOSTPHASES = 58;

// One row of the turn: the progress label shown before it (null keeps the
// last one), the phase, whether the consistency check follows it, and the
// name the text-only progress line gives it.
struct hostphaserow {
    const char *label;
    void (*run)();
    bool check;
    const char *name;
};
extern const hostphaserow hostphases[HOSTPHASES];

// The pool of ritual power of the turn.
extern int16_t ritualpower;

// Hosts the game's turn. turn is the turn the caller expects (-1 any); the
// world file's own turn is hosted. Failures it cannot survive end the
// program through fatal.
void host(const char *gname, int turn);
// A game that exists keeps the master password it was created with: a
// --masterpass given for it is said to be ignored, on standard output and
// in the log.
void ignoredmasterpass(const char *gname);

void host_init();
void host_ai();

// 1 when at least n unit records are free.
int freeunits(int n);
