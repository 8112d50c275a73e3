// The server as the program runs it: the port it asks for, the console
// that runs dry, a weekday hour kept when the clock is set near it, and the
// fault peers of the Python harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "core/base/clock.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/content/nation.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "host/tests/hostgame.h"
#include "net/tests/gameserver.h"
#include "net/tests/serverproc.h"

namespace fs = std::filesystem;

namespace {

// The draws of a server that hosts are pinned, as the hosting tests pin
// theirs: with the clock's seed the hosted turn changes from one second to
// the next.
const std::string SEEDED = "SOV3_SEED=1";

class ServerRun : public testing::Test {
public:
    ScratchDir dir;
    std::string save, game;
    void SetUp() override
    {
        save = dir.path("save");
        game = save + "/" + FIXGAME;
        strcpyn(savepath, save.c_str(), PATHLEN);
        writefixture();
    }
    // The game information from the server at the port, or !ok.
    static gotpacket info(int port)
    {
        rawpeer p;
        gotpacket g;
        for (int i = 0; i < 100 && !p.connectto(port); i++) sleepms(50);
        p.put(request({3}));
        bytes pending;
        for (int i = 0; i < 200 && !g.ok; i++) {
            sleepms(10);
            g = readpacket(p, pending);
        }
        return g;
    }
};

TEST_F(ServerRun, APortOutOfRangeIsAskedForUntilAUsableOne)
{
    int port = freeport();
    ServerProcess s;
    s.start("-T --tcpserver --port 80 fixture", "", "6000\n70000\n80\n" + std::to_string(port) + "\n");
    ASSERT_TRUE(s.waitfor("Port number: " + std::to_string(port) + "\n", 5000)) << s.out() << s.err();
    std::string out = s.out();
    size_t at = 0, refusals = 0;
    while ((at = out.find("That port number cannot be used. Choose another.\n", at)) != std::string::npos) {
        refusals++;
        at++;
    }
    EXPECT_EQ(refusals, 3u) << out;
    EXPECT_NE(out.find("Enter port number (1024-65535): "), std::string::npos);
    gotpacket g = info(port);
    ASSERT_TRUE(g.ok) << s.out();
    EXPECT_EQ(g.body[0], 4);
}

TEST_F(ServerRun, TheEndOfTheInputAtThePortQuestionEndsTheRun)
{
    ServerProcess s;
    s.start("-T --tcpserver --port " + std::to_string(freeport()) + " fixture", "", "");
    int status = 0;
    // A port on the command line is its own choice: it is served, nothing asked.
    EXPECT_FALSE(s.ended(500, &status));
    s.stop();

    ServerProcess t;
    t.start("-T --tcpserver fixture", "", "6000\n");
    ASSERT_TRUE(t.ended(5000, &status)) << t.out();
    EXPECT_EQ(status, 1);
    EXPECT_NE(t.err().find("The input ended at the prompt \"Enter port number (1024-65535)\""), std::string::npos)
        << t.err();
}

TEST_F(ServerRun, APortInUseIsANetworkErrorAndABadNameIsRefused)
{
    int port = 0;
    int lfd = rawlisten(port);
    RunResult r = hostrun(save, "-T --tcpserver --port " + std::to_string(port) + " fixture");
    close(lfd);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Network Error\n"), std::string::npos) << r.out;

    r = hostrun(save, "-T --tcpserver --port " + std::to_string(freeport()) + " no.such.name");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("That is not a valid game name."), std::string::npos) << r.err;
}

TEST_F(ServerRun, WithoutAGameNameItIsAskedForUntilAValidOne)
{
    int port = freeport();
    ServerProcess s;
    s.start("-T --tcpserver --port " + std::to_string(port), "", "no.such.game\nfixture\n");
    ASSERT_TRUE(s.waitfor("fixture, Connections 0, ", 5000)) << s.out() << s.err();
    EXPECT_NE(s.out().find("Enter game name: That is not a valid game name.\n\nOnly normal filenames can be used.\n"
                           "Enter game name: "),
              std::string::npos)
        << s.out();
    EXPECT_TRUE(info(port).ok);
}

