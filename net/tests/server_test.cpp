// The running game's answers: every field of the messages, the password
// rule, the files it hands out, and the requests it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/socket.h>

#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/rstring.h"
#include "core/state/gameinfo.h"
#include "host/tests/hostgame.h"
#include "net/serve/schedule.h"
#include "net/serve/server.h"
#include "net/tests/gameserver.h"

namespace fs = std::filesystem;

namespace {

// Nations left out of the set stay 0. The list is 80 long because the messages carry one byte for
// each nation number.
bytes nationbytes(std::initializer_list<std::pair<int, int>> set)
{
    bytes b(80, 0);
    for (auto [n, v] : set) b[size_t(n)] = uint8_t(v);
    return b;
}

// The first place where two byte strings differ, -1 when they are alike.
long firstdiff(const bytes &a, const bytes &b)
{
    // When one string is the start of the other, the answer is the shorter length: {1, 2} against
    // {1, 2, 3} gives 2.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
    return i == a.size() && i == b.size() ? -1 : long(i);
}

// Handed to writegame() so that the password is in the world file before a server loads it.
void withmaster() { strcpyn(gamemasterpass, "masterword", PASSLEN); }

// The fixture writes the game but does not start the server, so a test can first place or remove
// files and change settings that matter at the start.
class Serving : public GameServer {
public:
    void SetUp() override
    {
        GameServer::SetUp();
        writegame(withmaster);
    }
    // Nation n's orders of this turn as its player's program writes them.
    std::string ordersfile(int n, int turn = FIXTURN, int gnumber = FIXGNUMBER)
    {
        write2h(n, FIXGAME, turn, gnumber, 555);
        std::string b = slurp(twoh(n));
        fs::remove(twoh(n));
        return b;
    }
    static bytes upload(int n, const std::string &pass, const std::string &file)
    {
        return lzhrequest(bytes{9, uint8_t(n)} + cstr(pass) + bytes{','} + le32(uint32_t(file.size())) + text(file));
    }
    static bytes turnrequest(int n, const std::string &pass) { return request(bytes{7, uint8_t(n)} + cstr(pass)); }
};

// Nation 0 has its orders in and nation 1 is claimed by this connection, so the played and the
// connected lists differ and cannot be mixed up unnoticed.
TEST_F(Serving, GameInformationCarriesEveryField)
{
    write2h(0, FIXGAME, FIXTURN, FIXGNUMBER, 555);
    settings.hostinterval = 120;
    startserver();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    gotpacket noted = ask(p, request(bytes{1} + nationbytes({{1, 1}})));
    ASSERT_TRUE(noted.ok);
    EXPECT_EQ(noted.body, bytes{2});

    gotpacket g = ask(p, request({3}));
    ASSERT_TRUE(g.ok);
    EXPECT_FALSE(g.compressed);
    // The timer as it stood when the answer was made: two hours, less the
    // passes run since.
    ASSERT_GT(g.body.size(), 20u);
    // The timer starts at byte 16: kind 1, version 4, host mode 1, the name with its closing zero
    // 8, era and magic 1 each. The value read goes into the expected bytes below, as it depends on
    // the passes run, so its range under 120 * 60000 is the real check on it.
    uint32_t timer = g.body[16] | g.body[17] << 8 | g.body[18] << 16 | uint32_t(g.body[19]) << 24;
    EXPECT_LE(timer, 7200000u);
    EXPECT_GT(timer, 7100000u);
    bytes want = bytes{0x04, 0x23, 0x01, 0x00, 0x00, 0x02} + cstr(FIXGAME) + bytes{0x01, 0x2D} + le32(timer) +
                 bytes{0x00} + nationbytes({{0, 1}, {1, 1}, {2, 2}, {23, 3}, {24, 3}, {25, 3}}) + nationbytes({{0, 1}}) +
                 nationbytes({{1, 1}}) + le32(FIXTURN) + bytes{0x00};
    EXPECT_EQ(firstdiff(g.body, want), -1);

    // The nations with a password: nation 0 alone.
    gotpacket pw = ask(p, request({5}));
    ASSERT_TRUE(pw.ok);
    EXPECT_EQ(pw.body, bytes{6} + nationbytes({{0, 1}}));
}

TEST_F(Serving, KeepAlivesGoOutAfterTenSecondsThenEveryTwoMinutes)
{
    startserver();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    passes(2);
    // With no request sent, the 'e' bytes counted come from keep-alives. Draining the socket means
    // that each call counts just those since the last one, and MSG_DONTWAIT makes an empty socket
    // end the loop instead of blocking.
    auto keepalives = [&] {
        int n = 0;
        unsigned char b[256];
        ssize_t got;
        while ((got = recv(p.fd, b, sizeof b, MSG_DONTWAIT)) > 0)
            for (ssize_t i = 0; i < got; i++) n += b[i] == 'e';
        return n;
    };
    // Each pass moves the fake clock on, so minutes go by without waiting. The first keep-alive is
    // due at about 10000 ms and the next 120000 later, at about 130000; the bounds leave room for
    // the length of a pass.
    auto until = [&](long long ms) {
        while (FakeClock::ms < ms) serverpass();
    };
    until(9900);
    EXPECT_EQ(keepalives(), 0);
    until(10200);
    EXPECT_EQ(keepalives(), 1);
    until(130000);
    EXPECT_EQ(keepalives(), 0);
    until(130300);
    EXPECT_EQ(keepalives(), 1);
    EXPECT_NE(logtext().find("poll\n"), std::string::npos);
}

// After the two leading bytes come the length 3 in four bytes and then the body: kind 18 and -1 as
// a 16-bit number.
TEST_F(Serving, TheModListOfAGameWithoutModsIsTheShortMinusOne)
{
    startserver();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    gotpacket g = ask(p, request({17}));
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.wire, bytes({0x66, 0x48, 0x03, 0x00, 0x00, 0x00, 0x12, 0xFF, 0xFF}));
}

