// A server that answers the game's client from a script, in a process of
// its own so that the client under test runs as it would (and may end the
// program) in the test's process. Each kind of request has its answers,
// given in turn; when they run out the last is given again, and a kind
// without answers gets none. Every packet the client sent is kept, in
// order, for the test to read once the client is done.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "net/tests/gameserver.h"

struct reply {
    bytes wire;           // the bytes sent, framed or not
    bool closes = false;  // the connection is closed after them
};
// Answers as the server sends them: plain, and compressed.
reply plainreply(const bytes &body);
reply packedreply(const bytes &body);

// The game information (message 4) a server sends, field by field.
struct infofields {
    int version = 291;
    int hostmode = 2;
    std::string gname = "fixture";
    int era = 1;
    int magic = 45;
    int timer = -1;
    std::string message;
    int state[80] = {};
    int played[80] = {};
    int connected[80] = {};
    int turn = 3;
    int maystart = 0;
};
bytes infobody(const infofields &f);

struct scriptserver {
    std::map<int, std::vector<reply>> answers;
    int port = 0;
    pid_t pid = -1;
    std::string transcript;  // the file the server keeps the packets in
    scriptserver() = default;
    scriptserver(const scriptserver &) = delete;
    scriptserver &operator=(const scriptserver &) = delete;
    ~scriptserver();
    // Listens on a loopback port and serves one connection in the
    // background, until its client closes it or lifetime ms have passed.
    void start(const std::string &dir, int lifetime = 30000);
    // Waits for the server to end (it is stopped after ms) and gives the
    // plain bodies of the client's packets, and their wire bytes in wires.
    std::vector<bytes> stop(int ms = 10000, std::vector<bytes> *wires = nullptr);
};

// The request kinds of the packets, in order.
std::vector<int> kinds(const std::vector<bytes> &bodies);