TEST_F(ServerRun, TheLobbyCreatesTheGameFromTheGodsItGathered)
{
    int port = freeport();
    std::string god = savedgod(0, 0);
    std::string data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    ServerProcess s;
    s.start("-T --tcpserver --port " + std::to_string(port) +
                " --era 1 --randmap 10 --closed 1 --easyai 2 --masterpass lobbyword newgame",
            "SOV3_SEED=3 SOV3_DATA=" + data);
    ASSERT_TRUE(s.waitfor("-- Waiting for participants to connect -- \n", 5000)) << s.out() << s.err();
    gotpacket g = info(port);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.body[5], 1) << "the lobby";

    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    p.put(lzhrequest(bytes{52, 0, ','} + le32(uint32_t(god.size())) + text(god)));
    p.put(request({54}));
    ASSERT_TRUE(s.waitfor("newgame, Connections", 30000)) << s.out() << s.err();

    // The game of the era, with the god's player human and the preset
    // computer player, served at its first turn.
    g = info(port);
    ASSERT_TRUE(g.ok) << s.out();
    EXPECT_EQ(g.body[5], 2) << "the running game";
    size_t states = 6 + sizeof "newgame" + 2 + 4 + 1;
    EXPECT_EQ(g.body[states + 0], 1);
    EXPECT_EQ(g.body[states + 1], 0) << "closed in the lobby, open in the game";
    EXPECT_EQ(g.body[states + 2], 2);
    int turn = g.body[g.body.size() - 5] | g.body[g.body.size() - 4] << 8;
    EXPECT_EQ(turn, 1);
    // The god's password opens its nation's first turn file.
    rawpeer q;
    ASSERT_TRUE(q.connectto(port));
    q.put(request(bytes{7, 0} + cstr("godword")));
    bytes pending;
    gotpacket t;
    for (int i = 0; i < 300 && !t.ok; i++) {
        sleepms(10);
        t = readpacket(q, pending);
    }
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.body[1], 1);
    EXPECT_EQ(t.body.size(), 7 + slurp(save + "/newgame/" + nationstem(0) + ".trn").size());
    // The game was made with the master password given, which opens it.
    q.put(request(bytes{7, 0} + cstr("lobbyword")));
    t = gotpacket{};
    for (int i = 0; i < 300 && !t.ok; i++) {
        sleepms(10);
        t = readpacket(q, pending);
    }
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.body[1], 1);
    EXPECT_EQ(s.out().find("--masterpass is ignored"), std::string::npos) << s.out();
}

TEST_F(ServerRun, WithoutAnEraTheLobbyAsksForOne)
{
    int port = freeport();
    ServerProcess s;
    s.start("-T --tcpserver --port " + std::to_string(port) + " newgame", "", "2\n");
    ASSERT_TRUE(s.waitfor("-- Waiting for participants to connect -- \n", 5000)) << s.out() << s.err();
    EXPECT_NE(s.out().find("Choose era (1-3): "), std::string::npos);
    gotpacket g = info(port);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.body[5], 1);
    EXPECT_EQ(g.body[6 + sizeof "newgame"], 2) << "the era";
}

TEST_F(ServerRun, WithTheClockSetTenSecondsBeforeTheHourItHostsOnTheHour)
{
    int port = freeport();
    ServerProcess s;
    uint32_t started = getticks();
    // 2024-06-03 was a Monday.
    s.start("-T --tcpserver --port " + std::to_string(port) + " --hosttime 1 18 fixture",
            SEEDED + " SOV3_NOW='2024-06-03 17:59:50'");
    ASSERT_TRUE(s.waitfor("Generating next turn\n", 20000)) << s.out() << s.err();
    uint32_t took = getticks() - started;
    // Not before the hour; the upper bound leaves room for a slow start on a
    // loaded machine, still far below the next minute's turn.
    EXPECT_GE(took, 8500u);
    EXPECT_LE(took, 19000u);
    // The first status line showed ten seconds as a minute.
    EXPECT_NE(s.out().find("fixture, Connections 0, Time 1m \n"), std::string::npos) << s.out();
    for (int i = 0; i < 200; i++) {
        gotpacket g = info(port);
        ASSERT_TRUE(g.ok);
        int turn = g.body[g.body.size() - 5] | g.body[g.body.size() - 4] << 8;
        if (turn == FIXTURN + 1) return;
        sleepms(50);
    }
    ADD_FAILURE() << "the turn was not hosted\n" << s.out();
}

