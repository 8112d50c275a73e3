// Orders uploads: only a whole orders file of this game, nation and turn,
// that hosting would take, replaces the nation's file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/tests/hostgame.h"
#include "net/serve/server.h"
#include "net/tests/gameserver.h"

namespace fs = std::filesystem;

namespace {

// Fixture that runs a server on the written game while a test forges orders files from the same
// global tables and sends them to it. As orders() changes those tables and deletes the nation's
// file on disc, a test builds its files first and puts the old one in place afterwards.
class Uploads : public GameServer {
public:
    void SetUp() override
    {
        GameServer::SetUp();
        writegame();
        startserver();
    }
    // Nation n's orders as write2h makes them from the tables now; the
    // tables are the served world again afterwards.
    std::string orders(int n, int turn = FIXTURN, int gnumber = FIXGNUMBER, void (*change)() = nullptr)
    {
        // The change comes before the write so that it lands in the file. The reload below undoes
        // it, or the upload would be judged against the altered tables.
        if (change) change();
        write2h(n, FIXGAME, turn, gnumber, 555);
        std::string b = slurp(twoh(n));
        fs::remove(twoh(n));
        serverloadworld();
        return b;
    }
    // Nation n's orders of this turn and game number, the header naming
    // another game.
    std::string othergame(int n)
    {
        write2h(n, "othergame", FIXTURN, FIXGNUMBER, 555);
        return slurp(save + "/othergame/" + nationstem(n) + ".2h");
    }
    gotpacket send(int n, const std::string &file, const std::string &pass = "alpha")
    {
        rawpeer p;
        EXPECT_TRUE(p.connectto(port));
        // After 9, the nation and the password comes the field that tcp_get2hfile reads: ',', a
        // four-byte length and the bytes. For a 200-byte file the length goes as 200, 0, 0, 0.
        return ask(p, lzhrequest(bytes{9, uint8_t(n)} + cstr(pass) + bytes{','} + le32(uint32_t(file.size())) + text(file)));
    }
};

std::string flipped(std::string b, size_t at)
{
    // The xor turns over one bit, so the byte is sure to differ while the size stays: 0x41 becomes
    // 0x01.
    b[at] = char(b[at] ^ 0x40);
    return b;
}

// Puts a fresh checksum in place of the last two bytes, so that the damage passes the checksum
// test and another check has to catch it. Needs at least two bytes, or the size would wrap below
// zero.
std::string resealed(std::string b)
{
    b.resize(b.size() - 2);
    return withcrc(b);
}

TEST_F(Uploads, OnlyOrdersHostingWouldTakeReplaceTheOldFile)
{
    std::string good = orders(0);
    std::string nation1 = orders(1);
    struct {
        const char *what;
        std::string file;
        const char *why;
    } cases[] = {
        {"another game's orders", orders(0, FIXTURN, 999), "it is from another game"},
        {"another game's name with this game's number", othergame(0), "it names another game than fixture"},
        {"last turn's orders", orders(0, FIXTURN - 1), "it is not nation 0's orders of turn 3"},
        {"next turn's orders", orders(0, FIXTURN + 1), "it is not nation 0's orders of turn 3"},
        {"another nation's orders", nation1, "it is not nation 0's orders of turn 3"},
        {"a byte changed", flipped(good, good.size() - 40), "its checksum is wrong"},
        {"cut short and sealed again", resealed(good.substr(0, good.size() / 2) + "xx"), "the file is damaged"},
        {"a province of another nation",
         orders(0, FIXTURN, FIXGNUMBER, [] { land[5].owner = 0; }), "province 5 is not the nation's"},
        {"a unit of another nation",
         orders(0, FIXTURN, FIXGNUMBER, [] { unit[com[fixnations[2].second].unr].owner = 0; }), "is not the nation's"},
        {"orders sealed with another password",
         orders(0, FIXTURN, FIXGNUMBER, [] { strcpyn(nationpass[0], "beta", sizeof nationpass[0]); }),
         "its password is not the nation's"},
        {"not a game file", std::string(200, 'z'), "it is not a game file"},
        {"a header of a newer program", resealed(good.substr(0, 10) + std::string("\xff\x7f\x00\x00", 4) + good.substr(14)),
         "version"},
    };
    std::string old = good;
    // Written only now, because the orders(0) calls in the table above each removed this very
    // file.
    spit(twoh(0), old);
    for (auto &c : cases) {
        // Three cases share one reason text, so only what is logged from here on may count for a
        // case.
        std::string before = logtext();
        gotpacket g = send(0, c.file);
        ASSERT_TRUE(g.ok) << c.what;
        EXPECT_EQ(g.body, bytes({10, 0})) << c.what;
        EXPECT_EQ(slurp(twoh(0)), old) << c.what;
        EXPECT_FALSE(fs::exists(twoh(0) + ".tmp")) << c.what;
        std::string added = logtext().substr(before.size());
        EXPECT_NE(added.find("Orders for 0 not stored: "), std::string::npos) << c.what << "\n" << added;
        EXPECT_NE(added.find(c.why), std::string::npos) << c.what << "\n" << added;
    }
    // The orders of the turn go in.
    gotpacket g = send(0, good);
    EXPECT_EQ(g.body, bytes({10, 1}));
    EXPECT_EQ(slurp(twoh(0)), good);
    EXPECT_EQ(serverplayed[0], 1);
}

// A length of 0 makes tcp_get2hfile return 0 before it writes a twin.
TEST_F(Uploads, AnEmptyFileStoresNothing)
{
    std::string old = orders(0);
    spit(twoh(0), old);
    gotpacket g = send(0, "");
    EXPECT_EQ(g.body, bytes({10, 0}));
    EXPECT_EQ(slurp(twoh(0)), old);
}

} // namespace
