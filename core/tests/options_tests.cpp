/*
 * Checks the command line at two levels. Most tests pass words to the parser inside this process
 * and then read the global settings, the mod list or the debug level; the last ones run the built
 * program and compare its output and exit status. The parser keeps state between calls, since a
 * switch can wait for values that arrive as later arguments, so the fixtures reset settings, mods
 * and waiting switch around each test. Lines that end the process are run in a child by
 * EXPECT_EXIT.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/modlist.h"
#include "core/base/options.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "app/startup.h"
#include "core/tests/scratchdir.h"

// Feeds a command line (words separated by blanks) through the same
// splitting as the program's start.
static void runline(const char *line)
{
    // Takes the place of argv[0], the program's own name.
    std::vector<std::string> words{"sov3"};
    std::string w;
    for (const char *p = line;; p++) {
        // The closing zero is handled like a blank, so the last word is stored before the loop
        // ends. Several blanks in a row give no empty words.
        if (*p == ' ' || *p == 0) {
            if (!w.empty()) words.push_back(w);
            w.clear();
            if (!*p) break;
        } else {
            w += *p;
        }
    }
    // The pointers are taken once all words are stored, because a growing vector moves its strings
    // and would leave earlier pointers dangling. The closing null pointer is not part of the
    // count, as with a real argv.
    std::vector<char *> argv;
    for (auto &s : words) argv.push_back(s.data());
    argv.push_back(nullptr);
    readcommandline(int(words.size()), argv.data());
}

// Gives each test default settings, no mods and no waiting switch, and clears up the same way
// afterwards so that nothing leaks into tests of other suites.
struct Options : ::testing::Test {
    // Read when the test object is built, before SetUp and the test body, so TearDown can restore
    // it whatever -d switches did.
    int olddbg = dbglevel;
    void SetUp() override
    {
        defaultsettings();
        clearenabledmods();
        // Without this a switch left waiting by an earlier test would swallow the first word of
        // the next one.
        resetparsearg();
    }
    void TearDown() override
    {
        dbglevel = olddbg;
        resetparsearg();
        defaultsettings();
        clearenabledmods();
    }
};

// Counts the nations whose control value is v. A result of 0 shows that a refused nation number
// changed no entry at all, which looking at a single entry could not.
static int countctl(const settingsrec &s, int v)
{
    int n = 0;
    for (int c : s.nationctl) n += c == v;
    return n;
}

// Counts the days that have a host hour; -1 marks a day without one. A refused or cancelled
// schedule has to give 0.
static int hoursset(const settingsrec &s)
{
    int n = 0;
    for (int h : s.hosthour) n += h != -1;
    return n;
}

// One expectation: the line to parse, the text of the checked expression for the failure message,
// a function that reads the value, and the number it must give.
struct settingcase {
    const char *line;
    const char *what;
    // A plain function pointer is enough because the lambdas made by F capture nothing.
    int (*get)(const settingsrec &);
    int expect;
};
// Fills two members at once, the expression's text and a lambda that evaluates it, so the
// expression must call its settings s. The result is cut to an int: fractions are scaled first, as
// with gamma 1.5 read as 150, and the added 0.5f keeps 0.1 * 100 from falling to 9 through
// rounding. A text comparison is negated so that 1 means equal.
#define F(e) #e, [](const settingsrec &s) { return int(e); }

// A line is repeated when several settings are checked after it, and some rows pack values into
// one number: 202122 stands for the control values 20, 21 and 22 of three nations. Limits are
// worked out as the parser must: --maxfps 3 gives 1000 / 3 = 333 ms, and huge hours stop at the
// largest multiple of 60 that fits an int. Out of range input is sometimes clamped (--fps 300
// gives 200) and sometimes ignored (--era 4 leaves 0), so each switch needs its own row.
static const settingcase cases[] = {
    // Short switches combine; a pending value takes the next argument whole.
    {"-wm", F(s.fullscreen), 0},
    {"-wm", F(s.musicvol), 0},
    {"-wu", F(s.fullscreen), 1},
    {"-f", F(s.fade), 0},
    {"-a", F(s.animbg), 0},
    {"-xxx", F(s.fastgrx), 3},
    {"--mapfile --host", F(!strcmp(s.mapfile, "--host")), 1},
    {"--mapfile --host", F(s.hostmode), 0},
    {"-g", F(s.hostmode), 1},
    {"--finalhost", F(s.hostmode), 2},
    {"gamea gameb", F(!strcmp(s.gamename, "gameb")), 1},
    {"--port abc", F(s.port), 0},
    {"--port 4000 mygame", F(s.port), 4000},
    {"--port 4000 mygame", F(!strcmp(s.gamename, "mygame")), 1},
    // A short "value" is read one character at a time.
    {"--port -5", F(s.port), -5},

    // Resolution: a refused width takes no height.
    {"--res 100 600", F(s.fsw), 1024},
    {"--res 100 600", F(!strcmp(s.gamename, "600")), 1},
    {"--res 1280 1024", F(s.fsw * 10000 + s.fsh), 12801024},
    {"--res 1280 1024", F(s.winw * 10000 + s.winh), 12801024},
    {"-r 640 50", F(s.fsw * 10000 + s.fsh), 6400768},
    {"--res 32769 600", F(!strcmp(s.gamename, "600")), 1},

    {"--maxfps 3", F(s.minframems), 333},
    {"--maxfps 500", F(s.minframems), 5},
    {"--maxfps 0", F(s.minframems), 20},
    {"--fps 1", F(s.fps), 4},
    {"--fps 300", F(s.fps), 200},
    {"--musicvol 50", F(s.musicvol), 127},
    {"--musicvol 101", F(s.musicvol), 255},
    {"--clickvol 100", F(s.clickvol), 255},
    {"--clickvol 0", F(s.clickvol), 0},
    {"--gamma 9", F(s.gamma * 100), 500},
    {"--gamma 0.05", F(s.gamma * 100 + 0.5f), 10},
    {"--gamma nan", F(s.gamma * 100 + 0.5f), 10},
    {"--gamma 1.5", F(s.gamma * 100), 150},
    {"--opacity 150", F(s.guiopacity), 100},
    {"--bitplanes 1000", F(s.colordepth), 256},
    {"--bitplanes 0", F(s.colordepth), -1},
    {"--zbuffer 33", F(s.depthbits), 1},
    {"--zbuffer 24", F(s.depthbits), 24},
    {"--maxtexsize 5", F(s.maxtexsize), 32},
    {"--maxtexsize -5", F(s.maxtexsize), 0},
    {"--maxtexsize 2048", F(s.maxtexsize), 2048},
    {"--filtering 4", F(s.filtering), 2},
    {"--filtering 0", F(s.filtering), 0},
    {"--treequal 0", F(s.treequal), 1},
    {"--texqual 9", F(s.texqual), 5},
    {"--partamount -2", F(s.particles), -1},
    {"--partamount 9", F(s.particles), 9},
    {"--renderpath 2", F(s.renderpath), 1},
    {"--renderpath -1", F(s.renderpath), -1},
    {"--fastgrx", F(s.fade + s.animbg + s.filtering), 0},
    {"--nolightfx --nograss --noarcade --noglext --nopopups", F(s.lights + s.grass + s.arcade + s.popups), 0},
    {"--noglext", F(s.noglext), 1},
    {"--badmouse --badgl", F(s.badmouse + s.badgl), 2},

    {"--tcpserver", F(s.netmode * 100 + s.musicvol * 10 + s.soundsystem), 100},
    {"-C", F(s.netmode), 2},
    {"--esd", F(s.soundsystem), 2},
    {"-o", F(s.soundsystem), 3},
    {"--directsound", F(s.soundsystem), 4},
    {"--waveout --arts", F(s.soundsystem), 1},
    {"-s", F(s.soundsystem), 0},

    // Host schedule.
    {"--hosttime 7 3", F(s.hostinterval), 0},
    {"--hosttime 7 3", F(hoursset(s)), 0},
    {"--minutes 30 --hosttime 1 18", F(s.hosthour[1] * 1000 + s.hostinterval), 18000},
    {"-t 0 24", F(hoursset(s)), 0},
    {"--hosttime 2 5 --minutes 0", F(hoursset(s)), 0},
    {"--hosttime 2 5 --minutes 0", F(s.hostinterval), 0},
    {"--hours 2", F(s.hostinterval), 120},
    {"--hours 99999999", F(s.hostinterval), INT_MAX / 60 * 60},
    {"--pauseday 6", F(s.pauseday[6]), 1},
    {"--pauseday 7 --pauseday -1", F(s.pauseday[0] + s.pauseday[6]), 0},
    {"--uploadtime 5", F(s.lobbytime), 300000},
    {"--uploadtime 100000", F(s.lobbytime), INT_MAX / 60000 * 60000},
    {"--uploadtime 99999999999", F(s.lobbytime), INT_MAX / 60000 * 60000},
    {"--uploadtime -1", F(s.lobbytime), -1},
    {"--uploadmaxp 81", F(s.lobbymaxp), 0},
    {"--uploadmaxp 80", F(s.lobbymaxp), 80},
    {"--noclientstart -q -n", F(s.clientstart * 100 + s.quickhost * 10 + s.nonationsel), 11},

    // Nation presets.
    {"--closed 80", F(countctl(s, -3)), 0},
    {"--closed 0", F(s.nationctl[0]), -3},
    {"--easyai 22 --normai 1 --diffai 2", F(s.nationctl[22] * 10000 + s.nationctl[1] * 100 + s.nationctl[2]), 202122},
    {"--mightyai 0 --impai 79", F(s.nationctl[0] * 100 + s.nationctl[79]), 2324},

    // New game.
    {"--totalvp 30", F(s.totalvp), 25},
    {"--totalvp -2", F(s.totalvp), -1},
    {"--requiredvp 0", F(s.requiredvp), 0},
    {"--richness 10", F(s.richness), 50},
    {"--resources 1000", F(s.resources), 300},
    {"--supplies 120", F(s.supplies), 120},
    {"--research 4", F(s.research), 1},
    {"--research 0", F(s.research), 0},
    {"--hofsize 16", F(s.hofsize), 10},
    {"--indepstr 9", F(s.indepstr), 9},
    {"--magicsites 76", F(s.magicsites), -1},
    {"--eventrarity 2", F(s.eventrarity), 2},
    {"--startprov 10", F(s.startprov), 1},
    {"--era 4", F(s.era), 0},
    {"--era 2", F(s.era), 2},
    {"--randmap 101", F(s.randmap), 0},
    {"--randmap 15", F(s.randmap), 15},
    {"--masterpass quince", F(!strcmp(s.masterpass, "quince")), 1},
    {"--capitalvp --summervp --renaming", F(s.capitalvp + s.summervp + s.renaming), 3},
    {"--noscoregraphs --nonationinfo", F(s.noscoregraphs + s.nonationinfo), 2},

    // Random map.
    {"--makemap mymap.map", F(!strcmp(s.makemap, "mymap")), 1},
    {"--makemap abc", F(!strcmp(s.makemap, "abc")), 1},
    {"--mapbcol 0 0 0 255", F(s.mapbcol[0] + s.mapbcol[1] + s.mapbcol[2] + s.mapbcol[3]), 255},
    {"--mapbcol 0 0 0 255", F(s.mapgcol[3] + s.mapscol[3] + s.mapsbcol[3]), -3},
    {"--mapsbcol 255 255 255 255", F(s.mapsbcol[0] + s.mapsbcol[3] + s.mapbcol[0]), 509},
    {"--mapgcol 1 2 3 4 game", F(!strcmp(s.gamename, "game") && s.mapgcol[3] == 4), 1},
    {"--mapsize 50 20000", F(s.mapw * 100000 + s.maph), 10011000},
    {"--mapprov 5", F(s.mapprov), 10},
    {"--mapprov 2000", F(s.mapprov), 1495},
    {"--seapart 150 --mountpart -4", F(s.seapart * 1000 + s.mountpart), 100000},
    {"--riverpart 2000", F(s.riverpart), 1000},
    {"--forestpart 500 --swamppart -3", F(s.forestpart * 10 + s.swamppart), 4997},
    {"--borderwidth 600", F(s.borderwidth), 500},
    {"--passmount --mapaa", F(s.impassmount * 10 + s.mapaa), 1},
    {"--mapnoise 300", F(s.mapnoise), 300},

    // Modes.
    {"--verify --statfile --scoredump -c", F(s.verify + s.statfile + s.scoredump + !s.credits), 4},
    {"--superhost --allai --comptrn -p", F(s.superhost + s.allai + s.comptrn + s.perftest), 4},
    {"-T", F(s.textonly), 1},
};

TEST_F(Options, CommandLinesGiveTheirSettings)
{
    for (const settingcase &c : cases) {
        // The reset is repeated for every row, since SetUp runs once for the whole table and a row
        // must not inherit settings from the one before.
        defaultsettings();
        clearenabledmods();
        resetparsearg();
        runline(c.line);
        EXPECT_EQ(c.get(settings), c.expect) << "\"" << c.line << "\": " << c.what;
        // Every line in the table has to use up its switches' values. A refused first value counts
        // too: after --res 100 the 600 is no height but an ordinary word, and becomes the game
        // name.
        EXPECT_FALSE(argpending()) << c.line;
    }
}

TEST_F(Options, SwitchesThatChangeNothing)
{
    // These switches are accepted without a setting of their own, so the run must neither end nor
    // leave a trace in the settings.
    runline("--vsync --novsync -V --intro --nointro -i --antialiasing --noantialiasing --fullgrx");
    // The comparison is byte by byte, so it catches a change in any member, including ones added
    // later. It relies on the defaults being the same bytes as an empty-brace settingsrec.
    settingsrec fresh{};
    EXPECT_EQ(0, memcmp(&settings, &fresh, sizeof fresh));
}

TEST_F(Options, DebugSwitchesAddUp)
{
    // The level is not among the things SetUp resets, so the sum needs a known start. Each letter
    // d adds one: 1 from -d and 2 from -dd.
    dbglevel = 0;
    runline("-d -dd");
    EXPECT_EQ(dbglevel, 3);
}

TEST_F(Options, ValuesStayPendingAcrossArguments)
{
    // Calls parsearg directly, one argument at a time, to look at the state between a switch and
    // its two values.
    parsearg("--mapsize");
    EXPECT_TRUE(argpending());
    parsearg("800");
    EXPECT_TRUE(argpending());
    parsearg("600");
    EXPECT_FALSE(argpending());
    EXPECT_EQ(settings.mapw, 800);
    EXPECT_EQ(settings.maph, 600);

    // A refused width ends the pending state at once.
    parsearg("--res");
    // Below the smallest width, so the switch gives up here and does not wait for a height.
    parsearg("20");
    EXPECT_FALSE(argpending());
}

TEST_F(Options, TextValuesAreBounded)
{
    // Longer than the field on purpose. The value is cut to 249 characters, which leaves a byte
    // for the closing zero in 250.
    std::string ip(300, 'a');
    parsearg("--ipadr");
    parsearg(ip.c_str());
    EXPECT_EQ(strlen(settings.ipadr), 249u);
    // The same rule with a smaller field: 80 characters come in and 49 are kept.
    std::string pass(80, 'p');
    parsearg("--masterpass");
    parsearg(pass.c_str());
    EXPECT_EQ(strlen(settings.masterpass), 49u);
}

TEST_F(Options, ShellCommandsFitOrAreRefused)
{
    // The longest command that is accepted. It must arrive unchanged, not merely without a fault.
    std::string cmd(499, 'c');
    parsearg("--postexec");
    parsearg(cmd.c_str());
    EXPECT_EQ(std::string(settings.postexec), cmd);

    // One character more ends the run. Unlike an address or password, a command is not shortened,
    // because the shell would then be given a different command.
    std::string longer(500, 'c');
    for (const char *sw : {"--preexec", "--postexec"}) {
        // Both calls belong inside the statement: the child then holds the waiting switch, and
        // this process never sees it.
        EXPECT_EXIT(
            {
                parsearg(sw);
                parsearg(longer.c_str());
            },
            ::testing::ExitedWithCode(1), "too long");
    }
}

TEST_F(Options, BadSwitchesAndValuesEndTheRun)
{
    // Computer players are refused for two reasons: 25 and 23 lie within 0 to 79 but are still no
    // valid choice, while 80 and -1 lie outside. All of them end the run, whereas --closed 80 in
    // the table above is just ignored.
    EXPECT_EXIT(runline("--easyai 25"), ::testing::ExitedWithCode(1), "bad ai player");
    EXPECT_EXIT(runline("--impai 23"), ::testing::ExitedWithCode(1), "bad ai player");
    EXPECT_EXIT(runline("--normai 80"), ::testing::ExitedWithCode(1), "bad ai player");
    EXPECT_EXIT(runline("--diffai -1"), ::testing::ExitedWithCode(1), "bad ai player");
    // Three kinds of bad name: one that leads out of the directory, one that is empty once .map is
    // taken off, and the name maps, which is refused even though mymap.map is fine.
    EXPECT_EXIT(runline("--makemap ../x"), ::testing::ExitedWithCode(1), "Bad filename for random map");
    EXPECT_EXIT(runline("--makemap .map"), ::testing::ExitedWithCode(1), "Bad filename for random map");
    EXPECT_EXIT(runline("--makemap maps.map"), ::testing::ExitedWithCode(1), "Bad filename for random map");
    // A switch has to match in full and in case, so one missing letter or a capital H makes it
    // unknown. The empty pattern accepts whatever stands on stderr, because the message for an
    // unknown switch goes to stdout.
    EXPECT_EXIT(runline("--noscoregraph"), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(runline("--Host"), ::testing::ExitedWithCode(1), "");
    // Ends with 15 rather than 1, so a wanted exit can be told from a faulty command line.
    EXPECT_EXIT(runline("--exit"), ::testing::ExitedWithCode(15), "");
}

// A scratch mod directory with some mod files in it.
struct ModDir : Options {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    // Each test object starts with a fresh template.
    char dir[64] = "/tmp/sov3modsXXXXXX";
    char saved[PATHLEN];
    void SetUp() override
    {
        Options::SetUp();
        ASSERT_TRUE(mkdtemp(dir));
        // The global path is saved before it is pointed at the scratch directory; TearDown needs
        // the copy to put it back.
        strcpyn(saved, modpath, PATHLEN);
        strcpyn(modpath, dir, PATHLEN);
        // The files have to exist because a mod that can't be found is skipped instead of enabled.
        for (const char *m : {"old.sm", "a.sm", "b.sm"}) touch(m);
    }
    void TearDown() override
    {
        // rmdir removes only an empty directory, so the files go first. A test that creates
        // another file must also remove it.
        for (const char *m : {"old.sm", "a.sm", "b.sm"}) remove((std::string(dir) + "/" + m).c_str());
        rmdir(dir);
        strcpyn(modpath, saved, PATHLEN);
        Options::TearDown();
    }
    // Writes a minimal mod file. It returns void because ASSERT_TRUE leaves the function with a
    // plain return.
    void touch(const char *name)
    {
        FILE *f = fopen((std::string(dir) + "/" + name).c_str(), "w");
        ASSERT_TRUE(f);
        fputs("#modname \"x\"\n", f);
        fclose(f);
    }
};

TEST_F(ModDir, CommandLineModsReplaceThePreferenceList)
{
    enablemod("old.sm");  // as if from the preferences file
    // The first mod named on the command line clears the list that was there, and the second is
    // added to it. Clearing each time would leave b.sm alone, and never clearing would keep old.sm
    // in front.
    runline("-M a.sm --enablemod b.sm");
    // hem is the index of the last enabled mod, not a count, so 1 means two mods.
    ASSERT_EQ(hem, 1);
    EXPECT_STREQ(enabledmods[0], "a.sm");
    EXPECT_STREQ(enabledmods[1], "b.sm");
}

TEST_F(ModDir, MissingModIsReportedAndSkipped)
{
    // The report goes to stdout, so it is captured and compared as a whole; a second message or
    // other output would fail the test.
    testing::internal::CaptureStdout();
    runline("-M gone.sm -M a.sm");
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Can't find mod: gone.sm\n");
    // Index 0 means one mod. The missing file leaves no gap, and a.sm takes the first place.
    ASSERT_EQ(hem, 0);
    EXPECT_STREQ(enabledmods[0], "a.sm");
}

TEST_F(Options, MasterPasswordStaysOutOfTheLog)
{
    ScratchDir here;  // the debug log is written in the working directory
    dbgreset();
    // Logging has to be on before the line is parsed, or there would be nothing in which to look
    // for the password.
    dbglevel = 2;
    // More switches follow the password, one of which raises the debug level further, so the log
    // is also checked for what is written after the password was stored.
    runline("--masterpass quinceharbors -d --ipadr 10.0.0.1 --era 2");
    // A mark that must turn up in the log. Without it the search for the password would also
    // succeed on an empty or absent file.
    dbgprint1("end\n");
    dbglevel = olddbg;
    FILE *f = fopen("log.txt", "rb");
    std::string log;
    // If the file can't be opened the text stays empty and the check for the mark fails, so no
    // separate test is needed here.
    if (f) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) log.append(buf, n);
        fclose(f);
    }
    EXPECT_EQ(log.find("quinceharbors"), std::string::npos) << log;
    EXPECT_NE(log.find("end\n"), std::string::npos);
    // Keeping the password out of the log must not keep it out of the settings.
    EXPECT_STREQ(settings.masterpass, "quinceharbors");
}

// ---- The built program.

// Runs the program in a fresh directory (no preferences file, no mods) and
// returns its standard output; status gets the exit status.
static std::string runprogram(const char *args, int *status)
{
    char dir[64] = "/tmp/sov3runXXXXXX";
    // Returns without touching status, so the caller's start value shows that nothing was run.
    if (!mkdtemp(dir)) return "";
    // The run happens inside the new directory, with the program's own environment variables
    // removed, so the user's data and settings don't affect the result. The dummy video driver
    // lets SDL start without a display. SOV3_BINARY is a string literal joined to its neighbours,
    // and since cd comes first a relative path would be looked up from the new directory. The
    // shell splits args into words, and stderr is thrown away.
    std::string cmd = std::string("cd ") + dir +
                      " && env -u SOV3_DATA -u SOV3_CONF -u SOV3_TEMP SDL_VIDEODRIVER=dummy " SOV3_BINARY " " +
                      args + " 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    std::string out;
    if (p) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // pclose waits for the end and gives a wait status, which has to be decoded to get the
        // exit code. An end other than a normal exit is passed on as -1.
        int st = pclose(p);
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::string clean = std::string("rm -rf ") + dir;
    // A directory left behind counts as a failure, but the output is still returned so the
    // caller's checks can run.
    if (system(clean.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    return out;
}

// Compared byte for byte, so blanks and line ends matter. The raw string opens with a line break
// that is not part of the help, which is why the test compares from the second character on. A new
// option needs its line here and a higher line count in the test below.
static const char *const helpexpected = R"(
usage: sov3 [option(s)] [gamename]
options:
-v  --version       Print version number and exit
-d                  Increase debug level
-g  --host          Generate new turn and exit
    --verify        Verify all 2h-files and exit (creates .chk files)
    --statfile      Create a player info file after each turn (stats.txt)
    --scoredump     Create a score file after each turn (scores.html)
    --finalhost     Generate new turn, send out final score msg and exit
-c  --nocredits     Disables the end credits
******* Network Options *******
-C  --tcpclient     Connect to a Sovrants multiplayer server
-S  --tcpserver     Start a Sovrants multiplayer server
    --ipadr XXX     Use this IP-adr when connecting to server
    --port X        Use this port nbr
    --preexec CMD   Execute this command before each turn generation
    --postexec CMD  Execute this command after each turn generation
-t  --hosttime X Y  Host on day X (0=sunday) hour Y (0-23)
    --minutes X     Set host interval in minutes
-h  --hours X       Set host interval in hours
    --pauseday X    Stop timer on this day (0=sunday)
-q  --quickhost     Host as soon as all turns are done
-n  --nonationsel   No nation selection when resuming a network game
    --noclientstart Clients cannot start the game during Choose Participants
    --uploadtime X  Game is created after this many minutes.
    --uploadmaxp X  Game is created if this many players join.
    --closed X      Nation closed X=nation number (0-79)
    --easyai X      Nation ai controlled X=nation number (0-79)
    --normai X      Nation ai controlled X=nation number (0-79)
    --diffai X      Nation ai controlled X=nation number (0-79)
    --mightyai X    Nation ai controlled X=nation number (0-79)
    --impai X       Nation ai controlled X=nation number (0-79)
******* New Game Options *******
    --mapfile XXX   Filename of map. E.g. eye.map
    --randmap X     Make and use a random map with X prov per player (10,15,20)
    --research X    Research difficulty 0-3 (default 1)
    --hofsize X     Size of Hall of Fame 5-15 (default 10)
    --indepstr X    Strength of Independents 0-9 (default 5)
    --magicsites X  Magic site frequency 0-75 (default 40)
    --eventrarity X Random event rarity 1-2, 1=common 2=rare
    --totalvp X     Vic. points available in the world 0-25
    --capitalvp     One extra victory per capital
    --requiredvp X  Vic. points required for victory (default total/2)
    --summervp      Vic. points are accumulated each summer
    --richness X    Money multiple 50-300 (default 100)
    --resources X   Resource multiple 50-300 (default 100)
    --supplies X    Supply multiple 50-300 (default 100)
    --masterpass XX Master password. E.g. quinceharbors
    --startprov X   Number of starting provinces (1-9)
    --renaming      Enable commander renaming
    --noscoregraphs Disable score graphs
    --nonationinfo  No info at all on other nations
    --era X         New game created in this era (1-3)
-M  --enablemod XXX Enable the mod with filename XXX
******* Random Map Options *******
    --makemap XXX   Generate a random map with filename XXX and exit
    --riverpart X   100 = normal amount of rivers, 0=no rivers
    --seapart X     Percent of map that is below water level (default=30)
    --mountpart X   Percent of map that is mountains (default=20)
    --forestpart X  Percent of lands that are forests (default=20)
    --farmpart X    Percent of lands that are farm lands (default=15)
    --wastepart X   Percent of lands that are wastes (default=10)
    --swamppart X   Percent of lands that are swamps (default=10)
    --mapaa         Enable antialiasing for random maps
    --mapsize W H   Set width and height of random map (default=1600 1200)
    --mapprov X     Set number of provinces (default=150)
    --passmount     Don't use impassable mountains on random maps
    --mapgcol RGBA  Ground color 0-255 (default=170 146 116 255)
    --mapscol RGBA  Sea color 0-255 (default=54 54 130 255)
    --mapbcol RGBA  Ground border color 0-255 (x4)
    --mapsbcol RGBA Sea border color 0-255 (x4)
    --mapnoise X    Ground color noise 0-255 (default 15)
    --borderwidth X Border width 0-500 (default 100)
******* Video Options *******
-w  --window        Run Sovrants 3 in a window
-u  --fullscreen    Use the entire screen
    --bitplanes X   Try to use a color depth of X bits per pixel
    --zbuffer X     Try to use a depth buffer of X bits per pixel (default=16)
-T  --textonly      Use this with --tcpserver to get graphicless server
    --gamma X       Set gamma function (brightness) 0.1 - 5.0 (default=1.0)
    --opacity X     Set gui opacity 0 - 100
-r  --res X Y       Set screen resolution / window size (default=800 600)
    --animback      Use animated backgrounds
-a  --noanimback    Don't use animated backgrounds
    --fade          Use fade effects
-f  --nofade        No fade effects
    --nopopups      No helpful popups
    --fps X         Aim for this nbr of frames per second (default=20)
    --maxfps X      Maximum nbr of frames per second (default=50)
    --filtering X   Quality of OpenGL filtering 0-3 (default=2)
    --maxtexsize X  Max texture size in pixels 32-4096 (default=unlimited)
    --treequal X    Tree quality 1-5 (default=3)
    --texqual X     Texture quality 1-5 (default=3)
    --nolightfx     No light effects in battles
    --partamount X  Max nbr of particles 0-8 (0=none, 4=default, 8=max)
    --nograss       Don't draw the grass
    --noarcade      Don't draw floating damage numbers
    --noglext       Don't use any OpenGL extensions
    --vsync         Enable vsync
-V  --novsync       Disable vsync
    --renderpath X  Use different optimizations 0-1 (0=good for low mem cards)
-x  --fastgrx       Faster graphics (use 3 times for best performance (-xxx))
-p  --perftest      Run a performance test and exit
******* Audio Options *******
-s  --nosound       No sound effects or music
-m  --nomusic       No music
    --musicvol X    Set music volume, 0-100
    --clickvol X    Set mouse click volume, 0-100
    --defsound      Use default sound device
    --directsound   Use direct sound
    --waveout       Use waveout for sound
Example: sov3 -wm   Run Sovrants 3 in a window and without music
)";

TEST(Program, HelpPrintsTheFullTextAndEndsWithStatusOne)
{
    // The last form shows that help is also reached from within combined short switches, after -w
    // has been taken.
    for (const char *sw : {"--help", "-h", "-wh"}) {
        // A value that runprogram never stores, so a run that didn't start can't be mistaken for
        // one with a real status.
        int status = -2;
        std::string out = runprogram(sw, &status);
        EXPECT_EQ(status, 1) << sw;
        EXPECT_EQ(out, std::string(helpexpected + 1)) << sw;
    }
    int status = -2;
    std::string out = runprogram("--help", &status);
    int lines = 0;
    for (char c : out) lines += c == '\n';
    // A fixed count besides the text comparison: lines lost from both the program and the expected
    // text would still be noticed.
    EXPECT_EQ(lines, 112);
}

TEST(Program, VersionAndExitStatuses)
{
    int status = -2;
    std::string out = runprogram("--version", &status);
    EXPECT_EQ(status, 1);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. What follows the bracket is left open.
    EXPECT_EQ(out.rfind("Sovrants 3, version 3.04 (", 0), 0u) << out;
    EXPECT_EQ(out.back(), '\n');

    out = runprogram("-v", &status);
    EXPECT_EQ(status, 1);

    // An unknown switch is named on stdout, and that line is all the output there is.
    out = runprogram("--bogus", &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "unknown switch: --bogus\n");

    // Combined short switches stop at the first unknown letter.
    out = runprogram("-wZ", &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "unknown switch: -Z\n");

    // The switch before it is accepted silently, and the run ends with its own status and without
    // a word of output.
    out = runprogram("-w --exit", &status);
    EXPECT_EQ(status, 15);
    EXPECT_EQ(out, "");
}
