// The common file header: what it writes, what the reader accepts, and the
// verification reports of a game.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/binio.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/base/paths.h"
#include "core/files/rstring.h"
#include "core/tests/scratchdir.h"

namespace fs = std::filesystem;

// Checks the common file header by writing small files under a scratch savepath, then comparing
// their bytes or reading them back, sometimes after damaging them. The fixture's write() adds a
// body of one int, so getting 777 back shows that the reader stopped exactly where the header
// ends. Results also come through globals, such as lastfilepath after a write and rfhstatus after
// a read, and must be picked up before another header call replaces them. Some refusals are a null
// stream, while bad arguments, unsupported versions and a wrong check integer exit with code 1 and
// so run as death tests.
struct HeaderTest : testing::Test {
    ScratchDir d;
    void SetUp() override
    {
        strcpyn(savepath, d.dir.c_str(), PATHLEN);
        strcpyn(gamemasterpass, "overlord", PASSLEN);
    }
    // Writes a header for nation n with a body of one int.
    std::string write(int n, int gnumber, int turn, int turnfile, const char *pass = "pw", int comp = 0)
    {
        FILE *f = createfileheader("game", gnumber, turn, turnfile, n, pass, comp);
        writeint(777, f);
        fclose(f);
        // The path is returned as a string of its own, so it survives later calls that set
        // lastfilepath again.
        return lastfilepath;
    }
    // Rewrites the version field of a header.
    void setversion(const std::string &path, int v)
    {
        // Mode r+b overwrites in place; a mode that truncates would lose the rest of the header
        // and the body.
        FILE *f = fopen(path.c_str(), "r+b");
        // The version is the second int after the six magic bytes: 6 + 4 = 10.
        fseek(f, 10, SEEK_SET);
        writeint(v, f);
        fclose(f);
    }
};

TEST_F(HeaderTest, LayoutOfAnOrdersFile)
{
    std::string path = write(3, 4711, 12, 0, "pw", 99);
    std::string b = slurp(path);
    ASSERT_GE(b.size(), 42u);
    EXPECT_EQ(b.substr(0, 6), std::string("\x01\x02\x04SOV"));
    auto intat = [&](int off) { return int(peek_u32_le(b.data() + off)); };
    int want[] = {0, 302, 12, 0, 4711, 3, 0, 99};
    for (int i = 0; i < 8; i++) EXPECT_EQ(intat(6 + 4 * i), want[i]) << "field " << i;
    // Game name, nation password, an empty master password, the check, the body.
    std::string tail = std::string(1, 'g' ^ STRMASK) + char('a' ^ STRMASK) + char('m' ^ STRMASK) +
                       char('e' ^ STRMASK) + char(STRMASK);
    // The name starts at 6 + 8 * 4 = 38. Its closing zero is masked too, so it shows up as STRMASK
    // itself.
    EXPECT_EQ(b.substr(38, 5), tail);
    // The masked name takes 5 bytes, 38 to 42, and "pw" takes two characters and a terminator, so
    // the master password starts at 46.
    size_t at = 43 + 3;  // "pw" as a running-key string
    EXPECT_EQ((unsigned char)b[at], RSTRINGKEY);  // no master password outside the world file
    EXPECT_EQ(intat(int(at) + 1), 12345);
    EXPECT_EQ(intat(int(at) + 5), 777);
}

TEST_F(HeaderTest, ReaderChecksGameNationAndTurn)
{
    // Two files serve all the cases: the orders of nation 3 and the world file, which goes by
    // nation -1 and turnfile 1.
    write(3, 4711, 12, 0);
    write(-1, 4711, 12, 1);
    struct Case {
        int gnumber, turn, turnfile, nation;
        bool accepted;
        int status;
    } cases[] = {
        {4711, 12, 0, 3, true, 0},
        {0, 12, 0, 3, true, 0},       // any game
        {4711, -1, 0, 3, true, 0},    // any turn
        {4712, 12, 0, 3, false, -2},  // another game
        {4711, 13, 0, 3, false, 0},   // another turn
        {4711, 12, 0, 4, false, 0},   // no such file
        {4711, 40, 1, -1, true, 0},   // the world file at any turn
    };
    for (const Case &c : cases) {
        // The value -5 can't pass for the stored turn, so a turn of 12 below must have come from
        // the file.
        int turn = -5, comp = -5, serial = -5;
        char pass[PASSLEN] = "x";
        FILE *f = readfileheader("game", c.gnumber, c.turn, c.turnfile, c.nation, &turn, pass, &comp, &serial);
        EXPECT_EQ(f != nullptr, c.accepted) << c.gnumber << " " << c.turn << " " << c.nation;
        // The status tells another game (-2) from the rest; a wrong turn and a missing file both
        // give null with status 0.
        EXPECT_EQ(rfhstatus, c.status);
        if (f) {
            EXPECT_EQ(turn, 12);
            EXPECT_EQ(readint(f), 777);  // positioned at the body
            EXPECT_EQ(lastgamenbr, 4711);
            EXPECT_STREQ(lastmasterpass, c.nation < 0 ? "overlord" : "");
            if (c.nation >= 0) {
                EXPECT_STREQ(pass, "pw");
            }
            fclose(f);
        }
    }
}

