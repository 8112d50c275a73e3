/*
 * Plays effects and music by mixing a fixed set of channels into 16-bit stereo inside SDL's audio
 * callback. A row of the sample table is loaded into memory or marked for streaming when it is
 * first needed; sound_play then fills a free channel, and sound_mix reads, scales and pans it
 * until it ends, loops or moves on to the next row of its chain. Both threads use the channels, so
 * the functions called by the game touch them under SDL_LockAudio. sound_play does nothing until
 * sound_init has opened the device, and sound_freeall stops every channel before it frees a
 * buffer.
 */
#include "gfx/sound/sound.h"

#include <cstdlib>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/base/rng.h"
#include "core/base/settings.h"

// clang-format off
const samplerec sample[NSAMPLES] = {
    {"rawsound/club.smp", 8, 10000, -1},
    {"rawsound/club.smp", 8, 10000, -1},
    {"rawsound/club.smp", 8, 10000, -1},
    {"rawsound/repulse.smp", 8, 6000, -1},
    {"rawsound/sirrobin.smp", 8, 8000, -1},
    {"rawsound/game_click.sw", 16, 22050, -1},
    {"rawsound/game_highlight.sw", 16, 22050, -1},
    // 7..54: battle sounds
    {"rawsound/club.smp", 8, 11025, -1},
    {"rawsound/sword.smp", 8, 11025, -1},
    {"rawsound/whip.sw", 16, 22050, -1},
    {"rawsound/club.smp", 8, 11025, -1},
    {"rawsound/donk.smp", 8, 11025, -1},
    {"rawsound/spear.smp", 8, 11025, -1},
    {"rawsound/crossb.smp", 8, 11025, -1},
    {"rawsound/pil.smp", 16, 22050, -1},
    {"rawsound/sling.sw", 16, 22050, -1},
    {"rawsound/fire.smp", 8, 11025, -1},
    {"rawsound/quake.smp", 8, 11025, -1},
    {"rawsound/drain.smp", 8, 11025, -1},
    {"rawsound/javelin.smp", 8, 11025, -1},
    {"rawsound/dland.smp", 8, 11025, -1},
    {"rawsound/rapid.smp", 8, 11025, -1},
    {"rawsound/fear.smp", 8, 11025, -1},
    {"rawsound/airduct.smp", 8, 11025, -1},
    {"rawsound/el.smp", 8, 11025, -1},
    {"rawsound/growl.smp", 8, 11025, -1},
    {"rawsound/howl.smp", 8, 11025, -1},
    {"rawsound/thunder.smp", 8, 11025, -1},
    {"rawsound/sag.smp", 8, 11025, -1},
    {"rawsound/godlat.smp", 8, 11025, -1},
    {"rawsound/chyme.smp", 8, 11025, -1},
    {"rawsound/magic.smp", 8, 11025, -1},
    {"rawsound/tortyr.smp", 8, 11025, -1},
    {"rawsound/hit1.smp", 8, 11025, -1},
    {"rawsound/hit2.smp", 8, 11025, -1},
    {"rawsound/hit3.smp", 8, 11025, -1},
    {"rawsound/hit4.smp", 8, 11025, -1},
    {"rawsound/hit5.smp", 8, 11025, -1},
    {"rawsound/club.smp", 8, 11025, -1},
    {"rawsound/snow.smp", 8, 11025, -1},
    {"rawsound/shatter.smp", 8, 11025, -1},
    {"rawsound/trump.smp", 8, 11025, -1},
    {"rawsound/emuller.smp", 8, 11025, -1},
    {"rawsound/skeleton.smp", 8, 11025, -1},
    {"rawsound/harpa.smp", 8, 11025, -1},
    {"rawsound/earth.smp", 8, 11025, -1},
    {"rawsound/blasror.smp", 8, 11025, -1},
    {"rawsound/kor.smp", 8, 11025, -1},
    {"rawsound/elefant.smp", 8, 11025, -1},
    {"rawsound/argele.smp", 8, 11025, -1},
    {"rawsound/vasande.smp", 8, 11025, -1},
    {"rawsound/gris.smp", 8, 11025, -1},
    {"rawsound/air.smp", 8, 11025, -1},
    {"rawsound/muller.smp", 8, 11025, -1},
    {"rawsound/whip.smp", 8, 11025, -1},
    // 55..75: music; a chain loops round, 60, 65 and 70 play once
    {"rawsound/draam1.al", 16, 22050, 56},
    {"rawsound/draam2.al", 16, 22050, 57},
    {"rawsound/draam4.al", 16, 22050, 58},
    {"rawsound/draam5.al", 16, 22050, 59},
    {"rawsound/draam13.al", 16, 22050, 55},
    {"rawsound/draam10.al", 16, 22050, -1},
    {"rawsound/maria2.al", 16, 22050, 62},
    {"rawsound/maria5.al", 16, 22050, 63},
    {"rawsound/maria7.al", 16, 22050, 64},
    {"rawsound/maria8.al", 16, 22050, 61},
    {"rawsound/maria12.al", 16, 22050, -1},
    {"rawsound/fikon4.al", 16, 22050, 67},
    {"rawsound/fikon9.al", 16, 22050, 68},
    {"rawsound/fikon11.al", 16, 22050, 69},
    {"rawsound/fikon67.al", 16, 22050, 66},
    {"rawsound/fikon2.al", 16, 22050, -1},
    {"rawsound/draam13.al", 16, 22050, 72},
    {"rawsound/maria2.al", 16, 22050, 73},
    {"rawsound/fikon11.al", 16, 22050, 74},
    {"rawsound/maria5.al", 16, 22050, 75},
    {"rawsound/draam5.al", 16, 22050, 71},
    // 76..88: creature and impact sounds
    {"rawsound/xxx.sw", 16, 22050, -1},
    {"rawsound/xxx.sw", 16, 22050, -1},
    {"rawsound/lion.sw", 16, 22050, -1},
    {"rawsound/lion2.sw", 16, 22050, -1},
    {"rawsound/f_death.sw", 16, 22050, -1},
    {"rawsound/f_death2.sw", 16, 22050, -1},
    {"rawsound/m_death2.sw", 16, 22050, -1},
    {"rawsound/m_death.sw", 16, 22050, -1},
    {"rawsound/hit_impact.sw", 16, 22050, -1},
    {"rawsound/snake.sw", 16, 22050, -1},
    {"rawsound/iron.sw", 16, 22050, -1},
    {"rawsound/whip.sw", 16, 22050, -1},
    {"rawsound/xxx.sw", 16, 22050, -1},
};
// clang-format on

