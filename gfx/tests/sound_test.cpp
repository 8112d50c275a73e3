// The mixer's arithmetic and its sample loading, driven by calling the
// audio callback directly on a buffer (no device, no audio thread).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "gfx/sound/sound.h"

namespace {

// Checks the mixer by writing small sample files, playing them and comparing the mixed output with
// exact values. The Mixer tests mark the sound as open without a device, so the only callbacks are
// those mix() makes and each result is repeatable. A sound goes from a file under sounddir through
// sound_fetch into samplestate, then through sound_play into a channel of sndchan, which sound_mix
// reads. These tables are global, so tests stop or free what they used. Later tests check the
// music groups, the sample table against the generated data, and a real open and close on SDL's
// dummy driver.
std::string datadir()
{
    std::string b = SOV3_BINARY;
    return b.substr(0, b.rfind('/')) + "/data";
}

// Gives each test its own sample directory and full master volume. Samples load from files the
// test wrote itself, so a name has to be written before the row that uses it is played or fetched.
class Mixer : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char tmpl[] = "/tmp/sov3snd.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(system(("mkdir -p " + dir + "/rawsound").c_str()), 0);
        strcpyn(sounddir, dir.c_str(), sizeof sounddir);
        soundopen = 1;  // as if the device were open: plays, but nobody mixes behind our back
        soundoff = 0;
        soundmaster = 32;
    }
    void TearDown() override
    {
        // Freeing the samples also stops the channels that play them, so the next test begins with
        // an empty channel table. It comes before the directory is removed.
        sound_freeall();
        soundopen = 0;
        system(("rm -rf " + dir).c_str());
    }

    // Replaces a file of the same name; an empty vector leaves a file of length 0. A sample
    // already loaded does not change with it.
    void write(const char *name, const std::vector<unsigned char> &bytes)
    {
        FILE *f = fopen((dir + "/rawsound/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    // Low byte first: -200 is 0xff38 and is written as 38 ff.
    void write16(const char *name, const std::vector<short> &s)
    {
        std::vector<unsigned char> b;
        for (short v : s) {
            b.push_back(v & 0xff);
            b.push_back((v >> 8) & 0xff);
        }
        write(name, b);
    }
    // One callback of n stereo frames; returns left/right interleaved.
    std::vector<short> mix(int n)
    {
        // The filler is not zero, so a frame that the mixer leaves unwritten cannot pass for
        // silence.
        std::vector<short> out(size_t(n) * 2, 12345);
        // The callback's length is in bytes: two channels of two bytes each make 4 a frame.
        sound_mix(nullptr, reinterpret_cast<Uint8 *>(out.data()), n * 4);
        return out;
    }
};

// Row 5 is a 16-bit file, row 0 an 8-bit one at 10000 Hz, row 3 8-bit at 6000 Hz.
constexpr int CLICK = 5, CLUB = 0, REPULSE = 3;

TEST(Alaw, DecodesTheStandardTable)
{
    EXPECT_EQ(alaw2lin(0xd5), 8);
    EXPECT_EQ(alaw2lin(0x55), -8);
    EXPECT_EQ(alaw2lin(0xaa), 32256);
    EXPECT_EQ(alaw2lin(0x2a), -32256);
    // Decoding is monotonic within each sign half once the sign is fixed.
    for (int mag = 1; mag < 128; mag++) {
        // A-law stores a byte with its even bits inverted, hence the XOR with 0x55; 0x80 is the
        // positive sign. Magnitude 0 becomes 0xd5, which decodes to 8, and magnitude 127 becomes
        // 0xaa, which decodes to 32256.
        auto pos = [](int m) { return alaw2lin((unsigned char)((m | 0x80) ^ 0x55)); };
        EXPECT_GT(pos(mag), pos(mag - 1)) << mag;
    }
}

// Full volume gives 255/256 of the sample: 1000 becomes 996. Each side is at full level up to the
// centre and falls towards the far end, so pan 64 gives the right side 64/128, or 498, and pan 128
// gives the left side 127/128, or 988.
TEST_F(Mixer, PanVolumeAndMasterGiveTheExpectedLevels)
{
    struct {
        short sample;
        int pan, percent, left, right;
    } cases[] = {
        {1000, 128, 100, 988, 996},   // centre: 127/4096 on the left, 1/32 on the right
        {1000, 0, 100, 996, 0},
        {1000, 255, 100, 0, 996},
        {1000, 64, 100, 996, 498},
        {1000, 128, 50, 494, 498},
        {1000, 128, 0, 30, 31},       // 0 % still plays at 1/32 of full scale
        {-1000, 128, 100, -988, -996},  // truncation towards zero
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sample << " pan " << c.pan << " " << c.percent << "%");
        // Drops the sample of the previous case; otherwise the loaded data would be played again
        // and the new file not read. It also empties channel 0, which the play below expects to
        // get.
        sound_freeall();
        write16("game_click.sw", {c.sample, c.sample, c.sample});
        sound_mastervol(c.percent);
        ASSERT_EQ(sound_play(CLICK, 255, c.pan, 0), 0);
        std::vector<short> out = mix(4);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
        // The output holds left and right in turn, so index 4 is the left side of the third and
        // last sample.
        EXPECT_EQ(out[4], c.left);
        EXPECT_EQ(out[6], 0) << "past the sample's end the frame is silent";
        EXPECT_EQ(out[7], 0);
    }
}

TEST_F(Mixer, MasterVolumeIsClampedToOneThroughThirtyTwo)
{
    // The master is the percentage of 32, rounded down and then held between 1 and 32: 3 % is 0.96
    // and becomes 1, 50 % is 16, and 250 % would be 80 and becomes 32.
    struct {
        int percent, master;
    } cases[] = {{-10, 1}, {0, 1}, {3, 1}, {4, 1}, {50, 16}, {100, 32}, {250, 32}};
    for (const auto &c : cases) {
        sound_mastervol(c.percent);
        EXPECT_EQ(soundmaster.load(), c.master) << c.percent;
    }
}

TEST_F(Mixer, SumsOfChannelsAreClamped)
{
    write16("game_click.sw", {32767, -32768});
    ASSERT_EQ(sound_play(CLICK, 255, 0, 0), 0);
    std::vector<short> one = mix(2);
    EXPECT_EQ(one[0], 32639);  // one channel fits
    // Frees channel 0, so the two sounds below start together on channels 0 and 1.
    sound_stop(-1);
    ASSERT_EQ(sound_play(CLICK, 255, 0, 0), 0);
    ASSERT_EQ(sound_play(CLICK, 255, 0, 0), 1);
    std::vector<short> two = mix(2);
    // Twice 32639 is 65278, over the upper limit of 32766. The second frame is held at -32766 in
    // the same way.
    EXPECT_EQ(two[0], 32766);
    EXPECT_EQ(two[2], -32766);
    EXPECT_EQ(two[1], 0);
}

TEST_F(Mixer, EightBitSamplesAreWidenedAndDoubledBelow16000Hz)
{
    // A byte is multiplied by 256, so 10 becomes 2560 and -20 becomes -5120. This row's 10000 Hz
    // is below 16000, so each value is stored twice and three bytes make a length of 6.
    write("club.smp", {10, (unsigned char)-20, 127});
    sound_fetch(CLUB);
    const samplestaterec &s = samplestate[CLUB];
    ASSERT_EQ(s.state, SMP_MEMORY);
    ASSERT_EQ(s.kind, SMP_PCM16);
    ASSERT_EQ(s.len, 6);
    const short *d = static_cast<const short *>(s.data);
    std::vector<short> got(d, d + 6);
    EXPECT_EQ(got, (std::vector<short>{2560, 2560, -5120, -5120, 32512, 32512}));

    // Played at the device rate: every byte lasts two frames.
    ASSERT_EQ(sound_play(CLUB, 255, 255, 0), 0);
    std::vector<short> out = mix(6);
    EXPECT_EQ(out[1], out[3]);
    EXPECT_EQ(out[5], out[7]);
    EXPECT_NE(out[1], out[5]);
}

TEST_F(Mixer, RiffHeadersAreSkippedAndEightBitRiffIsMadeSigned)
{
    std::vector<unsigned char> wav = {'R', 'I', 'F', 'F'};
    wav.resize(44, 0);
    std::vector<unsigned char> w16 = wav;
    for (short v : {100, -200, 300}) {
        w16.push_back(v & 0xff);
        w16.push_back((v >> 8) & 0xff);
    }
    // The header is 44 bytes and three samples add 6; the extra zero sample brings the file to 52
    // bytes and the length to 4.
    w16.resize(44 + 8, 0);  // at least 50 bytes; one more sample of 0
    write("game_click.sw", w16);
    sound_fetch(CLICK);
    ASSERT_EQ(samplestate[CLICK].len, 4);
    EXPECT_EQ(static_cast<const short *>(samplestate[CLICK].data)[0], 100);
    EXPECT_EQ(static_cast<const short *>(samplestate[CLICK].data)[1], -200);

    std::vector<unsigned char> w8 = wav;
    // Eight-bit RIFF data is unsigned around 128, so 138 stands for 10 and is widened to 2560. Six
    // bytes bring the file to exactly 50, the least accepted, and are doubled to 12 samples.
    for (int i = 0; i < 6; i++) w8.push_back((unsigned char)(128 + 10));
    write("repulse.smp", w8);
    sound_fetch(REPULSE);
    ASSERT_EQ(samplestate[REPULSE].len, 12);
    EXPECT_EQ(static_cast<const short *>(samplestate[REPULSE].data)[0], 2560);
}

TEST_F(Mixer, BadSampleFilesEndTheProgram)
{
    // Each check runs in a child process, so the failed load leaves this process as it was. The
    // first one needs the file to be absent and so comes before any write.
    EXPECT_EXIT(sound_fetch(CLICK), testing::ExitedWithCode(1), "cannot load sound file");
    write("game_click.sw", {});
    EXPECT_EXIT(sound_fetch(CLICK), testing::ExitedWithCode(1), "cannot load sound file");
    std::vector<unsigned char> shortriff = {'R', 'I', 'F', 'F'};
    // One byte under the minimum of 50 for a file with a RIFF header.
    shortriff.resize(49, 0);
    write("game_click.sw", shortriff);
    EXPECT_EXIT(sound_fetch(CLICK), testing::ExitedWithCode(1), "rif sample to short");
}

TEST_F(Mixer, ChannelTableFillsAndStopAllFreesIt)
{
    write16("game_click.sw", {1, 2, 3});
    // The sounds loop and no callback runs, so no channel can end while the table fills. The
    // channel number is the return value.
    for (int i = 0; i < NSNDCHAN; i++) ASSERT_EQ(sound_play(CLICK, 255, 128, 1), i);
    EXPECT_EQ(sound_play(CLICK, 255, 128, 1), -1) << "the 33rd sound has no channel";
    EXPECT_EQ(sndhighest, NSNDCHAN - 1);
    EXPECT_EQ(sound_isplaying(CLICK), 1);
    EXPECT_EQ(sound_isplaying(6), 0);
    // -1 asks about any sound at all, as in sound_stop.
    EXPECT_EQ(sound_isplaying(-1), 1);

    sound_stop(-1);
    EXPECT_EQ(sndhighest, -1);
    EXPECT_EQ(sound_isplaying(-1), 0);
    EXPECT_EQ(sound_play(CLICK, 255, 128, 0), 0) << "channel 0 is reused";

    // A freed channel below the highest is taken first.
    ASSERT_EQ(sound_play(CLICK, 255, 128, 1), 1);
    ASSERT_EQ(sound_play(CLICK, 255, 128, 1), 2);
    // Frees the middle channel by hand, with channel 2 still in use above it; the next sound has
    // to fill the gap, not go to channel 3.
    sndchan[1].row = -1;
    EXPECT_EQ(sound_play(CLICK, 255, 128, 1), 1);
}

TEST_F(Mixer, PlayRefusesWhenClosedMutedSilentOrOutOfTable)
{
    write16("game_click.sw", {1, 2, 3});
    EXPECT_EQ(sound_play(CLICK, 0, 128, 0), -1);
    EXPECT_EQ(sound_play(NSAMPLES, 255, 128, 0), -1);
    EXPECT_EQ(sound_play(-1, 255, 128, 0), -1);
    soundoff = 1;
    EXPECT_EQ(sound_play(CLICK, 255, 128, 0), -1);
    soundoff = 0;
    soundopen = 0;
    EXPECT_EQ(sound_play(CLICK, 255, 128, 0), -1);
    soundopen = 1;
    // The lowest volume that plays. That it gets channel 0 also shows that the refused calls above
    // took none.
    EXPECT_EQ(sound_play(CLICK, 1, 128, 0), 0);
}

TEST_F(Mixer, EndOfSampleLoopsOrFreesTheChannel)
{
    write16("game_click.sw", {1000, 2000, 3000});
    ASSERT_EQ(sound_play(CLICK, 255, 255, 1), 0);
    ASSERT_EQ(sound_play(CLICK, 255, 0, 0), 1);
    // Four frames are asked for from three samples. The looping channel does not wrap inside the
    // callback: the last frame stays silent and the sound starts over in the next one.
    std::vector<short> a = mix(4);
    EXPECT_EQ(a[1], 996);  // channel 0 on the right
    EXPECT_EQ(a[0], 996);  // channel 1 on the left
    EXPECT_EQ(a[7], 0);
    EXPECT_EQ(sndchan[1].row, -1) << "the one-shot channel ended";
    EXPECT_EQ(sndchan[0].row, CLICK);
    EXPECT_EQ(sndchan[0].pos, 0) << "the looping one starts over";
    std::vector<short> b = mix(2);
    EXPECT_EQ(b[1], 996);
    EXPECT_EQ(b[3], 1992);
    EXPECT_EQ(b[0], 0);
    sound_stop(CLICK);
    mix(1);
    EXPECT_EQ(sndhighest, -1);
}

TEST_F(Mixer, FadeUpEndsAtTheTargetWithoutClamping)
{
    // A short loop: the step goes by the frames asked for, not the samples left.
    write16("game_click.sw", std::vector<short>(100, 1000));
    // Looping keeps the channel alive, so only the fade can bring a change here.
    ASSERT_EQ(sound_play(CLICK, 255, 128, 1), 0);
    sound_fade(CLICK, 1, 255, 10.0f);
    EXPECT_FLOAT_EQ(sndchan[0].vol, 1 / 255.0f);
    int calls = 0;
    // The speed goes to 0 when the fade is done. The limit of 100 calls keeps a fade that does not
    // finish from hanging the test.
    while (sndchan[0].speed != 0 && calls < 100) {
        mix(1024);
        calls++;
    }
    EXPECT_EQ(calls, 3);
    EXPECT_GE(sndchan[0].vol, 1.0f);
    EXPECT_GT(sndchan[0].vol, 1.01f) << "passing the target is kept";
    EXPECT_EQ(sndchan[0].row, CLICK);
}

TEST_F(Mixer, FadeOutOfAllSoundStopsTheChannelsInAboutASecondAndAThird)
{
    write16("game_click.sw", std::vector<short>(3000, 1000));
    ASSERT_EQ(sound_play(CLICK, 255, 255, 1), 0);
    ASSERT_EQ(sound_play(CLICK, 255, 255, 1), 1);
    // The row -1 takes in every channel, and the start value -1 keeps the volume each one has. At
    // 0.75 a second, full volume needs 1 / 0.75 = 1.33 seconds to reach 0.
    sound_fade(-1, -1, 0, -0.75f);
    std::vector<short> first = mix(1024);
    EXPECT_EQ(first[1], 2 * 996) << "the volume before the step is the one mixed";
    // Counts the callback already made above, so that the time covers the whole fade.
    int frames = 1024;
    while (sound_isplaying(-1) && frames < 10 * MIXRATE) {
        mix(1024);
        frames += 1024;
    }
    double seconds = double(frames) / MIXRATE;
    EXPECT_GT(seconds, 1.2);
    EXPECT_LT(seconds, 1.4);
    EXPECT_EQ(sndhighest, -1);
}

TEST_F(Mixer, MusicChainsPlayOnAndLoopRoundButSingleTracksEnd)
{
    // Rows 61..64 chain round; each file holds one distinct A-law byte.
    const char *chain[] = {"maria2.al", "maria5.al", "maria7.al", "maria8.al"};
    const unsigned char code[] = {0xaa, 0xd5, 0x2a, 0x55};
    // A different byte and length for each file, so both the level and the moment of the change
    // show which row is playing.
    for (int i = 0; i < 4; i++) write(chain[i], std::vector<unsigned char>(100 + i, code[i]));
    write("maria12.al", std::vector<unsigned char>(50, 0xaa));

    ASSERT_EQ(sound_play(61, 255, 255, 0), 0);
    for (int r = 61; r <= 64; r++) EXPECT_EQ(samplestate[r].state, SMP_MEMORY) << "the whole chain is prepared";
    // Nine steps go round the four rows twice and begin a third round. Each mix asks for exactly
    // the file's length, so the next row has taken over when the following step looks. The play
    // call did not ask for looping; the chain alone keeps it going.
    for (int step = 0; step < 9; step++) {
        int i = step % 4;
        SCOPED_TRACE(step);
        ASSERT_EQ(sndchan[0].row, 61 + i);
        std::vector<short> out = mix(100 + i);
        EXPECT_EQ(out[1], alaw2lin(code[i]) * 32 * 255 / 256 / 32);
    }
    EXPECT_EQ(musicplaying(2), 1);

    sound_stop(-1);
    // Row 65 has no next row, so its channel ends with its 50 bytes.
    ASSERT_EQ(sound_play(65, 255, 128, 0), 0);
    mix(50);
    EXPECT_EQ(sound_isplaying(-1), 0);
}

TEST_F(Mixer, LargeFilesAreStreamedAndChainsOpenTheirStreams)
{
    // Row 60 alone; row 55 is small and hands over to row 56, which is large.
    std::vector<unsigned char> big(STREAMSIZE, 0xaa);
    big[0] = 0xd5;
    write("draam10.al", big);
    // Playing row 55 prepares its whole chain, so the files of the other rows must exist too.
    for (const char *n : {"draam1.al", "draam4.al", "draam5.al", "draam13.al"})
        write(n, std::vector<unsigned char>(10, 0x55));
    write("draam2.al", big);

    sound_fetch(60);
    EXPECT_EQ(samplestate[60].state, SMP_STREAM);
    EXPECT_EQ(samplestate[60].len, STREAMSIZE);
    EXPECT_EQ(samplestate[60].data, nullptr);
    ASSERT_EQ(sound_play(60, 255, 255, 1), 0);
    std::vector<short> out = mix(4);
    EXPECT_EQ(out[1], 8 * 32 * 255 / 256 / 32);
    EXPECT_EQ(out[3], 32130);
    // Looping rewinds the stream.
    sndchan[0].pos = STREAMSIZE - 2;
    // The position and the stream have to move together: the mixer reads from the stream, while
    // the position tells it when the sample ends.
    fseek(sndchan[0].stream, STREAMSIZE - 2, SEEK_SET);
    mix(4);
    EXPECT_EQ(sndchan[0].pos, 0);
    out = mix(1);
    EXPECT_EQ(out[1], 8 * 32 * 255 / 256 / 32);
    sound_stop(-1);

    ASSERT_EQ(sound_play(55, 255, 255, 0), 0);
    EXPECT_EQ(samplestate[56].state, SMP_STREAM);
    // Uses up the 10 bytes of row 55, so the same channel goes on to row 56 and opens a stream of
    // its own for it.
    mix(10);
    ASSERT_EQ(sndchan[0].row, 56);
    ASSERT_NE(sndchan[0].stream, nullptr);
    EXPECT_EQ(sndchan[0].len, STREAMSIZE);
    out = mix(2);
    EXPECT_EQ(out[1], 8 * 32 * 255 / 256 / 32);
    EXPECT_EQ(out[3], 32130);
}

TEST_F(Mixer, SixteenBitStreamsAndAMissingNextFileEndOnlyTheChannel)
{
    std::vector<short> big(STREAMSIZE / 2, 1000);
    write16("xxx.sw", big);
    sound_fetch(76);
    EXPECT_EQ(samplestate[76].state, SMP_STREAM);
    // The length counts samples, not bytes, so a 16-bit file of STREAMSIZE bytes has half as many.
    EXPECT_EQ(samplestate[76].len, STREAMSIZE / 2);
    ASSERT_EQ(sound_play(76, 255, 255, 0), 0);
    EXPECT_EQ(mix(2)[1], 996);
    sound_stop(-1);

    // The next row streams from a file that has gone since it was fetched.
    write("maria2.al", std::vector<unsigned char>(10, 0xaa));
    write("maria5.al", std::vector<unsigned char>(STREAMSIZE, 0xaa));
    write("maria7.al", std::vector<unsigned char>(10, 0xaa));
    write("maria8.al", std::vector<unsigned char>(10, 0xaa));
    ASSERT_EQ(sound_play(61, 255, 128, 0), 0);
    // The fetch has only noted that this row streams; the file is opened when the row takes over.
    // It fails there, and the channel ends where a failed fetch would end the program.
    unlink((dir + "/rawsound/maria5.al").c_str());
    mix(10);
    EXPECT_EQ(sndchan[0].row, -1);
    EXPECT_EQ(sndhighest, -1);
}

TEST_F(Mixer, FreeingSamplesStopsWhatPlaysThem)
{
    write16("game_click.sw", {1, 2, 3});
    write16("game_highlight.sw", {1, 2, 3});
    sound_play(CLICK, 255, 128, 1);
    sound_play(6, 255, 128, 1);
    // The return value counts the samples freed, one for each of the two rows loaded.
    EXPECT_EQ(sound_freeall(), 2);
    EXPECT_EQ(sound_isplaying(-1), 0);
    EXPECT_EQ(samplestate[CLICK].state, SMP_NONE);
    EXPECT_EQ(samplestate[CLICK].data, nullptr);
    mix(4);  // nothing left to read
}

TEST(Music, GroupsNameTheirRows)
{
    // The rows are drawn at random, so each group is tried many times to catch one outside its
    // range.
    for (int i = 0; i < 200; i++) {
        int r = randmusic(1);
        EXPECT_TRUE(r >= 55 && r <= 59) << r;
        r = randmusic(2);
        EXPECT_TRUE(r >= 61 && r <= 64) << r;
        r = randmusic(3);
        EXPECT_TRUE(r >= 66 && r <= 69) << r;
        r = randmusic(-1);
        EXPECT_TRUE((r >= 55 && r <= 59) || (r >= 61 && r <= 64) || (r >= 66 && r <= 69) || r == 71) << r;
    }
    EXPECT_EQ(randmusic(0), 71);
    EXPECT_EQ(randmusic(9), 71);
    // Rows 60, 65 and 70 are the single tracks, which have no next row.
    EXPECT_EQ(musicbase(1), 60);
    EXPECT_EQ(musicbase(2), 65);
    EXPECT_EQ(musicbase(0), 70);
    EXPECT_EQ(musicbase(3), 70);
}

TEST(Music, PlayingGroupIsFoundByItsRows)
{
    sound_stop(-1);
    // Sets the channel by hand, with no sample behind it, as only its row is looked at. The
    // highest channel in use has to be set with it, or the table would count as empty.
    sndchan[0].row = 57;
    sndhighest = 0;
    EXPECT_EQ(musicplaying(1), 1);
    EXPECT_EQ(musicplaying(2), 0);
    EXPECT_EQ(musicplaying(0), 0);
    EXPECT_EQ(musicplaying(7), 1);  // any other group: rows 55..70
    sndchan[0].row = 73;
    EXPECT_EQ(musicplaying(0), 1);
    EXPECT_EQ(musicplaying(7), 0);
    sound_stop(-1);
}

TEST(SampleTable, ChainsAndFormatsAreConsistent)
{
    for (int r = 0; r < NSAMPLES; r++) {
        const samplerec &s = sample[r];
        EXPECT_TRUE(s.bits == 8 || s.bits == 16) << r;
        if (s.next >= 0) {
            // Checked before the value is used as an index below. A chain such as 61, 62, 63, 64
            // returns to 61; the step limit ends a walk that circles without meeting its start.
            ASSERT_LT(s.next, NSAMPLES) << r;
            // Following the chain comes back to where it started.
            int at = s.next, steps = 0;
            while (at != r && steps < NSAMPLES) at = sample[at].next, steps++;
            EXPECT_EQ(at, r) << r;
        }
    }
    for (int r : {60, 65, 70}) EXPECT_EQ(sample[r].next, -1);
}

// Every file the table names exists in the generated data and loads.
TEST(SampleTable, GeneratedDataLoadsForEveryRow)
{
    // Points the loader at the generated data beside the program, in place of a directory written
    // by a test.
    strcpyn(sounddir, datadir().c_str(), sizeof sounddir);
    for (int r = 0; r < NSAMPLES; r++) {
        if (samplestate[r].state == SMP_NONE) sound_fetch(r);
        EXPECT_NE(samplestate[r].state, SMP_NONE) << sample[r].path;
        EXPECT_GT(samplestate[r].len, 0) << sample[r].path;
    }
    for (int r : {60, 65, 70}) EXPECT_EQ(samplestate[r].state, SMP_STREAM) << "single tracks are long enough to stream";
    sound_freeall();
}

TEST(Device, OpensPlaysAndClosesOnTheDummyDriver)
{
    // The last argument 0 keeps a driver that is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(sound_init(1, datadir().c_str()), 1);
    EXPECT_EQ(soundopen, 1);
    EXPECT_GE(sound_play(5, 255, 128, 0), 0);
    EXPECT_GE(sound_play(71, 255, 128, 0), 0);
    // Gives the audio thread time to run the callback on both sounds, which the other tests do not
    // cover.
    SDL_Delay(150);
    // The exit routine shuts SDL down before it closes the sound.
    SDL_Quit();
    // Has to work with SDL already shut down, and still frees the samples.
    sound_quit();
    EXPECT_EQ(soundopen, 0);
    EXPECT_EQ(samplestate[5].state, SMP_NONE);
}

TEST(Device, DriversOfAnotherPlatformAreIgnored)
{
    // Overwrites the variable this time, because the check below compares it with this exact
    // value: the driver number 4 must leave it unchanged and the device must still open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(sound_init(4, datadir().c_str()), 1);
    EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "dummy");
    sound_quit();
    SDL_Quit();
}

}  // namespace