// Nation 0 has the password "alpha", nation 1 none; the game's master
// password opens both.
struct PassCase {
    int n;
    const char *pass;
    bool opens;
};
// For nation 0 the rows try a password that differs only in case and an empty one; for nation 1
// any text at all has to do. The tests that use the table open a new connection for each row, so
// each password is judged without wrong tries before it on that connection.
const PassCase passcases[] = {
    {0, "alpha", true}, {0, "alphA", false}, {0, "masterword", true}, {0, "", false},
    {1, "", true},      {1, "whatever", true}, {1, "masterword", true},
};

TEST_F(Serving, TurnFilesGoOnlyToTheRightPassword)
{
    startserver();
    for (const PassCase &c : passcases) {
        rawpeer p;
        ASSERT_TRUE(p.connectto(port));
        gotpacket g = ask(p, turnrequest(c.n, c.pass));
        ASSERT_TRUE(g.ok) << c.n << " " << c.pass;
        EXPECT_TRUE(g.compressed);
        std::string file = slurp(trn(c.n));
        // When opened, the answer is 8, 1, '+', the length and the file. When refused, it is just
        // the two bytes 8, 0, compressed all the same.
        bytes want = c.opens ? bytes{8, 1, '+'} + le32(uint32_t(file.size())) + text(file) : bytes{8, 0};
        EXPECT_EQ(g.body, want) << c.n << " " << c.pass;
    }
    EXPECT_EQ(logtext().find("alpha"), std::string::npos);
    EXPECT_EQ(logtext().find("masterword"), std::string::npos);
}

TEST_F(Serving, OrdersAreStoredOnlyForTheRightPassword)
{
    startserver();
    std::string files[2] = {ordersfile(0), ordersfile(1)};
    for (const PassCase &c : passcases) {
        fs::remove(twoh(c.n));
        rawpeer p;
        ASSERT_TRUE(p.connectto(port));
        gotpacket g = ask(p, upload(c.n, c.pass, files[c.n]));
        ASSERT_TRUE(g.ok) << c.n << " " << c.pass;
        EXPECT_EQ(g.body, bytes({10, uint8_t(c.opens)})) << c.n << " " << c.pass;
        EXPECT_EQ(fs::exists(twoh(c.n)), c.opens) << c.n << " " << c.pass;
        if (c.opens) EXPECT_EQ(slurp(twoh(c.n)), files[c.n]);
        // The flag follows the file: the first row stores nation 0's orders and sets 1, the second
        // removes them and is refused, and the flag has to be back at 0.
        EXPECT_EQ(serverplayed[c.n], c.opens ? 1 : 0);
    }
    EXPECT_EQ(logtext().find("alpha"), std::string::npos);
    EXPECT_EQ(logtext().find("masterword"), std::string::npos);
}

// The bytes the text has in a saved file.
std::string masked(const char *text)
{
    FILE *f = tmpfile();
    put_rstring(text, f);
    long n = ftell(f);
    rewind(f);
    std::string b(size_t(n), 0);
    EXPECT_EQ(fread(b.data(), 1, b.size(), f), b.size());
    fclose(f);
    // The last byte written is left off, so the search does not depend on what ends the string.
    return b.substr(0, b.size() - 1);
}

