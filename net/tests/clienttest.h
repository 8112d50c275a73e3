// The game's client against a server that answers from a script: the
// client runs in the test's process with screens that answer as the test
// says and keep what they were shown, on the test's clocks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net/tests/scriptserver.h"

// What the screens answer, and what they saw.
struct screenscript {
    int select = 0;          // the nation picked in the nation selection, -1 Cancel
    std::string password;    // typed at every password entry
    int retries = 0;         // "Connection Failed": Retry this often, then Cancel
    int oldgame = 1;
    int playthese = 1;
    int confirm = 1;
    int pickgod = 0;
    int statusframes = 60;   // status frames before "Exit"
    int framems = 20;        // the test clock's step in each frame
    // The lobby's choice in its frame (counted from 1); Disconnect after
    // lobbyframes when nothing else says so.
    std::function<int(int frame)> lobby;
    int lobbyframes = 400;
    // Plays the nation's turn: orders written from the turn file as they
    // came.
    bool plays = true;

    std::vector<std::string> messages, entries, questions, waits;
    std::vector<long long> failedat;  // the test clock at each "Connection Failed"
    int statuscalls = 0, lobbycalls = 0, pickgodcalls = 0, playthesecalls = 0, connectingcalls = 0;
    std::vector<std::string> godlines;
};
extern screenscript script;

class Client : public ::testing::Test {
public:
    ScratchDir dir;
    std::string save, game;  // the client's save directory and its game there
    scriptserver server;
    // The fixture game's files as its server keeps them.
    static std::string fixturetrn(int n, void (*change)() = nullptr);
    void SetUp() override;
    void TearDown() override;
    // The client's own directories, emptied.
    void fresh();
    // The answers of a server whose game runs: nations 0 and 1 human,
    // nation 2 a computer; the turn file of nation 0; no mods, no
    // passwords; a map picture of 6 x 4 pixels.
    void runninggame();
    infofields running;
    std::string trnfile, mapbytes;
    // tcp_setup and tcpc against the script server.
    int run();
    // Starts the script server, runs the client and gives the packets.
    std::vector<bytes> play(int *result = nullptr);
    // Every file below the client's directories whose name ends in ".tmp".
    std::vector<std::string> twins() const;
};

// The turn file answer (message 8) with the file's bytes.
bytes turnanswer(const std::string &file);
bytes mapanswer(const std::string &file);

// The saved god of fixture nation k as the god of nation n in slot of the
// save directory's "newlords"; the file's bytes.
std::string savegod(int k, int n, int slot, const char *password = "");
