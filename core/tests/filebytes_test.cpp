// The bytes of every file the game writes, pinned for a large game: a
// change in how the files are written or read must leave them as they are.
// The large game also takes the readers and writers across every boundary
// of their buffers: read back and written again, a world is the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/btlstate.h"
#include "core/base/binio.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/forces.h"
#include "core/files/newlords.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/files/vcr.h"
#include "core/files/worldfile.h"
#include "core/tests/gamestate.h"
#include "core/tests/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// The filled game grown to 23,000 units, most of them nation 3's, so that
// the world, nation 3's turn and orders files and the replay record each
// run past a megabyte.
constexpr int BIGUNITS = 23000;

void biggame()
{
    fillgame();
    for (int u = FILLUNITS + 1; u <= BIGUNITS; u++) setunit(u, u % 9 == 0 ? u % 5 : 3, 1 + u % 90);
    highestunit = BIGUNITS;
    // Some names run to their field's end, some are empty.
    snprintf(com[4].name, sizeof com[4].name, "%s", std::string(sizeof com[4].name - 1, 'w').c_str());
    land[7].name[0] = 0;
}

uint64_t fnv1a(const std::string &b)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string gamefile(int turnfile, int n)
{
    char path[PATHLEN];
    gamefilepath(path, sizeof path, "game", turnfile, n);
    return path;
}

// The bytes of a FILE written from its start, which is closed.
std::string bytesof(FILE *f)
{
    std::string b;
    rewind(f);
    for (int c; (c = fgetc(f)) != EOF;) b.push_back(char(c));
    fclose(f);
    return b;
}

struct FileBytes : testing::Test {
    ScratchDir d;
    void SetUp() override
    {
        strcpyn(savepath, d.dir.c_str(), PATHLEN);
        strcpyn(temppath, d.path("tmp").c_str(), PATHLEN);
        fs::create_directories(temppath);
        strcpyn(gamemasterpass, "overlord", PASSLEN);
        fileversion = 302;
        btlstate.endcondition = 0;
        memset(btlchecks, 0, sizeof btlchecks);
        biggame();
    }
    void TearDown() override { fileversion = 302; }

    // Nation 3's record of a battle in province 5, in the temporary
    // directory, where the turn file picks it up.
    std::string replay()
    {
        FILE *f = crvcr(3, 5, 25, 3, 1, 4242, 1, 0, 77);
        for (int i = 0; i < 6; i++) btlchecks[i] = 1000 * i + 7;
        writechecksums(f);
        fclose(f);
        return slurp(std::string(temppath) + "/3_0.vcr");
    }
};

struct Pinned {
    const char *file;
    std::function<std::string(FileBytes &)> make;
    size_t size;
    uint64_t digest;
};

TEST_F(FileBytes, EveryFileKeepsItsBytes)
{
    const Pinned cases[] = {
        {"world",
         [](FileBytes &) {
             writefather("game", 4711, 9);
             return slurp(gamefile(1, -1));
         },
         1493383, 0xbfa935a23943f3a0ull},
        {"turn file with its battle record",
         [](FileBytes &t) {
             t.replay();
             writetrn(3, "game", 4711, 9);
             return slurp(gamefile(1, 3));
         },
         2479865, 0x235061e2d7c763d3ull},
        {"orders",
         [](FileBytes &) {
             write2h(3, "game", 9, 4711, 555);
             return slurp(gamefile(0, 3));
         },
         1153998, 0x3f6a433c28e9c34cull},
        {"saved god",
         [](FileBytes &) {
             sovrant[3].awake = 2;
             FILE *f = createtempfileheader("newlords", -1, 0, 0, 3, "pw", 0);
             char path[PATHLEN];
             strcpyn(path, lastfilepath, sizeof path);
             putnewlord(8, 2, 3, f);
             commitfile(f, path, 1);
             return slurp(path);
         },
         285, 0x3b885683a165ca48ull},
        {"replay", [](FileBytes &t) { return t.replay(); }, 1273973, 0xf43d7f4a32bb7b93ull},
        {"forces",
         [](FileBytes &) {
             FILE *f = tmpfile();
             sf(5, f);
             return bytesof(f);
         },
         1160287, 0x51ebd0fe497317bcull},
    };
    for (const Pinned &c : cases) {
        SetUp();
        std::string b = c.make(*this);
        EXPECT_EQ(b.size(), c.size) << c.file;
        EXPECT_EQ(fnv1a(b), c.digest) << c.file;
    }
}

