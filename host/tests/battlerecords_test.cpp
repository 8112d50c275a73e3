// The battle records of a hosting in the temporary directory: made there
// and nowhere else, warned of when they vanish, in a directory the user
// alone may enter, which a killed run's leftovers never block.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/base/tempdir.h"
#include "core/files/fileheader.h"
#include "core/files/vcr.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

class Records : public testing::Test {
public:
    ScratchDir d;
    char kept[PATHLEN];
    void SetUp() override
    {
        strcpyn(kept, temppath, sizeof kept);
        strcpyn(temppath, d.path("temp").c_str(), PATHLEN);
        dbglevel = 0;
        fixturegame();
    }
    void TearDown() override
    {
        delvcrs();
        strcpyn(temppath, kept, PATHLEN);
    }
    static FILE *record(int to) { return crvcr(to, 2, 0, 1, 0, 99, 0, 0, 0); }
};

// The temporary directory is the user's alone however it is made, parents
// and all, whatever the umask.
TEST_F(Records, TheTemporaryDirectoryIsTheUsersAlone)
{
    strcpyn(temppath, d.path("a/b/sov1").c_str(), PATHLEN);
    mode_t mask = umask(0);
    maketempdir();
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(temppath, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Links planted among the battle records are replaced, never written
// through: the records stay numbered from 0 in the temporary directory.
TEST_F(Records, LinksAmongTheRecordsAreNeverFollowed)
{
    maketempdir();
    fs::create_directories(d.path("outside"));
    std::string victim = d.path("outside/victim"), nowhere = d.path("outside/nowhere");
    spit(victim, "victim");
    fs::create_symlink(victim, d.path("temp/0_0.vcr"));
    fs::create_symlink(nowhere, d.path("temp/0_1.vcr"));
    for (int i = 0; i < 3; i++) {
        FILE *f = record(0);
        ASSERT_NE(f, nullptr) << i;
        fclose(f);
    }
    EXPECT_EQ(slurp(victim), "victim");
    EXPECT_FALSE(fs::exists(nowhere));
    for (int k = 0; k < 3; k++) {
        std::string p = d.path("temp/0_" + std::to_string(k) + ".vcr");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p))) << p;
        EXPECT_EQ(slurp(p).substr(0, 8), "_vcr_VCR") << p;
    }
}

// Records that vanish before the turn files are written (the temporary
// directory removed under the program) are named in the log and counted,
// not lost without a word.
TEST_F(Records, RecordsThatVanishedAreWarnedOf)
{
    maketempdir();
    for (int to : {0, 0, 1}) fclose(record(to));
    fs::remove_all(d.path("temp"));
    fs::remove("log.txt");
    for (int n : {0, 1, 2}) {
        FILE *f = tmpfile();
        appendvcrs(n, f);
        fclose(f);
    }
    std::string log = slurp("log.txt");
    for (const char *gone : {"/temp/0_0.vcr could not be added to the turn file of nation 0\n",
                             "/temp/0_1.vcr could not be added to the turn file of nation 0\n",
                             "/temp/1_0.vcr could not be added to the turn file of nation 1\n"})
        EXPECT_NE(log.find(gone), std::string::npos) << log;
    EXPECT_EQ(lostvcrs, 3);
    delvcrs();
    EXPECT_EQ(lostvcrs, 0);
}

// A scheduled host whose last run was killed, with SOV3_TEMP naming the
// folder: the next hosting clears what that run left and hosts.
TEST(FixedTempFolder, AHostingAfterAKilledRunHosts)
{
    ScratchDir d;
    std::string save = d.path("save"), temp = d.path("fixed");
    strcpyn(savepath, save.c_str(), PATHLEN);
    writefixture();
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    fs::create_directories(temp);
    spit(temp + "/owner", std::to_string(gone) + " 12345\n");
    spit(temp + "/tmp_fl", "parked");
    spit(temp + "/0_0.vcr", "_vcr_");
    RunResult r = hostrun(save, "-T -g fixture", "SOV3_TEMP=" + temp);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(temp));
    int turn = -1;
    FILE *f = readfileheader(FIXGAME, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(turn, FIXTURN + 1);
}

}  // namespace
