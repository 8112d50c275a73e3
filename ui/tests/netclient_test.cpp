// The client's screens inside the test, against a server that never
// answers and against the program serving the fixture game: the connection
// given up after a minute of the test's clock, and a turn played from the
// status screen uploaded at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "gfx/window/seam.h"
#include "net/client/client.h"
#include "net/serve/serverclock.h"
#include "net/serve/serverscreens.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"
#include "host/tests/hostgame.h"
#include "net/tests/netpeer.h"
#include "net/tests/serverproc.h"
#include "ui/net/clientscreens.h"
#include "ui/menus/playturn.h"
#include "ui/tests/fixturegame.h"
#include "ui/tests/toolkitfixture.h"

namespace fs = std::filesystem;

namespace {

long long clockms = 0;
std::vector<long long> marks;

class ClientWindow : public ToolkitTest {
public:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        if (IsSkipped()) return;
        netconf = netconfrec{};
        clockms = 0;
        marks.clear();
        seammark = [](const char *) { marks.push_back(clockms); };
    }
    void TearDown() override
    {
        seammark = nullptr;
        socket_closeall();
        serverclock = realclock;
        clientscreens = nullptr;
        serverscreens = nullptr;
        localturn = ppt;
        ToolkitTest::TearDown();
    }
    // The program serving the game "fixture" of dir's save folder, on a free
    // port (tried three times, as another test may take the port first):
    // the port, or 0 when it did not start.
    static int serve(ServerProcess &s, const std::string &dir)
    {
        s.dir = dir;
        for (int tries = 0; tries < 3; tries++) {
            int port = freeport();
            s.start("-T --tcpserver --port " + std::to_string(port) + " fixture",
                    "SOV3_SEED=1 SOV3_DATA=" + builddata());
            if (s.waitfor("Connections", 10000)) return port;
            s.stop();
        }
        return 0;
    }
    // The client set up for the server at the port and run.
    int join(int port)
    {
        strcpyn(settings.ipadr, "127.0.0.1", sizeof settings.ipadr);
        settings.port = port;
        installnetscreens();
        if (tcp_setup(0) != 1) return -1;
        return tcpc();
    }
};

TEST_F(ClientWindow, AServerThatNeverAnswersIsGivenUpAfterAMinuteRetriedAndCancelled)
{
    // Every frame of the connecting box is a second of the client's
    // clock.
    serverclock.ticks = [] { return uint32_t(clockms += 1000); };
    open("waitbox \"Connecting to Server\"\nmark opened\ndump connecting\n"
         "waitbox \"Connection Failed\" 3000\nmark failed\nclickon \"Retry\"\n"
         "waitbox \"Connecting to Server\"\nwaitbox \"Connection Failed\" 3000\nmark again\nkey Escape\n",
         800, 600);
    int port = freeport();
    EXPECT_EQ(join(port), 0);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_GE(marks[1] - marks[0], 60000);
    EXPECT_GE(marks[2] - marks[1], 60000) << "Retry gives the connection another minute";
    Dump d = ReadDumps(win->dump("connecting")).at(0);
    EXPECT_NE(d.find("IP address: 127.0.0.1"), nullptr);
    EXPECT_NE(d.find("Port number: " + std::to_string(port)), nullptr);
    EXPECT_NE(d.find("Cancel"), nullptr);
}

// The turn played as the map screen plays it, reduced to its end: the
// downloaded turn read and the orders written.
int playedturn(int n, char *gname)
{
    cleargame(1);
    int turn = 0;
    FILE *f = readfileheader(gname, 0, -1, 1, n, &turn, nationpass[n], nullptr, nullptr);
    if (!f) return -1;
    int gnumber = lastgamenbr;
    gettrndta(n, f);
    fclose(f);
    write2h(n, gname, turn, gnumber, 0);
    return 1;
}

TEST_F(ClientWindow, ATurnPlayedFromTheStatusScreenIsUploadedAtOnce)
{
    std::string serverdir = dir->path("server");
    makefixturegame(serverdir + "/save");
    // The fixture is made as text-only hosting makes it; the client is
    // the window's.
    settings.textonly = 0;
    settings.minframems = 0;
    ServerProcess s;
    int port = serve(s, serverdir);
    ASSERT_NE(port, 0) << s.out() << s.err();
    // The client's own saved games; the maps are the build's.
    fs::create_directories(dir->path("save"));
    strcpyn(savepath, dir->path("save").c_str(), PATHLEN);
    localturn = playedturn;
    const std::string name = nation[FIXHUMAN].name;
    open("waitbox \"Select Your Nation(s)\" 3000\nclickon \"" + name + "\"\nclickon \"Ok\"\n"
         "waitbox \"fixture (turn nbr 1)\" 3000\nclickon \"" + name + "\"\n"
         "waittext \"2h file for " + name + " has been uploaded\" 3000\nkey Return\n"
         "waittext \"- " + name + "\" 3000\nkey Escape\n",
         800, 600);
    EXPECT_EQ(join(port), 1);
    std::string orders = serverdir + "/save/fixture/" + nationstem(FIXHUMAN) + ".2h";
    EXPECT_TRUE(fs::exists(orders)) << s.out();
    EXPECT_EQ(slurp(orders), slurp(dir->path("save/fixture/") + nationstem(FIXHUMAN) + ".2h"));
    s.stop();
}

TEST_F(ClientWindow, APasswordTypedIsNeitherShownNorLoggedAndOpensTheTurn)
{
    // The hosting tests' game: nation 0 has the password "alpha".
    std::string serverdir = dir->path("server");
    fs::create_directories(serverdir + "/save");
    strcpyn(savepath, (serverdir + "/save").c_str(), PATHLEN);
    writefixture();
    writetrn(0, FIXGAME, FIXGNUMBER, FIXTURN);
    ServerProcess s;
    int port = serve(s, serverdir);
    ASSERT_NE(port, 0) << s.out() << s.err();
    fs::create_directories(dir->path("save"));
    strcpyn(savepath, dir->path("save").c_str(), PATHLEN);
    // The game's map picture is here already.
    fs::create_directories(dir->path("localmaps"));
    spit(dir->path("localmaps/ring.tga"), std::string(64, 'x'));
    strcpyn(localmappath, dir->path("localmaps").c_str(), PATHLEN);
    dbglevel = 5;
    const std::string name = nation[0].name;
    open("waitbox \"Select Your Nation(s)\" 3000\nclickon \"" + name + "\"\nclickon \"Ok\"\n"
         "waitbox \"Enter password for " + name + "\" 3000\ntype \"alpha\"\ndump entry\nwait 1\nkey Return\n"
         "waitbox \"fixture (turn nbr 3)\" 3000\nkey Escape\n",
         800, 600);
    EXPECT_EQ(join(port), 1);
    s.stop();
    EXPECT_EQ(netconf.wrongpass, 0) << "the password opened the turn file";
    EXPECT_TRUE(fs::exists(dir->path("save/fixture/") + nationstem(0) + ".trn"));
    std::string entry = slurp(win->dump("entry"));
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry.find("alpha"), std::string::npos) << entry;
    // The log's lines of the textures speak of their alpha channel: those
    // aside, the word is not there.
    std::string logged, line;
    std::istringstream all(log());
    while (std::getline(all, line))
        if (line.find("CreateTexture") == std::string::npos && line.find("RGBA2Tex") == std::string::npos &&
            line.find("alphamode") == std::string::npos)
            logged += line + "\n";
    ASSERT_NE(logged.find("Request turn file 0"), std::string::npos) << "the log was read";
    EXPECT_EQ(logged.find("alpha"), std::string::npos) << logged;
}

}  // namespace
