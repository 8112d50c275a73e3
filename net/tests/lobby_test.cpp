// The lobby of a game not yet created: what it tells clients, the gods it
// takes and those it refuses, the presets, and when it ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/formwalk.h"
#include "core/files/newlords.h"
#include "core/files/ordersfile.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "host/tests/hostgame.h"
#include "net/serve/lobby.h"
#include "net/tests/gameserver.h"

namespace fs = std::filesystem;

namespace {

// Drives lobbypass() where the base class drives serverpass(), so answer(), ask() and dropped() do
// not serve here; info(), send() and runs() take their place. No game is written, only its
// directory made, and the fixture game stays in the tables because savedgod() writes its gods from
// them.
class Lobby : public GameServer {
public:
    void SetUp() override
    {
        GameServer::SetUp();
        fixturegame();
        fs::create_directories(game);
    }
    static std::string godfile(int k, int n, int gnumber = -1, int turn = 0) { return savedgod(k, n, gnumber, turn); }
    void start()
    {
        testing::internal::CaptureStdout();
        lobbystart(FIXGAME, 1);
        // One pass inside the capture puts the lobby's first status lines into shown.
        lobbypass();
        shown = testing::internal::GetCapturedStdout();
    }
    static bytes god(int n, const std::string &file)
    {
        // The body is 52, the nation in one byte, a comma, the file's length in four bytes and the
        // file.
        return lzhrequest(bytes{52, uint8_t(n), ','} + le32(uint32_t(file.size())) + text(file));
    }
    // Lobby passes until it ends (true) or n passes ran.
    bool runs(int n)
    {
        // shown is replaced on every call, so it holds the output of the latest run alone.
        testing::internal::CaptureStdout();
        bool over = false;
        for (int i = 0; i < n && !over; i++) over = lobbypass();
        shown = testing::internal::GetCapturedStdout();
        return over;
    }
    // Sends the god and runs a pass for it.
    void send(rawpeer &p, int n, const std::string &file)
    {
        p.put(god(n, file));
        // What lobbypass() returns is ignored, so an end of the lobby within these 20 passes goes
        // unnoticed; runs() reports it.
        for (int i = 0; i < 20; i++) lobbypass();
    }
    gotpacket info(rawpeer &p)
    {
        p.put(request({3}));
        gotpacket g;
        for (int i = 0; i < 200 && !g.ok; i++) {
            lobbypass();
            g = readpacket(p, pending[0]);
        }
        return g;
    }
    std::string shown;
};

TEST_F(Lobby, TheInformationTellsTheNationsStates)
{
    // The god lies in the game's directory before the lobby starts, which is what makes nation 0
    // human from the first status on.
    spit(twoh(0), godfile(0, 0));
    settings.nationctl[1] = -3;
    settings.nationctl[2] = 21;
    settings.nationctl[40] = 22;  // not of this era
    start();
    for (const char *line : {"-- Waiting for participants to connect -- \n", "Arcoscephale  human controlled\n",
                             "Vellatria  closed\n", "Durnholm  Normal AI\n", "Sylvanor  open\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << shown;
    // Value 22 would print this level, but nation 40 is outside the era and must get no line.
    EXPECT_EQ(shown.find("Difficult AI"), std::string::npos);

    // The setting changes while the lobby runs, and the last byte of the answer must follow it, so
    // the lobby has to read it for each request.
    for (int clientstart : {1, 0}) {
        settings.clientstart = clientstart;
        rawpeer p;
        ASSERT_TRUE(p.connectto(port));
        gotpacket g = info(p);
        ASSERT_TRUE(g.ok);
        // One byte per nation number; the closed nation's -3 travels as 256 - 3 = 253, or 0xFD.
        bytes states(80, 0);
        states[0] = 1;
        states[1] = 0xFD;
        states[2] = 2;
        bytes want = bytes{0x04, 0x23, 0x01, 0x00, 0x00, 0x01} + cstr(FIXGAME) + bytes{0x01, 0x2D} + le32(0xFFFFFFFF) +
                     bytes{0x00} + states + bytes(160, 0) + le32(0xFFFFFFFF) + bytes{uint8_t(clientstart)};
        EXPECT_EQ(g.body, want) << clientstart;
        // The next round opens a new connection, and leftovers of this one would be read as the
        // start of its stream.
        pending[0].clear();
    }
}

TEST_F(Lobby, OnlyAWholeGodOfTheNationIsStored)
{
    start();
    std::string good = godfile(0, 0);
    // Overwrites bytes at an offset, then drops the two checksum bytes and seals the file anew, so
    // that it is refused for its content and not for its checksum.
    auto patched = [&](size_t at, const std::string &with) {
        std::string b = good;
        b.replace(at, with.size(), with);
        b.resize(b.size() - 2);
        return withcrc(b);
    };
    formwalk w(reinterpret_cast<const uint8_t *>(good.data()), long(good.size()), FILEVERSION);
    w.header();
    // The walk stops behind the header, where the god's unit begins. Its type is the 16-bit number
    // 16 bytes further on, low byte first: ff 7f is 32767 and fe ff is -2.
    size_t unitat = size_t(w.at);
    // The file without its checksum. The cases below add to it, shorten it or change its last four
    // bytes from 123 to 124 (7c), then seal it again.
    std::string resealed = good.substr(0, good.size() - 2);

    struct {
        const char *what;
        std::string file;
        // The reason the log must give; with nullptr any refusal will do.
        const char *why;
    } cases[] = {
        {"another nation's god", godfile(1, 1), "it is another nation's god"},
        {"an orders file of a game", godfile(0, 0, FIXGNUMBER, FIXTURN), "it is not a saved god"},
        {"the checksum broken", good.substr(0, good.size() - 1) + char(good.back() ^ 1), "its checksum is wrong"},
        {"a unit type no game knows", patched(unitat + 16, std::string("\xff\x7f", 2)), "unit type"},
        {"a negative unit type", patched(unitat + 16, std::string("\xfe\xff", 2)), "unit type"},
        {"more after its end", withcrc(resealed + "more"), "it goes on after its end"},
        {"cut short", withcrc(resealed.substr(0, resealed.size() - 20)), nullptr},
        {"not closed by 123", withcrc(resealed.substr(0, resealed.size() - 4) + std::string("\x7c\0\0\0", 4)),
         "it does not close as a saved god"},
        {"not a game file", std::string(300, 'q'), nullptr},
    };
    for (auto &c : cases) {
        // The log grows over all the cases, so only what this case added is searched.
        std::string before = logtext();
        rawpeer p;
        ASSERT_TRUE(p.connectto(port));
        send(p, 0, c.file);
        std::string added = logtext().substr(before.size());
        EXPECT_NE(added.find("Receiving god for 0\n"), std::string::npos) << c.what << "\n" << added;
        EXPECT_NE(added.find("God for 0 not stored: "), std::string::npos) << c.what << "\n" << added;
        if (c.why) EXPECT_NE(added.find(c.why), std::string::npos) << c.what << "\n" << added;
        // Neither the file nor its temporary twin may remain, and the nation must still be open,
        // which also gives the next case the same start.
        EXPECT_FALSE(fs::exists(twoh(0))) << c.what;
        EXPECT_FALSE(fs::exists(twoh(0) + ".tmp")) << c.what;
        EXPECT_EQ(lobbystate[0], LOBBYOPEN) << c.what;
    }

    // The god goes in, and the god reader takes it as it is.
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    send(p, 0, good);
    EXPECT_EQ(slurp(twoh(0)), good);
    EXPECT_EQ(lobbystate[0], LOBBYHUMAN);
    char pass[PASSLEN];
    // The god is read back into unit 1000, so its type can be compared with that of the fixture
    // god it was made from.
    EXPECT_EQ(lnl(FIXGAME, 0, 100, 1000, pass, -1), 1);
    EXPECT_STREQ(pass, "godword");
    EXPECT_EQ(unit[1000].type, unit[com[fixnations[0].god].unr].type);
}

TEST_F(Lobby, GodsOutsideTheErasNationsAreNotTaken)
{
    settings.nationctl[1] = -3;
    settings.nationctl[2] = 20;
    start();
    // Finds the first nation that is not of era 1, the era the lobby was started with.
    int other = 0;
    while (other < 80 && nation[other].era == 1) other++;
    ASSERT_LT(other, 80);
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    // The file is a proper god of that very nation, so the era is the only ground for refusing it.
    // The same connection then goes on to send two more gods.
    send(p, other, godfile(0, other));
    EXPECT_FALSE(fs::exists(game + "/" + nationstem(other) + ".2h"));
    EXPECT_NE(logtext().find("not of this era"), std::string::npos);

    // A closed nation and a computer player keep their state; the god waits.
    send(p, 1, godfile(1, 1));
    send(p, 2, godfile(2, 2));
    EXPECT_TRUE(fs::exists(twoh(1)));
    EXPECT_EQ(lobbystate[1], LOBBYCLOSED);
    EXPECT_EQ(lobbystate[2], LOBBYAI);
    EXPECT_EQ(lobbylevel[2], 1);

    // Nations run from 0 to 79, so 80 is the first number past the end and 255 the largest the
    // byte can hold. Here the connection is closed as well, hence a new one for each number.
    for (int bad : {80, 255}) {
        rawpeer q;
        ASSERT_TRUE(q.connectto(port));
        q.put(god(bad, godfile(0, 0)));
        EXPECT_EQ(runs(20), false);
        EXPECT_EQ(q.closed(100), 1) << bad;
    }
    EXPECT_NE(logtext().find("Bad god player!!\n"), std::string::npos);
}

TEST_F(Lobby, WithTwoPlayersWantedTheGameStartsFifteenSecondsAfterTheSecondGod)
{
    settings.lobbymaxp = 2;
    start();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    send(p, 0, godfile(0, 0));
    EXPECT_FALSE(runs(2000)) << "one god is not enough";
    // -1 means that no countdown runs.
    EXPECT_EQ(lobbytimer, -1);
    send(p, 1, godfile(1, 1));
    // Taken after the passes in send(), during which the countdown has already begun; the 300 ms
    // of tolerance below cover that, and the timer is likewise checked for a little under 15000.
    long long second = FakeClock::ms;
    EXPECT_EQ(lobbytimer <= 15000 && lobbytimer > 14000, true) << lobbytimer;
    ASSERT_TRUE(runs(3000));
    EXPECT_NEAR(double(FakeClock::ms - second), 15000.0, 300.0);
    EXPECT_NE(shown.find(", time left: 5 seconds\n"), std::string::npos) << shown;

    // Two gods are in, so two nations start under human control; nation 3, still open, gets
    // controller 0.
    EXPECT_EQ(lobbyend(), 2);
    EXPECT_EQ(kingdom[0].controller, 1);
    EXPECT_EQ(kingdom[1].controller, 1);
    EXPECT_EQ(kingdom[3].controller, 0);
}

TEST_F(Lobby, AClientMayStartTheGameOnceAGodIsIn)
{
    start();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    // Message 54 asks for the start. It is sent three times: without a god, with a god but
    // clientstart off, and with both in place. The first two must have no effect, even later on.
    p.put(request({54}));
    EXPECT_FALSE(runs(200)) << "no god yet";
    send(p, 0, godfile(0, 0));

    settings.clientstart = 0;
    p.put(request({54}));
    EXPECT_FALSE(runs(200)) << "only the operator starts it";

    settings.clientstart = 1;
    p.put(request({54}));
    long long asked = FakeClock::ms;
    ASSERT_TRUE(runs(1000));
    // The start comes five seconds after the request, not at once.
    EXPECT_NEAR(double(FakeClock::ms - asked), 5000.0, 100.0);
}

TEST_F(Lobby, ALobbyTimeWithoutGodsSwitchesItselfOff)
{
    // The lobby time is in milliseconds: 120000 here, shown as 2 minutes and, below one minute, in
    // seconds.
    settings.lobbytime = 2 * 60000;
    settings.nationctl[2] = 23;
    start();
    EXPECT_NE(shown.find(", time left: 2 minutes\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Durnholm  Mighty AI\n"), std::string::npos) << shown;
    // These passes outlast the two minutes on the test's clock. With no god in, the lobby goes on
    // and its timer drops to -1.
    EXPECT_FALSE(runs(15000));
    EXPECT_EQ(lobbytimer, -1);
    EXPECT_NE(shown.find(", time left: 59 seconds\n"), std::string::npos) << shown;

    // Closed nations are open for the game's creation; the others keep
    // their places.
    settings.nationctl[1] = -3;
    start();
    // Set by hand in place of sending a god, and after start(), which sets up the nations' states.
    lobbystate[0] = LOBBYHUMAN;
    EXPECT_EQ(lobbyend(), 1);
    EXPECT_EQ(kingdom[1].controller, 0);
    EXPECT_EQ(kingdom[2].controller, 2);
    // The presets count levels from 20: 20 gave level 1 in the test of the era's nations, and 23
    // gives 4.
    EXPECT_EQ(kingdom[2].ailevel, 4);
}

TEST_F(Lobby, ItAnswersInformationAndGoodbyeOnly)
{
    start();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    p.put(request(bytes{7, 0} + cstr("")));
    // Both requests are sent before any pass runs. The first packet back must be 12, the answer to
    // 11, which shows that message 7 got no reply and did not end the connection either.
    p.put(request({11}));
    gotpacket g;
    for (int i = 0; i < 100 && !g.ok; i++) {
        lobbypass();
        g = readpacket(p, pending[0]);
    }
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.body, bytes{12});
    EXPECT_EQ(p.closed(200), 1);
    std::string log = logtext();
    EXPECT_NE(log.find("(ng) Got connection 0\n"), std::string::npos);
    EXPECT_NE(log.find("Got unknown packet 7\n"), std::string::npos);
    EXPECT_NE(log.find("Disconnecting connection 0\n"), std::string::npos);
}

} // namespace
