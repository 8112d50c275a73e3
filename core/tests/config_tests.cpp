/*
 * Drives writeconfig and readconfig against a scratch directory and checks both the exact bytes of
 * the file and the values that come back. The fixture points the global confpath and modpath at
 * that directory, and the tests work on the globals settings, enabledmods and hem that the two
 * functions share. The usual path is to set values, write, reset the globals and read, so that a
 * value seen afterwards can be traced to the file. Other tests patch or cut the bytes between the
 * write and the read. Settings and enabled mods are reset by separate calls.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "core/base/binio.h"
#include "core/base/config.h"
#include "core/base/modlist.h"
#include "core/base/paths.h"
#include "core/base/settings.h"

using bytes = std::vector<unsigned char>;

// A scratch configuration directory with a mod directory inside.
struct Config : ::testing::Test {
    // mkdtemp replaces the six X characters in place, so this has to be a writable array that ends
    // with them.
    char dir[64] = "/tmp/sov3confXXXXXX";
    char oldconf[PATHLEN], oldmods[PATHLEN];
    std::string file;
    void SetUp() override
    {
        ASSERT_TRUE(mkdtemp(dir));
        // The old paths are saved before they are overwritten, as they are global and TearDown
        // puts them back for the tests that follow.
        strcpyn(oldconf, confpath, PATHLEN);
        strcpyn(oldmods, modpath, PATHLEN);
        strcpyn(confpath, dir, PATHLEN);
        snprintf(modpath, PATHLEN, "%s/mods", dir);
        mkdir(modpath, 0700);
        file = std::string(dir) + "/sov3config";
        defaultsettings();
        clearenabledmods();
    }
    void TearDown() override
    {
        std::string clean = std::string("rm -rf ") + dir;
        EXPECT_EQ(system(clean.c_str()), 0);
        strcpyn(confpath, oldconf, PATHLEN);
        strcpyn(modpath, oldmods, PATHLEN);
        defaultsettings();
        clearenabledmods();
    }
    void addmodfile(const char *name)
    {
        FILE *f = fopen((std::string(modpath) + "/" + name).c_str(), "w");
        ASSERT_TRUE(f);
        fputs("#modname \"m\"\n", f);
        fclose(f);
    }
    // A missing file gives an empty result, the same as an empty file; exists() tells the two
    // apart.
    bytes contents()
    {
        bytes b;
        FILE *f = fopen(file.c_str(), "rb");
        if (!f) return b;
        int c;
        while ((c = fgetc(f)) != EOF) b.push_back(uint8_t(c));
        fclose(f);
        return b;
    }
    void put(const bytes &b)
    {
        FILE *f = fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }
    bool exists()
    {
        struct stat st;
        return stat(file.c_str(), &st) == 0;
    }
};

static void le32(bytes &b, int v)
{
    // The value is made unsigned before shifting, so a negative number gives its two's complement
    // bytes, lowest first: -1 becomes FF FF FF FF and 1280 becomes 00 05 00 00.
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

static void masked(bytes &b, const char *s)
{
    for (; *s; s++) b.push_back(uint8_t(*s) ^ STRMASK);
    // The terminating zero is masked too, and 0 ^ STRMASK is STRMASK itself.
    b.push_back(STRMASK);
}

TEST_F(Config, FieldsAreWrittenInTheirOrder)
{
    settingsrec &s = settings;
    s.fade = 0;
    s.soundsystem = 4;
    s.animbg = 0;
    s.filtering = 3;
    s.fullscreen = 0;
    s.fsw = 1280;
    s.fsh = 1024;
    s.mainmusic = 0;
    s.battlemusic = 7;
    s.reserved = 12345;
    s.guiopacity = 60;
    s.battledetail = 12;
    s.lights = 0;
    s.grass = -1;
    s.renderpath = 0;
    s.treequal = 5;
    s.mapiconscale = 1.25f;
    s.wheelzoom = 0;
    s.edgescroll = 0;
    enablemod("a.sm");
    enablemod("bb.sm");
    writeconfig();

    bytes want;
    // Fourteen integers come first: the version 240, the twelve fields from fade to battledetail
    // and the number of enabled mods, here 2. They take 56 bytes, which is where the mod names
    // start.
    for (int v : {240, 0, 4, 0, 3, 0, 1280, 1024, 0, 7, 12345, 60, 12, 2}) le32(want, v);
    masked(want, "a.sm");
    masked(want, "bb.sm");
    for (int v : {0, -1, 0, 5}) le32(want, v);
    // 1.25 * 65536 is 81920, or 0x14000, stored lowest byte first and filled up with zeros to six
    // bytes.
    for (int v : {0x00, 0x40, 1, 0, 0, 0}) want.push_back(uint8_t(v));  // 1.25 as 16.16
    le32(want, 0);
    le32(want, 0);
    EXPECT_EQ(contents(), want);
    EXPECT_EQ(want.size(), 97u);
}

TEST_F(Config, DefaultFileHasItsLengthAndReadsBackAsTheDefaults)
{
    writeconfig();
    // The 97 bytes of the test above less the 11 that its two mod names take with their ends.
    EXPECT_EQ(contents().size(), 86u);

    settings.fade = 0;
    settings.fsw = 2000;
    settings.mapiconscale = 0.7f;
    readconfig();
    settingsrec fresh{};
    EXPECT_EQ(0, memcmp(&settings, &fresh, sizeof fresh));
    // hem is the index of the last enabled mod, so -1 means none and 1 means two.
    EXPECT_EQ(hem, -1);
}

TEST_F(Config, RoundTripKeepsOnlyTheFileSettings)
{
    // The mod files have to exist, since reading drops an enabled mod whose file is missing.
    addmodfile("a.sm");
    addmodfile("b.sm");
    settings.soundsystem = 5;
    settings.fsw = 1600;
    settings.fsh = 900;
    settings.guiopacity = 30;
    settings.battledetail = 16;
    settings.reserved = -7;
    settings.grass = 0;
    settings.renderpath = -1;
    settings.treequal = 1;
    settings.mapiconscale = 0.75f;
    settings.edgescroll = 0;
    // Command-line settings are not kept.
    settings.winw = 640;
    settings.musicvol = 0;
    settings.texqual = 5;
    enablemod("b.sm");
    enablemod("a.sm");
    writeconfig();
    settingsrec written = settings;

    defaultsettings();
    clearenabledmods();
    readconfig();
    const settingsrec &s = settings;
    EXPECT_EQ(s.soundsystem, 5);
    EXPECT_EQ(s.fsw, 1600);
    EXPECT_EQ(s.fsh, 900);
    EXPECT_EQ(s.guiopacity, 30);
    EXPECT_EQ(s.battledetail, 16);
    EXPECT_EQ(s.reserved, -7);
    EXPECT_EQ(s.grass, 0);
    EXPECT_EQ(s.renderpath, -1);
    EXPECT_EQ(s.treequal, 1);
    EXPECT_FLOAT_EQ(s.mapiconscale, 0.75f);
    EXPECT_EQ(s.edgescroll, 0);
    EXPECT_EQ(s.wheelzoom, written.wheelzoom);
    EXPECT_EQ(s.winw, 1024);
    EXPECT_EQ(s.musicvol, 255);
    EXPECT_EQ(s.texqual, 3);
    ASSERT_EQ(hem, 1);
    EXPECT_STREQ(enabledmods[0], "b.sm");
    EXPECT_STREQ(enabledmods[1], "a.sm");
}

struct repaircase {
    int fsw, fsh, treequal;
    float scale;
    int wantfsw, wantfsh, wanttree;
    float wantscale;
};

TEST_F(Config, OutOfRangeValuesAreRepairedOnReading)
{
    // The cases stand on both sides of the limits: a width under 640 becomes 640 and a height
    // under 400 becomes 400, a treequal outside 1..5 becomes 3, and a scale outside 0.5..1.5
    // becomes -1. The limits 0.5 and 1.5 are exact in 16.16 (32768 and 98304), so rounding cannot
    // push them out of range.
    static const repaircase cases[] = {
        {320, 200, 3, 1.0f, 640, 400, 3, 1.0f},
        {640, 400, 3, 1.0f, 640, 400, 3, 1.0f},
        {641, 401, 3, 1.0f, 641, 401, 3, 1.0f},
        {800, 600, 0, 1.0f, 800, 600, 3, 1.0f},
        {800, 600, 6, 1.0f, 800, 600, 3, 1.0f},
        {800, 600, 5, 1.0f, 800, 600, 5, 1.0f},
        {800, 600, 1, 2.0f, 800, 600, 1, -1.0f},
        {800, 600, 3, 0.4f, 800, 600, 3, -1.0f},
        {800, 600, 3, 0.5f, 800, 600, 3, 0.5f},
        {800, 600, 3, 1.5f, 800, 600, 3, 1.5f},
        {800, 600, 3, -1.0f, 800, 600, 3, -1.0f},
    };
    for (const repaircase &c : cases) {
        defaultsettings();
        settings.fsw = c.fsw;
        settings.fsh = c.fsh;
        settings.treequal = c.treequal;
        settings.mapiconscale = c.scale;
        writeconfig();
        defaultsettings();
        readconfig();
        EXPECT_EQ(settings.fsw, c.wantfsw) << c.fsw;
        EXPECT_EQ(settings.fsh, c.wantfsh) << c.fsh;
        EXPECT_EQ(settings.treequal, c.wanttree) << c.treequal;
        EXPECT_FLOAT_EQ(settings.mapiconscale, c.wantscale) << c.scale;
    }
}

TEST_F(Config, FileOfAnotherVersionIsReplacedByTheDefaults)
{
    settings.fade = 0;
    settings.fsw = 1920;
    writeconfig();
    bytes b = contents();
    b[0] = 239;  // the version's low byte
    put(b);
    defaultsettings();
    readconfig();
    EXPECT_FALSE(exists());
    EXPECT_EQ(settings.fade, 1);
    EXPECT_EQ(settings.fsw, 1024);

    put({});  // an empty file reads as version 0
    readconfig();
    EXPECT_FALSE(exists());

    // No file: nothing changes.
    settings.fade = 0;
    readconfig();
    EXPECT_EQ(settings.fade, 0);
}

TEST_F(Config, ModWhoseFileIsGoneIsSkipped)
{
    addmodfile("a.sm");
    addmodfile("c.sm");
    for (const char *m : {"a.sm", "gone.sm", "c.sm"}) enablemod(m);
    writeconfig();
    clearenabledmods();
    readconfig();
    // The file lists three names. The missing one leaves no gap, so c.sm moves up to index 1.
    ASSERT_EQ(hem, 1);
    EXPECT_STREQ(enabledmods[0], "a.sm");
    EXPECT_STREQ(enabledmods[1], "c.sm");
}

TEST_F(Config, FileCutAfterTheModNamesReadsZeros)
{
    addmodfile("a.sm");
    enablemod("a.sm");
    writeconfig();
    bytes b = contents();
    // Keeps the fourteen integers and the five bytes of "a.sm" with its end; the fields behind it
    // are gone and read as zero. A treequal of 0 is out of range and becomes 3.
    b.resize(14 * 4 + 5);
    put(b);
    defaultsettings();
    clearenabledmods();
    readconfig();
    EXPECT_EQ(hem, 0);
    EXPECT_EQ(settings.lights, 0);
    EXPECT_EQ(settings.grass, 0);
    EXPECT_EQ(settings.renderpath, 0);
    EXPECT_EQ(settings.treequal, 3);
    EXPECT_FLOAT_EQ(settings.mapiconscale, -1.0f);  // 0 is below the range
    EXPECT_EQ(settings.edgescroll, 0);
}

TEST_F(Config, FileCutInsideAModNameEndsTheRun)
{
    enablemod("abcdef.sm");
    writeconfig();
    bytes b = contents();
    b.resize(14 * 4 + 3);
    put(b);
    EXPECT_EXIT(readconfig(), ::testing::ExitedWithCode(1), "get_string: string too long");
}

TEST_F(Config, DamagedModCountLeavesTheSettingsAlone)
{
    for (int count : {101, -1, 2000000000}) {
        settings.fade = 0;
        writeconfig();
        bytes b = contents();
        bytes n;
        le32(n, count);
        // The mod count is the fourteenth integer, at byte 52.
        std::copy(n.begin(), n.end(), b.begin() + 13 * 4);
        put(b);
        defaultsettings();
        // A mod enabled beforehand shows that the refused file leaves the mod list alone too: hem
        // stays 0.
        enablemod("kept.sm");
        readconfig();
        EXPECT_FALSE(exists()) << count;
        EXPECT_EQ(settings.fade, 1) << count;
        EXPECT_EQ(hem, 0) << count;
        clearenabledmods();
    }
}

TEST_F(Config, FailuresToWriteAreFatal)
{
    snprintf(confpath, PATHLEN, "%s/no/such/dir", dir);
    EXPECT_EXIT(writeconfig(), ::testing::ExitedWithCode(1), "cannot create config file");
    strcpyn(confpath, dir, PATHLEN);

    // A file that cannot be written whole is not left behind.
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit lim;
            lim.rlim_cur = lim.rlim_max = 40;
            setrlimit(RLIMIT_FSIZE, &lim);
            writeconfig();
            exit(0);
        },
        ::testing::ExitedWithCode(1), "cannot write config file");
    // The limit of 40 bytes is less than the 86 the file needs. With SIGXFSZ ignored the write
    // fails instead of killing the process, and both changes stay in the child process that
    // EXPECT_EXIT runs, so the tests after this one are not affected.
    EXPECT_FALSE(exists());
}