samplestaterec samplestate[MAXSAMPLEROWS];
// Each entry has to be spelled out: a channel is free only with row -1, and a zeroed one would
// count as playing row 0. The 32 entries must therefore keep up with NSNDCHAN.
sndchanrec sndchan[NSNDCHAN] = {
#define FREECHAN {-1, 0, 0, 0, 0, 0, 128, 0, nullptr, nullptr}
    FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN,
    FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN,
    FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN,
    FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN, FREECHAN,
#undef FREECHAN
};
// Upper bound of the channels in use, -1 with none. sound_play raises it, the mixer lowers it
// again, and scans stop at it.
int sndhighest = -1;

// Volume factor 1..32, atomic because the mixer reads it while sound_mastervol may be setting it
// without the lock.
std::atomic<int> soundmaster{32};
int soundopen = 0;
// Nonzero makes sound_play refuse new sounds; channels already playing go on.
int soundoff = 0;
char sounddir[PATHLEN];

// The decoded value of every A-law byte, built once.
static const struct alawtable {
    short v[256];
    constexpr alawtable() : v()
    {
        for (int i = 0; i < 256; i++) {
            // A-law bytes are stored with every other bit inverted. Undone, bit 7 is the sign (set
            // for positive), bits 4..6 the segment and bits 0..3 the step within it. Byte 0xD5
            // becomes 0x80 and decodes to 8; byte 0xAA becomes 0xFF, giving (0xF0 + 0x108) << 6 =
            // 32256.
            int a = i ^ 0x55;
            int t = (a & 0x0f) << 4;
            int seg = (a & 0x70) >> 4;
            if (seg == 0) {
                t += 8;
            } else {
                t += 0x108;
                t <<= seg - 1;
            }
            v[i] = short((a & 0x80) ? t : -t);
        }
    }
} alaw;

int alaw2lin(unsigned char a) { return alaw.v[a]; }

