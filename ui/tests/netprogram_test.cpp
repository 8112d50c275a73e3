// Network play on screen in the program itself, on loopback: the server's
// window with a test client joining, and the client's screens from the
// Main Menu against a text-only server, in a running game and in a lobby.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/base/clock.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/tests/scratchdir.h"
#include "gfx/tests/support/screentest.h"
#include "host/tests/hostgame.h"
#include "net/tests/gameserver.h"
#include "net/tests/netpeer.h"
#include "net/tests/serverproc.h"
#include "ui/tests/fixturegame.h"
#include "ui/tests/toolkitfixture.h"

namespace fs = std::filesystem;

namespace {

class NetProgram : public testing::Test {
public:
    ScratchDir d;
    std::string data = builddata();
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
    // The fixture game in the directory's save/.
    void fixture(const std::string &dir) { makefixturegame(dir + "/save"); }
    // The world file's turn of the game in the save directory.
    static int worldturn(const std::string &save)
    {
        char keep[PATHLEN];
        strcpyn(keep, savepath, PATHLEN);
        strcpyn(savepath, save.c_str(), PATHLEN);
        int turn = -1;
        FILE *f = readfileheader(FIXTUREGAME, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
        if (f) fclose(f);
        strcpyn(savepath, keep, PATHLEN);
        return turn;
    }
    // A text-only server of the directory's game on a free port: the port,
    // or 0 when it did not come up.
    int textserver(ServerProcess &s, const std::string &args)
    {
        for (int tries = 0; tries < 3; tries++) {
            int port = freeport();
            s.start("-T --tcpserver --port " + std::to_string(port) + " " + args, "SOV3_SEED=1 SOV3_DATA=" + data);
            for (int i = 0; i < 500; i++) {
                if (s.out().find("Connections") != std::string::npos ||
                    s.out().find("-- Waiting for participants") != std::string::npos)
                    return port;
                sleepms(20);
            }
            s.stop();
        }
        return 0;
    }
};

// The program's run in a thread of the test, so that the test can act
// while its window is up; done is set once it ended.
struct Background {
    ScriptRun r;
    std::thread t;
    bool done = false;
    Background(const std::string &script, const std::string &args, const std::string &env)
        : t([=, this] {
              r = RunScripted(script, args, env);
              done = true;
          })
    {
    }
    ~Background()
    {
        if (t.joinable()) t.join();
    }
    ScriptRun &join()
    {
        t.join();
        return r;
    }
};

bool appears(const std::string &path, int ms)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (fs::exists(path)) return true;
        sleepms(20);
    }
    return false;
}

TEST_F(NetProgram, TheServersWindowShowsItsClientsAndHostsWhenForced)
{
    fixture(d.dir.string());
    int port = freeport();
    // The window's first frames are dumped before the client is started.
    std::string script = "waitbox \"fixture (turn nbr 1)\"\ndump start\nwait 1\n"
                         "waittext \"1 active connections\" 3000\ndump joined\nwait 1\n"
                         "clickon \"Force Host\"\nwaitbox \"fixture (turn nbr 2)\" 3000\ndump hosted\nwait 1\n"
                         "clickon \"Quit\"\n";
    Background server(script, "--tcpserver --port " + std::to_string(port) + " fixture", "SOV3_SEED=1");
    ASSERT_TRUE(appears(d.path("shots/start.txt"), 120000)) << "the server's window never came up";

    ServerProcess client;
    client.program = SOV3_TESTCLIENT;
    client.dir = d.path("client");
    fs::create_directories(client.dir + "/save");
    client.start("127.0.0.1 " + std::to_string(port) + " --play 0 --turns 1 --limit 150",
                 "SOV3_DATA=" + data + " SOV3_MAPS=" + data + "/maps SOV3_LOCALMAPS=" + client.dir);
    ScriptRun &r = server.join();
    int status = -1;
    client.ended(30000, &status);
    EXPECT_EQ(r.status, 0) << r.err << r.out << "\n---- client ----\n" << client.out();

    Dump start = ReadDumps(r.dump("start")).at(0);
    EXPECT_NE(start.find("0 active connections"), nullptr);
    EXPECT_NE(start.find(std::string(nation[FIXHUMAN].name) + " has not played its turn"), nullptr);
    for (int n : FIXCOMPUTERS) EXPECT_NE(start.find(std::string(nation[n].name) + " is computer controlled"), nullptr);
    EXPECT_EQ(ReadDumps(r.dump("hosted")).at(0).title, "fixture (turn nbr 2)");
    EXPECT_EQ(worldturn(d.path("save")), 2);
    // The window shows the hosting; the console line is the text-only
    // server's.
    EXPECT_EQ(r.out.find("Generating next turn"), std::string::npos) << r.out;
    // The window's server took the client's orders before it hosted.
    EXPECT_NE(client.out().find("2h file for " + std::string(nation[FIXHUMAN].name) + " has been uploaded"),
              std::string::npos)
        << client.out();
}