TEST_F(HeaderTest, BadMagicIsRefused)
{
    std::string path = write(2, 1, 1, 0);
    std::string b = slurp(path);
    // Offset 3 is the S of SOV; the three bytes before it stay intact.
    b[3] = 'X';
    spit(path, b);
    int turn;
    // Game 0 and turn -1 switch those two checks off, leaving the magic as the reason for the
    // refusal. The last three pointers may be null, but the turn pointer may not.
    EXPECT_EQ(readfileheader("game", 0, -1, 0, 2, &turn, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(rfhstatus, -1);
}

TEST_F(HeaderTest, VersionsAcceptedAndRefused)
{
    std::string path = write(2, 1, 1, 0);
    struct Case {
        int version;
        const char *message;  // null: accepted
    } cases[] = {
        {264, nullptr},
        {302, nullptr},
        {263, "Save files are too old 302 263 \\(game\\), nation 2, .trn 0"},
        {229, "Save file is from Sovrants II - The Vorquill Wars"},
        {149, "Save file is from Sovrants - Maelgrith"},
        {303, "Sovrants version is too old\n(.|\n)*myversion302 fileversion303 nation2"},
    };
    // The cases reuse one file, as setversion changes just its four version bytes. 264 and 302 are
    // the ends of the accepted range, with 263 and 303 just outside.
    for (const Case &c : cases) {
        setversion(path, c.version);
        int turn;
        if (!c.message) {
            FILE *f = readfileheader("game", 0, -1, 0, 2, &turn, nullptr, nullptr, nullptr);
            ASSERT_NE(f, nullptr) << c.version;
            EXPECT_EQ(fileversion, c.version);
            fclose(f);
        } else {
            // The exit happens in a child process, so the loop goes on; the message is a regular
            // expression matched against its stderr.
            EXPECT_EXIT(readfileheader("game", 0, -1, 0, 2, &turn, nullptr, nullptr, nullptr),
                        testing::ExitedWithCode(1), c.message)
                << c.version;
        }
    }
}

TEST_F(HeaderTest, BadArgumentsAndAMissingCheck)
{
    // The nation number 85 is out of range here, as -2 is for the reader below; -1 is valid and
    // means the world file.
    EXPECT_EXIT(createfileheader("game", 1, 1, 0, 85, "", 0), testing::ExitedWithCode(1), "cfh: bad realmnbr");
    EXPECT_EXIT(createfileheader("", 1, 1, 0, 1, "", 0), testing::ExitedWithCode(1), "cfh: bad gname");
    EXPECT_EXIT(createfileheader("game", 1, 30001, 0, 1, "", 0), testing::ExitedWithCode(1), "cfh: bad turnnbr");
    int turn;
    EXPECT_EXIT(readfileheader("game", 1, 1, 0, -2, &turn, nullptr, nullptr, nullptr), testing::ExitedWithCode(1),
                "rfh: bad realmnbr");
    EXPECT_EXIT(readfileheader("game", 1, 1, 0, 1, nullptr, nullptr, nullptr, nullptr), testing::ExitedWithCode(1),
                "rfh: bad pointer");

    std::string path = write(1, 1, 1, 0, "");
    std::string b = slurp(path);
    // The file ends with the check and the body, four bytes each, so size - 8 is the check's low
    // byte: 12345 becomes 12344.
    b[b.size() - 8] ^= 1;  // the check integer just before the body
    spit(path, b);
    EXPECT_EXIT(readfileheader("game", 1, 1, 0, 1, &turn, nullptr, nullptr, nullptr), testing::ExitedWithCode(1),
                "readfileheader: bad CHECK");
}

// Swaps the closing "2h" for "chk", so it only suits paths of orders files.
static std::string chkof(const std::string &orders) { return orders.substr(0, orders.size() - 2) + "chk"; }

TEST_F(HeaderTest, VerifyWritesAReportPerNation)
{
    std::string good = write(0, 55, 7, 0, "a", 1234);
    // The checksum is added once write() has closed the file, so that it covers the body as well.
    addcrc(good.c_str());
    std::string bad = write(1, 55, 7, 0);
    addcrc(bad.c_str());
    std::string b = slurp(bad);
    // Flipping a bit after addcrc leaves a checksum that no longer matches the contents.
    b[0] ^= 1;
    spit(bad, b);
    std::string empty = write(2, 55, 7, 0);
    spit(empty, "");  // an empty orders file is corrupted too, not a reason to stop

    EXPECT_EQ(verifygame("game"), 0);  // no world file: the nations' reports only
    EXPECT_FALSE(fs::exists(d.path("game/ftherlnd.chk")));
    write(-1, 55, 7, 1);
    // The result goes from 0 to 1 once the world file exists, though two of the orders files are
    // still corrupted.
    EXPECT_EQ(verifygame("game"), 1);

    // The last line of the report, 1234, is the comp value given to write() above.
    EXPECT_EQ(slurp(chkof(good)), "2h file is OK!\n  gamenbr 55\n  turnnbr 7\n  serial 0\n  1234");
    EXPECT_EQ(slurp(chkof(bad)), "Error: corrupted file\n");
    EXPECT_EQ(slurp(chkof(empty)), "Error: corrupted file\n");
    EXPECT_EQ(slurp(d.path("game/ftherlnd.chk")), "Fatherland file\n  gamenbr 55\n  turnnbr 7\n");
}

TEST_F(HeaderTest, SavedGodsTakeTheFirstFreeSlot)
{
    FILE *f = createfileheader("newlords", -1, 0, 0, 5, "god", 0);
    fclose(f);
    std::string first = lastfilepath;
    // The arguments are the same as before; only the file already in slot 0 moves this one to slot
    // 1.
    f = createfileheader("newlords", -1, 0, 0, 5, "god", 0);
    fclose(f);
    std::string second = lastfilepath;
    EXPECT_EQ(first.substr(first.size() - 5), "_0.2h");
    EXPECT_EQ(second.substr(second.size() - 5), "_1.2h");
    EXPECT_EQ(freenewlordslot(5), 2);
    fs::remove(first);
    // The lowest gap is taken, not the slot after the last: with _0 gone and _1 still there, the
    // answer is 0.
    EXPECT_EQ(freenewlordslot(5), 0);
}
