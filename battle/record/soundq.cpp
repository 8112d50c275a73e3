/*
 * Holds battle sounds in a fixed table until they are due. soundq fills the lowest free entry, and
 * playsoundq frees what has come due, then lowers hgh past free entries at the top.
 */
#include "battle/record/soundq.h"

#include "core/state/btlstate.h"
#include "core/base/clock.h"
#include "core/base/rng.h"
#include "gfx/sound/sound.h"

soundqstate soundqueue = [] {
    soundqstate q{};
    for (soundqrec &e : q.entry) e.sample = -1;
    q.hgh = -1;
    return q;
}();

void clearsoundq()
{
    for (soundqrec &e : soundqueue.entry) e = {-1, 0, 0, 0};
    soundqueue.hgh = -1;
    soundqueue.skip = 0;
}

void soundq(int sample, int volume, int pan)
{
    soundqstate &q = soundqueue;
    int speed = btlstate.speed > 0 ? btlstate.speed : 100;
    // A draw of 200 waits 200 ms at speed 100 and 50 ms at speed 400.
    int delay = vrnd(275) * 100 / speed;
    int free = -1;
    for (int i = 0; i < MAXSOUNDQ && free < 0; i++)
        if (q.entry[i].sample < 0) free = i;
    if (free < 0) return;
    int inuse = 0;
    for (int i = 0; i <= q.hgh; i++)
        if (q.entry[i].sample >= 0) inuse++;
    q.skip++;
    // With two or more sounds waiting, the first request stops here with skip at 1 and the next,
    // at 2, is queued.
    if (inuse > 1 && q.skip <= 1) return;
    q.entry[free] = {int16_t(sample), int16_t(volume), int16_t(pan), int32_t(msclock() + delay)};
    q.skip = 0;
    if (free > q.hgh) q.hgh = free;
}

int playsoundq()
{
    soundqstate &q = soundqueue;
    int now = msclock(), played = 0;
    for (int i = 0; i <= q.hgh; i++) {
        soundqrec &e = q.entry[i];
        if (e.sample < 0 || now - e.due < 0) continue;
        if (btlstate.watching) sound_play(e.sample, e.volume, e.pan, 0);
        e.sample = -1;
        played = 1;
    }
    while (q.hgh >= 0 && q.entry[q.hgh].sample < 0) q.hgh--;
    return played;
}

int sqvolume(int, int) { return 255; }
int sqpan(int, int) { return 128; }