// The world's body after a prefix of the given length and perhaps a
// closing int, as a reader meets it after a file's header: from a file or
// from a pipe, which cannot be read ahead and put back.
struct Source {
    const char *name;
    size_t prefix;
    bool trailer;
    bool pipe;
};

TEST_F(FileBytes, WorldReadBackIsTheSameWorld)
{
    FILE *w = tmpfile();
    putfather(w);
    std::string body = bytesof(w);
    ASSERT_GT(body.size(), 1u << 20);
    const Source cases[] = {
        {"file", 0, false, false},
        {"file after an odd header", 37, true, false},
        {"file after a header that fills a block", 4096, true, false},
        {"file, header past a block", 4096 + 13, false, false},
        {"pipe", 0, false, true},
        {"pipe after a header", 37, true, true},
    };
    for (const Source &c : cases) {
        std::string path = d.path("body");
        std::string b = std::string(c.prefix, 'p') + body;
        if (c.trailer) b += std::string("\x09\x03\x00\x00", 4);
        spit(path, b);
        FILE *f = c.pipe ? popen(("cat '" + path + "'").c_str(), "r") : fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << c.name;
        std::string skipped(c.prefix, 0);
        ASSERT_EQ(fread(skipped.data(), 1, c.prefix, f), c.prefix) << c.name;
        wipegame();
        getfather(f);
        // The reader leaves the stream just after the body.
        if (c.trailer) {
            EXPECT_EQ(readint(f), 777) << c.name;
        }
        EXPECT_EQ(fgetc(f), EOF) << c.name;
        EXPECT_TRUE(feof(f)) << c.name;
        c.pipe ? pclose(f) : fclose(f);
        FILE *again = tmpfile();
        putfather(again);
        EXPECT_TRUE(bytesof(again) == body) << c.name << ": written again, the world is other bytes";
    }
}

// A disc that fills while a file is written ends the program as it always
// has, the file's old version left in place. The file's twin is made to
// be the full device.
TEST_F(FileBytes, FullDiscEndsTheProgramAndKeepsTheOldFile)
{
    struct Case {
        const char *file;
        int turnfile, nation;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"world", 1, -1, [] { writefather("game", 4711, 9); }},
        {"turn file", 1, 3, [] { writetrn(3, "game", 4711, 9); }},
        {"orders", 0, 3, [] { write2h(3, "game", 9, 4711, 555); }},
    };
    for (const Case &c : cases) {
        c.write();
        std::string path = gamefile(c.turnfile, c.nation);
        std::string old = slurp(path);
        fs::create_symlink("/dev/full", path + ".tmp");
        unit[50].hp = 77;  // the new version would differ
        EXPECT_EXIT(c.write(), testing::ExitedWithCode(1), "Can't write to file! Disc full") << c.file;
        EXPECT_TRUE(slurp(path) == old) << c.file;
        fs::remove(path + ".tmp");
    }
}

// The same with the stream handed over directly: the failed writes show in
// its error state, where the callers look for them.
TEST_F(FileBytes, FailedWritesShowInTheStream)
{
    struct Case {
        const char *body;
        std::function<void(FILE *)> put;
    };
    const Case cases[] = {
        {"world", [](FILE *f) { putfather(f); }},
        {"turn", [](FILE *f) { puttrndta(3, f); }},
    };
    for (const Case &c : cases) {
        FILE *f = fopen("/dev/full", "wb");
        ASSERT_NE(f, nullptr);
        c.put(f);
        EXPECT_TRUE(fflush(f) != 0 || ferror(f)) << c.body;
        fclose(f);
    }
}

} // namespace
