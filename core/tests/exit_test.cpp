// The exit routine, the debug log and the start-up order seen from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/notice.h"
#include "core/tests/scratchdir.h"

namespace fs = std::filesystem;

// Checks how the program ends and what reaches its log. The calls that exit run in a death test's
// child process, where the exit status and the error output are matched, and the start-up tests
// run the whole program with chosen switches. The log is "log.txt" in the working directory, so
// the tests work in a scratch directory. A dbglevel set inside a death test ends with the child,
// while one set outside it has to be put back to 0.
TEST(FatalDeath, EmptyMessageIsTheQuietOrderlyEnd)
{
    ScratchDir d;
    EXPECT_EXIT(
        {
            dbglevel = 2;
            fatal("");
        },
        testing::ExitedWithCode(0), "^$");
    // Even at debug level 2 the quiet end writes no log.
    EXPECT_FALSE(fs::exists("log.txt"));
}

TEST(FatalDeath, MessageIsReportedAndEndsWithFailure)
{
    ScratchDir d;
    EXPECT_EXIT(
        {
            dbglevel = 1;
            fatal("comunits: bad cnr");
        },
        testing::ExitedWithCode(1), "^N\xe5got gick fel!\ncomunits: bad cnr\n$");
    // The child wrote this file in the shared directory, so the parent can read it after the child
    // has ended.
    EXPECT_EQ(slurp("log.txt"), "N\xe5got gick fel!\ncomunits: bad cnr\n");
}

TEST(FatalDeath, FatalifOnlyFiresOnTrue)
{
    // Returning at all is part of the check: a false condition must let the program go on.
    EXPECT_EQ(fatalif(false, "never"), 0);
    EXPECT_EXIT(fatalif(3 > 2, "x: bad y"), testing::ExitedWithCode(1), "x: bad y");
}

// When the log itself cannot be written, each report re-enters fatal; the
// guard lets five levels run and the innermost one completes the exit.
TEST(FatalDeath, NestingGuardEndsAFailingChain)
{
    ScratchDir d;
    fs::create_directory("log.txt");  // fopen for appending fails on a directory
    EXPECT_EXIT(
        {
            dbglevel = 1;
            fatal("first");
        },
        testing::ExitedWithCode(1), "first\n(.|\n)*error opening dbg-file");
}

// The layers' calls on the way out: the clean-up before the message, the
// shutdown after it, each in the order added and once however often added.
TEST(FatalDeath, TheAtExitListRunsAroundTheMessage)
{
    ScratchDir d;
    // The shutdown call is added first but runs last, since its list decides when it runs. Adding
    // a function again still returns 1, though it runs once, and an unknown list number returns 0.
    EXPECT_EXIT(
        {
            auto first = [] { fputs("clean 1\n", stderr); };
            auto second = [] { fputs("clean 2\n", stderr); };
            EXPECT_EQ(atexitadd(EXIT_SHUTDOWN, [] { fputs("shut\n", stderr); }), 1);
            EXPECT_EQ(atexitadd(EXIT_CLEANUP, first), 1);
            EXPECT_EQ(atexitadd(EXIT_CLEANUP, second), 1);
            EXPECT_EQ(atexitadd(EXIT_CLEANUP, first), 1);
            EXPECT_EQ(atexitadd(2, second), 0);
            fatal("why");
        },
        testing::ExitedWithCode(1), "^clean 1\nclean 2\nN\xe5got gick fel!\nwhy\nshut\n$");
}

TEST(DebugLog, LevelsGateAndMessagesJoinWithoutSeparators)
{
    ScratchDir d;
    // A message is written when the level is at least its own: level 1 lets through "one 1" and
    // "two", and level 2 adds " 2" and "three".
    struct Case {
        int level;
        const char *want;
    } cases[] = {
        {0, ""},
        {1, "one 1two"},
        {2, "one 1two 2three"},
    };
    for (const Case &c : cases) {
        // The log is appended to, so the text of the level before must go. The error code keeps a
        // missing file from throwing.
        std::error_code ec;
        fs::remove("log.txt", ec);
        dbglevel = c.level;
        dbgprint1("one %d", 1);
        dbgprint1("two");
        dbgprint2(" %d", 2);
        dbgprint2("three");
        EXPECT_EQ(fs::exists("log.txt") ? slurp("log.txt") : "", c.want) << "level " << c.level;
    }
    dbglevel = 0;
}

