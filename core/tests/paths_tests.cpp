/*
 * Checks how the program's directory paths are derived from environment variables, the home
 * directory and an install-location file, how the temporary name is drawn, and how the mod and
 * temporary directories are made. The fixture gives each test an empty set of path variables and a
 * new home directory. A test then sets what it needs, calls setpaths and reads the global path
 * buffers. Those buffers and the random generator outlive a test, so a test fills or seeds them
 * itself before relying on their content.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/tempdir.h"

// The arrays saved and had are sized by this table and share its index, so a variable added here
// is saved, cleared and restored without further change.
static const char *const pathvars[] = {"SOV3_DATA", "SOV3_CONF", "SOV3_SAVE", "SOV3_MAPS", "SOV3_LOCALMAPS",
                                       "SOV3_MODS", "SOV3_TEMP", "TEMP",      "TMP",       "TMPDIR",
                                       "HOME"};

// Every variable the paths depend on is cleared; HOME is a scratch
// directory, so no install-location file of the machine is seen.
struct Paths : ::testing::Test {
    // Copies, because a pointer from getenv may no longer hold once the environment is changed.
    std::string saved[std::size(pathvars)];
    // Tells a variable that was unset from one set to an empty value; saved is empty in both
    // cases.
    bool had[std::size(pathvars)] = {};
    // mkdtemp overwrites the six X's in place, so this must be a writable array and not a pointer
    // to a literal.
    char home[64] = "/tmp/sov3homeXXXXXX";
    void SetUp() override
    {
        for (size_t i = 0; i < std::size(pathvars); i++) {
            const char *v = getenv(pathvars[i]);
            had[i] = v != nullptr;
            if (v) saved[i] = v;
            unsetenv(pathvars[i]);
        }
        ASSERT_TRUE(mkdtemp(home));
        setenv("HOME", home, 1);
    }
    void TearDown() override
    {
        // The recursive removal takes along whatever a test left below home, so tests may leave
        // files and directories there.
        std::string clean = std::string("rm -rf ") + home;
        EXPECT_EQ(system(clean.c_str()), 0);
        for (size_t i = 0; i < std::size(pathvars); i++) {
            if (had[i])
                setenv(pathvars[i], saved[i].c_str(), 1);
            else
                unsetenv(pathvars[i]);
        }
    }
    // No separator is added: rest must begin with a slash, or be empty to give the home directory
    // itself.
    std::string h(const char *rest) { return std::string(home) + rest; }
};

// The temporary path is parent + "/sov" + a number below 50000.
static std::string tempparent(const char *path, int *n)
{
    // For "/tmp/sov123" the result is "/tmp" and n becomes 123. A malformed path comes back as a
    // text in angle brackets, which matches no expected parent and shows up in the failure
    // message; n then keeps the caller's value.
    std::string p = path;
    // The last match counts, because the parent can contain "/sov" too: the scratch home begins
    // with "/tmp/sov3home".
    size_t at = p.rfind("/sov");
    if (at == std::string::npos) return "<no /sov in " + p + ">";
    std::string num = p.substr(at + 4);
    // The empty case needs its own test, since a search in an empty string finds no wrong
    // character and would let it pass as a number.
    if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos) return "<bad number in " + p + ">";
    *n = atoi(num.c_str());
    return p.substr(0, at);
}

TEST_F(Paths, DefaultsLieUnderTheWorkingDirectory)
{
    setpaths();
    EXPECT_STREQ(datapath, ".");
    EXPECT_STREQ(confpath, ".");
    EXPECT_STREQ(savepath, "./savedgames");
    EXPECT_STREQ(mappath, "./maps");
    EXPECT_STREQ(localmappath, "./maps");
    EXPECT_STREQ(modpath, "./mods");
    // Starts out of range, so a path without a valid number fails the check below.
    int n = -1;
    EXPECT_EQ(tempparent(temppath, &n), "/tmp");
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 50000);
}

// One variable and all six paths expected from it, so a case also shows which directories must
// stay where they were.
struct envcase {
    const char *var, *value;
    const char *datap, *confp, *savep, *mapp, *localp, *modp;
};

// SOV3_DATA moves all six directories. SOV3_CONF moves four, leaving the data path and the main
// map path alone, and each of the other variables moves just its own directory.
TEST_F(Paths, EnvironmentReplacesEachDirectory)
{
    // "~" stands for the scratch home directory in the expected paths.
    static const envcase cases[] = {
        {"SOV3_DATA", "/opt/sov/", "/opt/sov", "/opt/sov", "/opt/sov/savedgames", "/opt/sov/maps", "/opt/sov/maps",
         "/opt/sov/mods"},
        {"SOV3_CONF", "~/conf", ".", "~/conf", "~/conf/savedgames", "./maps", "~/conf/maps", "~/conf/mods"},
        {"SOV3_CONF", "~/", ".", "~", "~/savedgames", "./maps", "~/maps", "~/mods"},
        {"SOV3_SAVE", "/s//", ".", ".", "/s", "./maps", "./maps", "./mods"},
        {"SOV3_MAPS", "/m", ".", ".", "./savedgames", "/m", "./maps", "./mods"},
        {"SOV3_LOCALMAPS", "/lm", ".", ".", "./savedgames", "./maps", "/lm", "./mods"},
        {"SOV3_MODS", "~/mymods", ".", ".", "./savedgames", "./maps", "./maps", "~/mymods"},
    };
    // "~/conf" becomes home + "/conf"; a lone "~" passes an empty rest and gives home without a
    // trailing slash.
    auto expand = [&](const char *p) { return p[0] == '~' ? h(p + 1) : std::string(p); };
    for (const envcase &c : cases) {
        setenv(c.var, c.value, 1);
        setpaths();
        std::string tag = std::string(c.var) + "=" + c.value;
        EXPECT_EQ(datapath, expand(c.datap)) << tag;
        EXPECT_EQ(confpath, expand(c.confp)) << tag;
        EXPECT_EQ(savepath, expand(c.savep)) << tag;
        EXPECT_EQ(mappath, expand(c.mapp)) << tag;
        EXPECT_EQ(localmappath, expand(c.localp)) << tag;
        EXPECT_EQ(modpath, expand(c.modp)) << tag;
        // Without this the next case would run with two variables set.
        unsetenv(c.var);
    }
}

// A null pointer means the variable is unset, while "" means it is set but empty; both must be
// tried.
struct tempcase {
    const char *tmpdir, *temp, *tmp;
    const char *parent;
};

TEST_F(Paths, TemporaryParentComesFromTheEnvironment)
{
    // The rows fix the order of precedence: TMP wins over TEMP, and TEMP over TMPDIR. An empty
    // TMPDIR counts as unset, and a trailing slash or backslash is dropped before the name is
    // added.
    static const tempcase cases[] = {
        {nullptr, nullptr, nullptr, "/tmp"},
        {"", nullptr, nullptr, "/tmp"},
        {"/var/tmp/", nullptr, nullptr, "/var/tmp"},
        {"/var/tmp", "C:\\Users\\me\\Temp\\", nullptr, "C:\\Users\\me\\Temp"},
        {nullptr, "/a", "/b/", "/b"},
        {nullptr, nullptr, "~/t", "~/t"},
    };
    for (const tempcase &c : cases) {
        c.tmpdir ? setenv("TMPDIR", c.tmpdir, 1) : unsetenv("TMPDIR");
        c.temp ? setenv("TEMP", c.temp, 1) : unsetenv("TEMP");
        c.tmp ? setenv("TMP", c.tmp, 1) : unsetenv("TMP");
        setpaths();
        int n = -1;
        std::string want = c.parent[0] == '~' ? h(c.parent + 1) : c.parent;
        EXPECT_EQ(tempparent(temppath, &n), want) << temppath;
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 50000);
    }
    unsetenv("TMPDIR");
    unsetenv("TEMP");
    unsetenv("TMP");

    setenv("TMP", "/b", 1);
    // SOV3_TEMP is the whole path and not a parent, so no "/sov" and number follow it, and it wins
    // over the TMP set just above.
    setenv("SOV3_TEMP", "/fixed/place/", 1);
    setpaths();
    EXPECT_STREQ(temppath, "/fixed/place");
}

TEST_F(Paths, TemporaryNameInUseIsDrawnAgain)
{
    setenv("TMPDIR", home, 1);
    // Finds out which name setpaths will try first: with the same seed its first draw gives the
    // same number. This holds only while rnd(50000) is the first draw setpaths makes.
    seedrnd(4711);
    int first = rnd(50000);
    std::string taken = h("/sov") + std::to_string(first);
    ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
    seedrnd(4711);
    setpaths();
    EXPECT_NE(std::string(temppath), taken);
    int n = -1;
    EXPECT_EQ(tempparent(temppath, &n), std::string(home));
    rmdir(taken.c_str());

    // A fixed temporary path is taken as it is, even when it exists.
    setenv("SOV3_TEMP", taken.c_str(), 1);
    ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
    setpaths();
    EXPECT_EQ(std::string(temppath), taken);
    rmdir(taken.c_str());
}

TEST_F(Paths, InstallLocationFileGivesTheDataPath)
{
    // The file is named after the program and lies in this directory under home; its line holds
    // the path, and the line end, here "\r\n", must not become part of it.
    std::string dir = h("/.install_locations");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    FILE *f = fopen((dir + "/sovrants3").c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("/opt/sovrants3\r\n", f);
    fclose(f);

    char path[PATHLEN] = "";
    EXPECT_EQ(installlocation("sovrants3", path), 1);
    EXPECT_STREQ(path, "/opt/sovrants3");
    EXPECT_EQ(installlocation("another", path), 0);

    setpaths();
    EXPECT_STREQ(datapath, "/opt/sovrants3");
    EXPECT_STREQ(savepath, "/opt/sovrants3/savedgames");

    // The environment wins over the install-location file, which is still in place.
    setenv("SOV3_DATA", "/elsewhere", 1);
    setpaths();
    EXPECT_STREQ(datapath, "/elsewhere");

    // The file still exists, but without HOME there is no directory to look in.
    unsetenv("HOME");
    EXPECT_EQ(installlocation("sovrants3", path), 0);
}

TEST_F(Paths, ExpandPath)
{
    // A tilde is replaced only as a whole first component, so "~x/y" stays. Trailing slashes and
    // backslashes go in any mixture, "/p/q//\" giving "/p/q", but the first character is kept: "/"
    // stays and two backslashes leave one.
    static const struct {
        const char *in, *out;  // "~" at the start of out stands for the home directory
    } cases[] = {
        {"~/", "~"},           {"~/a/b/", "~/a/b"}, {"/", "/"},        {"a\\", "a"},
        {"a\\b\\", "a\\b"},    {"~x/y", "~x/y"},    {"/p/q//\\", "/p/q"}, {"", ""},
        {"\\\\", "\\"},
    };
    for (auto &c : cases) {
        char p[PATHLEN];
        strcpyn(p, c.in, sizeof p);
        expandpath(p);
        std::string want = c.out[0] == '~' && (c.out[1] == 0 || c.out[1] == '/') ? h(c.out + 1) : c.out;
        EXPECT_EQ(std::string(p), want) << "\"" << c.in << "\"";
    }
    // With no home known the tilde stays, yet the trailing slash is still cut.
    unsetenv("HOME");
    char p[PATHLEN] = "~/a/";
    expandpath(p);
    EXPECT_STREQ(p, "~/a");
}

TEST_F(Paths, LongEnvironmentValuesAreCut)
{
    // 2401 characters are cut to 1999. The save path is built from the cut value, so it reaches
    // 1999 + 11 = 2010 characters and its buffer must hold that and the terminator.
    std::string longpath = "/" + std::string(2400, 'd');
    setenv("SOV3_CONF", longpath.c_str(), 1);
    setpaths();
    EXPECT_EQ(strlen(confpath), 1999u);
    EXPECT_EQ(strlen(savepath), 1999u + strlen("/savedgames"));
}

TEST_F(Paths, ModDirectoryIsCreatedWhenMissing)
{
    // The parent "conf" does not exist either, so both levels have to be made.
    std::string want = h("/conf/mods");
    strcpyn(modpath, want.c_str(), PATHLEN);
    makemoddir();
    struct stat st;
    ASSERT_EQ(stat(want.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    makemoddir();  // already there: nothing happens

    // A place that cannot hold a directory is only logged.
    std::string file = h("/plainfile");
    FILE *f = fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
    strcpyn(modpath, (file + "/mods").c_str(), PATHLEN);
    makemoddir();
    EXPECT_NE(stat(modpath, &st), 0);
}

// Runs started together from one seed draw the same temporary name. A name
// found in use, whether before the paths are set or by another run making
// it first just after, is stepped around with another name under the same
// parent, the other run's folder left as it is; the game's own draws stay
// those of a run that met no clash.
TEST_F(Paths, ATakenTemporaryNameIsSteppedAroundWithoutChangingTheDraws)
{
    setenv("TMPDIR", home, 1);
    // Twenty draws act as a fingerprint of the generator's position: one number more or less taken
    // beforehand would shift the whole row.
    auto draws = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; i++) v.push_back(rnd(1000));
        return v;
    };
    seedrnd(4711);
    setpaths();
    const std::string drawn = temppath;
    const std::vector<int> alone = draws();
    // The record names this very process, so the owner it claims is alive throughout the test.
    const std::string owner = drawn + "/owner", record = std::to_string(getpid()) + "\n";

    const struct {
        const char *what;
        bool beforepaths;
    } cases[] = {{"taken before the paths are set", true}, {"made by another run just after", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto other = [&] {
            ASSERT_EQ(mkdir(drawn.c_str(), 0700), 0);
            FILE *f = fopen(owner.c_str(), "w");
            ASSERT_TRUE(f);
            fputs(record.c_str(), f);
            fclose(f);
        };
        // The same seed as in the run above makes setpaths draw the same name again.
        seedrnd(4711);
        if (c.beforepaths) other();
        setpaths();
        // Here setpaths has already settled on the name, so the clash can only be met in
        // maketempdir.
        if (!c.beforepaths) other();
        maketempdir();
        EXPECT_NE(std::string(temppath), drawn);
        int n = -1;
        EXPECT_EQ(tempparent(temppath, &n), std::string(home));
        struct stat st;
        EXPECT_TRUE(stat(temppath, &st) == 0 && S_ISDIR(st.st_mode)) << "this run's folder is made";
        int pid = 0;
        EXPECT_EQ(tempowner(temppath, &pid), 1);
        EXPECT_EQ(pid, int(getpid()));
        // Reading the record back shows that the other folder was neither removed nor taken over.
        FILE *f = fopen(owner.c_str(), "r");
        char text[20] = {};
        ASSERT_TRUE(f) << "the other run's folder stays";
        EXPECT_TRUE(fgets(text, sizeof text, f));
        fclose(f);
        EXPECT_EQ(std::string(text), record);
        // Fails if finding another name used up numbers of the game's own generator.
        EXPECT_EQ(draws(), alone) << "the game's draws";
        // Both folders must go, or the next case could not make the drawn one again.
        EXPECT_EQ(system(("rm -rf " + drawn + " " + temppath).c_str()), 0);
    }
}