// Looks for the password, plain and as put_rstring() writes it, in both the unpacked and the wire
// bytes of each answer, before and after a hosting. Two checks keep this from passing for nothing:
// the turn file really was opened with the password, and the masked form is found in the world
// file.
TEST_F(Serving, TheMasterPasswordLeavesInNoPacketAndNoLogLine)
{
    settings.quickhost = 1;
    startserver();
    std::string files[2] = {ordersfile(0), ordersfile(1)};
    spit(game + "/ring.tga", "picture");
    std::vector<gotpacket> got;
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    for (const bytes &r : {request({3}), request({5}), turnrequest(0, "masterword"), turnrequest(1, "masterword"),
                           turnrequest(0, "alpha"), request(bytes{13} + cstr("ring.tga")), request({17}),
                           upload(0, "masterword", files[0]), upload(1, "masterword", files[1])})
        got.push_back(ask(p, r));
    // Entries 7 and 8 are the two uploads. With both accepted, quick host brings on the next turn
    // within the passes below.
    EXPECT_EQ(got[7].body, bytes({10, 1}));
    EXPECT_EQ(got[8].body, bytes({10, 1}));
    testing::internal::CaptureStdout();
    for (int i = 0; i < 400 && serverturn == FIXTURN; i++) serverpass();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(serverturn, FIXTURN + 1);
    for (const bytes &r : {request({3}), turnrequest(0, "masterword"), turnrequest(1, "")}) got.push_back(ask(p, r));

    const std::string secret = "masterword", hidden = masked("masterword");
    for (size_t i = 0; i < got.size(); i++) {
        ASSERT_TRUE(got[i].ok) << i;
        std::string body(got[i].body.begin(), got[i].body.end()), wire(got[i].wire.begin(), got[i].wire.end());
        for (const std::string *b : {&body, &wire}) {
            EXPECT_EQ(b->find(secret), std::string::npos) << i;
            EXPECT_EQ(b->find(hidden), std::string::npos) << i;
        }
    }
    EXPECT_GT(got[2].body.size(), 1000u) << "the master password opened the turn file";
    EXPECT_EQ(logtext().find(secret), std::string::npos);
    // It is in the world file, which stays with the server.
    EXPECT_NE(slurp(game + "/ftherlnd").find(hidden), std::string::npos);
}

// The third wrong try still gets its 8, 0 before the connection is closed, so the client reads a
// refusal and not just an end.
TEST_F(Serving, AThirdWrongPasswordEndsTheConnection)
{
    startserver();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    for (int i = 0; i < 2; i++) {
        gotpacket g = ask(p, turnrequest(0, "beta"));
        ASSERT_TRUE(g.ok);
        EXPECT_EQ(g.body, bytes({8, 0}));
    }
    gotpacket g = ask(p, turnrequest(0, "beta"));
    EXPECT_EQ(g.body, bytes({8, 0}));
    EXPECT_TRUE(dropped(p));
    EXPECT_NE(logtext().find("Too many wrong passwords"), std::string::npos);
}

// The 1 says that the password was accepted; the missing file shows only as length 0 and in the
// log.
TEST_F(Serving, AMissingTurnFileGoesAsLengthZero)
{
    fs::remove(trn(1));
    startserver();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    gotpacket g = ask(p, turnrequest(1, ""));
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.body, bytes({8, 1, '+', 0, 0, 0, 0}));
    EXPECT_NE(logtext().find("tcp_putturn: no turn file ("), std::string::npos);
}

