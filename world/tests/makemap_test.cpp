// The --makemap road: the program run in text mode writes a picture and
// its map file into the local map directory and ends quietly.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "core/base/paths.h"
#include "core/state/lands.h"
#include "core/tests/scratchdir.h"
#include "world/maps/bigmap.h"
#include "world/maps/mapfile.h"
#include "world/maps/mapinfo.h"

namespace fs = std::filesystem;

// FNV-1a digests of the pinned map's picture and map file.
constexpr uint64_t PINNEDPICTURE = 15982799985859020343ULL;
constexpr uint64_t PINNEDMAPFILE = 9157314773874103742ULL;

namespace {

struct MakeMap : testing::Test {
    ScratchDir dir;
    // A run with its own directories and seed.
    // The data the build made: the decoration sprites.
    std::string data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    RunResult make(const std::string &args, int seed, const std::string &maps = "maps", const std::string &more = "")
    {
        fs::create_directories(dir.path("home"));
        std::string env = "HOME=" + dir.path("home") + " SOV3_DATA=" + data + " SOV3_CONF=" +
                          dir.path("conf") + " SOV3_SAVE=" + dir.path("save") + " SOV3_TEMP=" + dir.path("tmp") +
                          " SOV3_LOCALMAPS=" + dir.path(maps) + " SOV3_SEED=" + std::to_string(seed) +
                          " SDL_AUDIODRIVER=dummy " + more;
        return runsov3("-T " + args, env);
    }
    static uint32_t be(const std::string &f, size_t at, int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; i++) v = v << 8 | uint8_t(f[at + size_t(i)]);
        return v;
    }
};

}  // namespace

TEST_F(MakeMap, TheDefaultMap)
{
    RunResult r = make("--makemap t1", 11);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Text mode shows the stages and nothing else.
    EXPECT_EQ(r.out.find(" Filling up with water\n Putting down some mountains\n Placing capitals\n Dividing the world\n"),
              0u)
        << r.out;
    EXPECT_EQ(r.out.find('['), std::string::npos) << r.out;

    std::string pic = slurp(dir.path("maps/t1.rgb"));
    ASSERT_GT(pic.size(), 512u);
    EXPECT_EQ(be(pic, 0, 2), 474u);
    EXPECT_EQ(uint8_t(pic[2]), 1);  // run-length
    EXPECT_EQ(be(pic, 6, 2), 1600u);
    EXPECT_EQ(be(pic, 8, 2), 1200u);
    EXPECT_EQ(be(pic, 10, 2), 4u);
    std::string map = slurp(dir.path("maps/t1.map"));
    for (const char *line : {"#sov2title t1\n", "#imagefile t1.rgb\n", "#sovversion 304\n",
                             "It has 150 provinces and is 1600 x 1200 pixels large."})
        EXPECT_NE(map.find(line), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(dir.path("maps/t1.rgb.tmp")));
    EXPECT_FALSE(fs::exists(dir.path("maps/t1.map.tmp")));

    // Read back as a new game reads a map: the picture's provinces, and
    // neighbours that go both ways.
    strcpyn(localmappath, dir.path("maps").c_str(), PATHLEN);
    strcpyn(mappath, dir.path("none").c_str(), PATHLEN);
    memset(geo, 0, sizeof geo);
    FindCapitals(nullptr, "t1.rgb");
    EXPECT_EQ(nbrlands, 150);
    EXPECT_EQ(readmapfile("", "t1.map", MAPGEOMETRY), 1);
    int links = 0;
    for (int a = 1; a <= nbrlands; a++)
        for (int i = 0; i < 20 && geo[a].nbor[i] > 0; i++) {
            int b = geo[a].nbor[i];
            links++;
            EXPECT_NE(std::find(geo[b].nbor, geo[b].nbor + 20, a), geo[b].nbor + 20) << a << " " << b;
        }
    EXPECT_GT(links, 2 * 150);
    freebigmap();
}

// The same seed makes the same bytes, whatever the allocator leaves in the
// blocks it hands out; another seed another map.
TEST_F(MakeMap, TheSameSeedMakesTheSameMap)
{
    const std::string args = "--mapsize 300 220 --mapprov 30 --riverpart 300 --makemap d";
    const struct {
        const char *dir;
        int seed;
        const char *env;
    } runs[] = {{"a", 5, ""}, {"b", 5, "MALLOC_PERTURB_=165"}, {"c", 5, "MALLOC_PERTURB_=90"}, {"e", 6, ""}};
    for (auto &r : runs) {
        RunResult res = make(args, r.seed, r.dir, r.env);
        ASSERT_EQ(res.status, 0) << r.dir << res.err;
    }
    std::string a = slurp(dir.path("a/d.rgb")), am = slurp(dir.path("a/d.map"));
    EXPECT_FALSE(a.empty());
    for (const char *same : {"b", "c"}) {
        EXPECT_TRUE(a == slurp(dir.path(std::string(same) + "/d.rgb"))) << same;
        EXPECT_EQ(am, slurp(dir.path(std::string(same) + "/d.map"))) << same;
    }
    EXPECT_FALSE(a == slurp(dir.path("e/d.rgb")));
    EXPECT_NE(am, slurp(dir.path("e/d.map")));
}

// The map of one seed, pinned: any change to the order or number of the
// generator's draws changes these digests. Bless new ones only in a commit
// that says why the map changed.
TEST_F(MakeMap, ThePinnedMap)
{
    RunResult r = make("--mapsize 400 300 --mapprov 40 --riverpart 200 --makemap pin", 2024);
    ASSERT_EQ(r.status, 0) << r.err;
    auto fnv = [](const std::string &s) {
        uint64_t h = 1469598103934665603ULL;
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
        return h;
    };
    EXPECT_EQ(fnv(slurp(dir.path("maps/pin.rgb"))), PINNEDPICTURE);
    EXPECT_EQ(fnv(slurp(dir.path("maps/pin.map"))), PINNEDMAPFILE);
}

TEST_F(MakeMap, FailuresEndWithAMessage)
{
    const struct {
        std::string args;
        const char *message;
    } cases[] = {
        {"--makemap a/b", "Bad filename for random map"},
        {"--makemap ../up", "Bad filename for random map"},
        // The local map directory cannot be made: a file stands in its way.
        {"--mapsize 200 150 --mapprov 10 --makemap m", "Failed to create"},
    };
    spit(dir.path("blocked"), "x");
    // Without its sprites the map cannot be decorated; the message names
    // the file.
    data = dir.dir.string();
    RunResult r = make("--mapsize 200 150 --mapprov 10 --makemap m", 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(dir.dir.string() + "/mapstuff.trs"), std::string::npos) << r.err;
    data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    for (auto &c : cases) {
        RunResult r = make(c.args, 1, "blocked/maps");
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("N\xe5got gick fel!"), std::string::npos) << c.args;
    }
}

// The build's starter map is a map like any other in the map directory.
TEST_F(MakeMap, TheStarterMap)
{
    strcpyn(mappath, data.c_str(), PATHLEN);
    strcatn(mappath, "/maps", PATHLEN);
    strcpyn(localmappath, dir.path("none").c_str(), PATHLEN);
    ASSERT_EQ(readmapfile("", "eye.map", MAPHEADER), 1);
    EXPECT_STREQ(mapinfo.imagefile, "eye.rgb");
    memset(geo, 0, sizeof geo);
    FindCapitals(nullptr, "eye.rgb");
    EXPECT_EQ(nbrlands, 150);
    EXPECT_EQ(readmapfile("", "eye.map", MAPGEOMETRY), 1);
    freebigmap();
}