TEST(DebugLog, ResetDeletesTheLog)
{
    ScratchDir d;
    spit("log.txt", "old run");
    dbgreset();
    EXPECT_FALSE(fs::exists("log.txt"));
}

// Every message lands in the file "log.txt" names when it is written:
// after the log was removed, replaced, or the working directory changed.
TEST(DebugLog, EachMessageGoesToTheLogOfItsName)
{
    ScratchDir d;
    dbgprint("one\n");
    dbgprint("two\n");
    EXPECT_EQ(slurp("log.txt"), "one\ntwo\n");
    // A stream held open since "two" would go on writing to the removed file, and "three" would
    // not be found under the name.
    fs::remove("log.txt");
    dbgprint("three\n");
    EXPECT_EQ(slurp("log.txt"), "three\n");
    spit("log.txt", "replaced\n");
    dbgprint("four\n");
    EXPECT_EQ(slurp("log.txt"), "replaced\nfour\n");
    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");
    dbgprint("five\n");
    // Back before reading, because the paths below are relative to the scratch directory.
    fs::current_path(d.dir);
    EXPECT_EQ(slurp("elsewhere/log.txt"), "five\n");
    dbgprint("six\n");
    EXPECT_EQ(slurp("log.txt"), "replaced\nfour\nsix\n");
    dbgreset();
    EXPECT_FALSE(fs::exists("log.txt"));
    dbgprint("seven\n");
    EXPECT_EQ(slurp("log.txt"), "seven\n");
}

TEST(DebugLog, LongMessageIsCutAtTheBuffer)
{
    ScratchDir d;
    dbglevel = 1;
    std::string big(100000, 'x');
    dbgprint1("%s", big.c_str());
    dbglevel = 0;
    // The message loses its end but is still written: 89,999 of the 100,000 letters arrive.
    EXPECT_EQ(slurp("log.txt").size(), 89999u);
}

TEST(StartUp, TextOnlyAloneIsRefusedWithoutLeavingATempDir)
{
    ScratchDir d;
    // Made the program's place for temporary files by TMPDIR, so anything left behind after the
    // refusal shows up here.
    fs::create_directory("tmp");
    RunResult r = runsov3("-d --textonly", "TMPDIR=" + d.path("tmp") + " SOV3_DATA=" + d.dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "N\xe5got gick fel!\nText only mode can only be used with --tcpserver, --makemap or --host\n");
    EXPECT_TRUE(fs::is_empty("tmp"));

    // The -d switch raises the debug level to 1, so the start-up report and the paths are logged
    // before the refusal ends the run.
    std::string log = slurp("log.txt");
    EXPECT_NE(log.find("\n-------------------------\n----- SOVRANTS ---------\n-------------------------\n\n"
                       "Version version 3.04 (304)dbglevel 1 pc_endian\n"),
              std::string::npos)
        << log;
    for (const char *p : {"datapath='", "confpath='", "savepath='", "modpath='", "mappath='", "localmappath='",
                          "temppath='"})
        EXPECT_NE(log.find(p), std::string::npos) << p;
    // The save directory follows from SOV3_DATA, with "/savedgames" added to it.
    EXPECT_NE(log.find("savepath='" + d.dir.string() + "/savedgames'\n"), std::string::npos) << log;
}

TEST(StartUp, TextOnlyRefusesTheNetworkClient)
{
    ScratchDir d;
    RunResult r = runsov3("-T -C", "SOV3_DATA=" + d.dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Text only mode can only be used with --tcpserver, --makemap or --host"), std::string::npos);
}

TEST(StartUp, WithoutDebugSwitchNoLogIsWritten)
{
    ScratchDir d;
    // The run must also remove an old log, or its text could be taken for that of the new run.
    spit("log.txt", "left by an earlier run");
    RunResult r = runsov3("--textonly", "SOV3_DATA=" + d.dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists("log.txt"));
}

TEST(StartUp, ExitSwitchEndsWithFifteen)
{
    ScratchDir d;
    // The status 15 tells this exit from the 0 of a quiet end and the 1 of a failure.
    EXPECT_EQ(runsov3("--exit", "SOV3_DATA=" + d.dir.string()).status, 15);
}