TEST_F(Serving, PicturesAndModsAreLookedForInTheirDirectories)
{
    startserver();
    std::string places[3] = {game + "/ring.tga", dir.path("localmaps/ring.tga"), dir.path("maps/ring.tga")};
    for (int i = 0; i < 3; i++) spit(places[i], std::string("picture ") + char('A' + i));
    spit(dir.path("mods/extra.sm"), "#modname \"extra\"\n");
    spit(dir.path("maps/empty.rgb"), "");

    // The rows build on each other: a place once removed stays removed. With the ring.tga files
    // gone one by one, the answers show the search order: game directory, localmaps, maps.
    struct {
        int kind;
        const char *name;
        int remove;        // this place goes first (-1 none)
        std::string file;  // "" answers length 0
        const char *log;
    } cases[] = {
        {13, "ring.tga", -1, "picture A", nullptr},
        {13, "ring.tga", 0, "picture B", nullptr},
        {13, "ring.tga", 1, "picture C", nullptr},
        {13, "ring.tga", 2, "", "File ring.tga doesn't exist, can't send it\n"},
        {13, "RING.TGA", -1, "", "File RING.TGA doesn't exist, can't send it\n"},
        {13, "empty.rgb", -1, "", "was empty\n"},
        {15, "extra.sm", -1, "#modname \"extra\"\n", nullptr},
        {15, "other.sm", -1, "", "File other.sm doesn't exist, can't send it\n"},
    };
    for (auto &c : cases) {
        if (c.remove >= 0) fs::remove(places[c.remove]);
        rawpeer p;
        ASSERT_TRUE(p.connectto(port));
        gotpacket g = ask(p, request(bytes{uint8_t(c.kind)} + cstr(c.name)));
        ASSERT_TRUE(g.ok) << c.name;
        // The answer's kind is the request's plus one, 13 to 14 and 15 to 16. A missing file and
        // an empty one both give length 0, uncompressed; the log tells them apart.
        bytes want = bytes{uint8_t(c.kind + 1)} + le32(uint32_t(c.file.size())) + text(c.file);
        EXPECT_EQ(g.body, want) << c.name << " after removing " << c.remove;
        EXPECT_EQ(g.compressed, !c.file.empty()) << c.name;
        if (c.log) EXPECT_NE(logtext().find(c.log), std::string::npos) << c.log;
    }
}

// Length is judged before the extension: a.tg has 4 characters and is called too short, while
// a.txt has 5 and gets as far as its bad extension. Names refused for a character or a double dot
// inside them have no reason line expected before the last one.
TEST_F(Serving, NamesThatCouldLeaveTheirDirectoryEndTheConnection)
{
    startserver();
    spit(game + "/a.tga", "a picture");
    struct {
        int kind;
        std::string name;
        const char *first;  // the line before "Hacker??", if any
    } cases[] = {
        {13, ".tga", "localfile: too short\n"},
        {13, "a.tg", "localfile: too short\n"},
        {13, "a.txt", "localfile: bad ext\n"},
        {13, "a.tga.sh", "localfile: bad ext\n"},
        {13, "../a.tga", nullptr},
        {13, "a/b.tga", nullptr},
        {13, "a\\b.tga", nullptr},
        {13, "~a.tga", nullptr},
        {13, "c:a.tga", nullptr},
        {13, "a..b.tga", nullptr},
        {13, std::string("a\nb.tga"), nullptr},
        {15, "a.tga", "localfile: bad ext\n"},
        {15, ".sm", "localfile: too short\n"},
        {15, "../x.sm", nullptr},
        {15, "x/y.sm", nullptr},
    };
    for (auto &c : cases) {
        std::string before = logtext();
        rawpeer p;
        ASSERT_TRUE(p.connectto(port));
        p.put(request(bytes{uint8_t(c.kind)} + cstr(c.name)));
        EXPECT_TRUE(dropped(p)) << c.name;
        std::string added = logtext().substr(before.size());
        std::string want = std::string(c.first ? c.first : "") + "Hacker??\n";
        EXPECT_NE(added.find(want), std::string::npos) << c.name << "\n" << added;
    }
    // Still serving.
    rawpeer good;
    ASSERT_TRUE(good.connectto(port));
    EXPECT_EQ(ask(good, request(bytes{13} + cstr("a.tga"))).body, bytes{14} + le32(9) + text("a picture"));
}

// claimedby() gives the connection that holds a nation, or -1. Both ways of leaving have to free
// the nation: the goodbye, message 11 answered with 12, and a socket closed without a word.
TEST_F(Serving, GoodbyeIsAnsweredAndReleasesTheNations)
{
    startserver();
    rawpeer p, q;
    ASSERT_TRUE(p.connectto(port));
    ASSERT_TRUE(q.connectto(port));
    ASSERT_TRUE(ask(p, request(bytes{1} + nationbytes({{0, 1}}))).ok);
    EXPECT_EQ(claimedby(0), 0);
    gotpacket g = ask(p, request({11}));
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.body, bytes{12});
    EXPECT_TRUE(dropped(p));
    EXPECT_NE(logtext().find("Disconnecting connection 0\n"), std::string::npos);
    EXPECT_EQ(claimedby(0), -1);

    // A claim does not outlive a connection that went without a word, nor
    // pass to the next one in its slot.
    ASSERT_TRUE(ask(q, request(bytes{1} + nationbytes({{1, 1}}))).ok);
    int slot = claimedby(1);
    EXPECT_GE(slot, 0);
    q.closeit();
    // Gives the server time to notice the closed socket before the next connection can take its
    // slot.
    passes(5);
    rawpeer r;
    ASSERT_TRUE(r.connectto(port));
    ASSERT_TRUE(ask(r, request({3})).ok);
    EXPECT_EQ(claimedby(1), -1);
}

