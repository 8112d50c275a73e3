// The delayed sounds of a battle: a shot is heard a moment after it is
// fired. The queue uses only the visual generator and the clock, and
// nothing in it is ever read by the battle itself.
#pragma once

#include <cstdint>

constexpr int MAXSOUNDQ = 30;

struct soundqrec {
    int16_t sample;   // -1 free
    int16_t volume;
    int16_t pan;
    int32_t due;      // ms on the millisecond clock
};
struct soundqstate {
    soundqrec entry[MAXSOUNDQ];
    int hgh;          // the highest entry in use, -1 empty
    int skip;         // sounds asked for since the last one queued
};
extern soundqstate soundqueue;

// Queues the sample to play after a short random delay (shorter at higher
// viewer speeds). A full queue drops it; so does a busy one, every other
// sound.
void soundq(int sample, int volume, int pan);
// Plays (when watching) and frees every entry that is due: 1 when one was.
int playsoundq();
// Empties the queue.
void clearsoundq();
// The volume and pan of a battle sound made at the square.
int sqvolume(int x, int y);
int sqpan(int x, int y);