static bool isalaw(const char *path)
{
    size_t n = strlen(path);
    // The length test keeps the pointer from landing before the start of a short path.
    return n >= 3 && !strcmp(path + n - 3, ".al");
}

// Samples in a stream file of this size.
static int streamlen(const char *path, long size) { return int(isalaw(path) ? size : size / 2); }

static void closestream(sndchanrec &c)
{
    if (c.stream) fclose(c.stream);
    c.stream = nullptr;
}

int sound_init(int system, const char *datapath)
{
    // The audio thread reads the directory while the device is open.
    if (soundopen) return 1;
    strcpyn(sounddir, datapath, sizeof sounddir);
#ifdef _WIN32
    // SDL picks its driver while the audio subsystem starts, so the variable has to be set before
    // SDL_InitSubSystem.
    if (system == 4) putenv(const_cast<char *>("SDL_AUDIODRIVER=dsound"));
    if (system == 5) putenv(const_cast<char *>("SDL_AUDIODRIVER=waveout"));
#endif
    // Elsewhere those two drivers do not exist; SDL's own choice stands.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        printf("SDL_Init audio error\n");
        return 0;
    }
    SDL_AudioSpec want;
    memset(&want, 0, sizeof want);
    want.freq = MIXRATE;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 1024;
    want.callback = sound_mix;
    // With no second spec to fill in, SDL converts to the device's format itself, so sound_mix can
    // rely on 16-bit stereo.
    if (SDL_OpenAudio(&want, nullptr) < 0) {
        printf("SDL_OpenAudio: %s\n", SDL_GetError());
        return 0;
    }
    soundopen = 1;
    // SDL opens the device paused; the callback runs only from here on.
    SDL_PauseAudio(0);
    return 1;
}

void sound_quit()
{
    if (soundopen) {
        dbgprint1("Shutting down SDL sound\n");
        // Closing the device ends the callback, so nothing is mixing when the buffers are freed
        // below.
        SDL_CloseAudio();
        soundopen = 0;
    }
    sound_freeall();
}

// Returns the number of buffers freed; streamed rows own none and are not counted. Every row goes
// back to SMP_NONE, so the next play fetches it anew.
int sound_freeall()
{
    // No channel may go on reading a buffer or a row that is about to go.
    sound_stop(-1);
    int n = 0;
    for (auto &s : samplestate) {
        if (s.data) {
            myfree(s.data);
            n++;
        }
        s = {SMP_NONE, 0, nullptr, 0};
    }
    return n;
}

void sound_mastervol(int percent)
{
    // 100 percent gives 32 and 50 gives 16. Anything below 4 percent rounds down to 0 or less and
    // is raised to 1, so this setting never mutes completely.
    int v = percent * 32 / 100;
    if (v < 1) v = 1;
    if (v > 32) v = 32;
    soundmaster = v;
}

// Reads a whole 8- or 16-bit file into the 16-bit form the mixer plays.
static void loadwhole(int row, const char *path, int size)
{
    const samplerec &r = sample[row];
    unsigned char *buf = static_cast<unsigned char *>(mymalloc(size));
    // From here on size is what readfile returned, not the size the buffer was allocated with.
    size = readfile(path, buf, size);
    if (size <= 0) fatal("cannot load sound file");
    samplestaterec s = {SMP_MEMORY, SMP_PCM16, buf, 0};
    if (isalaw(r.path)) {
        s.kind = SMP_ALAW;
        s.len = size;
    } else {
        unsigned char *data = buf;
        if (size >= 3 && buf[0] == 'R' && buf[1] == 'I' && buf[2] == 'F') {
            if (size < 50) fatal("rif sample to short");
            // Skips the 44 bytes of a plain WAV header. 8-bit WAV samples are unsigned with
            // silence at 128, while the widening below expects signed ones, hence the shift by
            // 128.
            data += 44;
            size -= 44;
            if (r.bits == 8)
                for (int i = 0; i < size; i++) data[i] = (unsigned char)(data[i] - 128);
        }
        if (r.bits == 8) {
            // Low-rate 8-bit samples are doubled by repeating each one, as the mixer does no
            // resampling: 1000 bytes at 11025 Hz become 2000 samples, played at twice that rate.
            // The rate of 16-bit and A-law rows is not looked at.
            int twice = r.rate < 16000 ? 2 : 1;
            short *wide = static_cast<short *>(mymalloc(size * twice * 2));
            if (!wide) fatal("sound_fetch: out of mem");
            // Multiplying by 256 spreads -128..127 over -32768..32512.
            for (int i = 0; i < size; i++)
                for (int k = 0; k < twice; k++) wide[i * twice + k] = short(int(static_cast<signed char>(data[i])) * 256);
            myfree(buf);
            s.data = wide;
            s.len = size * twice;
        } else {
            // The samples move down over the header so that the stored pointer stays the one
            // mymalloc returned, which sound_freeall hands to myfree.
            if (data != buf) memmove(buf, data, size);
            s.len = size / 2;
        }
    }
    // A playing chain may be looking at the next rows' states.
    SDL_LockAudio();
    samplestate[row] = s;
    SDL_UnlockAudio();
}