// The game's directory as it stands on the server, copied to the client:
// the player plays on the server's computer.
void copygame(const std::string &from, const std::string &to)
{
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

TEST_F(NetProgram, AClientJoinsFromTheMainMenuPlaysFromItsStatusScreenAndReturns)
{
    std::string serverdir = d.path("server");
    fixture(serverdir);
    ServerProcess s;
    s.dir = serverdir;
    int port = textserver(s, "fixture");
    ASSERT_NE(port, 0) << s.out() << s.err();
    // The game is on this computer too: it is kept, and its nation is
    // offered again.
    copygame(serverdir + "/save/fixture", d.path("save/fixture"));
    const std::string name = nation[FIXHUMAN].name;
    std::string script = "waitbox \"Main Menu\"\nclickon \"Network\"\nwaitbox \"Network\"\n"
                         "clickon \"Connect to a Sovrants Server\"\nwaitbox \"Enter IP address of the Server\"\n"
                         "type \"127.0.0.1\"\nkey Return\nwaitbox \"Enter port number of the Server\"\n"
                         "type \"" + std::to_string(port) + "\"\nkey Return\n"
                         "waittext \"I'm playing on the server computer\" 3000\n"
                         "clickon \"I'm playing on the server computer\"\n"
                         "waitbox \"Play the following nation(s)\" 3000\ndump playthese\nwait 1\nclickon \"Yes\"\n"
                         "waitbox \"fixture (turn nbr 1)\" 3000\nwait 50\ndump status\nwait 1\n"
                         // The turn opens with its reports, then the map; ending it
                         // uploads the orders and comes back to the status screen.
                         "clickon \"" + name + "\"\nwaitbox \"Messages\" 3000\nclickon \"Exit\"\n"
                         "waittext \"End turn\"\nkey e\nwaittext \"2h file for " + name + " has been uploaded\" 3000\n"
                         "key Return\nwaitbox \"fixture (turn nbr 1)\" 3000\nwait 1\n"
                         "clickon \"Exit\"\nwaitbox \"Main Menu\" 3000\nclickon \"Quit\"\n"
                         // Quitting rolls the credits until a key.
                         "key Escape\n";
    ScriptRun r = RunScripted(script, "-d", "SOV3_SEED=1");
    EXPECT_EQ(r.status, 0) << r.err << r.out << "\n---- server ----\n" << s.out();
    s.stop();

    EXPECT_NE(ReadDumps(r.dump("playthese")).at(0).find(name), nullptr);
    Dump st = ReadDumps(r.dump("status")).at(0);
    EXPECT_NE(st.find(name + " has not played its turn"), nullptr);
    EXPECT_NE(st.findid(2000 + FIXHUMAN), nullptr) << "the nation that has not played is marked";
    EXPECT_NE(st.findid(3000 + FIXHUMAN), nullptr) << "the nation this client claimed is marked";
    for (int n : FIXCOMPUTERS) EXPECT_NE(st.find(std::string(nation[n].name) + " is computer controlled"), nullptr);
    const DumpArea *button = st.find(name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->id, 1000 + FIXHUMAN);
    EXPECT_NE(st.find("Exit"), nullptr);
    // The nation's button played its turn through the local turn's entry.
    EXPECT_NE(r.log.find("ppt: gameturn 1 "), std::string::npos) << r.log;
    // "I'm playing on the server computer" kept the local game.
    EXPECT_TRUE(fs::exists(d.path("save/fixture/ftherlnd")));
}

TEST_F(NetProgram, InALobbyOnlyANationWithASavedGodTakesIt)
{
    fixturegame();  // the tables the saved god is written from
    std::string serverdir = d.path("server");
    fs::create_directories(serverdir + "/save");
    ServerProcess s;
    s.dir = serverdir;
    int port = textserver(s, "--era 1 lobbygame");
    ASSERT_NE(port, 0) << s.out() << s.err();
    // One saved god, for the second nation of the era; the first has none.
    int with = -1, without = -1;
    for (int n = 0; n < 80 && with < 0; n++) {
        if (nation[n].era != 1 || nation[n].inuse == NATIONUNUSED) continue;
        if (without < 0) without = n;
        else with = n;
    }
    ASSERT_GE(with, 0);
    char keep[PATHLEN];
    strcpyn(keep, savepath, PATHLEN);
    strcpyn(savepath, d.path("save").c_str(), PATHLEN);
    fs::create_directories(d.path("save/newlords"));
    std::string god = savedgod(0, with);
    spit(d.path("save/newlords/") + nationstem(with) + "_0.2h", god);
    strcpyn(savepath, keep, PATHLEN);

    const std::string a = nation[without].name, b = nation[with].name;
    std::string script = "waitbox \"Main Menu\"\nclickon \"Network\"\nwaitbox \"Network\"\n"
                         "clickon \"Connect to a Sovrants Server\"\nwaitbox \"Enter IP address of the Server\"\n"
                         "type \"127.0.0.1\"\nkey Return\nwaitbox \"Enter port number of the Server\"\n"
                         "type \"" + std::to_string(port) + "\"\nkey Return\n"
                         "waitbox \"Select which nation to play\" 3000\n"
                         "dump lobby\nwait 1\nclickon \"" + a + " \xa4 open\"\n"
                         "waittext \"You have not created a god for this nation\"\nkey Return\n"
                         "waitbox \"Select which nation to play\"\nclickon \"" + b + " \xa4 open\"\n"
                         "waittext \"Your god is now in control of " + b + "\" 3000\nkey Return\n"
                         "waittext \"" + b + " \xa4 human controlled\" 3000\ndump taken\nwait 1\n"
                         "clickon \"Disconnect\"\nwaitbox \"Main Menu\" 3000\nclickon \"Quit\"\n"
                         // Quitting rolls the credits until a key.
                         "key Escape\n";
    ScriptRun r = RunScripted(script, "-d", "SOV3_SEED=1");
    EXPECT_EQ(r.status, 0) << r.err << r.out << "\n---- server ----\n" << s.out();
    Dump lobby = ReadDumps(r.dump("lobby")).at(0);
    EXPECT_NE(lobby.find(a + " \xa4 open"), nullptr);
    EXPECT_NE(lobby.find("Disconnect"), nullptr);
    EXPECT_EQ(lobby.find("Start Game"), nullptr) << "no human god yet";
    EXPECT_NE(ReadDumps(r.dump("taken")).at(0).find("Start Game"), nullptr);
    EXPECT_TRUE(fs::exists(serverdir + "/save/lobbygame/" + nationstem(with) + ".2h")) << s.out();
    EXPECT_FALSE(fs::exists(serverdir + "/save/lobbygame/" + nationstem(without) + ".2h"));
    s.stop();
}

}  // namespace

