// The other end of the game's connections in the network tests: plain
// POSIX sockets on 127.0.0.1, and fixtures that open the game's socket
// layer as server or as client.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tests/scratchdir.h"

using bytes = std::vector<unsigned char>;

bytes operator+(bytes a, const bytes &b);
bytes le32(uint32_t v);
bytes be32(uint32_t v);
bytes text(const std::string &s);
// A whole packet: 'f', kind, length, body.
bytes packet(char kind, const bytes &body);
// A compressed packet of the plain body.
bytes lzhpacket(const bytes &plain);

struct rawpeer {
    int fd = -1;
    rawpeer() = default;
    rawpeer(const rawpeer &) = delete;
    rawpeer &operator=(const rawpeer &) = delete;
    ~rawpeer();
    bool connectto(int port);
    void put(const bytes &b);
    // Up to n bytes, waiting at most ms for them.
    bytes take(int n, int ms = 2000);
    // 1 when the peer's end was closed (end of stream or reset), 0 when
    // the connection is still open, waiting at most ms.
    int closed(int ms = 2000);
    void shutwrite();
    void reset();  // closes with a reset instead of an orderly end
    void closeit();
};

// A listening socket on an ephemeral port of 127.0.0.1.
int rawlisten(int &port, int rcvbuf = 0);
int rawaccept(int lfd, int ms = 2000);
// A port nothing listens on.
int freeport();

// The whole log of this test.
std::string logtext();

// The game as server: the socket layer listening on an ephemeral port.
class ServerNet : public ::testing::Test {
public:
    ScratchDir dir;
    int port = 0;
    void SetUp() override;
    void TearDown() override;
    // Connects the peer and accepts it; the slot.
    int join(rawpeer &p);
    // tcp_anypacket until it gives something other than -2, at most ms.
    int poll(int ms = 2000);
};

// The game as client, connected to a plain listening socket.
class ClientNet : public ::testing::Test {
public:
    ScratchDir dir;
    int rcvbuf = 0;  // the server end's receive buffer, 0 the system's
    int lfd = -1;
    rawpeer server;  // the accepted end
    void SetUp() override;
    void TearDown() override;
    int poll(int ms = 2000);
};

// A client whose server end takes little at a time, so that a big send
// soon has to wait for it.
class SlowClientNet : public ClientNet {
public:
    SlowClientNet() { rcvbuf = 4096; }
};