// These three get no answer, so the first packet to come back must belong to request 3 and have
// kind 4; a reply to one of them would be read in its place.
TEST_F(Serving, UnknownAndLobbyMessagesAreLoggedAndIgnored)
{
    startserver();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    p.put(request({99}));
    p.put(request(bytes{52, 0, ','} + le32(0)));
    p.put(request({54}));
    gotpacket g = ask(p, request({3}));
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.body[0], 4);
    std::string log = logtext();
    EXPECT_NE(log.find("Got an unknown packet 99 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Got an unknown packet 52 0\n"), std::string::npos);
    EXPECT_NE(log.find("Got an unknown packet 54 0\n"), std::string::npos);
    EXPECT_NE(log.find("  done with packet\n"), std::string::npos);
}

// Each row is one connection that sends one bad packet and must be dropped, with its own log line,
// no orders stored and no password in the log. The limits are tried from just outside: 79 bytes
// where 80 are needed, nation 80 where 79 is the last, and 255, which would be -1 if taken as a
// signed byte.
TEST_F(Serving, MessagesShortOfTheirFieldsEndTheirConnection)
{
    startserver();
    std::string file = ordersfile(0);
    std::string longpass(150, 'p');
    struct {
        const char *what;
        bytes packet;
        const char *log;
    } cases[] = {
        {"no number", request({}), "Empty packet\n"},
        {"79 nations", request(bytes{1} + bytes(79, 1)), "Nation list cut short\n"},
        {"turn request without a nation", request({7}), "Request cut short before its nation\n"},
        {"turn request for nation 80", request(bytes{7, 80} + cstr("")), "Bad trn player!!\n"},
        {"turn request for nation 255", request(bytes{7, 255} + cstr("")), "Bad trn player!!\n"},
        {"orders for nation 80", upload(80, "", file), "Bad 2h player!!\n"},
        {"orders for nation 255", upload(255, "", file), "Bad 2h player!!\n"},
        {"password without its end", request(bytes{7, 0} + text("alpha")), "without a password"},
        {"150-character password", request(bytes{7, 1} + cstr(longpass)), "without a password"},
        {"orders with a turn-file marker", lzhrequest(bytes{9, 0} + cstr("alpha") + bytes{'+'} + le32(4) + text("abcd")),
         "expected 2h file, got crap\n"},
        {"orders without a length", request(bytes{9, 0} + cstr("alpha") + bytes{','} + bytes{1, 0}), "no length\n"},
        {"orders longer than the packet", lzhrequest(bytes{9, 0} + cstr("alpha") + bytes{','} + le32(5000) + text(file.substr(0, 100))),
         "past the"},
        {"picture name without its end", request(bytes{13} + text("ring.tga")), "without a name"},
    };
    for (auto &c : cases) {
        std::string before = logtext();
        rawpeer p;
        ASSERT_TRUE(p.connectto(port));
        p.put(c.packet);
        EXPECT_TRUE(dropped(p)) << c.what;
        std::string added = logtext().substr(before.size());
        EXPECT_NE(added.find(c.log), std::string::npos) << c.what << "\n" << added;
        EXPECT_FALSE(fs::exists(twoh(0))) << c.what;
        EXPECT_EQ(added.find("alpha"), std::string::npos) << c.what;
    }
    // A negative length is a file of nothing: not stored, and said so.
    rawpeer neg;
    ASSERT_TRUE(neg.connectto(port));
    // Read as signed, 0x80000000 is -2147483648. The answer 10, 0 is the same as for a wrong
    // password, so only the log tells the cause.
    gotpacket g = ask(neg, request(bytes{9, 0} + cstr("alpha") + bytes{','} + le32(0x80000000u)));
    EXPECT_EQ(g.body, bytes({10, 0}));
    EXPECT_NE(logtext().find("***** Warning: bad 2h file\n"), std::string::npos);
    rawpeer good;
    ASSERT_TRUE(good.connectto(port));
    EXPECT_TRUE(ask(good, request({3})).ok);
}

} // namespace