// Makes a row playable, along with the rows chained after it. A missing or empty file is fatal
// here, unlike a stream that fails to open later.
void sound_fetch(int row)
{
    fatalif(row < 0 || row >= NSAMPLES, "sound_fetch: bad row");
    const samplerec &r = sample[row];
    dbgprint1("Fetch sample %s %dbits\n", r.path, r.bits);
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/%s", sounddir, r.path);
    int size = filesize("%s", path);
    if (size <= 0) fatal("cannot load sound file");

    // Large files are only noted here and read piece by piece while they play. 8-bit files are
    // loaded whole at any size, since readchannel cannot widen them.
    if (size >= STREAMSIZE && r.bits != 8) {
        SDL_LockAudio();
        samplestate[row] = {SMP_STREAM, isalaw(r.path) ? SMP_ALAW : SMP_PCM16, nullptr, streamlen(r.path, size)};
        SDL_UnlockAudio();
    } else {
        loadwhole(row, path, size);
    }
    // The recursion ends even on chains that loop round: this row's state is already set, so when
    // 59 leads back to 55, row 55 is no longer SMP_NONE.
    if (r.next >= 0 && samplestate[r.next].state == SMP_NONE) sound_fetch(r.next);
}

// Starts a row on the lowest free channel and returns the channel number, or -1 if nothing was
// started. Volume 255 is full; pan runs from 0 (left) to 255 (right) and is clamped.
int sound_play(int row, int volume, int pan, int loop)
{
    if (!soundopen || soundoff || volume < 1) return -1;
    // Rows outside the table play nothing (the debug console takes any number).
    if (row < 0 || row >= NSAMPLES) return -1;
    // Done before taking the lock, so that loading a file does not hold up the mixer.
    if (samplestate[row].state == SMP_NONE) sound_fetch(row);

    SDL_LockAudio();
    int c = 0;
    while (c < NSNDCHAN && c <= sndhighest && sndchan[c].row != -1) c++;
    // The search also stops one past sndhighest, which is free by definition; only with all
    // channels busy does it get here.
    if (c == NSNDCHAN) {
        SDL_UnlockAudio();
        return -1;
    }
    sndchanrec &ch = sndchan[c];
    closestream(ch);
    ch.pan = (unsigned char)(pan < 0 ? 0 : pan > 255 ? 255 : pan);
    ch.loop = loop ? 1 : 0;
    ch.pos = 0;
    ch.vol = ch.target = volume / 255.0f;
    // Speed 0 means no fade, which clears whatever fade the channel's previous sound left behind.
    ch.speed = 0;
    ch.data = samplestate[row].data;
    ch.len = samplestate[row].len;
    if (samplestate[row].state == SMP_STREAM) {
        char path[PATHLEN];
        snprintf(path, sizeof path, "%s/%s", sounddir, sample[row].path);
        ch.stream = fopen(path, "rb");
        if (!ch.stream) {
            SDL_UnlockAudio();
            return -1;
        }
    }
    // Set last, so that the early return for a stream that will not open leaves the channel free.
    ch.row = row;
    if (c > sndhighest) sndhighest = c;
    SDL_UnlockAudio();
    return c;
}

// Whether any channel plays the row, or anything at all for -1. A chained channel counts under the
// row it has reached, not the one it was started with.
int sound_isplaying(int row)
{
    int found = 0;
    SDL_LockAudio();
    for (int c = 0; c <= sndhighest && !found; c++)
        if (sndchan[c].row != -1 && (row == -1 || sndchan[c].row == row)) found = 1;
    SDL_UnlockAudio();
    return found;
}

