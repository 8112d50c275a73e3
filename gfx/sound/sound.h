// The sound mixer: up to 32 mono channels summed into one stereo 16-bit
// stream at 22050 Hz on SDL's audio thread, with per-channel volume, pan,
// fade and looping, over the fixed table of sample files under "rawsound/".
#pragma once

#include <SDL.h>
#include <atomic>
#include <cstdio>

#include "core/base/str.h"

constexpr int NSAMPLES = 89;        // rows of the sample table
constexpr int MAXSAMPLEROWS = 100;  // run-time slots per row
constexpr int NSNDCHAN = 32;
constexpr int MIXRATE = 22050;
constexpr int MAXMIXFRAMES = 22528;  // the most frames one callback fills
constexpr int STREAMSIZE = 250000;   // 16-bit files this large are streamed

struct samplerec {
    const char *path;  // under the sound directory
    int bits;          // 8 or 16 (A-law files count as 16)
    int rate;          // Hz
    int next;          // row that follows this one, -1 none
};
extern const samplerec sample[NSAMPLES];

// Load states and data kinds of a sample row.
enum { SMP_NONE = 0, SMP_MEMORY = 1, SMP_STREAM = 2 };
enum { SMP_PCM16 = 2, SMP_ALAW = 3 };

struct samplestaterec {
    int state;   // SMP_NONE, SMP_MEMORY, SMP_STREAM
    int kind;    // SMP_PCM16 or SMP_ALAW
    void *data;  // owned tracked block (memory rows only)
    int len;     // in samples
};
extern samplestaterec samplestate[MAXSAMPLEROWS];

struct sndchanrec {
    int row;  // -1 free
    int pos;  // in samples
    int len;  // in samples
    float vol;
    float target;
    float speed;  // 0 no fade
    unsigned char pan;   // 0 left, 128 centre, 255 right
    unsigned char loop;
    void *data;    // the row's buffer (memory rows)
    FILE *stream;  // streamed rows
};
// The channel table; the program thread changes it only under SDL's audio lock.
extern sndchanrec sndchan[NSNDCHAN];
extern int sndhighest;  // highest active channel, -1 none

extern std::atomic<int> soundmaster;  // 1..32, 32 full scale
extern int soundopen;                 // the audio device is open
extern int soundoff;                  // muted by the audio preferences
extern char sounddir[PATHLEN];

int sound_init(int system, const char *datapath);
void sound_quit();
int sound_freeall();
void sound_mastervol(int percent);
void sound_fetch(int row);
int sound_play(int row, int volume, int pan, int loop);
int sound_isplaying(int row);
void sound_fade(int row, int volume, int target, float speed);
void sound_stop(int row);
void soundfx(int row);

// SDL's audio callback; also called directly by the tests.
void sound_mix(void *userdata, Uint8 *stream, int len);

// Music groups: 0 menu, 1..3 the eras, -1 any of them at random. Music
// plays only in a window: its draws come from the drawing state.
int randmusic(int group);
int musicbase(int group);
int musicplaying(int group);

// G.711 A-law byte to a 16-bit sample.
int alaw2lin(unsigned char a);
