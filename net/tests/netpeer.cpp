/*
 * Builds wire bytes and carries them over real loopback TCP connections to the socket layer the
 * tests exercise. Tests join byte vectors into packets, and a rawpeer sends them, collects replies
 * and ends the connection in the way a test asks for. The fixtures open the layer as server or
 * client and pair it with a rawpeer, relying on the kernel to finish a connect before anyone
 * accepts it, so one thread can play both ends. Waits turn milliseconds into a getticks deadline,
 * so an answer that never comes shows as a result rather than a hang.
 */
#include "net/tests/netpeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/base/clock.h"
#include "net/lzh/lzhuf.h"
#include "net/packet/packet.h"
#include "net/sock/socket.h"

bytes operator+(bytes a, const bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bytes le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
bytes be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
bytes text(const std::string &s) { return bytes(s.begin(), s.end()); }

bytes packet(char kind, const bytes &body)
{
    // The length counts the body alone, not the six bytes before it: packet('H', {1, 2}) is 'f',
    // 'H', 2, 0, 0, 0, 1, 2.
    return bytes{'f', uint8_t(kind)} + le32(uint32_t(body.size())) + body;
}

bytes lzhpacket(const bytes &plain)
{
    bytebuf z = {nullptr, 0, 0};
    lzhenc(plain.data(), int(plain.size()), z);
    bytes stream(z.data, z.data + z.len);
    bbfree(z);
    // The plain length travels twice, little-endian here and big-endian at the head of the stream,
    // so the receiver can compare the two.
    return packet('I', le32(uint32_t(plain.size())) + stream);
}

static sockaddr_in loopback(int port)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

rawpeer::~rawpeer() { closeit(); }

bool rawpeer::connectto(int port)
{
    closeit();
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(port);
    return connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
}

void rawpeer::put(const bytes &b)
{
    size_t off = 0;
    while (off < b.size()) {
        // MSG_NOSIGNAL keeps a connection the other end has closed from killing the test with
        // SIGPIPE; the error just ends the sending.
        ssize_t n = send(fd, b.data() + off, b.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return;
        off += size_t(n);
    }
}

bytes rawpeer::take(int n, int ms)
{
    bytes out;
    uint32_t until = getticks() + uint32_t(ms);
    // The signed difference keeps the deadline right when the tick counter wraps: until 5 and now
    // 0xFFFFFFF0 still leave 21 ms.
    while (int(out.size()) < n && int32_t(until - getticks()) > 0) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        unsigned char buf[65536];
        // Asking for no more than is missing leaves later bytes in the socket for the next take.
        size_t want = size_t(n) - out.size() < sizeof buf ? size_t(n) - out.size() : sizeof buf;
        ssize_t got = recv(fd, buf, want, 0);
        if (got <= 0) break;
        out.insert(out.end(), buf, buf + got);
    }
    return out;
}

int rawpeer::closed(int ms)
{
    uint32_t until = getticks() + uint32_t(ms);
    do {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            unsigned char buf[4096];
            // Waiting data is read and dropped, because the end of the stream only shows once
            // everything before it is taken.
            ssize_t got = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN)) return 1;
        }
    } while (int32_t(until - getticks()) > 0);
    return 0;
}

void rawpeer::shutwrite() { shutdown(fd, SHUT_WR); }

void rawpeer::reset()
{
    // Lingering for zero seconds makes close send a reset and discard unsent data.
    linger l = {1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    closeit();
}

void rawpeer::closeit()
{
    if (fd >= 0) close(fd);
    fd = -1;
}

int rawlisten(int &port, int rcvbuf)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Set before listen, so that accepted connections inherit the small buffer.
    if (rcvbuf) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    sockaddr_in a = loopback(port);
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    listen(fd, 8);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

int rawaccept(int lfd, int ms)
{
    pollfd p = {lfd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return -1;
    return accept(lfd, nullptr, nullptr);
}

int freeport()
{
    int port = 0;
    int fd = rawlisten(port);
    close(fd);
    return port;
}

std::string logtext() { return slurp("log.txt"); }

void ServerNet::SetUp()
{
    ASSERT_EQ(socket_init(0, 1), 1);
    tcp_init();
    sockaddr_in a = {};
    socklen_t len = sizeof a;
    getsockname(sockfd, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
}

void ServerNet::TearDown()
{
    socket_closeall();
    tcp_init();
    // A test that changed the silence limit must not pass its value on to the next one.
    tcp_silencems = 30000;
}

int ServerNet::join(rawpeer &p)
{
    EXPECT_TRUE(p.connectto(port));
    uint32_t until = getticks() + 2000;
    int slot;
    while ((slot = socket_accept()) < 0 && int32_t(until - getticks()) > 0) sleepms(1);
    EXPECT_GE(slot, 0);
    return slot;
}

int ServerNet::poll(int ms)
{
    uint32_t until = getticks() + uint32_t(ms);
    int r;
    while ((r = tcp_anypacket()) == -2 && int32_t(until - getticks()) > 0) sleepms(1);
    return r;
}

void ClientNet::SetUp()
{
    int port = 0;
    lfd = rawlisten(port, rcvbuf);
    ASSERT_EQ(socket_init(0, 0), 1);
    tcp_init();
    uint32_t until = getticks() + 2000;
    while (!socket_connect("127.0.0.1", port) && int32_t(until - getticks()) > 0) sleepms(1);
    server.fd = rawaccept(lfd);
    ASSERT_GE(server.fd, 0);
}

void ClientNet::TearDown()
{
    socket_closeall();
    tcp_init();
    server.closeit();
    close(lfd);
}

int ClientNet::poll(int ms)
{
    uint32_t until = getticks() + uint32_t(ms);
    int r;
    while ((r = tcp_anypacket()) == -2 && int32_t(until - getticks()) > 0) sleepms(1);
    return r;
}