// Sets up a fade on every channel playing the row (-1 for all channels); volume -1 keeps the
// current level as the start. The mixer does the fading, and a negative speed ends the sound once
// the target is reached, even a target above 0.
void sound_fade(int row, int volume, int target, float speed)
{
    SDL_LockAudio();
    for (auto &c : sndchan) {
        if (row != -1 && c.row != row) continue;
        if (volume != -1) c.vol = volume / 255.0f;
        c.target = target / 255.0f;
        c.speed = speed;
    }
    SDL_UnlockAudio();
}

void sound_stop(int row)
{
    SDL_LockAudio();
    for (auto &c : sndchan)
        if (row == -1 || c.row == row) {
            c.row = -1;
            closestream(c);
        }
    // Stopping a single row leaves the bound alone; the mixer trims it at the end of its next
    // pass.
    if (row == -1) sndhighest = -1;
    SDL_UnlockAudio();
}

void soundfx(int row)
{
    if (settings.soundsystem != 0) sound_play(row, 255, 128, 0);
}

// Picks the row to start a music group with, -1 drawing the group too. Groups 1 to 3 are closed
// chains, so the draw only decides which track comes first; the remaining group starts at 71.
int randmusic(int group)
{
    if (group == -1) group = dvrnd(4);
    switch (group) {
    case 1: return 55 + dvrnd(5);
    case 2: return 61 + dvrnd(4);
    case 3: return 66 + dvrnd(4);
    default: return 71;
    }
}

// The group's piece that plays once, outside its looping chain.
int musicbase(int group)
{
    switch (group) {
    case 1: return 60;
    case 2: return 65;
    default: return 70;
    }
}

// Checks the whole range of a group because a chain changes its row as it advances: music started
// at 55 may be at 57 by now. The pieces that play once (60, 65, 70) count only for a group other
// than 0 to 3, which checks 55..70.
int musicplaying(int group)
{
    int lo = 55, hi = 70;
    switch (group) {
    case 1: lo = 55, hi = 59; break;
    case 2: lo = 61, hi = 64; break;
    case 3: lo = 66, hi = 69; break;
    case 0: lo = 71, hi = 75; break;
    }
    for (int r = lo; r <= hi; r++)
        if (sound_isplaying(r)) return 1;
    return 0;
}

// ---- the audio thread ----

static short mixbuf[MAXMIXFRAMES * 2];
// One channel's mono samples, before volume and pan.
static short chanbuf[MAXMIXFRAMES];
static unsigned char rawbuf[MAXMIXFRAMES * 2];

// Reads m samples of the channel into chanbuf; a short read leaves silence.
static void readchannel(sndchanrec &c, int kind, int m)
{
    if (c.stream) {
        int got;
        if (kind == SMP_ALAW) {
            got = int(fread(rawbuf, 1, size_t(m), c.stream));
            for (int i = 0; i < got; i++) chanbuf[i] = short(alaw2lin(rawbuf[i]));
        } else {
            got = int(fread(rawbuf, 2, size_t(m), c.stream));
            memcpy(chanbuf, rawbuf, size_t(got) * 2);
        }
        for (int i = got < 0 ? 0 : got; i < m; i++) chanbuf[i] = 0;
    } else if (!c.data) {
        memset(chanbuf, 0, size_t(m) * 2);
    } else if (kind == SMP_ALAW) {
        // pos counts samples, not bytes; the caller keeps m within len - pos, so the copy stays
        // inside the buffer.
        const unsigned char *d = static_cast<const unsigned char *>(c.data) + c.pos;
        for (int i = 0; i < m; i++) chanbuf[i] = short(alaw2lin(d[i]));
    } else {
        memcpy(chanbuf, static_cast<const short *>(c.data) + c.pos, size_t(m) * 2);
    }
}

static void stopchannel(sndchanrec &c)
{
    c.row = -1;
    closestream(c);
}