// A game that exists keeps its master password: one given on the command
// line is said to be ignored, by the server and by hosting, and opens
// nothing.
TEST_F(ServerRun, AMasterPasswordForAnExistingGameIsSaidToBeIgnored)
{
    const std::string said = "--masterpass is ignored: the game fixture keeps its own master password\n";
    int port = freeport();
    ServerProcess s;
    s.start("-T --tcpserver --port " + std::to_string(port) + " --masterpass newword fixture", "");
    ASSERT_TRUE(s.waitfor("fixture, Connections 0, ", 5000)) << s.out() << s.err();
    EXPECT_NE(s.out().find(said), std::string::npos) << s.out();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    p.put(request(bytes{7, 0} + cstr("newword")));
    bytes pending;
    gotpacket t;
    for (int i = 0; i < 300 && !t.ok; i++) {
        sleepms(10);
        t = readpacket(p, pending);
    }
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.body, bytes({8, 0})) << "the word given opens no nation";
    s.stop();
    EXPECT_NE(slurp("log.txt").find(said), std::string::npos);

    RunResult r = hostrun(save, "-T -g --masterpass newword fixture");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
    EXPECT_NE(slurp("log.txt").find(said), std::string::npos);
    int turn = 0;
    FILE *f = readfileheader(FIXGAME, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(turn, FIXTURN + 1);
    EXPECT_STREQ(lastmasterpass, "") << "the game's own, none";
}

// The text-only server that hosts the turn which finds the winner says so
// on its console, and goes on serving the game's last turn files. Province 7
// is held by nobody's troops: with some seeds a random event sets
// independents there, who take it, and the turn finds no winner.
TEST_F(ServerRun, TheTurnThatFindsTheWinnerIsGameOverOnTheConsole)
{
    fixturegame();
    gameinfo.victorycond = 3;
    gameinfo.victoryvalue = 3;
    land[7].castle = land[7].owner = 1;
    writefather(FIXGAME, FIXGNUMBER, FIXTURN);
    for (int n = 0; n < 2; n++) write2h(n, FIXGAME, FIXTURN, FIXGNUMBER, 555);
    int port = freeport();
    ServerProcess s;
    s.start("-T --tcpserver --port " + std::to_string(port) + " --quickhost fixture", SEEDED);
    std::string over = "Game Over! The winner is " + std::string(nation[1].name) + ".\n";
    ASSERT_TRUE(s.waitfor(over, 30000)) << s.out() << s.err();
    ASSERT_TRUE(s.waitfor("Generating next turn\n", 0));
    for (int i = 0; i < 200; i++) {
        gotpacket g = info(port);
        ASSERT_TRUE(g.ok) << s.out() << s.err();
        int turn = g.body[g.body.size() - 5] | g.body[g.body.size() - 4] << 8;
        if (turn == FIXTURN + 1) return;
        sleepms(50);
    }
    ADD_FAILURE() << "the won turn was not served\n" << s.out();
}

// The test client against the program serving a map picture that is no
// picture: the client says so, naming the server and the map, keeps the
// picture it had, and leaves.
TEST_F(ServerRun, AClientRefusesAServedMapPictureThatDoesNotRead)
{
    writetrn(0, FIXGAME, FIXGNUMBER, FIXTURN);
    spit(game + "/ring.tga", "junkjunkju");
    int port = freeport();
    ServerProcess s;
    s.start("-T --tcpserver --port " + std::to_string(port) + " fixture", "");
    ASSERT_TRUE(s.waitfor("fixture, Connections 0, ", 5000)) << s.out() << s.err();

    std::string home = dir.path("client");
    for (const char *d : {"/save", "/maps", "/localmaps"}) fs::create_directories(home + d);
    spit(home + "/localmaps/ring.tga", "old");  // too short to be kept: fetched again
    std::string data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    ServerProcess c;
    c.program = SOV3_TESTCLIENT;
    c.dir = home;
    c.start("127.0.0.1 " + std::to_string(port) + " --play 0 --password alpha --limit 60",
            "SOV3_DATA=" + data + " SOV3_MAPS=" + home + "/maps SOV3_LOCALMAPS=" + home + "/localmaps");
    int status = -1;
    ASSERT_TRUE(c.ended(70000, &status)) << c.out();
    EXPECT_EQ(status, 0) << c.out() << c.err();
    EXPECT_NE(c.out().find("The server 127.0.0.1 sent a map picture ring.tga that cannot be used: it is neither a "
                           "TGA nor an SGI picture.\n"),
              std::string::npos)
        << c.out() << c.err();
    EXPECT_EQ(slurp(home + "/localmaps/ring.tga"), "old");
    EXPECT_FALSE(fs::exists(home + "/localmaps/ring.tga.tmp"));
    EXPECT_NE(slurp(home + "/log.txt").find("tcp_downloadmap: ring.tga not stored: "), std::string::npos);
    EXPECT_TRUE(info(port).ok) << "the server goes on";
}

