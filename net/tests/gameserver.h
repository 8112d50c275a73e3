// The server serving the hosting tests' small game inside the test, on a
// loopback port, with clocks the test drives: each idle pause of the
// server moves the millisecond clock and the local time on by as much.
#pragma once

#include <ctime>
#include <string>

#include "net/tests/netpeer.h"

// The clocks the server reads while a test runs.
struct FakeClock {
    static long long ms;      // since the start of the test
    static tm start;          // the local time the test starts at
    static void at(int year, int month, int day, int hour, int minute, int second = 0);
    static void install();
    static void remove();
};

// A packet as a peer received it: the plain body, and whether it came
// compressed.
struct gotpacket {
    bool ok = false;
    bool compressed = false;
    bytes body;
    bytes wire;  // the bytes as they crossed the connection
};

// Reads the next packet from the peer's stream, skipping keep-alives; the
// bytes read so far wait in pending. ok is false while it is incomplete.
gotpacket readpacket(rawpeer &p, bytes &pending);

// A request packet as a client sends it.
bytes request(const bytes &body);
bytes lzhrequest(const bytes &body);
bytes cstr(const std::string &s);  // the text and its terminator

// The god of the fixture game's nation k as a saved-god file of nation n
// (game -1 and turn 0 make it one; others make an orders file of a game),
// with the password "godword". The fixture game is in the tables.
std::string savedgod(int k, int n, int gnumber = -1, int turn = 0);

class GameServer : public ServerNet {
public:
    std::string save, game;
    bytes pending[8];
    void SetUp() override;
    void TearDown() override;
    // Writes the game (nations 0 and 1 human with their turn files, nation
    // 2 a computer player); world() may change it before it is written.
    void writegame(void (*world)() = nullptr);
    // serverstart on the game written.
    void startserver();
    // Runs passes until peer k's next packet is there (at most passes).
    gotpacket answer(rawpeer &p, int k = 0, int passes = 400);
    gotpacket ask(rawpeer &p, const bytes &packet, int k = 0);
    // Runs passes; true when the peer's end was closed by then.
    bool dropped(rawpeer &p, int passes = 100);
    void passes(int n);
    std::string twoh(int n) const;
    std::string trn(int n) const;
};