namespace {

TEST_F(NetProgram, TheServersLobbyTakesAGodAndItsStartGameCreatesTheGame)
{
    fixturegame();  // the tables the saved god is written from
    int port = freeport();
    std::string script = "waitbox \"Waiting for participants\"\ndump start\nwait 1\n"
                         "waittext \"Start Game\" 3000\nclickon \"Start Game\"\n"
                         // The operator takes the map the command line named.
                         "waitbox \"eye\" 3000\nclickon \"Ok\"\n"
                         "waitbox \"lobbygame (turn nbr 1)\" 3000\ndump created\nwait 1\nclickon \"Quit\"\n";
    Background server(script, "--tcpserver --port " + std::to_string(port) + " --era 1 --mapfile eye.map lobbygame",
                      "SOV3_SEED=1");
    ASSERT_TRUE(appears(d.path("shots/start.txt"), 120000)) << "the lobby's window never came up";

    // The client hands in its god for nation 1 and waits for the game.
    ServerProcess client;
    client.program = SOV3_TESTCLIENT;
    client.dir = d.path("client");
    fs::create_directories(client.dir + "/save/newlords");
    char keep[PATHLEN];
    strcpyn(keep, savepath, PATHLEN);
    strcpyn(savepath, (client.dir + "/save").c_str(), PATHLEN);
    spit(client.dir + "/save/newlords/" + nationstem(1) + "_0.2h", savedgod(1, 1));
    strcpyn(savepath, keep, PATHLEN);
    client.start("127.0.0.1 " + std::to_string(port) + " --god 1 --turns 1 --limit 150",
                 "SOV3_DATA=" + data + " SOV3_MAPS=" + data + "/maps SOV3_LOCALMAPS=" + client.dir);
    ScriptRun &r = server.join();
    client.stop();
    EXPECT_EQ(r.status, 0) << r.err << r.out << "\n---- client ----\n" << client.out();
    Dump start = ReadDumps(r.dump("start")).at(0);
    EXPECT_NE(start.find(std::string(nation[1].name) + " \xa4 open"), nullptr);
    EXPECT_EQ(start.find("Start Game"), nullptr) << "no human god yet";
    Dump created = ReadDumps(r.dump("created")).at(0);
    EXPECT_NE(created.find(std::string(nation[1].name) + " has not played its turn"), nullptr);
    EXPECT_TRUE(fs::exists(d.path("save/lobbygame/ftherlnd")));
}

}  // namespace