// Moves a channel whose row ran out on to the next row of its chain.
static void follow(sndchanrec &c)
{
    int next = sample[c.row].next;
    closestream(c);
    c.pos = 0;
    samplestaterec &s = samplestate[next];
    // A row not in memory is opened as a stream even if it was never fetched, so the audio thread
    // never loads a whole file.
    if (s.state != SMP_MEMORY) {
        char path[PATHLEN];
        snprintf(path, sizeof path, "%s/%s", sounddir, sample[next].path);
        c.stream = fopen(path, "rb");
        if (!c.stream) {
            stopchannel(c);
            return;
        }
        fseek(c.stream, 0, SEEK_END);
        long size = ftell(c.stream);
        fseek(c.stream, 0, SEEK_SET);
        // Records the row as streamed, so a later sound_play finds it ready and does not fetch it.
        if (s.state == SMP_NONE) {
            s.kind = isalaw(sample[next].path) ? SMP_ALAW : SMP_PCM16;
            s.len = streamlen(sample[next].path, size);
            s.state = SMP_STREAM;
        }
        c.data = nullptr;
        c.len = streamlen(sample[next].path, size);
    } else {
        c.data = s.data;
        c.len = s.len;
    }
    // Changed only after the stream has opened, as stopchannel handles the failure.
    c.row = next;
}

static inline short clampadd(short a, int b)
{
    // Added as int and then limited, so that loud sums flatten out instead of wrapping round to
    // the opposite sign.
    int v = a + b;
    if (v > 32766) v = 32766;
    if (v < -32766) v = -32766;
    return short(v);
}

// SDL's callback: adds every active channel into mixbuf and copies the result out. SDL holds the
// audio lock meanwhile, so the channels cannot change under it.
void sound_mix(void *userdata, Uint8 *stream, int len)
{
    // A frame is two 16-bit samples, 4 bytes: 4096 bytes are 1024 frames.
    int n = len / 4;
    if (n > MAXMIXFRAMES) n = MAXMIXFRAMES;
    memset(mixbuf, 0, size_t(n) * 4);
    const int master = soundmaster;

    for (int ci = 0; ci <= sndhighest; ci++) {
        sndchanrec &c = sndchan[ci];
        if (c.row == -1) continue;
        int kind = samplestate[c.row].kind;
        // Near the end of a row fewer than n samples are left. The rest of this buffer gets
        // nothing from the channel, and a loop or chained row starts with the next callback.
        int m = c.len - c.pos;
        if (m > n) m = n;
        if (m < 0) m = 0;
        readchannel(c, kind, m);

        // Taken before the fade step, so the volume is constant within a buffer and the step is
        // heard in the next one.
        int v = int(c.vol * 255);
        if (c.speed != 0) {
            // Scaled by n, so a fade takes the same time whatever the buffer size. At speed 1 a
            // buffer of 1024 frames adds about 0.049, and going from 0 to 1 takes 21 buffers.
            c.vol += n * c.speed * 0.00004750594f;
            if (c.speed > 0 && c.vol >= c.target) {
                c.speed = 0;
            } else if (c.speed < 0 && c.vol <= c.target) {
                // Only marks the channel as ended; this last buffer is still mixed, and the stream
                // is closed after it.
                c.row = -1;
            }
        }

        const int p = c.pan;
        for (int i = 0; i < m; i++) {
            // At full volume a sample of 32767 gives 32767 * 32 * 255 / 256 = 1044448, and
            // dividing by 32 below brings it back to 32639.
            int s = chanbuf[i] * master * v / 256;
            int l, r;
            // The nearer side keeps its full level and the other is scaled down: pan 0 silences
            // the right, 255 the left. At 128 the left gets 127 / 4096 against 1 / 32, almost
            // equal.
            if (p < 128) {
                l = s / 32;
                r = p * s / 4096;
            } else {
                l = (255 - p) * s / 4096;
                r = s / 32;
            }
            mixbuf[2 * i] = clampadd(mixbuf[2 * i], l);
            mixbuf[2 * i + 1] = clampadd(mixbuf[2 * i + 1], r);
        }

        c.pos += m;
        // Tested first because follow and the chain test use c.row as an index, which must not be
        // -1.
        if (c.row == -1) {
            closestream(c);
        } else if (c.pos >= c.len) {
            if (c.loop) {
                c.pos = 0;
                if (c.stream) fseek(c.stream, 0, SEEK_SET);
            } else if (sample[c.row].next >= 0) {
                follow(c);
            } else {
                stopchannel(c);
            }
        }
    }
    while (sndhighest >= 0 && sndchan[sndhighest].row == -1) sndhighest--;
    memcpy(stream, mixbuf, size_t(n) * 4);
}