// SIGTERM while a client downloads ends the server through its orderly
// exit: its temporary folder goes, and a server started again with the
// same one serves.
TEST_F(ServerRun, ASignalWhileAClientDownloadsLeavesNothingInTheWayOfTheNextStart)
{
    std::mt19937 rnd(9);
    std::string big(3 << 20, 0);
    for (char &c : big) c = char(rnd());
    spit(game + "/big.tga", big);
    std::string temp = dir.path("servertemp");
    int port = freeport();
    std::string args = "-T --tcpserver --port " + std::to_string(port) + " fixture";
    ServerProcess s;
    s.start(args, "SOV3_TEMP=" + temp);
    ASSERT_TRUE(s.waitfor("fixture, Connections 0, ", 5000)) << s.out() << s.err();
    ASSERT_TRUE(fs::is_directory(temp));

    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    p.put(request(bytes{13} + cstr("big.tga")));
    bytes head = p.take(6, 10000);
    ASSERT_EQ(head.size(), 6u) << "the download began";
    EXPECT_EQ(head[1], 'I');
    EXPECT_EQ(s.stop(), 0) << "an orderly end, not the signal's\n" << s.err();
    EXPECT_EQ(s.err(), "");
    EXPECT_FALSE(fs::exists(temp));

    ServerProcess again;
    again.start(args, "SOV3_TEMP=" + temp);
    ASSERT_TRUE(again.waitfor("fixture, Connections 0, ", 5000)) << again.out() << again.err();
    gotpacket g = info(port);
    ASSERT_TRUE(g.ok) << again.out() << again.err();
    EXPECT_EQ(g.body[0], 4);
    EXPECT_EQ(again.stop(), 0);
}

// The Python harness: misbehaving peers, each followed by a good client
// that must be answered within a second, with no game file changed.
TEST_F(ServerRun, FaultPeersLeaveTheServerServing)
{
    write2h(0, FIXGAME, FIXTURN, FIXGNUMBER, 555);
    std::string orders = slurp(game + "/" + nationstem(0) + ".2h");
    fs::remove(game + "/" + nationstem(0) + ".2h");
    spit(dir.path("orders.2h"), orders);
    // The same orders with a header that names another game but carries
    // this game's number.
    write2h(0, "othergame", FIXTURN, FIXGNUMBER, 555);
    spit(dir.path("othergame.2h"), slurp(save + "/othergame/" + nationstem(0) + ".2h"));
    writetrn(0, FIXGAME, FIXGNUMBER, FIXTURN);
    std::mt19937 rnd(5);
    std::string big(3 << 20, 0);
    for (char &c : big) c = char(rnd());
    spit(game + "/big.tga", big);
    spit(game + "/ring.tga", std::string(3000, 'r') + "a small picture");
    std::string cmd = std::string("python3 ") + SOV3_SOURCE_DIR "/net/tests/faultpeers.py --program " SOV3_BINARY
                      " --tree " + dir.dir.string() + " --game " + FIXGAME + " --orders " + dir.path("orders.2h") +
                      " --othergame " + dir.path("othergame.2h") +
                      " --stem " + nationstem(0) + " --password alpha --picture ring.tga --bigpicture big.tga" +
                      " >harness.txt 2>&1";
    int rc = system(cmd.c_str());
    EXPECT_EQ(rc, 0) << slurp("harness.txt") << "\n---- server ----\n" << slurp("faultserver-out.txt").substr(0, 4000);
}

} // namespace
