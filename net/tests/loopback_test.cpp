// A game played over loopback: the program as the server of a new game,
// created by its lobby from the gods of two test clients, each in a
// process of its own; three turns are played, uploaded and hosted.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/clock.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "net/tests/clienttest.h"
#include "net/tests/serverproc.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *GAME = "loopgame";
// Each run is given up after this long, whatever it waits for.
constexpr int LIMITS = 90;

int count(const std::string &text, const std::string &what)
{
    int found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) found++;
    return found;
}

// The server's lobby on a free port: the port, or 0 when it could not
// listen (another program took the port first).
int startserver(ServerProcess &s, const std::string &data)
{
    int port = freeport();
    // The map chooser on the console takes the first map of the list.
    s.start("-T --tcpserver --port " + std::to_string(port) + " --quickhost --statfile --uploadmaxp 2 --era 1 " + GAME,
            "SOV3_SEED=7 SOV3_DATA=" + data, "1000\n");
    for (int i = 0; i < 250; i++) {
        if (s.out().find("-- Waiting for participants to connect -- \n") != std::string::npos) return port;
        if (s.out().find("Network Error") != std::string::npos) break;
        sleepms(20);
    }
    s.stop();
    return 0;
}

TEST(Loopback, TwoClientsPlayThreeTurnsOfANewGame)
{
    ScratchDir dir;
    std::string data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    ASSERT_TRUE(fs::exists(data + "/maps/eye.map")) << "the build makes the starter map in " << data;
    ServerProcess server;
    int port = 0;
    for (int tries = 0; tries < 3 && !port; tries++) port = startserver(server, data);
    ASSERT_NE(port, 0) << server.out() << server.err();

    // Each client has its own directories, its saved god, and no maps: the
    // map picture comes from the server. The second god has a password,
    // which its player types.
    struct {
        int nation;
        const char *password;
        std::string args;
    } players[] = {
        {0, "", "--god 0"},
        {1, "alpha", "--god 1 --password alpha --start 2"},
    };
    ServerProcess clients[2];
    for (int i = 0; i < 2; i++) {
        std::string home = dir.path("client" + std::to_string(i));
        for (const char *d : {"/save/newlords", "/maps", "/localmaps"}) fs::create_directories(home + d);
        strcpyn(savepath, (home + "/save").c_str(), PATHLEN);
        savegod(players[i].nation, players[i].nation, 0, players[i].password);
        clients[i].program = SOV3_TESTCLIENT;
        clients[i].dir = home;
        clients[i].start("127.0.0.1 " + std::to_string(port) + " " + players[i].args + " --turns 3 --limit " +
                             std::to_string(LIMITS),
                         "SOV3_DATA=" + data + " SOV3_MAPS=" + home + "/maps SOV3_LOCALMAPS=" + home + "/localmaps");
    }

    int status[2] = {-1, -1};
    for (int i = 0; i < 2; i++)
        EXPECT_TRUE(clients[i].ended(LIMITS * 1000, &status[i])) << "client " << i << "\n" << clients[i].out();
    std::string served = server.out();
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE("client " + std::to_string(i));
        std::string out = clients[i].out();
        EXPECT_EQ(status[i], 0) << out << clients[i].err() << "\n---- server ----\n" << served;
        EXPECT_NE(out.find("Your god is now in control of " + std::string(nation[players[i].nation].name)),
                  std::string::npos)
            << out;
        // Three turns played and their orders taken, then the fourth seen.
        for (int turn = 1; turn <= 3; turn++)
            EXPECT_NE(out.find("Played nation " + std::to_string(players[i].nation) + " turn " + std::to_string(turn)),
                      std::string::npos)
                << turn << "\n" << out;
        EXPECT_EQ(count(out, "2h file for " + std::string(nation[players[i].nation].name) + " has been uploaded"), 3)
            << out;
        EXPECT_NE(out.find("Server turn 4\n"), std::string::npos) << out;
        // The turn files of turns 1 to 4 came whole, each once.
        std::string log = slurp(clients[i].dir + "/log.txt");
        EXPECT_EQ(count(log, "  getturnfile completed\n"), 4) << log;
        EXPECT_EQ(count(log, "bad crc"), 0);
        EXPECT_NE(out.find("Leaving the game\n"), std::string::npos) << out;
        // The map picture was fetched whole from the server.
        EXPECT_EQ(slurp(dir.path("client" + std::to_string(i) + "/localmaps/eye.rgb")),
                  slurp(data + "/maps/eye.rgb"));
    }
    std::string stats = slurp(dir.path(std::string("save/") + GAME + "/stats.txt"));
    for (int n : {0, 1}) EXPECT_NE(stats.find(std::string(nation[n].name) + " played this turn\n"), std::string::npos) << stats;
    EXPECT_EQ(stats.rfind(std::string("Statistics for game '") + GAME + "' turn 3\n", 0), 0u) << stats;
    server.stop();
}

}  // namespace
